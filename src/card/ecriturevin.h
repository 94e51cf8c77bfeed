#pragma once

// Writing wines: a wine with its movements (insert or update), the deletion of
// one wine or of every wine a condition selects, each in one transaction on
// a connection. No widget here; a failure shows its one "Erreur SQL : " box
// through the dialog service, and nothing of the write is left.

#include "card/champsvin.h"
#include "card/stock.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vinorium::data {
class Database;
}

namespace vinorium::card {

// The statement that inserts the wine (every written field of the table).
QString InstructionInsertionVin(const EnregistrementVin& vin);
// The statement that rewrites the wine of that key.
QString InstructionMiseAJourVin(const EnregistrementVin& vin, const QString& cle);
// The statement that inserts one movement of a wine; exits are written negated.
QString InstructionMouvement(const QString& cle, const Mouvement& mouvement);

// Writes a wine and its movements in one transaction. No key inserts a
// new wine (its key is the counter just assigned); otherwise the wine of that
// key is rewritten and its stored movements replaced. Exits are written
// first, then entries; a wine without any entry gets one placeholder row of
// 0 bottles, dated aujourdhui, at positionSansEntree. Answers the wine's key,
// or nothing when the write failed (then nothing is written).
std::optional<QString> EcritVin(data::Database& db, const EnregistrementVin& vin,
                                const Mouvements& mouvements, const std::optional<QString>& cle,
                                const QString& positionSansEntree, const QDate& aujourdhui);

// Deletes a wine and its movements; false when it failed.
bool SupprimeVin(data::Database& db, const QString& cle);
// Deletes every wine of RequeteInitiale that the condition selects, with
// their movements (the wines are taken by key before anything goes).
bool SupprimeVins(data::Database& db, const QString& condition);

}  // namespace vinorium::card
