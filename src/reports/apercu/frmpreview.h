#pragma once

// The report preview "Aperçu avant impression": a tool bar (zoom, pages,
// printing, opening and saving report files), the page area and a status
// bar (layout progress, "Page n sur m", the title). It shows one print job
// (travail.h): while the job is laid out, the pages already finished can be
// looked at, and printing waits until the report is complete. Closing the
// window tells the job, which ends the wait of whoever asked for the
// preview.

#include "reports/travail.h"

#include <QDialog>

#include <memory>

class QLabel;
class QStatusBar;

namespace vinorium::ui {
class FlatButton;
class FlatPanel;
class FlatSpeedButton;
}  // namespace vinorium::ui

namespace vinorium::reports::apercu {

class ZonePage;

class TfrmPreview final : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmPreview(std::shared_ptr<TravailImpression> travail, QWidget* parent = nullptr);
    ~TfrmPreview() override;

    // Shows the window modally (through the dialog service, component name
    // "frmPreview") and returns when it has closed.
    int Execute();

    TravailImpression& travail() const { return *travail_; }

    ui::FlatPanel* pnlOutils;
    ui::FlatSpeedButton* btnZoomPage;
    ui::FlatSpeedButton* btnZoomLarg;
    ui::FlatSpeedButton* btnZoom100;
    ui::FlatSpeedButton* btnDeb;
    ui::FlatSpeedButton* btnPrec;
    ui::FlatSpeedButton* btnSuiv;
    ui::FlatSpeedButton* btnFin;
    ui::FlatSpeedButton* btnConfig;
    ui::FlatSpeedButton* btnPrint;
    ui::FlatSpeedButton* btnOpen;
    ui::FlatSpeedButton* btnSave;
    ui::FlatButton* btnFermer;
    ZonePage* QRPreview;
    QStatusBar* stbEtat;
    QLabel* pnlProgression;
    QLabel* pnlPage;
    QLabel* pnlTitre;

    void btnZoomPageClick();
    void btnZoomLargClick();
    void btnZoom100Click();
    void btnDebClick();
    void btnPrecClick();
    void btnSuivClick();
    void btnFinClick();
    void btnConfigClick();
    void btnPrintClick();
    void btnOpenClick();
    void btnSaveClick();
    void btnFermerClick();

    // Panel 2 "Page n sur m", panel 3 the title.
    void UpdateInfo();
    // The layout's progress in per cent: shown by steps of at least 5, the
    // panel emptied at 0 and 100.
    void QRPreviewProgressUpdate(int pourcent);
    // The layout went on: more pages to show, the page shown painted again
    // when it was still open to changes, printing once the report is complete.
    void QRPreviewPageAvailable();
    // Shows that page (ignored out of the report) and refreshes the information.
    void SelectPage(int page);

    void done(int resultat) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void construit();
    void appliqueReglages();
    void montreDocument();
    void metAJourTitre();
    bool traiteTouche(QKeyEvent* event);
    void activeImpression();
    QString dossierFichiers() const;

    std::shared_ptr<TravailImpression> travail_;
    int derniereProgression_ = 0;
    int pagesPeintesTerminees_ = 0;  // finished pages when the page area was last refreshed
};

}  // namespace vinorium::reports::apercu
