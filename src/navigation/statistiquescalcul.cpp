// The statistics of the current selection without their window: statements,
// their results, the texts and bars shown, the strip's layout and the
// searches of the drill-down clicks.

#include "navigation/statistiquescalcul.h"

#include "data/dialogservice.h"
#include "data/requetes.h"
#include "graphs/graphique.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace vinorium::navigation::stat {

// The order of the colours fixes the legend rows, the general-figure columns and the index that
// IndexCouleur returns. The icon numbers step by three, one per ageing class, so the colours use
// icons 8 to 25.
const std::array<Couleur, kNbCouleurs> kCouleurs = {{
    {"Rouge", "Rouge", "Rouge", 8},
    {"Rosé", "Rose", "Rose", 11},
    {"Blanc", "Blanc", "Blanc", 14},
    {"Moelleux", "Moelleux", "Moelleux", 17},
    {"Effervescent", "Petillant", "Effervescent", 20},
    {"Autre", "Autre", "Autre", 23},
}};

namespace {

// Every statement reads RequeteInitiale aliased as TableSource, and the caller's condition follows
// WHERE.
const char* const kFrom = " FROM RequeteInitiale AS TableSource WHERE ";

QString type(int c) {
    return QString::fromUtf8(kCouleurs[c].type);
}

QString partie(int c) {
    return QString::fromLatin1(kCouleurs[c].partie);
}

// The ageing class k as the statistics count it (C) and as a search
// selects it (A, the same in parentheses).
QString classe(int k, const Vieillissement& v) {
    const QString aBoire = QString::number(v.annee + v.aBoire);
    const QString attendre = QString::number(v.annee + v.attendre);
    switch (k) {
        case 1:
            return QStringLiteral("IsNull(BoireAvant) OR (BoireAvant <= ") + aBoire + QStringLiteral(")");
        case 2:
            return QStringLiteral("(BoireAvant > ") + aBoire + QStringLiteral(") AND ") +
                   QStringLiteral("(BoireAvant <= ") + attendre + QStringLiteral(")");
        default:
            return QStringLiteral("BoireAvant > ") + attendre;
    }
}

// Runs a statement grouped by Type and hands the first row of each colour
// to lit (a failed statement shows its error and gives no row).
template <typename Lecture>
void parCouleur(data::Query& q, const QString& sql, Lecture lit) {
    // vus lets only the first row of each colour through; rows whose type matches no colour are
    // dropped. The query is closed even after an error.
    OuvreRequete(q, sql);
    std::array<bool, kNbCouleurs> vus{};
    try {
        for (; q.isActive() && !q.eof(); q.next()) {
            const int c = IndexCouleur(q.field(QStringLiteral("Type")).asString());
            if (c >= 0 && !vus[c]) {
                vus[c] = true;
                lit(c);
            }
        }
    } catch (const data::EngineError& e) {
        dialogs().error(TexteErreurSQL(sql, e.message()));
    }
    q.close();
}

}  // namespace

// The first colour whose name begins the type wins, ignoring case, so "rosé demi-sec" gives 1. An
// empty or unknown type gives −1.
int IndexCouleur(const QString& t) {
    for (int c = 0; c < kNbCouleurs; ++c) {
        if (t.startsWith(type(c), Qt::CaseInsensitive)) {
            return c;
        }
    }
    return -1;
}

QString SqlComptes(const QString& condition) {
    return QStringLiteral(
               "SELECT Type, Count(Cptr) AS [QuantiteVins], Sum([QuantiteRestante]) AS "
               "[QuantiteBouteilles]") +
           QLatin1String(kFrom) + condition + QStringLiteral(" GROUP BY Type");
}

// The bottles of ageing class k, per colour, for the wines that answer condition.
QString SqlVieillissement(const QString& condition, int k, const Vieillissement& v) {
    return QStringLiteral("SELECT Type, Sum(QuantiteRestante) AS Valeur") + QLatin1String(kFrom) + condition +
           QStringLiteral(" AND (") + classe(k, v) + QStringLiteral(") ") + QStringLiteral("GROUP BY Type ");
}

