#pragma once

// The statistics of the current selection without their window: the
// colours, the statements and what their results read, the texts, bars and
// icons the "Statistiques" tab shows, the layout of its strip of panels, and
// the searches its clicks start. statistiques.h shows them.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vinorium::data {
class Query;
}

namespace vinorium::navigation::stat {

// A colour of the statistics: the wine type it counts, the name part of its
// controls, the name part of its ageing icons, its first list icon.
struct Couleur {
    const char* type;
    const char* partie;
    const char* partieAge;
    int icone;
};
inline constexpr int kNbCouleurs = 6;
extern const std::array<Couleur, kNbCouleurs> kCouleurs;

// The colour a grouped result's Type belongs to: the first colour the type
// begins with (case aside), or -1.
int IndexCouleur(const QString& type);

// What the statements found per colour; nothing for a colour without a row
// (or when its statement failed).
struct ComptesCouleur {
    std::optional<qint64> vins;
    std::optional<qint64> bouteilles;
    std::array<std::optional<qint64>, 3> ages{};  // bottles per ageing class 1 to 3
    std::optional<qint64> appellations;
    std::optional<qint64> valeur;  // whole euros
    std::optional<qint64> pretes;  // bottles ready to drink
};
using Comptes = std::array<ComptesCouleur, kNbCouleurs>;

// The ageing options and the current year the classes are counted from.
struct Vieillissement {
    int annee;
    int aBoire = 2;
    int attendre = 5;
};

// The statements, for the wines that answer condition.
QString SqlComptes(const QString& condition);
QString SqlVieillissement(const QString& condition, int classe, const Vieillissement& v);
QString SqlAppellations(const QString& condition);
QString SqlValeur(const QString& condition);
QString SqlPretes(const QString& condition, int annee);
QString SqlGraphe(const QString& condition, int mois);

// Runs every statement but the chart's on the query, one after the other
// (a failing one shows its error and counts as no row).
Comptes CalculeComptes(data::Query& query, const QString& condition, const Vieillissement& v);

// The widths of the six colours' bars for their counts: 0 for 0, else
// 89 * count / M rounded, at least 5, M the largest count (10 and 1 give 89
// and 9; 100 and 1 give 89 and 5).
std::array<int, kNbCouleurs> LongueursBarres(const std::array<qint64, kNbCouleurs>& comptes);

// What the tab shows, by control name: every text, every bar's width, the
// icons hidden.
struct Affichage {
    QHash<QString, QString> textes;
    QHash<QString, int> barres;
    QSet<QString> iconesCachees;
};
// Legends: every count, empty for 0 (the totals show "0"); the ageing
// classes of the colours found, the icons of the others hidden. General
// figures: per colour and total, empty for 0.
Affichage Affiche(const Comptes& comptes);

// One month of the consumption chart.
struct MoisConso {
    QString temps;    // "janv. 07"
    double jour = 0;  // its first day, as a day number
    qint64 quantite = 0;
};
// The month count of the chart box: its text as an integer, else 18.
int NombreMois(const QString& texte);
// Runs the chart's statement; an error shows and gives no month.
QList<MoisConso> CalculeGraphe(data::Query& query, const QString& condition, int mois);

// The panels of the statistics strip: 1 legends, 2 general figures, 3 chart.
struct Bande {
    bool legendes = true;
    bool generales = false;
    bool graphe = false;
    bool haut = false;  // the arrow that shows the panel above
    bool bas = false;   // the arrow that shows the panel below
    bool separateur1 = false;
    bool separateur2 = false;
    // The first panel shown.
    int premier() const { return legendes ? 1 : generales ? 2 : 3; }
};
// The panels shown from panel premier on, for a tab control hauteur pixels
// high: one up to 190 pixels, two up to 270, three above.
Bande DisposeBande(int premier, int hauteur);

// A search a click on the statistics starts: its condition and its criteria
// rows (five fields each: hidden marker, logical operator, field, comparator,
// value).
struct RechercheStat {
    QString condition;
    QList<QStringList> criteres;
    friend bool operator==(const RechercheStat&, const RechercheStat&) = default;
};
// The wines of a colour ("Rouge", "Rosé"...).
RechercheStat RechercheCouleur(const QString& type);
// The wines of an ageing icon: k the last character of its name, the colour
// the name between "img" and k ("imgRose2": "Rosé", class 2). None for a name
// that reads otherwise.
std::optional<RechercheStat> RechercheVieillissement(const QString& nomIcone, const Vieillissement& v);
// The wines with an exit in the month of a chart bar (its first day as a day number).
RechercheStat RechercheMois(double jour);

}  // namespace vinorium::navigation::stat
