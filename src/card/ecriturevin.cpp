/*
 * Turns a wine record and its movements into SQL text and runs each write inside
 * ExecuteTransaction, whose callback stores every statement in instruction just before running it.
 * The insert and the update both walk ChampsVin() keeping only the written fields, so columns,
 * literals and assignments come out in the table's order. EcritVin writes the wine, learns a new
 * wine's key by reading the highest counter, replaces its movements and may add a placeholder
 * entry. SupprimeVin and SupprimeVins remove the movements before the wines.
 */
#include "card/ecriturevin.h"

#include "card/valeursql.h"
#include "data/engine/database.h"
#include "data/engine/query.h"
#include "data/requetes.h"

#include <QStringList>

#include <algorithm>

namespace vinorium::card {

namespace {

// Literals of the written fields in table order, matching the column list built in
// InstructionInsertionVin; a column missing from the record hands LitteralChamp an empty text.
QStringList litteraux(const EnregistrementVin& vin) {
    QStringList valeurs;
    for (const ChampVin& c : ChampsVin()) {
        if (c.ecrit) {
            valeurs << LitteralChamp(c, vin.value(QString::fromLatin1(c.colonne)));
        }
    }
    return valeurs;
}

// Every argument must already be an SQL literal: nothing here quotes or converts it.
QString instructionMouvement(const QString& cle, const QString& date, const QString& quantite,
                             const QString& position, const QString& commentaire) {
    return QStringLiteral(
               "INSERT INTO [Sortie cave] ([Cptr], [DateEntreeSortie], [QuantiteEntreeSortie], "
               "[PositionEntreeSortie], [CommentaireEntreeSortie]) VALUES (") +
           cle + QStringLiteral(", ") + date + QStringLiteral(", ") + quantite + QStringLiteral(", ") +
           position + QStringLiteral(", ") + commentaire + QStringLiteral(")");
}

QString crochets(const ChampVin& c) {
    return QLatin1Char('[') + QString::fromLatin1(c.colonne) + QLatin1Char(']');
}

}  // namespace

QString InstructionInsertionVin(const EnregistrementVin& vin) {
    QStringList colonnes;
    for (const ChampVin& c : ChampsVin()) {
        if (c.ecrit) {
            colonnes << crochets(c);
        }
    }
    // The n-th column and the n-th literal come from the same filtered walk of the table, so they
    // pair up.
    return QStringLiteral("INSERT INTO Vins (") + colonnes.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + litteraux(vin).join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString InstructionMiseAJourVin(const EnregistrementVin& vin, const QString& cle) {
    QStringList affectations;
    for (const ChampVin& c : ChampsVin()) {
        if (c.ecrit) {
            affectations << crochets(c) + QStringLiteral(" = ") +
                                LitteralChamp(c, vin.value(QString::fromLatin1(c.colonne)));
        }
    }
    // The key is appended as it stands, unquoted, so it has to be the counter's text.
    return QStringLiteral("UPDATE Vins SET ") + affectations.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE Cptr = ") + cle;
}

// The quantity skips FormateValeurSQL and is written as a bare number: an exit of 3 bottles gives
// -3, an entry of 3 gives 3.
QString InstructionMouvement(const QString& cle, const Mouvement& m) {
    return instructionMouvement(
        cle, FormateValeurSQL(m.date, TypeValeur::Date),
        (m.sens == Sens::Sortie ? QStringLiteral("-") : QString()) + QString::number(m.quantite),
        FormateValeurSQL(m.position, TypeValeur::Nombre), FormateValeurSQL(m.commentaire, TypeValeur::Texte));
}

std::optional<QString> EcritVin(data::Database& db, const EnregistrementVin& vin,
                                const Mouvements& mouvements, const std::optional<QString>& cle,
                                const QString& positionSansEntree, const QDate& aujourdhui) {
    const bool nouveau = !cle;
    // ecrite starts as the given key and becomes the new counter on an insert; the lambda captures
    // it by reference, so the value set inside is the one answered after the transaction.
    QString ecrite = cle.value_or(QString());
    const bool ecrit = ExecuteTransaction(db, [&](QString& instruction) {
        instruction = nouveau ? InstructionInsertionVin(vin) : InstructionMiseAJourVin(vin, ecrite);
        db.execute(instruction);
        if (nouveau) {
            // Read inside the transaction: the counter just assigned to this wine.
            instruction = QStringLiteral("SELECT MAX(cptr) AS compteur FROM Vins");
            data::Query q(&db);
            q.setSql(instruction);
            q.open();
            ecrite = q.eof() ? QString() : q.field(QStringLiteral("compteur")).asString();
            q.close();
            // With no row or an empty counter the throw stops the callback before any movement is
            // written under an empty key.
            if (ecrite.isEmpty()) {
                throw data::EngineError(QStringLiteral("Le vin enregistré n'a pas de numéro"));
            }
        } else {
            // An update deletes every stored movement of the wine, so the list passed in becomes
            // its whole movement history.
            instruction = QStringLiteral("DELETE * FROM [Sortie cave] WHERE [cptr]=") + ecrite;
            db.execute(instruction);
        }
        // Two passes over the list: all exits in the list's order, then all entries in the list's
        // order.
        for (const Sens sens : {Sens::Sortie, Sens::Entree}) {
            for (const Mouvement& m : mouvements) {
                if (m.sens == sens) {
                    instruction = InstructionMouvement(ecrite, m);
                    db.execute(instruction);
                }
            }
        }
        // Also true for an empty list, so a wine saved with no movement at all still gets the
        // zero-bottle row.
        const bool sansEntree = std::none_of(mouvements.begin(), mouvements.end(),
                                             [](const Mouvement& m) { return m.sens == Sens::Entree; });
        if (sansEntree) {
            // The placeholder's comment is an empty text, not Null.
            instruction = instructionMouvement(
                ecrite, FormateValeurSQL(EcritDate(aujourdhui), TypeValeur::Date), QStringLiteral("0"),
                positionSansEntree.isEmpty() ? QStringLiteral("0") : positionSansEntree,
                QStringLiteral("''"));
            db.execute(instruction);
        }
    });
    // A failed transaction answers nothing, even for an update whose key was known.
    if (!ecrit) {
        return std::nullopt;
    }
    return ecrite;
}

bool SupprimeVin(data::Database& db, const QString& cle) {
    return ExecuteTransaction(db, [&db, &cle](QString& instruction) {
        instruction = QStringLiteral("DELETE * FROM [Sortie cave] WHERE [cptr]=") + cle;
        db.execute(instruction);
        instruction = QStringLiteral("DELETE * FROM Vins WHERE [cptr]=") + cle;
        db.execute(instruction);
    });
}

bool SupprimeVins(data::Database& db, const QString& condition) {
    // The wines are taken by key before anything is deleted: once their
    // movements are gone, a condition on the remaining stock would no longer
    // find them.
    const QString selection =
        QStringLiteral("SELECT Cptr FROM RequeteInitiale AS TableSource WHERE ") + condition;
    return ExecuteTransaction(db, [&db, &selection](QString& instruction) {
        QStringList cles;
        instruction = selection;
        data::Query q(&db);
        q.setSql(selection);
        for (q.open(); !q.eof(); q.next()) {
            cles << q.field(0).asString();
        }
        q.close();
        // Keys go 500 to a statement: 1203 keys give three passes of 500, 500 and 203, each
        // deleting the movements before the wines.
        constexpr qsizetype kParInstruction = 500;
        for (qsizetype i = 0; i < cles.size(); i += kParInstruction) {
            const QString liste = QStringLiteral(" IN (") +
                                  cles.mid(i, kParInstruction).join(QStringLiteral(", ")) +
                                  QStringLiteral(")");
            instruction = QStringLiteral("DELETE * FROM [Sortie cave] WHERE [cptr]") + liste;
            db.execute(instruction);
            instruction = QStringLiteral("DELETE * FROM Vins WHERE [cptr]") + liste;
            db.execute(instruction);
        }
    });
}

}  // namespace vinorium::card
