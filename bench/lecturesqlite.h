#pragma once

// The baselines' reading of a statement written by hand: SQLite alone, every
// value of every row read.

#include <QByteArray>
#include <QStringList>

struct sqlite3;

namespace vinorium::bench {

// Runs an SQLite statement and reads every value of every row; returns the
// number of rows. When asked, keeps each row as text (values joined by "|",
// Null as the empty text), or only the column colonne when it is not -1.
long long lisSqlite(sqlite3* db, const QByteArray& sql, QStringList* lignes = nullptr, int colonne = -1);

}  // namespace vinorium::bench
