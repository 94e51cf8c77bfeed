/*
 * Builds the information panel under a parent widget: a flat tab control with four pages
 * (statistics, selection, history and help), whose child widgets are kept in public pointers for
 * other code to fill and wire. The statistics and history pages are handed to Statistiques and
 * Historique objects. The selection page pairs a criteria tree with a combo of saved selection
 * names and three buttons. The help page holds one label that AfficheAide rewrites from a
 * "short|long" hint. The constructor ends by putting the all-wines criteria row in place and
 * connecting tab changes to the focus handler.
 */
#include "navigation/infos.h"

#include "navigation/historique.h"
#include "navigation/statistiques.h"
#include "ui/flatcontrols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vinorium::navigation {

// Infos is a QObject child of the parent widget, so it is deleted with it. The tab control is a
// widget child of that same parent, not of Infos.
Infos::Infos(QWidget* parent) : QObject(parent) {
    tabInfos = new ui::FlatTabControl(parent);
    tabInfos->setObjectName(QStringLiteral("tabInfos"));
    // With TabFocus the tab bar takes focus only by keyboard tabbing, so a click on a tab does not
    // give it focus; tabInfosTabChanged sets the focus explicitly.
    tabInfos->tabBar()->setFocusPolicy(Qt::TabFocus);
    // The tooltip follows the "short|long" form that AfficheAide splits: traced through it, the
    // help label would show "Statistiques, critères de la sélection, historique et aide."
    tabInfos->setToolTip(
        QStringLiteral("Informations|Statistiques, critères de la sélection, historique et aide."));

    auto* pageStat = new QWidget;
    pageStat->setObjectName(QStringLiteral("pnlStatistiques"));
    tabInfos->addTab(pageStat, QStringLiteral("Statistiques"));
    statistiques = new Statistiques(pageStat);

    auto* pageSelection = new QWidget;
    pageSelection->setObjectName(QStringLiteral("pnlSelection"));
    tabInfos->addTab(pageSelection, QStringLiteral("Sélection"));
    auto* h = new QHBoxLayout(pageSelection);
    h->setContentsMargins(4, 4, 4, 4);
    lstCriteresSelection = new QTreeWidget(pageSelection);
    lstCriteresSelection->setObjectName(QStringLiteral("lstCriteresSelection"));
    lstCriteresSelection->setRootIsDecorated(false);
    // The five columns match the five strings of a RemplaceCriteres row. Column 0 has no header
    // and is hidden, so a row's first field is stored but never shown.
    lstCriteresSelection->setColumnCount(5);
    lstCriteresSelection->setHeaderLabels({QString(), QStringLiteral("Opérateur"), QStringLiteral("Champ"),
                                           QStringLiteral("Comparaison"), QStringLiteral("Valeur")});
    lstCriteresSelection->setColumnHidden(0, true);
    lstCriteresSelection->setToolTip(QStringLiteral("Critères de la sélection en cours"));
    h->addWidget(lstCriteresSelection, 1);
    auto* droite = new QVBoxLayout;
    droite->setSpacing(4);
    cboSelection = new ui::FlatComboBox(pageSelection);
    cboSelection->setObjectName(QStringLiteral("cboSelection"));
    // Editable with NoInsert: a typed name stays in the edit field and is not added to the list,
    // so the list holds only the names other code puts there.
    cboSelection->setEditable(true);
    cboSelection->setInsertPolicy(QComboBox::NoInsert);
    cboSelection->setMinimumWidth(150);
    cboSelection->setToolTip(QStringLiteral(
        "Saisir le nom que vous souhaitez donner à la sélection en cours, ou choisir le nom d'une sélection "
        "existante dans la liste déroulante pour la rappeller ou la supprimer."));
    // Each button starts disabled, and nothing in this constructor enables them.
    const auto bouton = [pageSelection](const char* nom, const QString& texte, const QString& hint) {
        auto* b = new ui::FlatButton(texte, pageSelection);
        b->setObjectName(QString::fromLatin1(nom));
        b->setToolTip(hint);
        b->setEnabled(false);
        return b;
    };
    btnValideSelection =
        bouton("btnValideSelection", QStringLiteral("Valider"),
               QStringLiteral(
                   "Rappelle la sélection dont le nom est saisi dans la liste déroulante ci-dessus et met à "
                   "jour la liste des vins avec les vins correspondants."));
    btnSupprimeSelection = bouton(
        "btnSupprimeSelection", QStringLiteral("Supprimer"),
        QStringLiteral("Supprime la sélection dont le nom est saisi dans la liste déroulante ci-dessus."));
    btnEnregistreSelection =
        bouton("btnEnregistreSelection", QStringLiteral("Enregistrer"),
               QStringLiteral("Enregistre une nouvelle sélection sous le nom saisi dans la liste déroulante "
                              "ci-dessus."));
    droite->addWidget(new QLabel(QStringLiteral("Sélections enregistrées"), pageSelection));
    droite->addWidget(cboSelection);
    droite->addWidget(btnValideSelection);
    droite->addWidget(btnSupprimeSelection);
    droite->addWidget(btnEnregistreSelection);
    droite->addStretch(1);
    h->addLayout(droite);

    auto* pageHistorique = new QWidget;
    pageHistorique->setObjectName(QStringLiteral("pnlHistorique"));
    tabInfos->addTab(pageHistorique, QStringLiteral("Historique"));
    historique = new Historique(pageHistorique);

    auto* pageAide = new QWidget;
    pageAide->setObjectName(QStringLiteral("pnlAide"));
    tabInfos->addTab(pageAide, QStringLiteral("Aide"));
    auto* v = new QVBoxLayout(pageAide);
    v->setContentsMargins(8, 8, 8, 8);
    // Placeholder text until the first AfficheAide call replaces it.
    lblAide = new QLabel(QStringLiteral("Déplacer la souris sur la zone où vous souhaitez avoir de l'aide"),
                         pageAide);
    lblAide->setObjectName(QStringLiteral("lblAide"));
    lblAide->setWordWrap(true);
    lblAide->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    v->addWidget(lblAide, 1);

    // Must come after the tree is created, since RemplaceCriteres clears and fills
    // lstCriteresSelection.
    InitialiseCriteres();
    connect(tabInfos, &QTabWidget::currentChanged, this, &Infos::tabInfosTabChanged);
}

