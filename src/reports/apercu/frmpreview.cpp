/*
 * Builds and runs the preview dialog for one print job. The constructor builds the tool bar, page
 * area and status bar, applies the report's own settings, and then connects the job's progress and
 * completion signals. From then on, each step of the layout passes the new page count to the page
 * area, repaints a page still open to changes, and re-checks whether printing may be enabled.
 * showEvent calls the job's lance only once the window is on screen. Key presses on every child
 * are caught by an event filter before the controls see them. Print, save and open go through the
 * dialog service, and the errors they report are shown in a message.
 */
#include "reports/apercu/frmpreview.h"

#include "data/dialogservice.h"
#include "reports/apercu/zonepage.h"
#include "reports/exports.h"
#include "reports/fichieretat.h"
#include "reports/peinture.h"
#include "ui/accessibility.h"
#include "ui/flatcontrols.h"
#include "ui/sablier.h"
#include "ui/theme.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vinorium::reports::apercu {

namespace {

// Window title used when the job has no title, and set once in the constructor before the job's
// own title replaces it.
const QString kApercu = QStringLiteral("Aperçu avant impression");

}  // namespace

// A null job is replaced here by one built from a null Document pointer. travail_ is set nowhere
// else, so it is never null and every method dereferences it without a check.
TfrmPreview::TfrmPreview(std::shared_ptr<TravailImpression> travail, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      travail_(travail ? std::move(travail)
                       : std::make_shared<TravailImpression>(std::shared_ptr<Document>())) {
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(kApercu);
    // construit must run first: appliqueReglages checks the zoom buttons and configures QRPreview,
    // which construit creates.
    construit();
    appliqueReglages();

    // Connected before the lambda below, and Qt calls slots in connection order, so the percentage
    // panel is updated before the pages are.
    connect(travail_.get(), &TravailImpression::progressionChangee, this,
            &TfrmPreview::QRPreviewProgressUpdate);
    // Every step of the layout may add pages or complete those shown.
    connect(travail_.get(), &TravailImpression::progressionChangee, this,
            [this] { QRPreviewPageAvailable(); });
    // Completion gets one last page check, so the final page count is shown and the print buttons
    // are enabled even without a final progress step.
    connect(travail_.get(), &TravailImpression::complet, this, [this] { QRPreviewPageAvailable(); });
    // setDocument and setNombrePages emit pageChangee without passing through SelectPage, so this
    // connection keeps "Page n sur m" right in those cases too.
    connect(QRPreview, &ZonePage::pageChangee, this, [this] { UpdateInfo(); });

    ui::AppliqueTheme(this, true, false);
    ui::nameControls(this);
    // Only the children that exist now are covered, all of them made by construit. This is what
    // lets traiteTouche see a key before the focused button does.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->installEventFilter(this);
    }
}

// A window destroyed without going through done still tells its job here.
TfrmPreview::~TfrmPreview() {
    travail_->fermeApercu();
}