// One wine per appellation and colour stands for them: the highest key
// among the selected wines, so that each appellation of the selection is
// counted once per colour. (Chosen among every wine, the representative of
// an appellation could lie outside the selection and the appellation would
// go uncounted.)
QString SqlAppellations(const QString& condition) {
    return QStringLiteral("SELECT Count(*) AS Valeur, Type") + QLatin1String(kFrom) + condition +
           QStringLiteral(" AND Cptr IN ") + QStringLiteral("(SELECT MAX(Cptr)") + QLatin1String(kFrom) +
           condition + QStringLiteral(" GROUP BY Appellation, Type) GROUP BY Type");
}

QString SqlValeur(const QString& condition) {
    // The integer division by 1 makes the value a whole number of euros.
    return QStringLiteral("SELECT Sum(PrixBouteille * QuantiteRestante) \\ 1 AS Valeur, Type") +
           QLatin1String(kFrom) + condition + QStringLiteral(" GROUP BY Type");
}

// Bottles are ready to drink when Attendre is at most the given year, or has no value.
QString SqlPretes(const QString& condition, int annee) {
    return QStringLiteral("SELECT Sum(QuantiteRestante) AS Valeur, Type") + QLatin1String(kFrom) + condition +
           QStringLiteral(" AND ((Attendre <= ") + QString::number(annee) +
           QStringLiteral(") OR ISNULL(Attendre)) GROUP BY Type");
}

// Exits are negative quantities, and the sum negates them into bottles out. Months are compared as
// year × 12 + month, so mois = 1 keeps only the current month. The rows come out grouped and
// ordered by each month's first day.
QString SqlGraphe(const QString& condition, int mois) {
    return QStringLiteral(
               "SELECT Sum(-QuantiteEntreeSortie) AS quantite, Format(DateEntreeSortie, 'mmm yy') "
               "AS temps, DateValue(Format(DateEntreeSortie, '1 mmm yyyy')) AS mois FROM "
               "RequeteConsommation AS TableSource WHERE ") +
           condition + QStringLiteral(" AND (QuantiteEntreeSortie < 0) ") +
           QStringLiteral(
               "AND int(format(dateentreesortie, 'yyyy'))*12 + int(format(dateentreesortie, 'mm')) "
               "> int(format(now(), 'yyyy'))*12 + int(format(now(), 'mm')) - ") +
           QString::number(mois) + QStringLiteral(" ") +
           QStringLiteral(
               "GROUP BY Format(DateEntreeSortie, 'mmm yy'), DateValue(Format(DateEntreeSortie, "
               "'1 mmm yyyy')) ") +
           QStringLiteral("ORDER BY DateValue(Format(DateEntreeSortie, '1 mmm yyyy'))");
}

// Seven statements run one after another on the same query. A colour with no row leaves its field
// empty, which Affiche tells apart from zero.
Comptes CalculeComptes(data::Query& q, const QString& condition, const Vieillissement& v) {
    Comptes comptes{};
    const auto entier = [&q](const char* colonne) {
        return q.field(QString::fromLatin1(colonne)).asInteger();
    };
    parCouleur(q, SqlComptes(condition), [&](int c) {
        comptes[c].vins = entier("QuantiteVins");
        comptes[c].bouteilles = entier("QuantiteBouteilles");
    });
    for (int k = 1; k <= 3; ++k) {
        parCouleur(q, SqlVieillissement(condition, k, v),
                   [&](int c) { comptes[c].ages[k - 1] = entier("Valeur"); });
    }
    parCouleur(q, SqlAppellations(condition), [&](int c) { comptes[c].appellations = entier("Valeur"); });
    parCouleur(q, SqlValeur(condition), [&](int c) { comptes[c].valeur = entier("Valeur"); });
    parCouleur(q, SqlPretes(condition, v.annee), [&](int c) { comptes[c].pretes = entier("Valeur"); });
    return comptes;
}

// The largest count gets 89 pixels and the others are in proportion, with at least 5 pixels when
// non-zero. With a maximum of 40, a count of 3 gives lround(6.675) = 7, and a count of 1 gives
// 2.2, raised to 5. A zero count gives 0.
std::array<int, kNbCouleurs> LongueursBarres(const std::array<qint64, kNbCouleurs>& comptes) {
    qint64 plusGrand = *std::max_element(comptes.cbegin(), comptes.cend());
    if (plusGrand <= 0) {
        plusGrand = 100000;
    }
    std::array<int, kNbCouleurs> longueurs{};
    for (int c = 0; c < kNbCouleurs; ++c) {
        if (comptes[c] > 0) {
            longueurs[c] = std::max(5, static_cast<int>(std::lround(89.0 * static_cast<double>(comptes[c]) /
                                                                    static_cast<double>(plusGrand))));
        }
    }
    return longueurs;
}

