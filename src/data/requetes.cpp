/*
 * Runs SQL through the engine's Query and Database and turns each engine failure into one error
 * box built by TexteErreurSQL. It also holds small helpers that build SQL text and convert values.
 * OuvreRequete and ExecuteRequete share runReporting, which resets the query, loads the statement
 * and leaves the query closed on failure. ExecuteTransaction wraps several statements in one
 * transaction and rolls it back on failure. The lookups reuse the program's shared qryGeneral and
 * close it when done, so any result left open on it is lost.
 */
#include "data/requetes.h"

#include "data/dialogservice.h"
#include "data/programme.h"

#include <QDate>
#include <QLocale>

namespace vinorium {

QString TexteErreurSQL(const QString& sql, const QString& message) {
    return QStringLiteral("Erreur SQL : ") + sql + QStringLiteral("\n\r") + message;
}

bool ExecuteTransaction(data::Database& db, const std::function<void(QString& instruction)>& corps,
                        const QString& avantErreur) {
    // Set before beginTransaction so that a failure to start is reported under "BEGIN
    // TRANSACTION". The body then names each statement it runs, and COMMIT comes last, so the box
    // names the last step reached.
    QString instruction = QStringLiteral("BEGIN TRANSACTION");
    try {
        db.beginTransaction();
        corps(instruction);
        instruction = QStringLiteral("COMMIT");
        db.commit();
        return true;
    } catch (const data::EngineError& e) {
        // Rollback is tried only while the engine reports an open transaction; a failure inside
        // beginTransaction leaves none to undo.
        if (db.inTransaction()) {
            try {
                db.rollback();
            } catch (const data::EngineError&) {
                // The error shown below is the one that matters.
            }
        }
        // avantErreur comes first, so the caller's note on what was kept precedes the failing
        // statement.
        dialogs().error(avantErreur + TexteErreurSQL(instruction, e.message()));
        return false;
    }
}

namespace {

// The query is closed and emptied before the statement is added, so the new text is not appended
// to an earlier one. On an engine failure it is closed again, so isActive() is false for the
// caller.
template <typename Run>
void runReporting(data::Query& query, const QString& sql, Run run) {
    try {
        query.close();
        query.clear();
        query.addLine(sql);
        run();
    } catch (const data::EngineError& e) {
        query.close();
        dialogs().error(TexteErreurSQL(sql, e.message()));
    }
}

}  // namespace

void OuvreRequete(data::Query& query, const QString& sql) {
    runReporting(query, sql, [&query] {
        query.open();
        query.first();
    });
}

void ExecuteRequete(data::Query& query, const QString& sql) {
    runReporting(query, sql, [&query] { query.execSql(); });
}

// Uses its own temporary query, so the shared ones are untouched. VersionBase receives the layout
// read even when it is not 30, and stays as it was when the table cannot be read.
bool VerifieVersionBase(data::Database& database) {
    try {
        data::Query temporaire(&database);
        temporaire.setSql(QStringLiteral("SELECT * FROM Version"));
        temporaire.open();
        temporaire.first();
        programme().VersionBase = static_cast<int>(temporaire.field(QStringLiteral("Version")).asInteger());
        return programme().VersionBase == 30;
    } catch (const data::EngineError&) {
        return false;
    }
}

// Unlike OuvreRequete, errors here are not shown but propagate. The list is emptied first, so a
// failure on opening leaves it empty.
void RemplitChainesSQL(QStringList& strings, const QString& sql) {
    strings.clear();
    data::Query* query = programme().qryGeneral;
    if (!query) {
        throw data::EngineError(QStringLiteral("Aucune requête générale n'est disponible."));
    }
    query->close();
    query->setSql(sql);
    query->open();
    while (!query->eof()) {
        strings << query->field(0).asString();
        query->next();
    }
    query->close();
}

// Falls back to nom when there is no shared query, when the SELECT failed (the query is then
// closed and inactive) or when no row matches.
QString DonneLibelleChampPerso(const QString& nom) {
    data::Query* query = programme().qryGeneral;
    if (!query) {
        return nom;
    }
    OuvreRequete(*query,
                 QStringLiteral("SELECT Libelle FROM ChampsPerso WHERE Nom = '") + nom + QStringLiteral("'"));
    QString libelle = nom;
    if (query->isActive() && !query->eof()) {
        libelle = query->field(QStringLiteral("Libelle")).asString();
    }
    query->close();
    return libelle;
}

// The options apply in a fixed order. For example, AndApres | WhereAvant gives " WHERE
// (QuantiteRestante > 0) AND ", ready for a further condition.
QString DonneFiltreQuantite(bool inclureEpuises, int options) {
    QString filtre =
        inclureEpuises ? QStringLiteral("(QuantiteRestante >= 0)") : QStringLiteral("(QuantiteRestante > 0)");
    if (options & AndAvant) {
        filtre = QStringLiteral(" AND ") + filtre;
    }
    if (options & AndApres) {
        filtre += QStringLiteral(" AND ");
    }
    if (options & WhereAvant) {
        filtre = QStringLiteral(" WHERE ") + filtre;
    }
    return filtre;
}

QString DonneBoolSQL(bool b) {
    return b ? QStringLiteral("-1") : QStringLiteral("0");
}

// Only "0" and the empty text are false; "-1", "1" and "false" all read as true.
bool DonneBool(const QString& texte) {
    return !(texte.isEmpty() || texte == QLatin1String("0"));
}

int DonneBoolEntier(bool b) {
    return b ? -1 : 0;
}

// Parsing uses the default QLocale with group separators rejected, so a number written with
// thousands separators fails. Blanks around the text are trimmed first.
bool EstNumerique(const QString& texte, bool entier) {
    if (texte.isEmpty()) {
        return true;
    }
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const QString t = texte.trimmed();
    if (entier) {
        locale.toInt(t, &ok);
    } else {
        locale.toDouble(t, &ok);
    }
    return ok;
}

QString DonneFormatDate(const QString& jour, const QString& mois, const QString& annee,
                        const QString& formatDateCourt) {
    // The format is lowercased, so "MM" and "mm" match alike. Only the first occurrence of each
    // pattern is replaced, longest pattern first: "dd/MM/yyyy" with jour "7", mois "12", annee
    // "99" gives "7/12/99".
    QString format =
        (formatDateCourt.isEmpty() ? QLocale().dateFormat(QLocale::ShortFormat) : formatDateCourt).toLower();
    const QDate today = QDate::currentDate();
    const QString a = annee.isEmpty() ? today.toString(QStringLiteral("yy")) : annee;
    const QString m = mois.isEmpty() ? today.toString(QStringLiteral("MM")) : mois;
    const QString j = jour.isEmpty() ? today.toString(QStringLiteral("dd")) : jour;
    const auto replaceFirst = [&format](const QString& pattern, const QString& value) {
        const qsizetype at = format.indexOf(pattern);
        if (at >= 0) {
            format.replace(at, pattern.size(), value);
        }
    };
    replaceFirst(QStringLiteral("yyyy"), a);
    replaceFirst(QStringLiteral("yy"), a);
    replaceFirst(QStringLiteral("mm"), m);
    replaceFirst(QStringLiteral("m"), m);
    replaceFirst(QStringLiteral("dd"), j);
    replaceFirst(QStringLiteral("d"), j);
    return format;
}

QString Remplace(const QString& cherche, const QString& remplacement, const QString& texte) {
    if (cherche.isEmpty()) {
        return texte;
    }
    QString resultat = texte;
    return resultat.replace(cherche, remplacement);
}

int PosApres(int depart, const QString& cherche, const QString& texte) {
    // Converts the 1-based depart to a 0-based index, and the +1 turns indexOf's -1 into 0.
    // Example: PosApres(3, "b", "abcb") searches from index 2, finds index 3 and returns 4.
    const qsizetype from = depart <= 0 ? 0 : depart - 1;
    if (from > texte.size()) {
        return 0;
    }
    return static_cast<int>(texte.indexOf(cherche, from) + 1);
}

QString DoubleApostrophes(const QString& texte) {
    QString resultat = texte;
    return resultat.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString Quote(const QString& texte) {
    return QLatin1Char('\'') + DoubleApostrophes(texte) + QLatin1Char('\'');
}

bool EstDansListe(const QString& valeur, const QStringList& candidats) {
    return candidats.contains(valeur);
}

}  // namespace vinorium