void TfrmPreview::construit() {
    // The column has no margins or spacing: tool panel, then page area, then status bar.
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    pnlOutils = new ui::FlatPanel(this);
    pnlOutils->setObjectName(QStringLiteral("pnlOutils"));
    auto* h = new QHBoxLayout(pnlOutils);
    h->setContentsMargins(4, 3, 4, 3);
    h->setSpacing(1);
    // Builds a flat tool button named after nom and wires its click to a member function. The icon
    // path comes from the name, e.g. "btnPrint" gives ":/vinorium/apercu/btnPrint.svg".
    const auto bouton = [this, h](const char* nom, const QString& aide, void (TfrmPreview::*clic)()) {
        auto* b = new ui::FlatSpeedButton(pnlOutils);
        const QString n = QString::fromLatin1(nom);
        b->setObjectName(n);
        b->setToolTip(aide);
        b->setIcon(QIcon(QStringLiteral(":/vinorium/apercu/") + n + QStringLiteral(".svg")));
        b->setIconSize(QSize(24, 24));
        b->setFixedSize(36, 34);
        // Reached by Tab like every control; Space presses it.
        b->setFocusPolicy(Qt::TabFocus);
        h->addWidget(b);
        connect(b, &QAbstractButton::clicked, this, clic);
        return b;
    };
    const auto separateur = [h] { h->addSpacing(10); };
    btnZoomPage = bouton("btnZoomPage", QStringLiteral("Page entière"), &TfrmPreview::btnZoomPageClick);
    btnZoomLarg = bouton("btnZoomLarg", QStringLiteral("Largeur de la page"), &TfrmPreview::btnZoomLargClick);
    btnZoom100 = bouton("btnZoom100", QStringLiteral("Taille réelle (100 %)"), &TfrmPreview::btnZoom100Click);
    // The three zoom buttons are checkable and share group index 1. Each click handler, and
    // appliqueReglages, checks the button that matches the zoom mode in use.
    for (ui::FlatSpeedButton* b : {btnZoomPage, btnZoomLarg, btnZoom100}) {
        b->setCheckable(true);
        b->setGroupIndex(1);
    }
    separateur();
    btnDeb = bouton("btnDeb", QStringLiteral("Première page (Début)"), &TfrmPreview::btnDebClick);
    btnPrec = bouton("btnPrec", QStringLiteral("Page précédente (Page préc.)"), &TfrmPreview::btnPrecClick);
    btnSuiv = bouton("btnSuiv", QStringLiteral("Page suivante (Page suiv.)"), &TfrmPreview::btnSuivClick);
    btnFin = bouton("btnFin", QStringLiteral("Dernière page (Fin)"), &TfrmPreview::btnFinClick);
    separateur();
    btnConfig = bouton("btnConfig",
                       QStringLiteral("Configurer l'impression | Choisir l'imprimante, le nombre "
                                      "de copies, les pages à imprimer"),
                       &TfrmPreview::btnConfigClick);
    btnPrint = bouton("btnPrint", QStringLiteral("Imprimer"), &TfrmPreview::btnPrintClick);
    // Both start disabled; activeImpression enables them only once the job reports it is complete.
    btnConfig->setEnabled(false);
    btnPrint->setEnabled(false);
    separateur();
    btnOpen = bouton("btnOpen", QStringLiteral("Ouvrir un état enregistré"), &TfrmPreview::btnOpenClick);
    btnSave = bouton("btnSave",
                     QStringLiteral("Enregistrer l'état | Enregistrer l'état, ou l'exporter en texte, CSV, "
                                    "HTML ou PDF"),
                     &TfrmPreview::btnSaveClick);
    separateur();
    // Fermer is a text button rather than a speed button. With autoDefault off, it never becomes
    // the dialog's default button, so Enter does not close the window.
    btnFermer = new ui::FlatButton(QStringLiteral("Fermer"), pnlOutils);
    btnFermer->setObjectName(QStringLiteral("btnFermer"));
    btnFermer->setToolTip(QStringLiteral("Fermer l'aperçu (Échap)"));
    btnFermer->setAutoDefault(false);
    btnFermer->setFixedHeight(34);
    btnFermer->setMinimumWidth(80);
    connect(btnFermer, &QAbstractButton::clicked, this, &TfrmPreview::btnFermerClick);
    h->addWidget(btnFermer);
    // The trailing stretch packs every button against the left edge.
    h->addStretch(1);
    colonne->addWidget(pnlOutils);

    QRPreview = new ZonePage(this);
    QRPreview->setObjectName(QStringLiteral("QRPreview"));
    QRPreview->setAccessibleName(QStringLiteral("Page de l'état"));
    // Stretch factor 1 gives the page area all the height left over by the tool panel and status
    // bar.
    colonne->addWidget(QRPreview, 1);

    stbEtat = new QStatusBar(this);
    stbEtat->setObjectName(QStringLiteral("stbEtat"));
    stbEtat->setSizeGripEnabled(false);
    // Builds one sunken status-bar label with an accessible name and a minimum width in pixels.
    const auto panneau = [this](const char* nom, const QString& texte, const QString& nomAccessible,
                                int largeur) {
        auto* l = new QLabel(texte, stbEtat);
        l->setObjectName(QString::fromLatin1(nom));
        l->setAccessibleName(nomAccessible);
        l->setMinimumWidth(largeur);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    // Starts at "0%", which QRPreviewProgressUpdate replaces or clears as the layout progresses.
    pnlProgression = panneau("pnlProgression", QStringLiteral("0%"), QStringLiteral("Progression"), 40);
    pnlProgression->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnlPage = panneau("pnlPage", QStringLiteral("Page"), QStringLiteral("Page affichée"), 120);
    pnlTitre = panneau("pnlTitre", QString(), QStringLiteral("Titre de l'état"), 50);
    stbEtat->addWidget(pnlProgression);
    stbEtat->addWidget(pnlPage);
    // Stretch 1 gives the title panel whatever width the two fixed panels leave.
    stbEtat->addWidget(pnlTitre, 1);
    colonne->addWidget(stbEtat);
}

// The report's own preview settings: window state, title, first zoom.
void TfrmPreview::appliqueReglages() {
    const Document& d = *travail_->document();
    if (d.apercuMaximise) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    resize(1000, 760);
    metAJourTitre();
    // Only the pages the job has finished so far are handed to the page area; later ones arrive
    // through QRPreviewPageAvailable.
    QRPreview->setDocument(travail_->document(), travail_->nombrePages());
    // Records the baseline that QRPreviewPageAvailable compares the shown page with.
    pagesPeintesTerminees_ = travail_->pagesTerminees();
    switch (d.zoom) {
        case ModeZoom::PageEntiere:
            btnZoomPage->setChecked(true);
            QRPreview->ajustePage();
            break;
        case ModeZoom::LargeurPage:
            btnZoomLarg->setChecked(true);
            QRPreview->ajusteLargeur();
            break;
        case ModeZoom::Pourcentage:
            btnZoom100->setChecked(true);
            // A stored percentage of 0 or less falls back to 100; setZoom still clamps any value
            // to between 5 and 800.
            QRPreview->setZoom(d.pourcentageZoom > 0 ? d.pourcentageZoom : 100);
            break;
    }
    // A job already finished before the window opened has no progress to show. Setting the last
    // value to 100 also silences later updates: none can reach 100 + 5.
    if (travail_->termine()) {
        pnlProgression->clear();
        derniereProgression_ = 100;
    }
    activeImpression();
}

void TfrmPreview::metAJourTitre() {
    const QString titre = travail_->titre();
    // E.g. a job titled "Ventes" gives the window title "Aperçu : Ventes".
    setWindowTitle(titre.isEmpty() ? kApercu : QStringLiteral("Aperçu : ") + titre);
}

void TfrmPreview::activeImpression() {
    // Both print buttons follow termine() alone, so they are re-checked after every layout step
    // and after a file is loaded.
    const bool complet = travail_->termine();
    btnConfig->setEnabled(complet);
    btnPrint->setEnabled(complet);
}

int TfrmPreview::Execute() {
    // The component name passed to the dialog service is the object name "frmPreview", set in the
    // constructor.
    return dialogs().modal(this, objectName());
}

void TfrmPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The status panels are filled for the current page before the job's lance is called.
    UpdateInfo();
    travail_->lance();
}

