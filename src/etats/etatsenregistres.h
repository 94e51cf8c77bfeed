#pragma once

// The named definitions of one kind ("Etat" for reports, "Graphique" for
// graphs) in table EtatsGraphes: their names, and the checks, questions and
// statements of saving, recalling and deleting one, with their messages. The
// rows themselves are written and applied by the window (SauveParametres,
// RestaureParametres), which this class calls back.

#include <QString>
#include <QStringList>

#include <functional>

namespace vinorium::data {
class Query;
}

namespace vinorium::etats {

class EtatsEnregistres {
  public:
    explicit EtatsEnregistres(data::Query& query, QString type = QStringLiteral("Etat"));

    // The stored names of the kind, each once, in name order.
    QStringList Noms();
    // Whether a name is in a list of names, as the name lists find it (without case).
    static bool Contient(const QStringList& noms, const QString& nom);

    // Saves under nom: refuses an empty name; a name among noms is overwritten
    // only when the user agrees, its rows deleted first; a restriction to the
    // current selection (selection) is explained; then ecrit writes the rows
    // and the user is told. False when nothing was written.
    bool Enregistre(const QString& nom, const QStringList& noms, bool selection,
                    const std::function<void()>& ecrit);
    // Whether a recall of that name may go on (a warning for an empty name).
    bool PeutCharger(const QString& nom);
    // Deletes the rows of a name among noms, when the user confirms. False when
    // nothing was deleted.
    bool Supprime(const QString& nom, const QStringList& noms);

  private:
    QString supprimeLignes(const QString& nom) const;
    QString messageNomVide() const;

    data::Query& query_;
    QString type_;
};

}  // namespace vinorium::etats
