/*
 * Reads a graph statement's result into memory and turns it into the chart painter's description.
 * LitResultat copies every row of an open query and keeps Null values as invalid variants.
 * ConstruitGraphique first sets the chart-wide settings from the display choices, then builds one
 * series for each column from index 2 on, with one point per row. A result with fewer than three
 * columns gives a chart with its settings and no series.
 */
#include "graphes/donneesgraphe.h"

#include "data/engine/query.h"

#include <algorithm>

namespace vinorium::graphes {

ResultatGraphe LitResultat(data::Query& query) {
    ResultatGraphe r;
    // A closed query gives no column names and no rows, so ConstruitGraphique later draws no
    // series.
    if (!query.isActive()) {
        return r;
    }
    r.colonnes = query.fieldNames();
    const int n = query.fieldCount();
    // Reading starts at the first row wherever the query was left.
    query.first();
    while (!query.eof()) {
        QVariantList ligne;
        ligne.reserve(n);
        for (int i = 0; i < n; ++i) {
            const data::Field f = query.field(i);
            ligne.append(f.isNull() ? QVariant() : f.value());
        }
        r.lignes.append(ligne);
        query.next();
    }
    return r;
}

bool AxeDate(const QString& axeX) {
    // The match ignores case and can fall anywhere in the label, so "Mois d'achat" and "ANNÉE"
    // both count.
    return axeX.contains(QStringLiteral("année"), Qt::CaseInsensitive) ||
           axeX.contains(QLatin1String("mois"), Qt::CaseInsensitive);
}

graphs::Graphique ConstruitGraphique(const ResultatGraphe& resultat, const AffichageGraphe& affichage) {
    using namespace vinorium::graphs;
    Graphique g;
    g.titre = affichage.titre;
    g.legende = affichage.legende;
    g.libelles90 = affichage.libelles90;
    g.vue3D = affichage.vue3D;
    g.profondeur3D = 10;
    g.traitsAxes = false;
    g.fond = Qt::white;
    g.policeTitre = QFont(QStringLiteral("BernhardFashion BT"));
    g.policeTitre.setPixelSize(16);
    // Any value other than 1 or 2 falls back to side by side.
    g.disposition = affichage.disposition == 1   ? Disposition::FaceAFace
                    : affichage.disposition == 2 ? Disposition::Empile
                                                 : Disposition::CoteACote;
    if (resultat.colonnes.size() < 3) {
        return g;
    }
    // Any value other than 1 or 3, including 0, gives bars.
    const TypeSerie type = affichage.type == 1   ? TypeSerie::Courbe
                           : affichage.type == 3 ? TypeSerie::Secteur
                                                 : TypeSerie::Histogramme;
    // The value is clamped to 1..6 and then shifted to 0..5: for example 0 gives 0 and 9 gives 5.
    const Marques marques = static_cast<Marques>(std::clamp(affichage.marques, 1, 6) - 1);
    const bool avecZ = !affichage.axeZ.trimmed().isEmpty();
    const bool dates = AxeDate(affichage.axeX);
    // indexOf returns -1 when there is no XVal column, and max turns that into column 1.
    const int colonneX = std::max(1, static_cast<int>(resultat.colonnes.indexOf(QStringLiteral("XVal"))));
    // Columns 0 and 1 never become series.
    for (int c = 2; c < resultat.colonnes.size(); ++c) {
        Serie s;
        s.type = type;
        s.marques = marques;
        // With no second axis, every series takes the first axis's label as its title.
        s.titre = avecZ ? resultat.colonnes.at(c) : affichage.axeX;
        if (type == TypeSerie::Courbe) {
            s.epaisseurTrait = affichage.vue3D ? 1 : 2;
        }
        if (type != TypeSerie::Secteur && avecZ && affichage.axeZ == QLatin1String("Type")) {
            s.couleur = DonneCouleurType(resultat.colonnes.at(c));
        }
        for (const QVariantList& ligne : resultat.lignes) {
            Point p;
            p.libelle = ligne.value(0).toString();
            // A row that is too short or holds a Null value gives 0.
            p.valeur = ligne.value(c).toDouble();
            if (dates) {
                p.x = ligne.value(colonneX).toDouble();
            }
            if (type == TypeSerie::Secteur && affichage.axeX == QLatin1String("Type")) {
                p.couleur = DonneCouleurType(p.libelle);
            }
            s.points.append(p);
        }
        g.series.append(s);
    }
    return g;
}

}  // namespace vinorium::graphes
