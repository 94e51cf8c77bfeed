/*
 * Turns a report definition and the catalogues into the report's layout and SQL, without touching
 * any window or database. ConstruitLivre works in one pass: cells and their x positions from the
 * checked columns, then the grouping, which gives the first sort key and the band expression. Next
 * come the remaining sort keys and the source and condition chosen by the report's type, and last
 * the statement that joins them. FiltreGroupe, LongueurBarre and TexteTotaux serve the report
 * while it prints.
 */
#include "livre/constructionlivre.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace vinorium::livre {

namespace {

const QString kAucun = QStringLiteral("Aucun");
// An expression starting with this marks an icon column; the rest of it names the icon.
const QString kIcone = QStringLiteral("@@");
const QString kAs = QStringLiteral(" AS ");

// The price sorts by its value wherever the list names it.
QString CleTri(const QString& champ) {
    return champ.compare(QLatin1String("PrixBouteille"), Qt::CaseInsensitive) == 0 ? kPrixNumerique : champ;
}

// The item of the list that takes the free width: the first or the last
// checked one; 0 when none is checked.
int IndexAjuste(const QList<etats::ElementListe>& colonnes, bool premier) {
    // With checks [off, on, off, on], the first checked item is index 1 and the last index 3; with
    // none checked trouve stays -1 and 0 is returned.
    int trouve = -1;
    for (int i = 0; i < colonnes.size(); ++i) {
        if (colonnes[i].second) {
            trouve = i;
            if (premier) {
                break;
            }
        }
    }
    return std::max(trouve, 0);
}

}  // namespace

ConstructionLivre ConstruitLivre(const DefinitionLivre& d, const etats::Catalogues& catalogues) {
    ConstructionLivre c;

    // Band heights.
    c.hauteurColonnes = d.nomsColonnes ? 16 : 0;
    c.reimprimeColonnes = d.nomsColonnes && d.rupture;
    c.hauteurPied = d.datePage ? 32 : 0;

    // Cells, from x = 10, 5 pixels apart.
    const int libre = std::max(0, etats::LargeurUtile(d.paysage) - catalogues.largeurOccupee(d.colonnes));
    const int ajuste = IndexAjuste(d.colonnes, d.ajustePremiereColonne);
    int x = 10;
    for (int i = 0; i < d.colonnes.size(); ++i) {
        if (!d.colonnes[i].second) {
            continue;
        }
        const etats::ColonneCatalogue* ligne = catalogues.colonne(d.colonnes[i].first);
        if (!ligne) {
            continue;
        }
        if (ligne->libelle == QLatin1String("Position")) {
            c.positions = true;
        }
        CelluleLivre cellule;
        const bool icone = ligne->expression.startsWith(kIcone);
        if (icone) {
            cellule.icone = QString(ligne->expression).remove(kIcone);
        } else {
            // %s is replaced by the data-set prefix, so each field names a column of qryAffiche.
            cellule.expression = QString(ligne->expression).replace(QStringLiteral("%s"), kPrefixe);
            if (d.nomsColonnes) {
                cellule.entete = ligne->entete.isEmpty() ? ligne->libelle : ligne->entete;
                cellule.largeurEntete = ligne->largeur;
            }
        }
        // Only a text cell takes the free width. With widths 100 and 60 and libre 50 on the first,
        // x runs 10, then 165, and a next cell would start at 230.
        cellule.largeur = ligne->largeur + (i == ajuste && !icone ? libre : 0);
        cellule.x = x;
        x += cellule.largeur + 5;
        c.cellules.push_back(cellule);
    }

    // Grouping: a column, or a computed expression under an alias; without
    // one, the constant column Vide makes a single group.
    const etats::RegroupementCatalogue* groupe =
        d.regroupement == kAucun ? nullptr : catalogues.regroupement(d.regroupement);
    QString selection;
    if (groupe && !groupe->expression.isEmpty()) {
        // For "Year(d) AS Annee", the statement selects the whole expression, filters repeat
        // Year(d), and the bands follow the alias Annee.
        const int as = groupe->expression.indexOf(kAs, 0, Qt::CaseInsensitive);
        if (as >= 0) {
            selection = QStringLiteral(", ") + groupe->expression;
            c.expressionGroupe = groupe->expression.left(as);
            c.champGroupe = groupe->expression.mid(as + kAs.size()).trimmed();
        } else {
            c.champGroupe = groupe->expression;
        }
        // The group's key sorts first so that each group's rows come together ahead of the chosen
        // keys.
        c.listeTri =
            CleTri(groupe->champTri.isEmpty() ? groupe->expression : groupe->champTri) + QStringLiteral(", ");
    } else {
        c.champGroupe = kVide;
    }
    c.expressionBandes = kPrefixe + c.champGroupe;

    // Sort keys.
    for (size_t i = 0; i < d.tris.size(); ++i) {
        if (d.tris[i] == kAucun) {
            continue;
        }
        const etats::TriCatalogue* tri = catalogues.tri(d.tris[i]);
        if (!tri || tri->champ.isEmpty()) {
            continue;
        }
        c.listeTri += CleTri(tri->champ) +
                      (d.croissants[i] ? QStringLiteral(" ASC") : QStringLiteral(" DESC")) +
                      QStringLiteral(", ");
    }
    // Drops the last ", "; on an empty list chop does nothing. A group on Region plus one
    // descending key Millesime gives "Region, Millesime DESC".
    c.listeTri.chop(2);

    // Source and condition.
    c.condition = d.selection ? d.selectionCourante : QStringLiteral("(QuantiteRestante > 0)");
    // Every type but Vins reads the movements: Entrées keeps positive quantities, Sorties negative
    // ones, and any other type both.
    if (d.type != QLatin1String("Vins")) {
        c.source = QStringLiteral("RequeteConsommation AS TableSource");
        if (d.type == QStringLiteral("Entrées")) {
            c.condition += QStringLiteral(" AND QuantiteEntreeSortie > 0");
        } else if (d.type == QLatin1String("Sorties")) {
            c.condition += QStringLiteral(" AND QuantiteEntreeSortie < 0");
        }
        c.quantite = QStringLiteral("QuantiteEntreeSortie");
    } else {
        // The position-based source is used when the Position column prints or when the condition
        // or sort names a position, in any case.
        const bool position =
            c.positions || (c.condition + c.listeTri).toUpper().contains(QLatin1String("POSITION"));
        c.source = position ? QStringLiteral("RequeteListePositions AS TableSource")
                            : QStringLiteral("RequeteListe AS TableSource");
        c.quantite = QStringLiteral("QuantiteRestante");
    }

    // The constant Vide column comes first, so the case without grouping still has a group field.
    c.requete = QStringLiteral("SELECT ' ' AS Vide ") + selection + QStringLiteral(", * FROM ") + c.source +
                QStringLiteral(" WHERE ") + c.condition;
    if (!c.listeTri.isEmpty()) {
        c.requete += QStringLiteral(" ORDER BY ") + c.listeTri;
    }
    return c;
}

