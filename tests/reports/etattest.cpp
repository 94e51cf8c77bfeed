/*
 * Builds the fixtures the report engine's tests share: a CSV reader that parses an export the way
 * a spreadsheet would, a line source whose columns match the report's query names, a generator of
 * numbered wines spread over regions, and the cellar report itself. etatCave ties these together:
 * its expressions read the columns that lignes declares, and its detail hook picks an icon from
 * the image list it created by the type column's value.
 */
#include "etattest.h"

#include <gtest/gtest.h>

namespace vinorium::reports::test {

// A CSV reader as spreadsheets read the format: fields separated by ",",
// inside double quotes when quoted (a doubled quote is a quote), records
// ending with CR LF.
std::vector<QStringList> litCsv(const QString& texte) {
    std::vector<QStringList> lignes;
    QStringList ligne;
    QString champ;
    bool guillemets = false;
    // A one-pass state machine: guillemets says whether the cursor is inside a quoted field, and
    // champ and ligne collect the current field and record until a separator closes them.
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        // Inside quotes, commas, CR and LF are plain text, so a quoted name may hold a line break.
        if (guillemets) {
            if (c == QLatin1Char('"')) {
                // A doubled quote yields one quote and skips its twin; for example, "a""b" reads
                // as a"b.
                if (i + 1 < texte.size() && texte[i + 1] == QLatin1Char('"')) {
                    champ += c;
                    ++i;
                } else {
                    guillemets = false;
                }
            } else {
                champ += c;
            }
        } else if (c == QLatin1Char('"') && champ.isEmpty()) {
            guillemets = true;
        } else if (c == QLatin1Char(',')) {
            ligne << champ;
            champ.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < texte.size() && texte[i + 1] == QLatin1Char('\n')) {
            ligne << champ;
            champ.clear();
            lignes.push_back(ligne);
            ligne.clear();
            ++i;
        } else {
            champ += c;
        }
    }
    // Input that does not end with CR LF leaves a partial record that is dropped from the result,
    // and this check fails the test; an empty text passes and gives no records.
    EXPECT_TRUE(champ.isEmpty() && ligne.isEmpty()) << "the last record ends with CR LF";
    return lignes;
}

std::unique_ptr<LignesSimples> lignes(const std::vector<Vin>& vins) {
    auto l = std::make_unique<LignesSimples>(QStringList{
        "Vide", "Region", "NomComplet", "Millesime", "PrixBouteille", "QuantiteRestante", "Type", "Offert"});
    for (const Vin& v : vins) {
        // Values follow the header order; a missing vintage or an empty price becomes a null
        // QVariant rather than 0 or "".
        l->ajoute({QStringLiteral(" "), v.region, v.nom, v.millesime ? QVariant(*v.millesime) : QVariant(),
                   v.prix.isEmpty() ? QVariant() : QVariant(v.prix), v.quantite, v.type, v.offert});
    }
    return l;
}

std::vector<Vin> vins(int n, int parRegion) {
    std::vector<Vin> v;
    for (int i = 1; i <= n; ++i) {
        // Regions fill in blocks of parRegion: with 30, wines 1–30 go to "Région 1" and wine 31
        // gives 30/30+1 = 2. Wine 5 gets vintage 2005, price "15,50" and 5%7+1 = 6 bottles.
        v.push_back({.region = QStringLiteral("Région %1").arg((i - 1) / parRegion + 1),
                     .nom = QStringLiteral("Vin %1").arg(i),
                     .millesime = 2000 + i % 20,
                     .prix = QStringLiteral("%1,50").arg(10 + i),
                     .quantite = i % 7 + 1});
    }
    return v;
}

