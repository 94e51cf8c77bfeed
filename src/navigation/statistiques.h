#pragma once

#include "navigation/statistiquescalcul.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QFrame;
class QVBoxLayout;
class QWidget;

namespace vinorium::data {
class Query;
}

namespace vinorium::graphs {
class VueGraphique;
}

namespace vinorium::ui {
class FlatPanel;
class FlatButton;
class FlatSpinEditInteger;
}  // namespace vinorium::ui

namespace vinorium::navigation {

// A bar or an icon of the statistics. With an action it is clicked like a
// button (the hand cursor over it; with the keyboard focus, Enter or the
// space bar), and a bar is a rectangle of its colour as wide as the widget.
class ZoneStat final : public QLabel {
  public:
    explicit ZoneStat(QWidget* parent);
    QColor remplissage;
    std::function<void()> action;
    void setAction(std::function<void()> a);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The "Statistiques" tab: per colour the wines and bottles with their bars
// and ageing classes, the general figures, and the consumption chart, for
// the wines of the current selection. Three panels in a strip that shows
// one, two or three of them as the height allows, with two arrows to move
// through them. A click on a colour's bar, on an ageing icon or on a chart
// bar asks for a search of those wines (rechercheDemandee).
class Statistiques final : public QObject {
    Q_OBJECT

  public:
    explicit Statistiques(QWidget* page);
    ~Statistiques() override;

    ui::FlatPanel* pnlLegendes;
    QFrame* sepStat1;
    ui::FlatPanel* pnlStatGene;
    QFrame* sepStat2;
    ui::FlatPanel* pnlStatGraph;
    ui::FlatSpinEditInteger* txtNbMoisGraph;
    graphs::VueGraphique* chartConso;
    ui::FlatButton* btnHautStat;
    ui::FlatButton* btnBasStat;

    // The ageing options of the cellar (years to drink, years to wait).
    void FixeVieillissement(int anneesABoire, int anneesAttendre);

    // Recomputes every statistic of the wines that answer condition (the
    // current selection), the consumption chart first.
    void Maj_quantites(const QString& condition);
    // Recomputes the consumption chart only, when the month box is enabled
    // and not empty.
    void MaJGraphStat(const QString& condition);
    // Shows the panels that fit a tab control that high.
    void Dispose(int hauteurOnglets);
    void btnHautStatClick();
    void btnBasStatClick();

    // The control of a statistic by its name (txtVinRouge, shpVinRouge, imgRouge1...).
    QLabel* controle(const QString& nom) const { return controles_.value(nom); }
    // The months the chart shows.
    const QList<stat::MoisConso>& moisGraphe() const { return mois_; }

  signals:
    // A click asks for the wines behind a statistic.
    void rechercheDemandee(const vinorium::navigation::stat::RechercheStat& recherche);

  private:
    void construitLegendes();
    void construitGenerales();
    void construitGraphe();
    void applique(const stat::Affichage& affichage);
    void chartConsoClick(int point);
    void chartConsoSurvol(int point);
    stat::Vieillissement vieillissement() const;
    // The chart's hint when the mouse is over no bar.
    static QString aideGraphe();

    QWidget* page_;
    QVBoxLayout* bande_ = nullptr;
    QHash<QString, QLabel*> controles_;
    std::unique_ptr<data::Query> qryStat_;
    std::unique_ptr<data::Query> qryStatGrid_;
    QString condition_;
    QList<stat::MoisConso> mois_;
    int anneesABoire_ = 2;
    int anneesAttendre_ = 5;
    int premier_ = 1;
    int hauteur_ = 0;
};

}  // namespace vinorium::navigation