Affichage Affiche(const Comptes& comptes) {
    Affichage a;
    const auto nombre = [](qint64 n) { return QString::number(n); };
    // Colour figures show an empty text for zero, while the two legend totals show "0".
    const auto sauf0 = [](qint64 n) { return n == 0 ? QString() : QString::number(n); };

    // Legends.
    std::array<qint64, kNbCouleurs> vins{};
    std::array<qint64, kNbCouleurs> bouteilles{};
    for (int c = 0; c < kNbCouleurs; ++c) {
        vins[c] = comptes[c].vins.value_or(0);
        bouteilles[c] = comptes[c].bouteilles.value_or(0);
        a.textes[QStringLiteral("txtVin") + partie(c)] = sauf0(vins[c]);
        a.textes[QStringLiteral("txtBouteille") + partie(c)] = sauf0(bouteilles[c]);
    }
    qint64 totalVins = 0;
    qint64 totalBouteilles = 0;
    for (int c = 0; c < kNbCouleurs; ++c) {
        totalVins += vins[c];
        totalBouteilles += bouteilles[c];
    }
    a.textes[QStringLiteral("txtVinTotal")] = nombre(totalVins);
    a.textes[QStringLiteral("txtBouteilleTotal")] = nombre(totalBouteilles);
    const auto largeursVins = LongueursBarres(vins);
    const auto largeursBouteilles = LongueursBarres(bouteilles);
    for (int c = 0; c < kNbCouleurs; ++c) {
        a.barres[QStringLiteral("shpVin") + partie(c)] = largeursVins[c];
        a.barres[QStringLiteral("shpBouteille") + partie(c)] = largeursBouteilles[c];
        for (int k = 1; k <= 3; ++k) {
            const std::optional<qint64>& age = comptes[c].ages[k - 1];
            // A missing class count hides its icon and clears its text. A count of 0 that is
            // present shows "0" and keeps the icon.
            a.textes[QStringLiteral("txt") + partie(c) + QString::number(k)] = age ? nombre(*age) : QString();
            if (!age) {
                a.iconesCachees.insert(QStringLiteral("img") + QString::fromLatin1(kCouleurs[c].partieAge) +
                                       QString::number(k));
            }
        }
    }

    // General figures.
    const struct {
        // Member pointers let one loop fill the three rows of general figures.
        const char* prefixe;
        std::optional<qint64> ComptesCouleur::*champ;
    } kGenerales[] = {{"txtNbApp", &ComptesCouleur::appellations},
                      {"txtPrix", &ComptesCouleur::valeur},
                      {"txtPret", &ComptesCouleur::pretes}};
    for (const auto& g : kGenerales) {
        qint64 total = 0;
        for (int c = 0; c < kNbCouleurs; ++c) {
            const std::optional<qint64>& n = comptes[c].*(g.champ);
            // Missing and zero both show as empty; only present values add to the total.
            a.textes[QString::fromLatin1(g.prefixe) + partie(c)] = n ? sauf0(*n) : QString();
            total += n.value_or(0);
        }
        // A total of zero also shows empty.
        a.textes[QString::fromLatin1(g.prefixe) + QStringLiteral("Total")] = sauf0(total);
    }
    return a;
}

// Text that is not a number gives 18, the default of the month box.
int NombreMois(const QString& texte) {
    bool ok = false;
    const int n = texte.trimmed().toInt(&ok);
    return ok ? n : 18;
}

// Rows whose month is not a valid date are skipped. An engine error drops the rows already read
// and returns an empty list.
QList<MoisConso> CalculeGraphe(data::Query& q, const QString& condition, int mois) {
    QList<MoisConso> liste;
    const QString sql = SqlGraphe(condition, mois);
    OuvreRequete(q, sql);
    try {
        for (; q.isActive() && !q.eof(); q.next()) {
            const QDate premier = q.field(QStringLiteral("mois")).asDateTime().date();
            if (premier.isValid()) {
                liste.append({q.field(QStringLiteral("temps")).asString(), graphs::NumeroJour(premier),
                              q.field(QStringLiteral("quantite")).asInteger()});
            }
        }
    } catch (const data::EngineError& e) {
        liste.clear();
        dialogs().error(TexteErreurSQL(sql, e.message()));
    }
    q.close();
    return liste;
}

