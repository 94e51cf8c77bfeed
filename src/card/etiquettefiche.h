#pragma once

#include <QObject>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

namespace vinorium::card {

class TfrmEtiquette;

// The label picture of the wine card. Three pictures share one 46 × 30 box
// under the label "Image": imgEtiquetteDefaut when no picture is linked,
// imgEtiquetteAbsent when the linked file is missing or cannot be shown, and
// imgEtiquette, the thumbnail. The reference (a bare name for a file of the
// images folder, or a path) lives in the card's hidden field txt_etiquette,
// which the wine's saving writes.
//
// A click on the default or missing picture chooses a picture; on the
// thumbnail, a click shows the label window, a double-click chooses another
// picture and a right click opens mnuEtiquette.
class EtiquetteFiche final : public QObject {
    Q_OBJECT

  public:
    enum class Etat { Defaut, Absente, Chargee };

    EtiquetteFiche(QLabel* imgEtiquette, QLabel* imgEtiquetteDefaut, QLabel* imgEtiquetteAbsent,
                   QLineEdit* txt_etiquette, TfrmEtiquette* frmEtiquette, QObject* parent);

    QMenu* mnuEtiquette;
    QAction* mnuChoisirEtiquette;
    QAction* mnuSuppEtiquette;

    // Shows the picture a reference names, on the card and in the label
    // window. A file that cannot be read shows the missing picture with the
    // reason in its hint: loading a wine never opens a message box.
    void ChargeEtiquette(const QString& reference);
    // Lets the user pick a picture file and links it (the card counts as
    // changed). A file outside the images folder may be copied into it.
    void ChoisirEtiquette();
    // Unlinks the picture; the file stays where it is.
    void mnuSuppEtiquetteClick();
    void imgEtiquetteAbsentClick();
    void imgEtiquetteClick();

    Etat etat() const { return etat_; }

    // Texts of the pictures' hints and of the copy question.
    static QString HintLong();
    static QString QuestionCopie();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void montre(Etat etat);
    void absente(const QString& hintCourt);

    QLabel* imgEtiquette_;
    QLabel* imgEtiquetteDefaut_;
    QLabel* imgEtiquetteAbsent_;
    QLineEdit* txt_etiquette_;
    TfrmEtiquette* frmEtiquette_;
    Etat etat_ = Etat::Defaut;
};

}  // namespace vinorium::card