QString FiltreGroupe(const QString& colonne, const QString& valeur, GenreValeurGroupe genre) {
    QString preparee = valeur;
    // A quote is doubled, so O'Neil becomes 'O''Neil'; an empty text becomes '' and is compared
    // rather than tested for null.
    if (genre == GenreValeurGroupe::Texte) {
        preparee = QLatin1Char('\'') + QString(valeur).replace(QLatin1Char('\''), QStringLiteral("''")) +
                   QLatin1Char('\'');
    } else if (genre == GenreValeurGroupe::Reel) {
        // A decimal comma becomes the SQL point: 12,5 gives 12.5.
        preparee.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return QStringLiteral(" AND (") +
           (preparee.isEmpty() ? QStringLiteral("ISNULL(") + colonne + QLatin1Char(')')
                               : colonne + QStringLiteral(" = ") + preparee) +
           QLatin1Char(')');
}

int LongueurBarre(double x) {
    if (x == 0) {
        return 0;
    }
    // A tiny but non-zero share still shows: 2.3 gives 5, and 42.6 gives 43.
    return static_cast<int>(std::lround(std::max(x, 5.0)));
}

QString TexteTotaux(const QString& vins, const QString& bouteilles, const QString& montant, bool totalVins,
                    bool totalBouteilles, bool montantTotal) {
    QString texte;
    if (totalVins) {
        texte += vins + QStringLiteral(" vins / ");
    }
    if (totalBouteilles) {
        texte += bouteilles + QStringLiteral(" bouteilles / ");
    }
    if (montantTotal) {
        texte += montant + QStringLiteral(" € / ");
    }
    if (!texte.isEmpty()) {
        // Removes the trailing " / ": all three give "12 vins / 30 bouteilles / 450 € " without
        // the final separator; none gives an empty text.
        texte.chop(3);
    }
    return texte;
}

}  // namespace vinorium::livre
