/*
 * Reads the five custom fields of the open cellar, checks the typed labels, keeps the two drinking
 * horizons apart while they are stepped, and builds the UPDATE statements as text. Reading goes
 * through programme().dbBase; the statements are only returned here, never run.
 * InstructionsOptions comes before InstructionsChampsPerso in the order of storing.
 */
#include "options/reglages.h"

#include "data/engine/query.h"
#include "data/programme.h"
#include "data/requetes.h"

#include <algorithm>

namespace vinorium::options {

namespace {

QString nomChamp(int i) {
    // The index is zero-based: i = 0 gives "ChampPerso1", i = 4 "ChampPerso5".
    return QStringLiteral("ChampPerso") + QString::number(i + 1);
}

QString majOption(const QString& nom, const QString& valeur) {
    // Only the value is escaped; the name comes from the fixed names in InstructionsOptions.
    return QStringLiteral("UPDATE Options SET Valeur = '") + DoubleApostrophes(valeur) +
           QStringLiteral("' WHERE Nom = '") + nom + QStringLiteral("'");
}

// Lower case for the ASCII letters only; every other character is kept.
QString minusculesAscii(const QString& texte) {
    QString resultat = texte;
    for (QChar& c : resultat) {
        // Accented letters are left as they are: "Millésimes" becomes "millésimes" and is
        // reserved, but "MILLÉSIMES" becomes "millÉsimes" and is not.
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            c = QChar(c.unicode() + ('a' - 'A'));
        }
    }
    return resultat;
}

}  // namespace

ChampsPerso LitChampsPerso() {
    ChampsPerso champs;
    data::Query q(&programme().dbBase);
    OuvreRequete(q, QStringLiteral("SELECT Nom, Libelle, Position, Recherche, Liste FROM ChampsPerso"));
    // A query that failed to open is not active, so every field keeps its designed values.
    while (q.isActive() && !q.eof()) {
        const QString nom = q.field(QStringLiteral("Nom")).asString();
        for (int i = 0; i < 5; ++i) {
            // Names are matched without case and any other name is ignored; when two rows share a
            // name, the later one wins.
            if (nom.compare(nomChamp(i), Qt::CaseInsensitive) == 0) {
                ChampPerso& c = champs[static_cast<std::size_t>(i)];
                c.libelle = q.field(QStringLiteral("Libelle")).asString();
                c.position = q.field(QStringLiteral("Position")).asString();
                c.recherche = q.field(QStringLiteral("Recherche")).asBoolean();
                c.liste = q.field(QStringLiteral("Liste")).asBoolean();
            }
        }
        q.next();
    }
    q.close();
    return champs;
}

bool EstLibelleReserve(const QString& libelle) {
    static const QStringList reserves{QStringLiteral("appellations"), QStringLiteral("millésimes"),
                                      QStringLiteral("types"),        QStringLiteral("prix"),
                                      QStringLiteral("position"),     QStringLiteral("a boire"),
                                      QStringLiteral("a attendre")};
    return reserves.contains(minusculesAscii(libelle));
}

std::optional<RefusLibelles> VerifieLibelles(const QStringList& libelles) {
    for (int i = 0; i < libelles.size(); ++i) {
        // Only a truly empty label is refused; a label of one space, the designed value, passes.
        if (libelles.at(i).isEmpty()) {
            return RefusLibelles{QStringLiteral("Les libellés de champs personnalisés ne peuvent être vides"),
                                 i};
        }
    }
    // The scan runs backwards, so when rows 1 and 3 are both reserved, the refusal names row 3.
    for (int i = static_cast<int>(libelles.size()) - 1; i >= 0; --i) {
        if (EstLibelleReserve(libelles.at(i))) {
            return RefusLibelles{QStringLiteral("Ce nom est réservé"), i};
        }
    }
    return std::nullopt;
}

Horizons ApresPasABoire(Horizons avant, int aBoire) {
    Horizons h{std::clamp(aBoire, kABoireMin, kHorizonMax), avant.attendre};
    if (h.aBoire >= h.attendre) {
        // For example {2, 5} stepped to aBoire 5 gives 5 ≥ 5, so aBoire becomes max(1, 4) = 4,
        // giving {4, 5}.
        h.aBoire = std::max(kABoireMin, h.attendre - 1);
    }
    // This is reached only when attendre ≤ kABoireMin, e.g. attendre 1: aBoire stays 1 and
    // attendre is raised to 2.
    if (h.aBoire >= h.attendre) {
        h.attendre = h.aBoire + 1;
    }
    return h;
}

Horizons ApresPasAttendre(Horizons avant, int attendre) {
    Horizons h{avant.aBoire, std::clamp(attendre, kAttendreMin, kHorizonMax)};
    if (h.attendre <= h.aBoire) {
        // For example {4, 5} stepped to attendre 4 gives 4 ≤ 4, so attendre goes back to min(99,
        // 5) = 5.
        h.attendre = std::min(kHorizonMax, h.aBoire + 1);
    }
    // This is reached only when aBoire is 99: attendre is capped at 99, so aBoire drops to 98.
    if (h.attendre <= h.aBoire) {
        h.aBoire = h.attendre - 1;
    }
    return h;
}

QStringList InstructionsOptions(const ValeursOptions& valeurs) {
    return {majOption(QStringLiteral("Couleur"), valeurs.theme),
            majOption(QStringLiteral("TranchePrix"), QString::number(valeurs.tranchePrix)),
            majOption(QStringLiteral("Aboire"), QString::number(valeurs.aBoire)),
            majOption(QStringLiteral("Attendre"), QString::number(valeurs.attendre)),
            majOption(QStringLiteral("ModeSaisie"), DonneBoolSQL(valeurs.modeSaisie))};
}

QStringList InstructionsChampsPerso(const ChampsPerso& champs) {
    QStringList instructions;
    for (int i = 0; i < 5; ++i) {
        const ChampPerso& c = champs[static_cast<std::size_t>(i)];
        // Position is never written; the label goes through Quote and the two flags are written as
        // literal 1 or 0.
        instructions << QStringLiteral("UPDATE ChampsPerso SET Libelle = ") + Quote(c.libelle) +
                            QStringLiteral(", Recherche = ") +
                            (c.recherche ? QStringLiteral("1") : QStringLiteral("0")) +
                            QStringLiteral(", Liste = ") +
                            (c.liste ? QStringLiteral("1") : QStringLiteral("0")) +
                            QStringLiteral(" WHERE Nom = '") + nomChamp(i) + QStringLiteral("'");
    }
    return instructions;
}

}  // namespace vinorium::options
