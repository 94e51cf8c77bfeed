/*
 * Connects the report window to the cellar report. It reads the window's keys into a definition,
 * builds the report from it and hands the report to the registered preview. The built TfrmLivre is
 * released before previewing; the report and its lines, which share the handlers' state, go on
 * without it in the print job.
 */
#include "livre/generateurlivre.h"

#include "data/programme.h"
#include "livre/livre.h"
#include "reports/apercu.h"
#include "ui/flatcontrols.h"

#include <stdexcept>

namespace vinorium::livre {

namespace {

// A check box's value counts when it is checked and enabled.
bool CocheActive(const QWidget* case_, const QString& valeur) {
    // A disabled box counts as unchecked whatever its stored value.
    return valeur == QLatin1String("1") && case_->isEnabled();
}

}  // namespace

DefinitionLivre DefinitionDepuisFenetre(const etats::TfrmEtats& f, bool paysage) {
    // Plain keys read only the stored value; the totals and the break go through CocheActive, so
    // they also need the box enabled.
    auto coche = [&f](const char* cle) { return f.Valeur(QString::fromLatin1(cle)) == QLatin1String("1"); };
    DefinitionLivre d;
    d.titre = f.Valeur(QStringLiteral("txtTitre"));
    d.type = f.Valeur(QStringLiteral("cboType"));
    d.selection = coche("chkSelection");
    d.selectionCourante = f.selectionCourante();
    d.regroupement = f.Valeur(QStringLiteral("cboRegroup"));
    d.totalVins = CocheActive(f.chkTotalVins, f.Valeur(QStringLiteral("chkTotalVins")));
    d.totalBouteilles = CocheActive(f.chkTotalBouteilles, f.Valeur(QStringLiteral("chkTotalBouteilles")));
    d.montantTotal = CocheActive(f.chkMontantTotal, f.Valeur(QStringLiteral("chkMontantTotal")));
    d.tris = {f.Valeur(QStringLiteral("cboTri1")), f.Valeur(QStringLiteral("cboTri2")),
              f.Valeur(QStringLiteral("cboTri3"))};
    // A checked sort box means ascending.
    d.croissants = {coche("chkTri1"), coche("chkTri2"), coche("chkTri3")};
    d.paysage = paysage;
    d.nomsColonnes = coche("chkNomsColonnes");
    d.rupture = CocheActive(f.chkRupture, f.Valeur(QStringLiteral("chkRupture")));
    d.couleurs = coche("chkCouleurs");
    d.retourLigne = coche("chkRetourLigne");
    d.ajustePremiereColonne = coche("chkAjustePremiereColonne");
    d.statGene = coche("chkStatGene");
    d.statGraph = coche("chkStatGraph");
    d.plan = coche("chkPlan");
    d.datePage = coche("chkDatePage");
    d.colonnes = f.Colonnes();
    d.options = f.options();
    return d;
}

void GenerateurLivre::Visualise(etats::TfrmEtats& fenetre, bool paysage) {
    auto livre = std::make_unique<TfrmLivre>(DefinitionDepuisFenetre(fenetre, paysage), fenetre.catalogues(),
                                             programme().dbBase);
    livre->repLivre().orientation = paysage ? reports::Orientation::Paysage : reports::Orientation::Portrait;
    // The print job takes the report and its lines. The lines hold the shared state, so resetting
    // livre next leaves the band handlers and the main query alive.
    auto travail = std::make_shared<reports::TravailImpression>(livre->prendEtat(), livre->prendLignes());
    livre.reset();
    if (!reports::Apercoit(travail, true)) {
        throw std::runtime_error("aucun aperçu n'est installé");
    }
}

void InstalleGenerateurLivre() {
    // A function-local static lives until the program ends, so the pointer handed to the registry
    // stays valid; each call registers the same object.
    static GenerateurLivre generateur;
    etats::InstalleGenerateurEtats(&generateur);
}

}  // namespace vinorium::livre
