// The appellation editor on generated cellars of 10 000 and 100 000 wines:
// renaming an appellation (its wines following) and deleting one whose wines
// go to another, each in one transaction. Beside each, a baseline on the same
// connection: the same writes as hand-written SQLite in one transaction. The
// editor's figure adds its checks (the reference table read and compared
// without case or accents), the count of the wines and the reload of the
// region's appellations. The benchmarks write to a copy of the cellar.

#include "cellargen.h"

#include "appellations/editeurappellations.h"
#include "data/dialogservice.h"
#include "data/engine/database.h"
#include "data/engine/query.h"
#include "data/requetes.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>

namespace {

using vinorium::DialogService;
using vinorium::appellations::EditeurAppellations;
using vinorium::data::Database;

// A connection of its own on a copy of the generated cellar.
Database& copie(int vins) {
    static std::map<int, std::unique_ptr<Database>> ouvertes;
    auto& db = ouvertes[vins];
    if (!db) {
        const QString chemin =
            QDir::temp().filePath(QStringLiteral("vinorium-bench-appellations-%1.mdb").arg(vins));
        QFile::remove(chemin);
        QFile::copy(vinorium::bench::cachedCellar(vins), chemin);
        db = std::make_unique<Database>();
        db->open(chemin);
    }
    return *db;
}

QStringList colonne(Database& db, const QString& sql) {
    vinorium::data::Query q(&db);
    q.setSql(sql);
    q.open();
    QStringList valeurs;
    for (; !q.eof(); q.next()) {
        valeurs << q.field(0).asString();
    }
    return valeurs;
}

// The appellation of the first wine, its region, and another appellation to receive its wines.
struct Cible {
    QString appellation;
    QString region;
    QString autre;
};

Cible cible(Database& db) {
    Cible c;
    c.appellation =
        colonne(db,
                QStringLiteral("SELECT Appellation FROM Vins WHERE Appellation <> 'Inconnue' ORDER BY Cptr"))
            .first();
    c.region = colonne(db, QStringLiteral("SELECT Region FROM Appellations WHERE Appellation = %1")
                               .arg(vinorium::Quote(c.appellation)))
                   .first();
    c.autre =
        colonne(db, QStringLiteral("SELECT Appellation FROM Appellations WHERE Appellation <> %1 ORDER BY "
                                   "Appellation")
                        .arg(vinorium::Quote(c.appellation)))
            .first();
    return c;
}

void execSqlite(benchmark::State& state, sqlite3* h, const QString& sql) {
    if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
    }
}

// An editor on that cellar with the appellation chosen.
std::unique_ptr<EditeurAppellations> editeur(Database& db, const Cible& c, EditeurAppellations::Choix choix) {
    auto e = std::make_unique<EditeurAppellations>(db, std::move(choix));
    e->Charge();
    e->ChoisitRegion(static_cast<int>(e->regions().indexOf(c.region)));
    e->ChoisitAppellation(static_cast<int>(e->appellations().indexOf(c.appellation)));
    return e;
}