std::unique_ptr<Etat> etatCave(Orientation orientation) {
    auto etat = std::make_unique<Etat>();
    etat->titre = QStringLiteral("Liste des Vins par Region");
    etat->orientation = orientation;
    const QColor rougeSombre(128, 0, 0);
    const QFont titre(QStringLiteral("DejaVu Sans"), 16);
    const QFont groupe(QStringLiteral("DejaVu Sans"), 10);
    const QFont petite(QStringLiteral("DejaVu Sans"), 7);
    const QFont pied(QStringLiteral("DejaVu Sans"), 8);

    // Six solid 14×14 images named after the wine types; their position in the list is the index
    // the detail hook chooses, and index 5, "Autre", is the fallback.
    ListeImages& couleurs = etat->ajouteListeImages(QStringLiteral("imgCouleur"));
    const std::pair<QColor, const char*> types[] = {
        {QColor(185, 235, 148), "Blanc"},   {QColor(255, 128, 128), "Rosé"}, {kRougeBarre, "Rouge"},
        {QColor(241, 218, 56), "Moelleux"}, {kBleuIcone, "Effervescent"},    {QColor(150, 0, 255), "Autre"}};
    for (const auto& [couleur, nom] : types) {
        QImage i(14, 14, QImage::Format_ARGB32);
        i.fill(couleur);
        couleurs.ajoute(i, QString::fromUtf8(nom));
    }

    Bande& bandeTitre = etat->ajouteBande(GenreBande::Titre, QStringLiteral("bndTitre"), 60);
    bandeTitre.ajouteLibelle(QStringLiteral("txtTitre"), {1, 1, 500, 24}, etat->titre, titre, rougeSombre);
    bandeTitre.ajouteForme(QStringLiteral("shpVinRouge"), {10, 40, 100, 5}, GenreForme::Rectangle, Qt::black,
                           0, kRougeBarre);

    Groupe& region = etat->ajouteGroupe(QStringLiteral("qryAffiche.Region"));
    // Group header bands print in the order they are added: totals, then column titles, then the
    // 9-high spacer.
    Bande& bndGroup = etat->ajouteEnTeteGroupe(region, QStringLiteral("bndGroup"), 23);
    bndGroup.ajouteExpression(QStringLiteral("txtLibGroup"), {0, 4, 300, 16},
                              QStringLiteral("qryAffiche.Region"), groupe, rougeSombre);
    bndGroup.ajouteExpression(
        QStringLiteral("txtNbBouteillesRegion"), {318, 4, 400, 16},
        QStringLiteral("COUNT + ' vins / ' + SUM(qryAffiche.QuantiteRestante) + ' bouteilles'"), groupe,
        rougeSombre, Alignement::Droite);
    bndGroup.ajouteForme(QStringLiteral("shpTrait"), {0, 21, 718, 2}, GenreForme::LigneHorizontale,
                         rougeSombre, 2);
    Bande& bndColonnes = etat->ajouteEnTeteGroupe(region, QStringLiteral("bndColonnes"), 16);
    bndColonnes.reimprimeSurNouvellePage = true;
    bndColonnes.titresColonnes = true;
    // These x positions match the detail cells c1–c4, so each title sits over its column.
    const std::pair<double, const char*> titres[] = {
        {10, "Nom"}, {165, "Année"}, {200, "Prix"}, {245, "Quantité"}};
    for (const auto& [x, t] : titres) {
        bndColonnes.ajouteLibelle(QStringLiteral("lbl") + QString::fromUtf8(t), {x, 0, 40, 12},
                                  QString::fromUtf8(t), petite, rougeSombre);
    }
    bndColonnes.ajouteForme(QStringLiteral("shpTraitEnTete"), {0, 14, 718, 2}, GenreForme::LigneHorizontale,
                            rougeSombre, 2);
    etat->ajouteEnTeteGroupe(region, QStringLiteral("bndBlanc"), 9);

    Bande& detail = etat->ajouteBande(GenreBande::Detail, QStringLiteral("bndDetail"), 17);
    detail.ajouteDegrade(QStringLiteral("picRouge"), {0, 1, 150, 11}, kRougeBande);
    detail.ajouteExpression(QStringLiteral("c1"), {10, 0, 150, 12}, QStringLiteral("qryAffiche.NomComplet"),
                            petite);
    detail.ajouteExpression(QStringLiteral("c2"), {165, 0, 30, 12},
                            QStringLiteral("IF(qryAffiche.Millesime=0,'',qryAffiche.Millesime)"), petite);
    detail.ajouteExpression(QStringLiteral("c3"), {200, 0, 40, 12},
                            QStringLiteral("qryAffiche.PrixBouteille + ' €'"), petite);
    detail.ajouteExpression(QStringLiteral("c4"), {245, 0, 45, 12},
                            QStringLiteral("'Qte : ' + qryAffiche.QuantiteRestante"), petite);
    detail.ajouteImage(QStringLiteral("Couleur"), {295, 0, 14, 14}, couleurs, 2);
    // The lambda holds a reference into etat's own image list, so it stays valid only as long as
    // etat does.
    detail.avantImpression = [&couleurs](Bande& b, const ContexteBande& ligne) {
        // The strip and the icon follow the line's type.
        const QString type = ligne.valeur(QStringLiteral("Type")).enTexte();
        // Only red wines keep the 150-wide strip; any other type shrinks it to width 0.
        b.element(QStringLiteral("picRouge"))->geometrie.setWidth(type == QLatin1String("Rouge") ? 150 : 0);
        int index = 5;
        // The last name that matches wins, and an unknown type keeps 5. For "Blanc", index becomes
        // 0.
        for (int i = 0; i < couleurs.nombre(); ++i) {
            if (couleurs.nomImage(i) == type) {
                index = i;
            }
        }
        b.element(QStringLiteral("Couleur"))->indexImage = index;
        return true;
    };

    Bande& bndPied = etat->ajouteBande(GenreBande::PiedPage, QStringLiteral("bndPied"), 32);
    bndPied.ajouteExpression(QStringLiteral("txtDate"), {0, 12, 200, 14}, QStringLiteral("DATE"), pied);
    // 518 + 200 puts the right edge at 718, the width the header rules use.
    bndPied.ajouteExpression(QStringLiteral("txtPage"), {518, 12, 200, 14},
                             QStringLiteral("'Page ' + PAGENUMBER"), pied, Qt::black, Alignement::Droite);
    return etat;
}

}  // namespace vinorium::reports::test
