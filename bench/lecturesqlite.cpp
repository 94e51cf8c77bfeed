// The baselines' reading of a statement written by hand (lecturesqlite.h).

#include "lecturesqlite.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace vinorium::bench {

// Throws with SQLite's message and the statement's text when the statement cannot be prepared, so
// a faulty hand-written statement stops the run instead of counting zero rows.
long long lisSqlite(sqlite3* db, const QByteArray& sql, QStringList* lignes, int colonne) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db) + std::string(" : ") + sql.constData());
    }
    long long n = 0;
    const int colonnes = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList ligne;
        for (int i = 0; i < colonnes; ++i) {
            // Every value is fetched as text, whether it is kept or not, so SQLite converts all of
            // them. A Null gives a null pointer, which is read as empty text.
            const auto* t = sqlite3_column_text(stmt, i);
            benchmark::DoNotOptimize(t);
            if (lignes && (colonne < 0 || colonne == i)) {
                ligne << QString::fromUtf8(reinterpret_cast<const char*>(t));
            }
        }
        if (lignes) {
            *lignes << ligne.join(QLatin1Char('|'));
        }
        ++n;
    }
    sqlite3_finalize(stmt);
    return n;
}

}  // namespace vinorium::bench
