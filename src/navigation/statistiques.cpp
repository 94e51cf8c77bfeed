// The "Statistiques" tab: its three panels, the strip's layout, and the
// clicks that ask for the wines behind a statistic. What is counted and
// shown comes from statistiquescalcul.

#include "navigation/statistiques.h"

#include "data/engine/query.h"
#include "data/programme.h"
#include "graphs/graphique.h"
#include "graphs/vuegraphique.h"
#include "ui/accessibility.h"
#include "ui/flatcontrols.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace vinorium::navigation {

namespace {

// Every title, figure label and ageing icon of the two grids is this tall, so the rows stack
// evenly beside the 14 × 14 icons.
constexpr int kHauteurLigne = 14;
// The wine bar and the bottle bar of a colour share one grid row: 1 + 5 + 1 + 5 + 1 = 13 pixels
// with the margins and the spacing set on their layout, which fits within kHauteurLigne.
constexpr int kHauteurBarre = 5;
// Colour of the consumption histogram's bars.
const QColor kRougeGraphe(238, 21, 54);

// Hint words of the three ageing icons, indexed by k − 1 for k from 1 to 3, in the same order as
// the classes that statistiquescalcul counts.
const char* const kClasses[3] = {"à boire", "à attendre", "à laisser en cave"};

// A bold label one row high. Column titles pass a right or centred alignment so they line up with
// the figures below them.
QLabel* titre(QWidget* parent, const QString& t,
              Qt::Alignment alignement = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(t, parent);
    l->setAlignment(alignement);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setFixedHeight(kHauteurLigne);
    return l;
}

// A thin sunken line between two panels. Dispose shows it only when the panels on both sides of it
// are shown.
QFrame* separateur(QWidget* parent, const char* nom) {
    auto* s = new QFrame(parent);
    s->setObjectName(QString::fromLatin1(nom));
    s->setFrameShape(QFrame::HLine);
    s->setFrameShadow(QFrame::Sunken);
    s->setFixedHeight(3);
    return s;
}

// The grid has no vertical spacing, so rows of kHauteurLigne sit directly against one another.
QGridLayout* grille(QWidget* panneau) {
    auto* g = new QGridLayout(panneau);
    g->setContentsMargins(6, 2, 6, 2);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(0);
    return g;
}

}  // namespace