// ---------------------------------------------------------------- status

void TfrmPreview::UpdateInfo() {
    pnlPage->setText(QStringLiteral("Page %1 sur %2").arg(QRPreview->page()).arg(QRPreview->nombrePages()));
    pnlTitre->setText(travail_->titre());
}

void TfrmPreview::QRPreviewProgressUpdate(int pourcent) {
    // Shows the value only when it is at least 5 above the last one shown. E.g. from 0: 3 shows
    // nothing, 7 shows "7%", 11 nothing, 12 shows "12%".
    if (pourcent >= derniereProgression_ + 5) {
        pnlProgression->setText(QString::number(pourcent) + QLatin1Char('%'));
        derniereProgression_ = pourcent;
    }
    // At 100, the first branch may have written "100%", and this one empties it again. Resetting
    // to 0 lets a new layout show its steps from the start.
    if (pourcent == 0 || pourcent == 100) {
        pnlProgression->clear();
        derniereProgression_ = pourcent;
    }
}

void TfrmPreview::QRPreviewPageAvailable() {
    // The count is clamped by the page area; when no page was shown yet, it moves to page 1 on its
    // own.
    QRPreview->setNombrePages(travail_->nombrePages());
    // A page still open to changes: its group's totals may have come.
    if (QRPreview->page() > pagesPeintesTerminees_) {
        QRPreview->rafraichit();
    }
    // Updated only after the comparison, so the test above uses the count from the previous
    // refresh.
    pagesPeintesTerminees_ = travail_->pagesTerminees();
    UpdateInfo();
    activeImpression();
}

// ---------------------------------------------------------------- pages and zoom

void TfrmPreview::SelectPage(int page) {
    // An out-of-range page is ignored by setPage, but the status panels are refreshed anyway.
    QRPreview->setPage(page);
    UpdateInfo();
}

void TfrmPreview::btnDebClick() {
    SelectPage(1);
}

void TfrmPreview::btnPrecClick() {
    // On page 1 this asks for page 0, which setPage ignores; btnSuivClick on the last page behaves
    // the same way.
    SelectPage(QRPreview->page() - 1);
}

void TfrmPreview::btnSuivClick() {
    SelectPage(QRPreview->page() + 1);
}

void TfrmPreview::btnFinClick() {
    SelectPage(QRPreview->nombrePages());
}

void TfrmPreview::btnZoomPageClick() {
    btnZoomPage->setChecked(true);
    QRPreview->ajustePage();
}

