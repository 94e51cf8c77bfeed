/*
 * Handles the saved definitions of one kind in EtatsGraphes through the single query given to the
 * constructor. Noms reads the names, while Enregistre and Supprime ask the user and delete rows.
 * The rows are written by the callback Enregistre receives. Each refusal shows its message and
 * returns false, so the caller refreshes its name list only on true.
 */
#include "etats/etatsenregistres.h"

#include "data/dialogservice.h"
#include "data/requetes.h"

namespace vinorium::etats {

// Keeps a reference to query, which must outlive this object; type_ goes into the WHERE clause of
// every statement.
EtatsEnregistres::EtatsEnregistres(data::Query& query, QString type)
    : query_(query), type_(std::move(type)) {}

QStringList EtatsEnregistres::Noms() {
    QStringList noms;
    // DISTINCT lists a name once however many rows carry it.
    OuvreRequete(query_, QStringLiteral("SELECT DISTINCT Nom FROM EtatsGraphes WHERE Type = '") + type_ +
                             QStringLiteral("' ORDER BY Nom"));
    // isActive() is false when OuvreRequete failed, so a read error yields an empty list after its
    // error box.
    while (query_.isActive() && !query_.eof()) {
        noms << query_.field(0).asString();
        query_.next();
    }
    query_.close();
    return noms;
}

bool EtatsEnregistres::Contient(const QStringList& noms, const QString& nom) {
    // Case-insensitive: typing "cave" when "Cave" is stored counts as the same name and leads to
    // the overwrite question.
    return noms.contains(nom, Qt::CaseInsensitive);
}

QString EtatsEnregistres::messageNomVide() const {
    return type_ == QLatin1String("Graphique") ? QStringLiteral("Saisir un nom pour ce graphique")
                                               : QStringLiteral("Saisir un nom pour cet état");
}

QString EtatsEnregistres::supprimeLignes(const QString& nom) const {
    // The name goes through Quote, so an apostrophe in it is doubled.
    return QStringLiteral("DELETE * FROM EtatsGraphes WHERE Nom = ") + Quote(nom) +
           QStringLiteral(" AND Type = '") + type_ + QStringLiteral("'");
}

bool EtatsEnregistres::Enregistre(const QString& nom, const QStringList& noms, bool selection,
                                  const std::function<void()>& ecrit) {
    if (nom.trimmed().isEmpty()) {
        dialogs().warning(messageNomVide());
        return false;
    }
    // The order is: refuse an empty name, ask before overwriting, explain the selection option,
    // delete the old rows, call ecrit. Deleting before ecrit keeps old and new rows of one name
    // from mixing.
    const bool ecrase = Contient(noms, nom);
    if (ecrase && dialogs().ask(QStringLiteral("Ce nom est déjà utilisé. Voulez-vous écraser la sélection "
                                               "existante avec les paramètres actuels ?"),
                                DialogService::Buttons::OkCancel) != DialogService::Answer::Ok) {
        return false;
    }
    if (selection) {
        // The message as users of the program have always read it, slips of the pen included.
        dialogs().information(QStringLiteral(
            "Vous avez coché la case 'Sélection en cours'. Les critères de la sélection en cours des vins ne "
            "seront pas enregistrés avec les paramètres de votre états. Lorsque vous réafficherez cet état "
            "ultérieurement, il utilisera la sélection en cours au moment de l'affichage et non pas la "
            "sélection actuelle. Vouys pouvez enregistrer les critères de sélection des vins dans l'onglet "
            "'Sélection' de l'écran principal."));
    }
    if (ecrase) {
        ExecuteRequete(query_, supprimeLignes(nom));
    }
    ecrit();
    dialogs().information(QStringLiteral("Sélection enregistrée"));
    return true;
}

bool EtatsEnregistres::PeutCharger(const QString& nom) {
    if (nom.trimmed().isEmpty()) {
        dialogs().warning(messageNomVide());
        return false;
    }
    return true;
}

bool EtatsEnregistres::Supprime(const QString& nom, const QStringList& noms) {
    const bool graphique = type_ == QLatin1String("Graphique");
    if (nom.trimmed().isEmpty()) {
        dialogs().warning(graphique ? QStringLiteral("Choisissez un graphique à supprimer")
                                    : QStringLiteral("Choisissez un état à supprimer"));
        return false;
    }
    // A name absent from noms is refused before any question, so nothing is deleted for it.
    if (!Contient(noms, nom)) {
        dialogs().warning(graphique ? QStringLiteral("Ce graphique n'existe pas")
                                    : QStringLiteral("Cet état n'existe pas"));
        return false;
    }
    if (dialogs().ask(graphique ? QStringLiteral("Voulez-vous vraiment supprimer ce graphique ?")
                                : QStringLiteral("Voulez-vous vraiment supprimer cet état ?"),
                      DialogService::Buttons::OkCancel) != DialogService::Answer::Ok) {
        return false;
    }
    ExecuteRequete(query_, supprimeLignes(nom));
    return true;
}

}  // namespace vinorium::etats