void Infos::AfficheAide(const QString& hint) {
    // Only the first "|" splits the hint, so "a|b|c" shows "b|c". A hint with no "|" is shown
    // whole. The result is trimmed, so a space after the bar is dropped.
    const qsizetype barre = hint.indexOf(QLatin1Char('|'));
    lblAide->setText((barre < 0 ? hint : hint.mid(barre + 1)).trimmed());
}

void Infos::InitialiseCriteres() {
    // The text sits in the "Champ" column (index 2); the hidden column 0 and the other columns
    // stay empty.
    RemplaceCriteres({QString(), QString(), QStringLiteral("Tous les vins"), QString(), QString()});
}

void Infos::RemplaceCriteres(const QStringList& ligne) {
    // clear() deletes the previous items, so the tree holds only the one row created next. That
    // item is owned by the tree through its constructor.
    lstCriteresSelection->clear();
    new QTreeWidgetItem(lstCriteresSelection, ligne);
}

void Infos::DisposeStatistiques() {
    // The tab control's height is read at the time of the call, so the statistics layout follows
    // whatever size the panel has then.
    statistiques->Dispose(tabInfos->height());
}

void Infos::tabInfosTabChanged() {
    // A tab change while the panel is hidden moves no focus.
    if (tabInfos->isVisible()) {
        tabInfos->tabBar()->setFocus(Qt::TabFocusReason);
    }
}

}  // namespace vinorium::navigation