// A zone without an action is not a Tab stop. Only setAction makes it one, so a bottle bar can
// never take the keyboard focus.
ZoneStat::ZoneStat(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void ZoneStat::setAction(std::function<void()> a) {
    action = std::move(a);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

// A valid fill colour turns the zone into a bar, and the label's own painting (text or pixmap) is
// skipped. The ageing icons have no fill and paint as plain labels. The dotted focus frame is
// drawn over either kind.
void ZoneStat::paintEvent(QPaintEvent* event) {
    if (remplissage.isValid()) {
        QPainter p(this);
        p.fillRect(rect(), remplissage);
        p.setPen(remplissage.darker(140));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
        QLabel::paintEvent(event);
    }
    if (hasFocus()) {
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// A left click on a zone with an action is consumed. Any other button, or a zone with no action,
// goes on to QLabel.
void ZoneStat::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && action) {
        action();
        return;
    }
    QLabel::mousePressEvent(event);
}

// Return, Enter and the space bar run the action only when there is one; every other key goes on
// to QLabel.
void ZoneStat::keyPressEvent(QKeyEvent* event) {
    const int k = event->key();
    if (action && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space)) {
        action();
        return;
    }
    QLabel::keyPressEvent(event);
}

// The counts and the chart each use their own query on the same database.
Statistiques::Statistiques(QWidget* page)
    : QObject(page),
      page_(page),
      qryStat_(std::make_unique<data::Query>(&programme().dbBase)),
      qryStatGrid_(std::make_unique<data::Query>(&programme().dbBase)) {
    // The panel strip takes all the spare width (stretch 1), and the arrow column sits at the
    // right.
    auto* fond = new QHBoxLayout(page);
    fond->setContentsMargins(2, 2, 2, 2);
    fond->setSpacing(2);
    bande_ = new QVBoxLayout;
    bande_->setSpacing(1);
    fond->addLayout(bande_, 1);

    // The separators are created between the panels, but they are laid out only after all three
    // panels exist, in the strip's visual order.
    construitLegendes();
    sepStat1 = separateur(page, "sepStat1");
    construitGenerales();
    sepStat2 = separateur(page, "sepStat2");
    construitGraphe();
    bande_->addWidget(pnlLegendes);
    bande_->addWidget(sepStat1);
    bande_->addWidget(pnlStatGene);
    bande_->addWidget(sepStat2);
    bande_->addWidget(pnlStatGraph, 1);
    // This stretch must stay the last item of bande_, because Dispose sets the stretch of item
    // count() − 1.
    bande_->addStretch(0);

    auto* fleches = new QVBoxLayout;
    fleches->setSpacing(2);
    // Every arrow button is 18 × 24 and shows only a glyph, so its accessible name comes from the
    // first part of its hint.
    const auto fleche = [page](const char* nom, const QString& t, const QString& hint) {
        auto* b = new ui::FlatButton(t, page);
        b->setObjectName(QString::fromLatin1(nom));
        b->setToolTip(hint);
        b->setFixedSize(18, 24);
        b->setAccessibleName(ui::shortHint(hint));  // the arrow alone says nothing
        return b;
    };
    // Hints hold two parts separated by "|", as every tooltip on this tab does.
    btnHautStat = fleche("btnHautStat", QStringLiteral("▲"),
                         QStringLiteral("Statistiques précédentes|Affiche les statistiques du dessus."));
    btnBasStat = fleche("btnBasStat", QStringLiteral("▼"),
                        QStringLiteral("Statistiques suivantes|Affiche les statistiques du dessous."));
    fleches->addWidget(btnHautStat);
    fleches->addStretch(1);
    fleches->addWidget(btnBasStat);
    fond->addLayout(fleches);
    connect(btnHautStat, &QPushButton::clicked, this, &Statistiques::btnHautStatClick);
    connect(btnBasStat, &QPushButton::clicked, this, &Statistiques::btnBasStatClick);
    // The zones a click searches from are Tab stops: they speak their hint.
    for (ZoneStat* z : page_->findChildren<ZoneStat*>()) {
        // This runs after all the panels are built, so every ZoneStat on the page gets a name from
        // its hint. A name already set is kept.
        if (z->accessibleName().isEmpty()) {
            z->setAccessibleName(ui::shortHint(z->toolTip()).trimmed());
        }
    }
    // With height 0 and premier_ = 1, DisposeBande shows the legends alone, disables the up arrow
    // and enables the down arrow.
    Dispose(0);
}

Statistiques::~Statistiques() = default;

// Grid columns: 0 colour name, 1 wines, 2 bottles, 3 the two bars; then for each class k, its
// figure in column 2 + 2k (4, 6, 8) and its icon in 3 + 2k (5, 7, 9); column 10 is a spacer. The
// ageing title spans columns 4 to 9.
void Statistiques::construitLegendes() {
    pnlLegendes = new ui::FlatPanel(page_);
    pnlLegendes->setObjectName(QStringLiteral("pnlLegendes"));
    pnlLegendes->setToolTip(QStringLiteral(
        "Vins et bouteilles par couleur|Nombre de vins et de bouteilles de la sélection en cours, "
        "par couleur et par vieillissement. Cliquer sur la barre d'une couleur ou sur une "
        "bouteille pour afficher les vins correspondants."));
    auto* g = grille(pnlLegendes);
    g->addWidget(titre(pnlLegendes, QStringLiteral("Vins"), Qt::AlignRight | Qt::AlignVCenter), 0, 1);
    g->addWidget(titre(pnlLegendes, QStringLiteral("Bouteilles"), Qt::AlignRight | Qt::AlignVCenter), 0, 2);
    g->addWidget(titre(pnlLegendes, QStringLiteral("Vieillissement (bouteilles)"), Qt::AlignCenter), 0, 4, 1,
                 6);

    // Each figure label is registered in controles_ under its object name, and that name is the
    // key applique looks up in Affichage::textes.
    const auto texte = [this](const QString& nom) {
        auto* l = new QLabel(pnlLegendes);
        l->setObjectName(nom);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(24);
        l->setFixedHeight(kHauteurLigne);
        controles_.insert(nom, l);
        return l;
    };
    // Colour c goes on grid row c + 1, below the title row.
    for (int c = 0; c < stat::kNbCouleurs; ++c) {
        const stat::Couleur& couleur = stat::kCouleurs[c];
        const QString type = QString::fromUtf8(couleur.type);
        const QString partie = QString::fromLatin1(couleur.partie);
        const QColor teinte = graphs::DonneCouleurType(type);
        const int ligne = c + 1;
        auto* nom = new QLabel(type, pnlLegendes);
        nom->setFixedHeight(kHauteurLigne);
        g->addWidget(nom, ligne, 0);
        g->addWidget(texte(QStringLiteral("txtVin") + partie), ligne, 1);
        g->addWidget(texte(QStringLiteral("txtBouteille") + partie), ligne, 2);

        auto* barres = new QVBoxLayout;
        barres->setSpacing(1);
        barres->setContentsMargins(0, 1, 0, 1);
        auto* vins = new ZoneStat(pnlLegendes);
        vins->setObjectName(QStringLiteral("shpVin") + partie);
        vins->remplissage = teinte;
        vins->setToolTip(type + QStringLiteral(" : les vins|Affiche les vins de type ") + type +
                         QStringLiteral(" de la sélection dans la liste."));
        vins->setAction([this, type] { emit rechercheDemandee(stat::RechercheCouleur(type)); });
        // The bottle bar gets no action, so it stays inert to clicks and to the Tab key.
        auto* bouteilles = new ZoneStat(pnlLegendes);
        bouteilles->setObjectName(QStringLiteral("shpBouteille") + partie);
        bouteilles->remplissage = teinte.lighter(125);
        bouteilles->setToolTip(type + QStringLiteral(" : les bouteilles|Nombre de bouteilles de type ") +
                               type + QStringLiteral(" de la sélection."));
        for (ZoneStat* b : {vins, bouteilles}) {
            // Bars start zero pixels wide; applique gives them their width after every count.
            b->setFixedSize(0, kHauteurBarre);
            controles_.insert(b->objectName(), b);
            barres->addWidget(b, 0, Qt::AlignLeft);
        }
        g->addLayout(barres, ligne, 3);

        for (int k = 1; k <= 3; ++k) {
            g->addWidget(texte(QStringLiteral("txt") + partie + QString::number(k)), ligne, 2 + 2 * k);
            auto* icone = new ZoneStat(pnlLegendes);
            const QString nomIcone =
                QStringLiteral("img") + QString::fromLatin1(couleur.partieAge) + QString::number(k);
            icone->setObjectName(nomIcone);
            // A colour's three icons are consecutive: with icone 8, classes 1 to 3 load icons 8, 9
            // and 10.
            icone->setPixmap(QIcon(QStringLiteral(":/vinorium/listicons/%1.svg").arg(couleur.icone + k - 1))
                                 .pixmap(14, 14));
            icone->setFixedSize(16, kHauteurLigne);
            const QString classe = QString::fromUtf8(kClasses[k - 1]);
            icone->setToolTip(type + QStringLiteral(" ") + classe +
                              QStringLiteral("|Affiche les vins de type ") + type + QStringLiteral(" ") +
                              classe + QStringLiteral(" de la sélection dans la liste."));
            // Only the name is captured. The search is rebuilt from it when the icon is clicked,
            // with vieillissement() read at that moment, so the current year and ageing options
            // apply.
            icone->setAction([this, nomIcone] {
                if (const auto r = stat::RechercheVieillissement(nomIcone, vieillissement())) {
                    emit rechercheDemandee(*r);
                }
            });
            controles_.insert(nomIcone, icone);
            g->addWidget(icone, ligne, 3 + 2 * k);
        }
    }
    // The total row comes right after the last colour row.
    const int total = stat::kNbCouleurs + 1;
    g->addWidget(titre(pnlLegendes, QStringLiteral("Total")), total, 0);
    g->addWidget(texte(QStringLiteral("txtVinTotal")), total, 1);
    g->addWidget(texte(QStringLiteral("txtBouteilleTotal")), total, 2);
    // The bar column keeps room for the longest bar, which LongueursBarres makes 89 pixels wide.
    g->setColumnMinimumWidth(3, 91);
    // The expanding spacer in column 10 takes the spare width, so the figures and bars stay packed
    // to the left.
    g->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 10);
    g->setColumnStretch(10, 1);
    // A vertical Maximum policy keeps the panel no taller than its rows and leaves the strip's
    // spare height to the chart.
    pnlLegendes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void Statistiques::construitGenerales() {
    pnlStatGene = new ui::FlatPanel(page_);
    pnlStatGene->setObjectName(QStringLiteral("pnlStatGene"));
    pnlStatGene->setToolTip(QStringLiteral(
        "Appellations, valeur et bouteilles prêtes à boire|Par couleur : le nombre d'appellations, "
        "la valeur en euros des bouteilles en cave et le nombre de bouteilles prêtes à boire "
        "des vins de la sélection en cours."));
    auto* g = grille(pnlStatGene);
    const char* const lignes[] = {"Appellations :", "Valeur :", "Prêtes à boire :"};
    const char* const prefixes[] = {"txtNbApp", "txtPrix", "txtPret"};
    for (int r = 0; r < 3; ++r) {
        g->addWidget(titre(pnlStatGene, QString::fromUtf8(lignes[r])), r + 1, 0);
    }
    // Row 0 holds the column header. Rows 1 to 3 hold labels named prefix + part, such as
    // txtPrixRouge, which are the keys Affiche fills.
    const auto colonne = [this, g, &prefixes](const QString& entete, const QString& partie, int col) {
        g->addWidget(titre(pnlStatGene, entete, Qt::AlignRight | Qt::AlignVCenter), 0, col);
        for (int r = 0; r < 3; ++r) {
            auto* l = new QLabel(pnlStatGene);
            const QString nom = QString::fromLatin1(prefixes[r]) + partie;
            l->setObjectName(nom);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setFixedHeight(kHauteurLigne);
            controles_.insert(nom, l);
            g->addWidget(l, r + 1, col);
        }
    };
    for (int c = 0; c < stat::kNbCouleurs; ++c) {
        colonne(QString::fromUtf8(stat::kCouleurs[c].type), QString::fromLatin1(stat::kCouleurs[c].partie),
                c + 1);
    }
    // The total column uses the part "Total", giving txtNbAppTotal, txtPrixTotal and txtPretTotal.
    colonne(QStringLiteral("Total"), QStringLiteral("Total"), stat::kNbCouleurs + 1);
    pnlStatGene->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void Statistiques::construitGraphe() {
    pnlStatGraph = new ui::FlatPanel(page_);
    pnlStatGraph->setObjectName(QStringLiteral("pnlStatGraph"));
    auto* v = new QVBoxLayout(pnlStatGraph);
    v->setContentsMargins(6, 2, 6, 2);
    v->setSpacing(0);
    auto* entete = new QHBoxLayout;
    entete->setSpacing(4);
    auto* avant = new QLabel(QStringLiteral("Consommation de bouteilles sur les"), pnlStatGraph);
    txtNbMoisGraph = new ui::FlatSpinEditInteger(pnlStatGraph);
    txtNbMoisGraph->setObjectName(QStringLiteral("txtNbMoisGraph"));
    txtNbMoisGraph->setRange(1, 99);
    txtNbMoisGraph->setValue(18);
    // While the box is disabled, MaJGraphStat returns at once, so the chart stays empty.
    txtNbMoisGraph->setEnabled(false);
    txtNbMoisGraph->setToolTip(QStringLiteral(
        "Nombre de mois du graphique|Nombre de mois, jusqu'au mois en cours, que couvre le graphique de "
        "consommation (de 1 à 99)."));
    avant->setBuddy(txtNbMoisGraph);
    entete->addWidget(avant);
    entete->addWidget(txtNbMoisGraph);
    entete->addWidget(new QLabel(QStringLiteral("derniers mois"), pnlStatGraph));
    entete->addStretch(1);
    v->addLayout(entete);
    chartConso = new graphs::VueGraphique(pnlStatGraph);
    chartConso->setObjectName(QStringLiteral("chartConso"));
    chartConso->setMinimumHeight(40);
    chartConso->setCurseurPoints(Qt::PointingHandCursor);
    chartConso->setToolTip(aideGraphe());
    v->addWidget(chartConso, 1);
    // A new number of months recomputes only the chart, using the last condition stored.
    connect(txtNbMoisGraph, &QSpinBox::valueChanged, this, [this] { MaJGraphStat(condition_); });
    // The series index is ignored because the chart holds a single series.
    connect(chartConso, &graphs::VueGraphique::pointClique, this,
            [this](int, int point) { chartConsoClick(point); });
    connect(chartConso, &graphs::VueGraphique::pointSurvole, this,
            [this](int, int point) { chartConsoSurvol(point); });
}

QString Statistiques::aideGraphe() {
    return QStringLiteral(
        "Consommation|Bouteilles sorties de la cave chaque mois, pour les vins de la sélection en cours. "
        "Cliquer sur une barre pour afficher les vins sortis ce mois-là.");
}

// These values are only stored. They take effect at the next Maj_quantites or the next click on an
// ageing icon.
void Statistiques::FixeVieillissement(int anneesABoire, int anneesAttendre) {
    anneesABoire_ = anneesABoire;
    anneesAttendre_ = anneesAttendre;
}

stat::Vieillissement Statistiques::vieillissement() const {
    return {QDate::currentDate().year(), anneesABoire_, anneesAttendre_};
}

// The condition is stored first, so a later change of the month box redraws the chart for the same
// selection.
void Statistiques::Maj_quantites(const QString& condition) {
    condition_ = condition;
    MaJGraphStat(condition);
    applique(stat::Affiche(stat::CalculeComptes(*qryStat_, condition, vieillissement())));
}

// Keys with no registered control are skipped. Bar keys are the shp names, which were registered
// as ZoneStat.
void Statistiques::applique(const stat::Affichage& affichage) {
    for (auto t = affichage.textes.cbegin(); t != affichage.textes.cend(); ++t) {
        if (QLabel* l = controles_.value(t.key())) {
            l->setText(t.value());
        }
    }
    for (auto b = affichage.barres.cbegin(); b != affichage.barres.cend(); ++b) {
        if (auto* z = static_cast<ZoneStat*>(controles_.value(b.key()))) {
            z->setFixedWidth(b.value());
            // Only zones with an action change their focus policy; bottle bars stay NoFocus at
            // every width.
            if (z->action) {
                // A bar of no width is no stop of the Tab key.
                z->setFocusPolicy(b.value() > 0 ? Qt::TabFocus : Qt::NoFocus);
            }
        }
    }
    // An ageing icon is hidden when its class returned no row for that colour, and shown again
    // once it does.
    for (int c = 0; c < stat::kNbCouleurs; ++c) {
        for (int k = 1; k <= 3; ++k) {
            const QString nom = QStringLiteral("img") + QString::fromLatin1(stat::kCouleurs[c].partieAge) +
                                QString::number(k);
            if (QLabel* icone = controles_.value(nom)) {
                icone->setVisible(!affichage.iconesCachees.contains(nom));
            }
        }
    }
}

void Statistiques::MaJGraphStat(const QString& condition) {
    condition_ = condition;
    if (!txtNbMoisGraph->isEnabled() || txtNbMoisGraph->cleanText().trimmed().isEmpty()) {
        return;
    }
    // A box text that is not a number counts as 18 months, the box's default.
    const int n = stat::NombreMois(txtNbMoisGraph->cleanText());
    mois_ = stat::CalculeGraphe(*qryStatGrid_, condition, n);

    graphs::Graphique g;
    // With no exit in the window the chart has no X axis.
    g.axeX = mois_.isEmpty() ? graphs::AxeX::Aucun : graphs::AxeX::Mois;
    g.legende = false;
    g.grille = false;
    g.police = chartConso->font();
    g.couleurTexte = chartConso->palette().color(QPalette::WindowText);
    // The axis covers the window of months, the current one last; a month
    // without exits leaves its place empty.
    const QDate aujourdhui = QDate::currentDate();
    const QDate moisCourant(aujourdhui.year(), aujourdhui.month(), 1);
    // The axis runs over n month starts and ends on the current month. For n = 1 it is the current
    // month alone; for n = 18 it starts 17 months earlier.
    g.xMin = graphs::NumeroJour(moisCourant.addMonths(1 - n));
    g.xMax = graphs::NumeroJour(moisCourant);
    // Day numbers are on the axis, so one month spans about 365.25 / 12 = 30.44 days.
    g.largeurCase = 30.44;
    graphs::Serie s;
    s.titre = QStringLiteral("Bouteilles sorties");
    s.type = graphs::TypeSerie::Histogramme;
    s.couleur = kRougeGraphe;
    s.largeurBarres = 30;
    // Points are appended in the order of mois_, which lets chartConsoClick and chartConsoSurvol
    // index mois_ with a point number.
    for (const stat::MoisConso& m : mois_) {
        s.points.append({m.temps, static_cast<double>(m.quantite), m.jour});
    }
    g.series.append(s);
    chartConso->setGraphique(g);
    chartConso->setToolTip(aideGraphe());
}

void Statistiques::chartConsoClick(int point) {
    // A point index outside mois_ (for example a stale index after a recount) asks for nothing.
    if (point >= 0 && point < mois_.size()) {
        emit rechercheDemandee(stat::RechercheMois(mois_[point].jour));
    }
}

// Hovering a bar turns the hint into that month's count, with a singular for one bottle. Leaving
// every bar restores the general hint.
void Statistiques::chartConsoSurvol(int point) {
    if (point >= 0 && point < mois_.size()) {
        const stat::MoisConso& m = mois_[point];
        chartConso->setToolTip(
            m.temps + QStringLiteral(" : ") + QString::number(m.quantite) +
            (m.quantite > 1 ? QStringLiteral(" bouteilles sorties") : QStringLiteral(" bouteille sortie")) +
            QStringLiteral("|Cliquer pour afficher les vins sortis de la cave en ") + m.temps +
            QStringLiteral("."));
    } else {
        chartConso->setToolTip(aideGraphe());
    }
}

// The height is kept, so the arrows can lay the strip out again without the caller.
void Statistiques::Dispose(int hauteurOnglets) {
    hauteur_ = hauteurOnglets;
    const stat::Bande b = stat::DisposeBande(premier_, hauteurOnglets);
    pnlLegendes->setVisible(b.legendes);
    sepStat1->setVisible(b.separateur1);
    pnlStatGene->setVisible(b.generales);
    sepStat2->setVisible(b.separateur2);
    pnlStatGraph->setVisible(b.graphe);
    btnHautStat->setEnabled(b.haut);
    btnBasStat->setEnabled(b.bas);
    // Without the chart the panels stay at the top.
    bande_->setStretch(bande_->count() - 1, b.graphe ? 0 : 1);
    premier_ = b.premier();
}

// premier_ stays between 1 and 3, so a click at either end lays the strip out again unchanged.
void Statistiques::btnHautStatClick() {
    premier_ = std::max(1, premier_ - 1);
    Dispose(hauteur_);
}

void Statistiques::btnBasStatClick() {
    premier_ = std::min(3, premier_ + 1);
    Dispose(hauteur_);
}

}  // namespace vinorium::navigation
