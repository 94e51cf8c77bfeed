/*
 * Chooses and opens the cellar database at start-up, then runs the main window. OuvreBase reads
 * the user's settings, lists the registered aliases, asks which to open when there are two or more
 * and the choice is on, turns the alias into a file path, falls back to the "Vinorium" alias,
 * connects and checks the base's version. Demarrage's steps share state through programme()
 * (AliasCourant, CheminBase, DerniereBase, ChoixBaseDemarrage), so they rely on OuvreBase's order.
 * Execute shows the splash, installs the default cellar when needed, opens the base, waits for the
 * splash and runs the application loop.
 */
#include "startup/demarrage.h"

#include "card/frmsaisie.h"
#include "data/dialogservice.h"
#include "data/firststart.h"
#include "data/programme.h"
#include "data/requetes.h"
#include "data/settingsstore.h"
#include "livre/generateurlivre.h"
#include "reports/apercu/apercuprogramme.h"
#include "startup/frmsplash.h"
#include "ui/application.h"
#include "ui/frmchoix.h"
#include "ui/theme.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include "ui/flatcontrols.h"

namespace vinorium::startup {

namespace {

const QString kVinorium = QStringLiteral("Vinorium");
// Appended to the default alias in the list and removed again from the item chosen.
const QString kParDefaut = QStringLiteral(" (base par défaut)");

// The choice dialog takes the background, border and text colours of the
// "Cendré" theme, since no cellar theme is known yet.
void prendCouleursCendre() {
    // The shared palette keeps these colours until something sets it again.
    ui::Palette& p = ui::palette();
    p.CouleurFond = QColor(223, 217, 215);
    p.CouleurMoyenne = QColor(140, 140, 157);
    p.CouleurTexte = QColor(81, 68, 81);
}

}  // namespace

std::optional<QStringList> Demarrage::ListeAliases() {
    SettingsStore store(SettingsRoot::LocalMachine);
    // Without the aliases key OuvreBase skips the choice; an empty alias list, in contrast, still
    // reaches ChoisitAlias, which then takes the last base or the default.
    if (!store.openKeyReadOnly(SettingsStore::aliasesKey())) {
        return std::nullopt;
    }
    return store.keyNames();
}

void Demarrage::LitParametres() {
    Programme& p = programme();
    // Defaults come first, so a missing user key leaves the choice on and no last base.
    p.ChoixBaseDemarrage = true;
    p.DerniereBase.clear();
    SettingsStore store(SettingsRoot::CurrentUser);
    if (!store.openKeyReadOnly(SettingsStore::userKey())) {
        return;
    }
    const QString choix = store.readString(QStringLiteral("ChoixBase"));
    // An empty ChoixBase keeps the choice on.
    if (!choix.isEmpty()) {
        p.ChoixBaseDemarrage = DonneBool(choix);
    }
    p.DerniereBase = store.readString(QStringLiteral("LastBase"));
}

void Demarrage::ChoisitAlias(const QStringList& aliases) {
    Programme& p = programme();
    if (aliases.size() >= 2 && p.ChoixBaseDemarrage) {
        prendCouleursCendre();
        ui::TfrmChoix frmChoix;
        for (const QString& alias : aliases) {
            // Items follow the order of aliases, so an index in aliases is also the item's index.
            frmChoix.lstChoix->addItem(alias == kVinorium ? alias + kParDefaut : alias);
        }
        if (!p.DerniereBase.isEmpty() && aliases.contains(p.DerniereBase)) {
            frmChoix.lstChoix->setCurrentIndex(static_cast<int>(aliases.indexOf(p.DerniereBase)));
        } else {
            // With no known last base, nothing is selected.
            frmChoix.lstChoix->setCurrentIndex(-1);
        }
        frmChoix.lblChoix->setText(QStringLiteral("Sélectionner une base de vins"));
        const int r = frmChoix.Choisit();
        // Choisit gives a 1-based position; any other result leaves AliasCourant empty, which
        // OuvreBase turns into the default alias.
        if (r > 0 && r <= frmChoix.lstChoix->count()) {
            // Removing the suffix gives back the alias name itself.
            p.AliasCourant = Remplace(kParDefaut, QString(), frmChoix.lstChoix->itemText(r - 1));
        }
    } else {
        p.AliasCourant = p.DerniereBase.isEmpty() ? kVinorium : p.DerniereBase;
    }
}

QString Demarrage::CheminAlias(const QString& alias) {
    return data::Database::aliasPath(alias);
}

bool Demarrage::Connecte() {
    Programme& p = programme();
    // Each failed attempt shows its own error, so the caller only needs the result.
    const auto essaie = [&p]() -> bool {
        try {
            p.dbBase.openAlias(p.AliasCourant);
            return true;
        } catch (const data::EngineError& e) {
            dialogs().error(QStringLiteral("Impossible de se connecter à la base de données ") +
                            Quote(p.AliasCourant) + QStringLiteral(".\n") + e.message());
            return false;
        }
    };
    if (essaie()) {
        return true;
    }
    // When the default alias itself failed there is nothing to fall back to.
    if (p.AliasCourant == kVinorium) {
        return false;
    }
    if (dialogs().ask(
            QStringLiteral("Voulez-vous essayer de vous connecter à la base par défaut 'Vinorium' ?"),
            DialogService::Buttons::OkCancel) != DialogService::Answer::Ok) {
        return false;
    }
    p.AliasCourant = kVinorium;
    // The path is set for the default alias too, so CheminBase always matches the alias opened.
    p.CheminBase = CheminAlias(kVinorium);
    return essaie();
}

std::unique_ptr<card::TfrmSaisie> Demarrage::OuvreBase() {
    Programme& p = programme();
    LitParametres();
    // Clearing both first means only this call's choice decides what is opened.
    p.AliasCourant.clear();
    p.CheminBase.clear();
    if (const std::optional<QStringList> aliases = ListeAliases()) {
        ChoisitAlias(*aliases);
    }
    if (!p.AliasCourant.isEmpty()) {
        p.CheminBase = CheminAlias(p.AliasCourant);
    }
    // An alias without a path falls back to the default alias.
    if (p.CheminBase.isEmpty()) {
        p.AliasCourant = kVinorium;
        p.CheminBase = CheminAlias(kVinorium);
    }
    // Reached only when even the default alias has no path.
    if (p.CheminBase.isEmpty()) {
        dialogs().error(QStringLiteral(
            "Impossible de trouver le chemin de la base de données. Essayez de réinstaller Vinorium"));
        return nullptr;
    }
    if (!QFile::exists(p.CheminBase)) {
        dialogs().error(QStringLiteral("Impossible de se connecter à la base de données \r\nLe fichier '") +
                        p.CheminBase + QStringLiteral("' est introuvable"));
        return nullptr;
    }
    if (!Connecte()) {
        // Closing after a failed connection leaves no half-open base behind.
        p.dbBase.close();
        return nullptr;
    }
    // Recorded as soon as the connection succeeds, before the version check.
    p.DerniereBase = p.AliasCourant;
    if (!VerifieVersionBase(p.dbBase)) {
        dialogs().error(
            QStringLiteral("La base de données ") + Quote(p.AliasCourant) + QStringLiteral(" (fichier ") +
            Quote(p.CheminBase) +
            QStringLiteral(") n'est pas dans la bonne version. Essayez d'utiliser 'Migrevin' pour "
                           "mettre à jour votre base"));
        p.dbBase.close();
        return nullptr;
    }
    // The main form exists only once the base is open and of the right version.
    return std::make_unique<card::TfrmSaisie>();
}

int Demarre(QApplication& app) {
    ui::initialiseApplication(app, kVinorium);
    // Every report and printed graph is previewed in the program's own window.
    reports::apercu::InstalleApercu();
    // The report window's "Visualiser / imprimer" lays out the cellar report.
    livre::InstalleGenerateurLivre();
    return Execute();
}

int Execute() {
    TfrmSplash frmSplash(0);
    frmSplash.show();
    // Lets the splash paint before the long steps below.
    QApplication::processEvents();

    const data::FirstStartResult installation = data::installDefaultCellarIfNeeded();
    // Only a failed installation stops start-up; any other status goes on.
    if (installation.status == data::FirstStartResult::Status::Failed) {
        dialogs().error(installation.message);
        return 1;
    }

    Demarrage demarrage;
    std::unique_ptr<card::TfrmSaisie> frmSaisie = demarrage.OuvreBase();
    if (!frmSaisie) {
        return 1;
    }
    // The splash agrees to close four seconds after it appeared, or on a click.
    while (!frmSplash.FormCloseQuery() && frmSplash.isVisible()) {
        // Each 50 ms loop keeps the splash responsive while its close request is polled; the wait
        // also ends if it is hidden.
        QEventLoop attente;
        QTimer::singleShot(50, &attente, &QEventLoop::quit);
        attente.exec();
    }
    frmSplash.close();
    frmSaisie->show();
    frmSaisie->Initialise();
    const int code = QApplication::exec();
    // The form is released before the database it was shown for is closed.
    frmSaisie.reset();
    programme().dbBase.close();
    return code;
}

}  // namespace vinorium::startup
