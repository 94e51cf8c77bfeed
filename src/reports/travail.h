#pragma once

// A print job: the pages of one report as a preview shows, prints and saves
// them. Either a report laid out by steps in the event loop (the job owns
// the definition and its lines), or pages already laid out (a printed
// graph, a report file). While the layout goes on, the preview shows every
// page placed so far (nombrePages); a page holding a group's totals gets them
// when the group ends (pagesTerminees tells which pages will not change any
// more). Printing and saving take the complete report.
//
//   auto travail = std::make_shared<TravailImpression>(std::move(etat), std::move(lignes));
//   Apercoit(travail, true);  // apercu.h: the registered preview, modal
//
// The job also holds the printer settings chosen for it, and tells whoever
// waits on it when its preview has closed.

#include "reports/document.h"
#include "reports/etat.h"
#include "reports/sources.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

class QPrinter;

namespace vinorium::reports {

class MiseEnPage;

class TravailImpression final : public QObject {
    Q_OBJECT

  public:
    // Pages already laid out.
    explicit TravailImpression(std::shared_ptr<Document> document);
    // A report to lay out from its lines. The first step runs here, so that
    // the document already carries the report's title and preview settings;
    // the rest runs by steps once lance() is called.
    TravailImpression(std::unique_ptr<Etat> etat, std::unique_ptr<SourceLignes> source,
                      const QDateTime& maintenant = QDateTime::currentDateTime());
    ~TravailImpression() override;
    TravailImpression(const TravailImpression&) = delete;
    TravailImpression& operator=(const TravailImpression&) = delete;

    // The pages so far (all of them once complete).
    const std::shared_ptr<Document>& document() const { return document_; }
    // The title the preview shows and the printer gets.
    const QString& titre() const { return titre_; }
    void setTitre(const QString& titre);
    bool termine() const;
    // How far the layout is, in per cent (100 once complete).
    int progression() const;
    // The pages the preview shows: all of them once complete; while the
    // layout goes on, every page but the one being filled.
    int nombrePages() const;
    // The pages that will not change any more (all of them once complete).
    int pagesTerminees() const;
    // False once the job holds a report file loaded by the user.
    bool produitParProgramme() const { return fichier_.isEmpty(); }
    const QString& fichier() const { return fichier_; }
    // The report's faults met by the layout (expressions that print nothing).
    QStringList erreurs() const;

    // Lays the rest out by steps of that many lines, one step per turn of
    // the event loop. Nothing to do for a complete job.
    void lance(int lignesParEtape = 200);
    // Lays everything left out now (saving, printing need the whole report).
    void acheve();
    // Replaces the pages by those of a report file; any layout stops.
    void charge(std::shared_ptr<Document> document, const QString& fichier);

    // The printer and its settings for this job, made on first use.
    QPrinter& imprimante();
    bool imprimanteReglee() const { return regle_; }
    // The settings were chosen by the user (printer set-up).
    void noteImprimanteReglee() { regle_ = true; }

    // The preview showing the job has closed: ends attendFermeture.
    void fermeApercu();
    bool apercuFerme() const { return ferme_; }
    // Waits, running the event loop, until the job's preview has closed.
    void attendFermeture();

  signals:
    // More pages can be shown; count is nombrePages().
    void pagesDisponibles(int count);
    void progressionChangee(int pourcent);
    void complet();
    void fermeture();

  private:
    void etape();
    void signaleAvancee();

    std::unique_ptr<Etat> etat_;
    std::unique_ptr<SourceLignes> source_;
    std::unique_ptr<MiseEnPage> mise_;
    std::shared_ptr<Document> document_;
    std::unique_ptr<QPrinter> imprimante_;
    QString titre_;
    QString fichier_;
    int lignesParEtape_ = 200;
    int pagesSignalees_ = 0;
    bool enCours_ = false;
    bool regle_ = false;
    bool ferme_ = false;
};

}  // namespace vinorium::reports