void TfrmPreview::btnZoomLargClick() {
    btnZoomLarg->setChecked(true);
    QRPreview->ajusteLargeur();
}

void TfrmPreview::btnZoom100Click() {
    btnZoom100->setChecked(true);
    QRPreview->setZoom(100);
}

// ---------------------------------------------------------------- keys

bool TfrmPreview::traiteTouche(QKeyEvent* event) {
    // The keypad flag is dropped so keypad keys act like the main ones. controle is true only for
    // Ctrl alone, so Ctrl+Shift+PageUp acts as a plain PageUp.
    const Qt::KeyboardModifiers modificateurs = event->modifiers() & ~Qt::KeypadModifier;
    const bool controle = modificateurs == Qt::ControlModifier;
    QScrollBar* barre = QRPreview->verticalScrollBar();
    switch (event->key()) {
        case Qt::Key_Escape:
            // Escape is handled here and never reaches QDialog's own Escape handling.
            btnFermerClick();
            return true;
        case Qt::Key_PageUp:
            // Ctrl+PageUp jumps to page 1 and Ctrl+PageDown to the last page; without Ctrl, they
            // move one page.
            SelectPage(controle ? 1 : QRPreview->page() - 1);
            return true;
        case Qt::Key_PageDown:
            SelectPage(controle ? QRPreview->nombrePages() : QRPreview->page() + 1);
            return true;
        case Qt::Key_Home:
            SelectPage(1);
            return true;
        case Qt::Key_End:
            SelectPage(QRPreview->nombrePages());
            return true;
        case Qt::Key_Up:
            // Up the page, then on to the bottom of the previous one.
            if (barre->value() > 0) {
                // Moves by the bar's single step, 20 pixels as set by ZonePage, never below 0.
                barre->setValue(std::max(0, barre->value() - barre->singleStep()));
            } else if (QRPreview->page() > 1) {
                SelectPage(QRPreview->page() - 1);
                // setPage has just reset the bar to 0, so the maximum is set afterwards to land on
                // the bottom of the previous page.
                barre->setValue(barre->maximum());
            }
            return true;
        case Qt::Key_Down:
            // Down the page, then on to the top of the next one.
            if (barre->value() < barre->maximum()) {
                barre->setValue(std::min(barre->maximum(), barre->value() + barre->singleStep()));
            } else {
                // On the last page, setPage ignores the request and the view stays at the bottom.
                SelectPage(QRPreview->page() + 1);
            }
            return true;
        default:
            // Unhandled keys return false, so they go on to the control or to QDialog.
            return false;
    }
}

