#pragma once

#include <QListWidget>

namespace vinorium::etats {

// A list whose items each carry a check box (the report window's column
// list). The user reorders it by dragging an item onto another one, within
// the list only; an item's check state and whether its check box can be
// toggled travel with it.
class ListeACocher final : public QListWidget {
    Q_OBJECT

  public:
    explicit ListeACocher(QWidget* parent = nullptr);

    // Appends an item whose check box the user can toggle.
    QListWidgetItem* ajoute(const QString& texte, bool coche);
    bool estCoche(int ligne) const;
    void setCoche(int ligne, bool coche);
    // Whether the user can toggle the item's check box.
    bool estModifiable(int ligne) const;
    // The check box of the item of that row can no longer be toggled by the
    // user (its state stays as it is).
    void fixe(int ligne);
    // Exchanges two items with their states; the current item follows the
    // item it was on.
    void echange(int a, int b);
    // The texts of the items, in list order.
    QStringList textes() const;

  protected:
    void dropEvent(QDropEvent* event) override;
};

}  // namespace vinorium::etats