// Answers Yes to the deletion's question for the time of a benchmark.
class Oui final : public DialogService {
  public:
    Oui() : precedent_(&vinorium::dialogs()) { vinorium::setDialogService(this); }
    ~Oui() override { vinorium::setDialogService(precedent_); }
    Answer message(Kind, const QString&, const QString&, Buttons) override { return Answer::Yes; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> file(FileKind, const QString&, const QString&, const QString&) override {
        return {};
    }
    int modal(QObject*, const QString&) override { return -1; }

  private:
    DialogService* precedent_;
};

// Renames back and forth, so that every round renames the same wines.
void Renomme_Reference(benchmark::State& state) {
    Database& db = copie(static_cast<int>(state.range(0)));
    const Cible c = cible(db);
    const QString autreNom = c.appellation + QStringLiteral(" bis");
    QString de = c.appellation;
    QString vers = autreNom;
    for (auto _ : state) {
        execSqlite(state, db.handle(),
                   QStringLiteral("BEGIN; UPDATE Appellations SET Appellation = %1 WHERE Appellation = %2; "
                                  "UPDATE Vins SET Appellation = %1 WHERE Appellation = %2; COMMIT;")
                       .arg(vinorium::Quote(vers), vinorium::Quote(de)));
        std::swap(de, vers);
    }
    if (de != c.appellation) {
        execSqlite(
            state, db.handle(),
            QStringLiteral("UPDATE Appellations SET Appellation = %1 WHERE Appellation = %2; UPDATE Vins SET "
                           "Appellation = %1 WHERE Appellation = %2;")
                .arg(vinorium::Quote(c.appellation), vinorium::Quote(de)));
    }
}

void Renomme_Editeur(benchmark::State& state) {
    Database& db = copie(static_cast<int>(state.range(0)));
    const Cible c = cible(db);
    auto e = editeur(db, c, {});
    const QString autreNom = c.appellation + QStringLiteral(" bis");
    bool renommee = false;
    for (auto _ : state) {
        // The renamed appellation stays chosen: the next round renames it back.
        const auto r = e->RenommeAppellation(renommee ? c.appellation : autreNom);
        if (r.issue != EditeurAppellations::Issue::Fait) {
            state.SkipWithError("rename refused");
            break;
        }
        renommee = !renommee;
    }
    if (renommee) {
        e->RenommeAppellation(c.appellation);
    }
}

// The wines of the appellation go to another, the appellation goes; both put
// back between rounds, outside the measure.
void Supprime_Reference(benchmark::State& state) {
    Database& db = copie(static_cast<int>(state.range(0)));
    const Cible c = cible(db);
    const QString cles = colonne(db, QStringLiteral("SELECT Cptr FROM Vins WHERE Appellation = %1")
                                         .arg(vinorium::Quote(c.appellation)))
                             .join(QLatin1Char(','));
    for (auto _ : state) {
        execSqlite(
            state, db.handle(),
            QStringLiteral("BEGIN; UPDATE Vins SET Appellation = %1 WHERE Appellation = %2; DELETE FROM "
                           "Appellations WHERE Appellation = %2; COMMIT;")
                .arg(vinorium::Quote(c.autre), vinorium::Quote(c.appellation)));
        state.PauseTiming();
        execSqlite(
            state, db.handle(),
            QStringLiteral("INSERT INTO Appellations (Appellation, Region) VALUES (%1, %2); UPDATE Vins SET "
                           "Appellation = %1 WHERE Cptr IN (%3);")
                .arg(vinorium::Quote(c.appellation), vinorium::Quote(c.region), cles));
        state.ResumeTiming();
    }
}

void Supprime_Editeur(benchmark::State& state) {
    Database& db = copie(static_cast<int>(state.range(0)));
    const Cible c = cible(db);
    const QString cles = colonne(db, QStringLiteral("SELECT Cptr FROM Vins WHERE Appellation = %1")
                                         .arg(vinorium::Quote(c.appellation)))
                             .join(QLatin1Char(','));
    Oui oui;
    auto e = editeur(db, c, [&c](const QString&, const QString&, const QStringList& elements) {
        return static_cast<int>(elements.indexOf(c.autre)) + 1;
    });
    for (auto _ : state) {
        if (e->SupprimeAppellation().issue != EditeurAppellations::Issue::Fait) {
            state.SkipWithError("deletion refused");
            break;
        }
        state.PauseTiming();
        execSqlite(
            state, db.handle(),
            QStringLiteral("INSERT INTO Appellations (Appellation, Region) VALUES (%1, %2); UPDATE Vins SET "
                           "Appellation = %1 WHERE Cptr IN (%3);")
                .arg(vinorium::Quote(c.appellation), vinorium::Quote(c.region), cles));
        e->ChoisitRegion(static_cast<int>(e->regions().indexOf(c.region)));
        e->ChoisitAppellation(static_cast<int>(e->appellations().indexOf(c.appellation)));
        state.ResumeTiming();
    }
}

#define VINORIUM_TAILLES_APPELLATIONS Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)
BENCHMARK(Renomme_Reference)->VINORIUM_TAILLES_APPELLATIONS;
BENCHMARK(Renomme_Editeur)->VINORIUM_TAILLES_APPELLATIONS;
BENCHMARK(Supprime_Reference)->VINORIUM_TAILLES_APPELLATIONS;
BENCHMARK(Supprime_Editeur)->VINORIUM_TAILLES_APPELLATIONS;

}  // namespace