bool TfrmPreview::eventFilter(QObject* watched, QEvent* event) {
    // The window sees the keys before its controls.
    if (event->type() == QEvent::KeyPress && traiteTouche(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPreview::keyPressEvent(QKeyEvent* event) {
    // Reached for keys sent to the dialog itself, which no child's filter has seen.
    if (!traiteTouche(event)) {
        QDialog::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------- closing

void TfrmPreview::btnFermerClick() {
    // For a visible dialog, QDialog's close handling calls reject, which reaches done below, so
    // the job is told there.
    close();
}

void TfrmPreview::done(int resultat) {
    // The base call comes first, so the window is hidden and its result set before the job learns
    // it has closed.
    QDialog::done(resultat);
    travail_->fermeApercu();
}

// ---------------------------------------------------------------- printing

void TfrmPreview::btnConfigClick() {
    // The buttons are already disabled, but these methods are public, so the check is repeated for
    // direct calls.
    if (!travail_->termine()) {
        return;
    }
    // The print dialog works on the job's own printer with the page count. The job is told the
    // printer was set only when the dialog returns true.
    if (dialogs().print(travail_->imprimante(), QStringLiteral("Configuration de l'impression"),
                        travail_->nombrePages())) {
        travail_->noteImprimanteReglee();
    }
}

void TfrmPreview::btnPrintClick() {
    if (!travail_->termine()) {
        return;
    }
    QPrinter& imprimante = travail_->imprimante();
    // With no printer installed, the job prints into a PDF file.
    const bool versFichier =
        imprimante.outputFormat() == QPrinter::PdfFormat && imprimante.outputFileName().isEmpty();
    if (versFichier) {
        dialogs().information(
            QStringLiteral("Aucune imprimante n'est installée sur cet ordinateur : l'état va être imprimé "
                           "dans un fichier PDF."));
        const auto choisi =
            dialogs().file(DialogService::FileKind::Save, QStringLiteral("Imprimer dans un fichier"),
                           dossierFichiers(), QStringLiteral("Document PDF (*.pdf)"));
        if (!choisi) {
            return;
        }
        QString fichier = *choisi;
        // E.g. "ventes" becomes "ventes.pdf", while "ventes.txt" is kept as typed.
        if (QFileInfo(fichier).suffix().isEmpty()) {
            fichier += QStringLiteral(".pdf");
        }
        imprimante.setOutputFileName(fichier);
    }
    QString erreur;
    bool ok = false;
    {
        // The busy cursor lasts only for the print call; the block ends before any error message
        // is shown.
        ui::Sablier sablier;
        ok = ImprimeDocument(*travail_->document(), imprimante, &erreur);
    }
    if (versFichier) {
        // The file name is cleared again, so the next print asks for a file instead of reusing
        // this one.
        imprimante.setOutputFileName(QString());
    }
    if (!ok) {
        dialogs().error(erreur);
    }
}

// ---------------------------------------------------------------- files

QString TfrmPreview::dossierFichiers() const {
    // Empty when the job has no file; otherwise the folder of the job's file, where the file
    // dialogs start.
    return travail_->fichier().isEmpty() ? QString() : QFileInfo(travail_->fichier()).absolutePath();
}

void TfrmPreview::btnSaveClick() {
    const auto choisi = dialogs().file(DialogService::FileKind::Save, QStringLiteral("Enregistrer l'état"),
                                       dossierFichiers(), FiltresEnregistrement());
    if (!choisi) {
        return;
    }
    QString fichier = *choisi;
    if (QFileInfo(fichier).suffix().isEmpty()) {
        // The report file is the default type; the dialog did not see this name.
        fichier += QLatin1Char('.') + ExtensionDe(FormatFichier::Etat);
        // Answering anything other than Yes cancels the save.
        if (QFileInfo::exists(fichier) &&
            dialogs().ask(QStringLiteral("Le fichier « %1 » existe déjà. Voulez-vous le remplacer ?")
                              .arg(QFileInfo(fichier).fileName())) != DialogService::Answer::Yes) {
            return;
        }
    }
    // The format is taken from the file's name; an unknown one stops here with a message listing
    // the accepted types.
    const std::optional<FormatFichier> format = FormatDuFichier(fichier);
    if (!format) {
        dialogs().error(
            QStringLiteral("Le type du fichier « %1 » n'est pas connu. Choisissez un état Vinorium "
                           "(.QRP), un texte (.txt), un fichier CSV (.csv), une page HTML (.html) "
                           "ou un document PDF (.pdf).")
                .arg(QFileInfo(fichier).fileName()));
        return;
    }
    QString erreur;
    bool ok = false;
    {
        ui::Sablier sablier;
        // Called under the same busy cursor, just before the document is written.
        travail_->acheve();
        ok = EnregistreDocument(*travail_->document(), *format, fichier, &erreur);
    }
    if (!ok) {
        dialogs().error(erreur);
    }
}

void TfrmPreview::btnOpenClick() {
    const auto choisi = dialogs().file(DialogService::FileKind::Open, QStringLiteral("Ouvrir un état"),
                                       dossierFichiers(), FiltreOuverture());
    if (!choisi) {
        return;
    }
    // isFile also rejects a folder, not only a missing name.
    if (!QFileInfo(*choisi).isFile()) {
        dialogs().error(QStringLiteral("Le fichier n'existe pas"));
        return;
    }
    QString erreur;
    std::shared_ptr<Document> document;
    {
        ui::Sablier sablier;
        // A null document means failure, with the reason left in erreur.
        document = LitFichierEtat(*choisi, &erreur);
    }
    if (!document) {
        dialogs().error(erreur);
        return;
    }
    // The job takes the loaded document and its file name, so later file dialogs start in that
    // file's folder.
    travail_->charge(std::move(document), *choisi);
    montreDocument();
}

// A report file loaded: shown from page 1 at the current zoom, printable.
void TfrmPreview::montreDocument() {
    // Read before setDocument so the fit mode can be re-applied to the new page size. A fixed
    // percentage stays, since setDocument does not change zoom_.
    const ZonePage::Ajustement ajustement = QRPreview->ajustement();
    QRPreview->setDocument(travail_->document(), travail_->nombrePages());
    pagesPeintesTerminees_ = travail_->pagesTerminees();
    if (ajustement == ZonePage::Ajustement::PageEntiere) {
        QRPreview->ajustePage();
    } else if (ajustement == ZonePage::Ajustement::LargeurPage) {
        QRPreview->ajusteLargeur();
    }
    metAJourTitre();
    // Empties the progress panel and resets the last shown value to 0.
    QRPreviewProgressUpdate(0);
    UpdateInfo();
    activeImpression();
}

}  // namespace vinorium::reports::apercu
