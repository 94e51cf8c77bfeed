/*
 * Runs a report's layout as a print job inside the Qt event loop, or wraps pages already laid out.
 * A job building a report owns its Etat, SourceLignes and the MiseEnPage that reads them; a null
 * mise_ means nothing is left to lay out. lance chains etape calls through zero-delay timers, each
 * advancing the layout and reporting through signaleAvancee, which emits progress, changed page
 * counts and completion. acheve finishes the layout at once, and charge drops the layout for a
 * loaded file. Apercoit hands jobs to the one preview registered with EnregistreApercu.
 */
#include "reports/travail.h"

#include "reports/apercu.h"
#include "reports/miseenpage.h"

#include <QEventLoop>
#include <QPrinter>
#include <QTimer>

#include <algorithm>

namespace vinorium::reports {

TravailImpression::TravailImpression(std::shared_ptr<Document> document)
    : document_(document ? std::move(document) : std::make_shared<Document>()), titre_(document_->titre) {
    // Starting from the current count means pagesDisponibles is emitted only when a later step
    // changes it.
    pagesSignalees_ = document_->nombrePages();
}

TravailImpression::TravailImpression(std::unique_ptr<Etat> etat, std::unique_ptr<SourceLignes> source,
                                     const QDateTime& maintenant)
    : etat_(std::move(etat)), source_(std::move(source)) {
    // The layout works on *etat_ and *source_, which the job owns for as long as mise_ exists.
    mise_ = std::make_unique<MiseEnPage>(*etat_, *source_, maintenant);
    document_ = mise_->document();
    mise_->avance(lignesParEtape_);
    titre_ = document_->titre;
    // nombrePages() rather than the document's count, so the page still being filled is left out
    // from the start.
    pagesSignalees_ = nombrePages();
}

TravailImpression::~TravailImpression() = default;

void TravailImpression::setTitre(const QString& titre) {
    titre_ = titre;
}

bool TravailImpression::termine() const {
    // A job with no layout (pages given or loaded) counts as complete.
    return !mise_ || mise_->termine();
}

int TravailImpression::progression() const {
    return mise_ ? mise_->progression() : 100;
}

int TravailImpression::nombrePages() const {
    if (termine()) {
        return document_->nombrePages();
    }
    // The document's last page is still being filled and is not shown, but never fewer than the
    // finished pages count: 5 pages with 3 finished gives max(3, 4) = 4.
    return std::max(mise_->pagesTerminees(), document_->nombrePages() - 1);
}

int TravailImpression::pagesTerminees() const {
    return mise_ ? mise_->pagesTerminees() : document_->nombrePages();
}

QStringList TravailImpression::erreurs() const {
    return mise_ ? mise_->erreurs() : QStringList();
}

void TravailImpression::lance(int lignesParEtape) {
    // The step size is stored before the checks, so a call on a running job still changes the size
    // of its next steps.
    lignesParEtape_ = std::max(1, lignesParEtape);
    // enCours_ keeps a second chain of timer steps from starting.
    if (termine() || enCours_) {
        return;
    }
    enCours_ = true;
    // A zero-delay timer with this as context runs etape on the next turn of the event loop, and
    // is dropped if the job is destroyed first.
    QTimer::singleShot(0, this, &TravailImpression::etape);
}

void TravailImpression::etape() {
    // charge and acheve clear enCours_, which stops the chain at its next step.
    if (!mise_ || !enCours_) {
        enCours_ = false;
        return;
    }
    mise_->avance(lignesParEtape_);
    signaleAvancee();
    // mise_ and enCours_ are checked again because handlers of the signals just emitted may have
    // called charge or acheve.
    if (mise_ && !mise_->termine() && enCours_) {
        QTimer::singleShot(0, this, &TravailImpression::etape);
    } else {
        enCours_ = false;
    }
}

void TravailImpression::acheve() {
    if (!termine()) {
        // A count of 0 is used here to lay out all that is left; signaleAvancee then reports the
        // final state.
        mise_->avance(0);
        signaleAvancee();
    }
    // Clearing enCours_ makes any step still scheduled return without advancing.
    enCours_ = false;
}

void TravailImpression::signaleAvancee() {
    emit progressionChangee(progression());
    const int pages = nombrePages();
    if (pages != pagesSignalees_) {
        pagesSignalees_ = pages;
        emit pagesDisponibles(pages);
    }
    if (termine()) {
        emit complet();
    }
}

void TravailImpression::charge(std::shared_ptr<Document> document, const QString& fichier) {
    enCours_ = false;
    mise_.reset();
    source_.reset();
    etat_.reset();
    // Unlike the first constructor, a null document is not replaced, so the caller must pass one.
    document_ = std::move(document);
    // A non-empty file name is what makes produitParProgramme() false.
    fichier_ = fichier;
    titre_ = document_->titre;
    pagesSignalees_ = document_->nombrePages();
}

QPrinter& TravailImpression::imprimante() {
    if (!imprimante_) {
        // Made once per job, so settings chosen for one print stay for the next.
        imprimante_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *imprimante_;
}

void TravailImpression::fermeApercu() {
    // fermeture is emitted at most once, and attendFermeture returns at once after it.
    if (ferme_) {
        return;
    }
    ferme_ = true;
    emit fermeture();
}

void TravailImpression::attendFermeture() {
    if (ferme_) {
        return;
    }
    // The nested loop keeps events flowing and quits on fermeture.
    QEventLoop attente;
    connect(this, &TravailImpression::fermeture, &attente, &QEventLoop::quit);
    attente.exec();
}

// ---------------------------------------------------------------- preview

namespace {

std::unique_ptr<InterfaceApercu>& apercuEnregistre() {
    // Function-local static: one preview at a time, and each EnregistreApercu destroys the one
    // before.
    static std::unique_ptr<InterfaceApercu> apercu;
    return apercu;
}

}  // namespace

void EnregistreApercu(std::unique_ptr<InterfaceApercu> apercu) {
    apercuEnregistre() = std::move(apercu);
}

InterfaceApercu* ApercuEnregistre() {
    return apercuEnregistre().get();
}

bool Apercoit(std::shared_ptr<TravailImpression> travail, bool modal) {
    InterfaceApercu* apercu = ApercuEnregistre();
    // With no registered preview or no job nothing is shown and the caller gets false.
    if (!apercu || !travail) {
        return false;
    }
    if (modal) {
        apercu->montreModal(std::move(travail));
    } else {
        apercu->montre(std::move(travail));
    }
    return true;
}

}  // namespace vinorium::reports
