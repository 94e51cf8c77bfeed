// The small shared helpers of the chart description: type colours, the
// colour sequence, day numbers and month names.

#include "graphs/graphique.h"

#include <QLocale>

#include <cmath>

namespace vinorium::graphs {

namespace {

// Day zero of the chart's day numbers; daysTo gives a negative number for any date before it.
const QDate kJourZero(1899, 12, 30);

}  // namespace

// The comparison is exact and case-sensitive. fromUtf8 is needed because "Rosé" holds a non-ASCII
// letter.
QColor DonneCouleurType(const QString& type) {
    static const struct {
        const char* type;
        QColor couleur;
    } kTypes[] = {
        {"Rouge", QColor(238, 21, 54)},         {"Rosé", QColor(255, 128, 128)},
        {"Blanc", QColor(185, 235, 148)},       {"Moelleux", QColor(241, 218, 56)},
        {"Effervescent", QColor(83, 169, 255)},
    };
    for (const auto& t : kTypes) {
        if (type == QString::fromUtf8(t.type)) {
            return t.couleur;
        }
    }
    return QColor(150, 0, 255);
}

QColor CouleurSequence(int i) {
    static const QColor kSequence[] = {
        QColor(70, 130, 180),  QColor(238, 120, 40), QColor(90, 170, 80),   QColor(200, 55, 60),
        QColor(150, 100, 200), QColor(140, 90, 60),  QColor(220, 120, 180), QColor(120, 120, 120),
        QColor(190, 190, 50),  QColor(60, 190, 200),
    };
    const int n = static_cast<int>(std::size(kSequence));
    // The double modulo keeps any index in range, negative ones included: i = -1 gives 9 and i =
    // 12 gives 2.
    return kSequence[((i % n) + n) % n];
}

double NumeroJour(const QDate& date) {
    return static_cast<double>(kJourZero.daysTo(date));
}

QDate DateDuNumero(double jour) {
    // floor sends a fractional day number to the day it falls in, including negative ones: -0.5
    // gives day -1.
    return kJourZero.addDays(static_cast<qint64>(std::floor(jour)));
}

QString NomMoisCourt(int mois) {
    static const char* const kMois[12] = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                                          "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
    // A month outside 1 to 12 gives an empty string.
    return mois >= 1 && mois <= 12 ? QString::fromUtf8(kMois[mois - 1]) : QString();
}

}  // namespace vinorium::graphs