// Above 270 all three panels show. Between 191 and 270, premier 1 shows the legends and general
// figures, while 2 or 3 shows the general figures and the chart. At 190 or less only the panel at
// premier shows. Each arrow is enabled while the panel at its end is hidden.
Bande DisposeBande(int premier, int h) {
    Bande b;
    b.generales = h > 190 || premier == 2;
    b.legendes = premier == 1 || h > 270;
    b.graphe = premier == 3 || (premier == 2 && h > 190) || h > 270;
    b.haut = !b.legendes;
    b.bas = !b.graphe;
    b.separateur1 = b.legendes && b.generales;
    b.separateur2 = b.generales && b.graphe;
    return b;
}

// The condition for the list comes with the matching criterion row.
RechercheStat RechercheCouleur(const QString& t) {
    return {QStringLiteral("Type = '") + t + QStringLiteral("'"),
            {{QString(), QStringLiteral("ET"), QStringLiteral("Type"), QStringLiteral("="),
              QStringLiteral("'") + t + QStringLiteral("'")}}};
}

// The name is "img" + partieAge + k. For example "imgRose2" gives colour "Rose", which becomes
// "Rosé", and k = 2. The condition uses the same classe text that the counts use, so the search
// finds the wines that were counted.
std::optional<RechercheStat> RechercheVieillissement(const QString& nom, const Vieillissement& v) {
    if (!nom.startsWith(QLatin1String("img")) || nom.size() < 5) {
        return std::nullopt;
    }
    const int k = nom.back().digitValue();
    QString couleur = nom.mid(3, nom.size() - 4);
    if (couleur == QLatin1String("Rose")) {
        couleur = QStringLiteral("Rosé");
    }
    if (k < 1 || k > 3) {
        return std::nullopt;
    }
    const QString aBoire = QString::number(v.annee + v.aBoire);
    const QString attendre = QString::number(v.annee + v.attendre);
    const auto cite = [](const QString& s) { return QStringLiteral("'") + s + QStringLiteral("'"); };
    const QString boire = QStringLiteral("BoireAvant");
    RechercheStat r;
    r.condition = QStringLiteral("(Type = '") + couleur + QStringLiteral("') AND ");
    switch (k) {
        case 1:
            r.condition += QStringLiteral("(") + classe(1, v) + QStringLiteral(")");
            r.criteres = {
                {QString(), QString(), boire, QStringLiteral("<="), cite(aBoire)},
                {QString(), QStringLiteral("OU"), boire, QStringLiteral("EST"), QStringLiteral("Nul")}};
            break;
        case 2:
            r.condition += QStringLiteral("(") + classe(2, v) + QStringLiteral(")");
            r.criteres = {{QString(), QString(), boire, QStringLiteral(">"), cite(aBoire)},
                          {QString(), QStringLiteral("ET"), boire, QStringLiteral("<="), cite(attendre)}};
            break;
        default:
            r.condition += QStringLiteral("(") + classe(3, v) + QStringLiteral(")");
            r.criteres = {{QString(), QString(), boire, QStringLiteral(">"), cite(attendre)}};
            break;
    }
    // The colour criterion always comes after the class criteria.
    r.criteres.append(
        {QString(), QStringLiteral("ET"), QStringLiteral("Type"), QStringLiteral("="), cite(couleur)});
    return r;
}

RechercheStat RechercheMois(double jour) {
    // The day number is written with 15 significant digits into the SQL, which keeps it exact for
    // Format to turn back into a month.
    const QString x = QString::number(jour, 'g', 15);
    const QDate date = graphs::DateDuNumero(jour);
    const QString nom = graphs::NomMoisCourt(date.month()) + QLatin1Char(' ') + QString::number(date.year());
    return {
        QStringLiteral("(EXISTS (SELECT Cptr FROM [sortie cave] WHERE (Format(") + x +
            QStringLiteral(", 'mm yyyy') = ") +
            QStringLiteral("Format(DateEntreeSortie, 'mm yyyy')) AND (QuantiteEntreeSortie < 0) AND (Cptr = "
                           "TableSource.Cptr)))"),
        {{QString(), QStringLiteral("ET"), QStringLiteral("Mois de sortie"), QStringLiteral("="),
          QStringLiteral("'") + nom + QStringLiteral("'")}}};
}

}  // namespace vinorium::navigation::stat
