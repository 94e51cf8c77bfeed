/*
 * Drives the wine list: a QTreeView over a ModeleListeVins, filled by ChargeListeVins from one
 * forward-only query, sorted in memory by Trie and laid out from a catalogue of known columns.
 * Each column's sort state lives in the model: 0 means unsorted, odd ascending and even
 * descending. The title-less icon column has four states and the others two. ClicEnTete cycles the
 * state, Trie applies it to the rows and donneTriListe turns it into an SQL order. Layouts
 * round-trip as text through TexteColonnes and ChargeColonnes. An event filter lets
 * ValideChangementSelection veto leaving the current row.
 */
#include "navigation/listevins.h"

#include "data/dialogservice.h"
#include "data/engine/query.h"
#include "data/programme.h"
#include "data/requetes.h"
#include "navigation/frmcolonnesselection.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QList>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeView>

namespace vinorium::navigation {

namespace {

// A number as the list shows it ("9,50", "1 200"); a text that does not convert is 0.
double nombre(QString texte) {
    // Group spaces are removed, including the no-break and narrow no-break spaces, and the decimal
    // comma becomes a point: "1 200" reads 1200 and "9,50" reads 9.5.
    texte.remove(QLatin1Char(' '))
        .remove(QChar(0x00A0))
        .remove(QChar(0x202F))
        .replace(QLatin1Char(','), QLatin1Char('.'));
    const double n = texte.toDouble();
    return std::isnan(n) ? 0 : n;  // "nan" reads, but would break the order
}

// The sort key of a row for one column: a number ("nombre", "image") or a
// lower-cased text ("chaine").
struct CleTri {
    double n = 0;
    QString s;
};

CleTri cleDe(const LigneVin& ligne, int colonne, int etat, const QString& type) {
    CleTri cle;
    if (type == QStringLiteral("image")) {
        // Icon numbers run from 8 in groups of three: q is the colour group and r the ageing class
        // within it. States 1 and 2 key on colour then ageing; states 3 and 4 key on ageing then
        // colour. Icon 15 gives n 7, q 2 and r 1, so 32 or 23. The unknown-type icon 7 gives n -1,
        // q 0 (division truncates toward zero) and r -1, so 10 or 1, ahead of every known type's
        // key.
        const int n = ligne.icone - 8;
        const int q = n / 3;
        const int r = n - 3 * q;
        cle.n = etat <= 2 ? 10 * (q + 1) + (r + 1) : 10 * (r + 1) + (q + 1);
    } else if (type == QStringLiteral("nombre")) {
        // An empty or non-numeric cell sorts as 0.
        cle.n = nombre(ligne.texte(colonne));
    } else {
        // Lower-casing makes the order ignore case. The later compare is QString's default
        // code-unit compare, so accented letters such as "é" sort after "z".
        cle.s = ligne.texte(colonne).toLower();
    }
    return cle;
}

// -1, 0 or 1 for two keys of the same column, before the sort direction.
int compareCles(const CleTri& a, const CleTri& b, bool texte) {
    if (texte) {
        // Only the sign of the compare is kept, so the caller can flip it by multiplying with ±1.
        const int c = a.s.compare(b.s);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return a.n < b.n ? -1 : (a.n > b.n ? 1 : 0);
}

}  // namespace

ListeVins::ListeVins(QWidget* parent)
    : QObject(parent), qryListe_(std::make_unique<data::Query>(&programme().dbBase)) {
    // The list reads its result once, from start to end: no row is kept behind.
    qryListe_->setForwardOnly(true);
    lstSelection = new QTreeView(parent);
    lstSelection->setObjectName(QStringLiteral("lstSelection"));
    modele = new ModeleListeVins(this);
    lstSelection->setModel(modele);
    lstSelection->setAllColumnsShowFocus(true);
    lstSelection->setRootIsDecorated(false);
    lstSelection->setUniformRowHeights(true);
    lstSelection->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSelection->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstSelection->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstSelection->setFrameShape(QFrame::NoFrame);
    lstSelection->setIconSize(QSize(14, 14));
    lstSelection->setToolTip(QStringLiteral(
        "Liste des vins de la sélection en cours|Cliquer sur un vin pour l'afficher dans la fiche. Un clic "
        "droit permet de choisir les colonnes."));
    // Columns keep their set widths: the last one does not stretch, sections can be dragged and
    // clicked, and headers start hidden until the menu or the Control key shows them.
    lstSelection->header()->setStretchLastSection(false);
    lstSelection->header()->setMinimumSectionSize(20);
    lstSelection->header()->setSectionsMovable(true);
    lstSelection->header()->setSectionsClickable(true);
    lstSelection->setHeaderHidden(true);
    // A header click changes sort states through ClicEnTete. A drag goes to remetIconeEnTete,
    // which pulls the icon column back to the first visual place.
    connect(lstSelection->header(), &QHeaderView::sectionClicked, this, &ListeVins::ClicEnTete);
    connect(lstSelection->header(), &QHeaderView::sectionMoved, this, [this] { remetIconeEnTete(); });

    mnuListeSelection = new QMenu(lstSelection);
    mnuListeSelection->setObjectName(QStringLiteral("mnuListeSelection"));
    mnuAgrandir = mnuListeSelection->addAction(QStringLiteral("&Agrandir"));
    mnuAgrandir->setObjectName(QStringLiteral("mnuAgrandir"));
    mnuAgrandir->setCheckable(true);
    mnuEnTetes = mnuListeSelection->addAction(QStringLiteral("Afficher les &en-têtes"));
    mnuEnTetes->setObjectName(QStringLiteral("mnuEnTetes"));
    mnuEnTetes->setCheckable(true);
    mnuColonnes = mnuListeSelection->addAction(QStringLiteral("&Colonnes..."));
    mnuColonnes->setObjectName(QStringLiteral("mnuColonnes"));
    // agrandissement carries the checked state; the list does not resize itself here.
    connect(mnuAgrandir, &QAction::triggered, this, [this](bool coche) { emit agrandissement(coche); });
    connect(mnuEnTetes, &QAction::triggered, this, &ListeVins::AfficheEnTetes);
    connect(mnuColonnes, &QAction::triggered, this, &ListeVins::ChoisitColonnes);
    lstSelection->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lstSelection, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        // The request position is in viewport coordinates, hence the mapping through the viewport
        // rather than the tree.
        mnuListeSelection->popup(lstSelection->viewport()->mapToGlobal(position));
    });
    // Keys arrive on the view, while mouse presses and double clicks arrive on its viewport, so
    // both are filtered.
    lstSelection->installEventFilter(this);
    lstSelection->viewport()->installEventFilter(this);
    connect(lstSelection->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& courant) {
                // Emits the cptr of the new current row, or an empty string when no row is
                // current.
                emit vinCourantChange(courant.isValid() ? modele->ligne(courant.row()).cptr : QString());
            });
    connect(lstSelection, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit clicVin(modele->ligne(index.row()).cptr); });

    // The catalogue must exist before the default layout is read from it.
    InitialiseColonnesListeSelection();
    ChargeDefautColonnesListeSelection();
}

ListeVins::~ListeVins() = default;

int ListeVins::IndexIcone(const QString& type, int boireAvant, int annee, int anneesABoire,
                          int anneesAttendre) {
    // Types outside the six names keep base 7, so they get icons 7 to 9. Known types get 8 + 3 ×
    // position, which reaches 25 for "Autre" with the largest ageing offset.
    int base = 7;
    const char* const types[] = {"Rouge", "Rosé", "Blanc", "Moelleux", "Effervescent", "Autre"};
    for (int i = 0; i < 6; ++i) {
        if (type == QString::fromUtf8(types[i])) {
            base = 8 + 3 * i;
        }
    }
    int decalage = 0;
    // The wait limit is tested first. With annee 2025, anneesABoire 2 and anneesAttendre 5, a
    // BoireAvant of 2031 is past 2030 and adds 2, 2028 is past only 2027 and adds 1, and 2026 adds
    // 0. A Blanc at 2031 gives 14 + 2 = 16.
    if (boireAvant > annee + anneesAttendre) {
        decalage = 2;
    } else if (boireAvant > annee + anneesABoire) {
        decalage = 1;
    }
    return base + decalage;
}

void ListeVins::InitialiseColonnesListeSelection() {
    // Rebuilt from scratch on each call, so the custom field labels are read again.
    lstColonnesListeSelection.clear();
    auto ligne = [this](const QString& nom, const char* champ, const char* champ2, const char* defaut,
                        const char* type) {
        lstColonnesListeSelection.append({nom, QString::fromLatin1(champ), QString::fromLatin1(champ2),
                                          QString::fromLatin1(defaut), QString::fromLatin1(type)});
    };
    // Rows "1" to "4" never become columns, since "-1" compares below "0" as text. donneTriListe
    // looks them up by the icon column's sort state for a two-field SQL order: states 1 and 2 use
    // BoireAvant then Type, states 3 and 4 use Type then BoireAvant.
    ligne(QStringLiteral("1"), "BoireAvant", "Type", "-1", "nombre");
    ligne(QStringLiteral("2"), "BoireAvant", "Type", "-1", "nombre");
    ligne(QStringLiteral("3"), "Type", "BoireAvant", "-1", "nombre");
    ligne(QStringLiteral("4"), "Type", "BoireAvant", "-1", "nombre");
    // The icon column: empty name, width 20, sorted by its "image" key.
    ligne(QString(), "", "", "20", "image");
    struct Nommee {
        const char* nom;
        const char* champ;
        const char* defaut;
        const char* type;
    };
    for (const Nommee& n :
         {Nommee{"Nom", "NomComplet", "100", "chaine"}, Nommee{"Appellation", "Appellation", "100", "chaine"},
          Nommee{"Millésime", "Millesime", "50", "chaine"},
          Nommee{"Quantité", "QuantiteRestante", "50", "nombre"},
          Nommee{"Prix", "PrixBouteille", "0", "nombre"}, Nommee{"Récoltant", "Recoltant", "0", "chaine"},
          Nommee{"Région", "Region", "0", "chaine"}, Nommee{"Offert", "Offert", "0", "chaine"},
          Nommee{"Vrac", "Vrac", "0", "chaine"}, Nommee{"Boire avant", "BoireAvant", "0", "nombre"},
          Nommee{"Attendre", "Attendre", "0", "nombre"},
          Nommee{"Conditionnement", "Conditionnement", "0", "chaine"}, Nommee{"Robe", "Robe", "0", "chaine"},
          Nommee{"Nez", "Nez", "0", "chaine"}, Nommee{"Bouche", "Bouche", "0", "chaine"},
          Nommee{"Classement", "Classement", "0", "chaine"}, Nommee{"Cuvée", "Cuvee", "0", "chaine"},
          Nommee{"Qualité/Prix", "QualitePrix", "0", "chaine"}}) {
        // Named rows have no second field. A width of "0" keeps the column out of the default
        // layout.
        ligne(QString::fromUtf8(n.nom), n.champ, "", n.defaut, n.type);
    }
    for (int i = 1; i <= 5; ++i) {
        const QString champ = QStringLiteral("ChampPerso%1").arg(i);
        // With the database closed the label is the field name itself; user labels come only from
        // a call made while the base is open.
        const QString libelle = programme().dbBase.isOpen() ? DonneLibelleChampPerso(champ) : champ;
        lstColonnesListeSelection.append(
            {libelle, champ, QString(), QStringLiteral("0"), QStringLiteral("chaine")});
    }
}

const LigneCatalogue* ListeVins::LigneDe(const QString& nomAffiche) const {
    for (const LigneCatalogue& l : lstColonnesListeSelection) {
        // Names match case-insensitively and the first match wins, so a custom field labelled like
        // a built-in column resolves to the built-in row.
        if (l.nomAffiche.compare(nomAffiche, Qt::CaseInsensitive) == 0) {
            return &l;
        }
    }
    return nullptr;
}

void ListeVins::DefinitColonnes(const QList<DefColonne>& colonnes) {
    // Back to the logical order before the columns change.
    QHeaderView* entetes = lstSelection->header();
    // Moving logical column j to visual place j in rising order leaves places 0 to j-1 untouched,
    // so after the loop the visual order equals the logical order.
    for (int j = 0; j < entetes->count(); ++j) {
        const int visuel = entetes->visualIndex(j);
        if (visuel != j) {
            entetes->moveSection(visuel, j);
        }
    }
    QList<ModeleListeVins::Colonne> definitions;
    for (const DefColonne& c : colonnes) {
        definitions.append({c.titre, c.etat});
    }
    // The model reset drops every row, so the list stays empty until the next load.
    modele->definitColonnes(definitions);
    for (int j = 0; j < colonnes.size(); ++j) {
        if (colonnes[j].titre.isEmpty()) {
            // The title-less icon column is fixed at 20 pixels whatever width was saved. Other
            // columns take the saved width, or 50 when it is zero or negative.
            entetes->setSectionResizeMode(j, QHeaderView::Fixed);
            lstSelection->setColumnWidth(j, 20);
        } else {
            entetes->setSectionResizeMode(j, QHeaderView::Interactive);
            lstSelection->setColumnWidth(j, colonnes[j].largeur > 0 ? colonnes[j].largeur : 50);
        }
    }
    MajIndicateurTri();
}

void ListeVins::MajIndicateurTri() {
    // The arrow on the column that sorts: up for an odd state, down for an even one.
    QHeaderView* entetes = lstSelection->header();
    const int colonne = colonneDeTri();
    // With no sorted column colonneDeTri gives -1: the indicator is hidden, and EtatTri(-1) reads
    // 0.
    entetes->setSortIndicatorShown(colonne >= 0);
    entetes->setSortIndicator(colonne, EtatTri(colonne) % 2 == 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ListeVins::Recharge() {
    // Reruns the last load with its stored arguments; with no stored condition nothing runs.
    if (!condition_.isEmpty()) {
        ChargeListeVins(condition_, ordre_, anneesABoire_, anneesAttendre_);
    }
}

void ListeVins::ChoisitColonnes() {
    // The dialog gets the list itself and runs modally, so it exists only for the duration of the
    // call.
    TfrmColonnesSelection fenetre(*this, lstSelection->window());
    dialogs().modal(&fenetre, fenetre.objectName());
}

void ListeVins::ChargeDefautColonnesListeSelection() {
    QList<DefColonne> colonnes;
    for (const LigneCatalogue& l : lstColonnesListeSelection) {
        // Compared as text, as the default width always was.
        if (l.defaut > QStringLiteral("0")) {
            // With the catalogue above, this gives the icon column, Nom, Appellation, Millésime
            // and Quantité, each unsorted at its catalogue width.
            colonnes.append({l.nomAffiche, l.defaut.toInt(), 0});
        }
    }
    DefinitColonnes(colonnes);
}

QList<int> ListeVins::ordreColonnes() const {
    QList<int> ordre;
    const QHeaderView* entetes = lstSelection->header();
    for (int v = 0; v < modele->columnCount(); ++v) {
        // ordre[v] is the logical column shown at visual place v.
        ordre << entetes->logicalIndex(v);
    }
    return ordre;
}

int ListeVins::EtatTri(int colonne) const {
    // Out-of-range columns, -1 included, read state 0, so callers can pass colonneDeTri's result
    // unchecked.
    return colonne >= 0 && colonne < modele->columnCount() ? modele->colonnes()[colonne].etat : 0;
}

void ListeVins::ClicEnTete(int colonne) {
    // A text column cycles 0, 1, 2, 1, 2 and the icon column cycles 0, 1, 2, 3, 4, 1. Every click
    // other than the wrap back to 1 also zeroes all other columns' states.
    const int haut = TitreColonne(colonne).isEmpty() ? 4 : 2;
    const int etat = EtatTri(colonne);
    if (etat == haut) {
        modele->definitEtat(colonne, 1);
    } else {
        for (int j = 0; j < modele->columnCount(); ++j) {
            modele->definitEtat(j, j == colonne ? etat + 1 : 0);
        }
    }
    MajIndicateurTri();
    Trie();
    // Emitted once the rows are already reordered.
    emit triChange();
}

QString ListeVins::donneTriListe() const {
    const QList<int> ordre = ordreColonnes();
    QString tri;
    // Columns are walked in visual order and each sorted one overwrites tri, so the last sorted
    // column on screen sets the order. Icon state 2 gives "BoireAvant DESC, Type".
    for (int j : ordre) {
        const int etat = EtatTri(j);
        if (etat == 0) {
            continue;
        }
        const QString desc = etat % 2 == 0 ? QStringLiteral(" DESC") : QString();
        if (TitreColonne(j).isEmpty()) {
            if (const LigneCatalogue* l = LigneDe(QString::number(etat))) {
                tri = l->champ + desc + QStringLiteral(", ") + l->champ2;
            }
        } else if (const LigneCatalogue* l = LigneDe(TitreColonne(j))) {
            tri = l->champ + desc;
        }
    }
    // With no sort state, the second column on screen gives an ascending order.
    if (tri.isEmpty() && ordre.size() > 1) {
        if (const LigneCatalogue* l = LigneDe(TitreColonne(ordre[1]))) {
            tri = l->champ;
        }
    }
    // The icon column alone, or a second column no catalogue row knows: the
    // list still needs an order, the wine's full name.
    return tri.isEmpty() ? QStringLiteral("NomComplet") : tri;
}

int ListeVins::colonneDeTri() const {
    // First column in visual order with a non-zero state, or -1 when there is none.
    for (int j : ordreColonnes()) {
        if (EtatTri(j) != 0) {
            return j;
        }
    }
    return -1;
}

namespace {
QString typeDe(const LigneCatalogue* ligne) {
    return ligne ? ligne->type : QStringLiteral("chaine");
}
}  // namespace

int ListeVins::lstSelectionCompare(const LigneVin& a, const LigneVin& b) const {
    const int colonne = colonneDeTri();
    if (colonne < 0) {
        return 0;
    }
    const int etat = EtatTri(colonne);
    // A title the catalogue lacks is compared as text through typeDe.
    const QString type = typeDe(LigneDe(TitreColonne(colonne)));
    const int signe = compareCles(cleDe(a, colonne, etat, type), cleDe(b, colonne, etat, type),
                                  type == QStringLiteral("chaine"));
    // Negative puts a before b; even states flip the sign so the order descends.
    return etat % 2 == 0 ? -signe : signe;
}

void ListeVins::Trie() {
    const int colonne = colonneDeTri();
    const int n = modele->rowCount();
    // Nothing is done with no sorted column or fewer than two rows.
    if (colonne < 0 || n < 2) {
        return;
    }
    // The keys once per row, then a stable sort of the row numbers: rows that
    // compare equal keep the fetch order.
    const int etat = EtatTri(colonne);
    const QString type = typeDe(LigneDe(TitreColonne(colonne)));
    const bool texte = type == QStringLiteral("chaine");
    const int sens = etat % 2 == 0 ? -1 : 1;
    std::vector<CleTri> cles;
    cles.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        cles.push_back(cleDe(modele->ligne(i), colonne, etat, type));
    }
    std::vector<int> ordre(static_cast<size_t>(n));
    std::iota(ordre.begin(), ordre.end(), 0);
    const auto avant = [&](int a, int b) {
        return sens * compareCles(cles[static_cast<size_t>(a)], cles[static_cast<size_t>(b)], texte) < 0;
    };
    // Rows already in order trigger no reorder, so no layout-change signals reach the view.
    if (std::is_sorted(ordre.begin(), ordre.end(), avant)) {
        return;
    }
    std::stable_sort(ordre.begin(), ordre.end(), avant);
    // ordre[k] is the old row shown at k. The model moves persistent indexes with the rows, so the
    // current row follows its wine.
    modele->reordonne(ordre);
}

void ListeVins::remetIconeEnTete() {
    QHeaderView* entetes = lstSelection->header();
    for (int j = 0; j < modele->columnCount(); ++j) {
        // Only the first title-less column is moved. Blocking the header's signals stops
        // moveSection from re-entering here through sectionMoved.
        if (TitreColonne(j).isEmpty() && entetes->visualIndex(j) != 0) {
            const QSignalBlocker bloque(entetes);
            entetes->moveSection(entetes->visualIndex(j), 0);
            return;
        }
    }
}

QString ListeVins::TexteColonnes() const {
    QString texte;
    for (int j : ordreColonnes()) {
        // Each column, in visual order, becomes "\rtitle,width,state", for example
        // "\rNom,100,1\rPrix,50,0"; trimming drops the leading "\r". The icon column's entry
        // starts with the comma, as in ",20,0".
        texte += QLatin1Char('\r') + TitreColonne(j) + QLatin1Char(',') +
                 QString::number(lstSelection->columnWidth(j)) + QLatin1Char(',') +
                 QString::number(EtatTri(j));
    }
    return texte.trimmed();
}

void ListeVins::ChargeColonnes(const QString& texte) {
    QList<DefColonne> lues;
    // Any line with fewer than two commas, or with a width or state that is not an integer,
    // discards the whole text for the default layout: "Nom,abc,1" alone leads to the defaults.
    for (const QString& ligne : texte.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
        const qsizetype v1 = ligne.indexOf(QLatin1Char(','));
        const qsizetype v2 = v1 < 0 ? -1 : ligne.indexOf(QLatin1Char(','), v1 + 1);
        bool ok1 = false;
        bool ok2 = false;
        const int largeur = v2 < 0 ? 0 : ligne.mid(v1 + 1, v2 - v1 - 1).toInt(&ok1);
        const int etat = v2 < 0 ? 0 : ligne.mid(v2 + 1).trimmed().toInt(&ok2);
        if (!ok1 || !ok2) {
            ChargeDefautColonnesListeSelection();
            return;
        }
        lues.append({ligne.left(v1).trimmed(), largeur, etat});
    }
    if (lues.isEmpty()) {
        ChargeDefautColonnesListeSelection();
        return;
    }
    // The icon column first, once; a sort state outside its column's range reads 0.
    const auto icone =
        std::find_if(lues.cbegin(), lues.cend(), [](const DefColonne& c) { return c.titre.isEmpty(); });
    // A text with no icon column still gets one, 20 wide and unsorted. With several, the first is
    // kept and the others are dropped.
    const DefColonne premiere = icone != lues.cend() ? *icone : DefColonne{QString(), 20, 0};
    lues.removeIf([](const DefColonne& c) { return c.titre.isEmpty(); });
    lues.prepend(premiere);
    for (DefColonne& c : lues) {
        // For example, a titled column with state 3 reads 0, while the icon column keeps states up
        // to 4.
        if (c.etat < 0 || c.etat > (c.titre.isEmpty() ? 4 : 2)) {
            c.etat = 0;
        }
    }
    DefinitColonnes(lues);
}

void ListeVins::AfficheEnTetes(bool afficher) {
    // Keeps the menu tick in step when this is called from code, not just from the menu.
    mnuEnTetes->setChecked(afficher);
    lstSelection->setHeaderHidden(!afficher);
}

bool ListeVins::EnTetesAffiches() const {
    // The menu tick is the stored setting; the Control key can show the headers for a moment
    // without changing it.
    return mnuEnTetes->isChecked();
}

void ListeVins::RetablitTaille() {
    // Does nothing unless the list is enlarged, so Escape and double-click have no effect
    // otherwise.
    if (mnuAgrandir->isChecked()) {
        mnuAgrandir->setChecked(false);
        emit agrandissement(false);
    }
}

bool ListeVins::quitteLaLigne(int vers) const {
    const QModelIndex courant = lstSelection->currentIndex();
    // True means the move is refused. That needs a selected current row, a real target (an empty
    // area gives -1) that differs from it, and a ValideChangementSelection callback that is set
    // and returns false. With no callback, every move goes through.
    return courant.isValid() && lstSelection->selectionModel()->isRowSelected(courant.row(), {}) &&
           vers >= 0 && vers != courant.row() && ValideChangementSelection && !ValideChangementSelection();
}

bool ListeVins::eventFilter(QObject* objet, QEvent* event) {
    if (objet == lstSelection->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* souris = static_cast<const QMouseEvent*>(event);
        // Swallowing the press leaves the current row and the selection as they are.
        if (quitteLaLigne(lstSelection->indexAt(souris->position().toPoint()).row())) {
            return true;
        }
    }
    if (objet == lstSelection && event->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<const QKeyEvent*>(event);
        static const QList<int> deplacements = {Qt::Key_Up,       Qt::Key_Down, Qt::Key_PageUp,
                                                Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        // A move is checked against the row it would reach, clamped to the list; PageUp and
        // PageDown are checked as reaching the first and last row. With no current row (-1), Down
        // targets row 0.
        if (deplacements.contains(touche->key()) && modele->rowCount() > 0) {
            const int ligne = lstSelection->currentIndex().row();
            const int dernier = modele->rowCount() - 1;
            int vers = ligne;
            switch (touche->key()) {
                case Qt::Key_Up:
                    vers = ligne - 1;
                    break;
                case Qt::Key_Down:
                    vers = ligne + 1;
                    break;
                case Qt::Key_Home:
                    vers = 0;
                    break;
                case Qt::Key_End:
                    vers = dernier;
                    break;
                default:
                    vers = touche->key() == Qt::Key_PageUp ? 0 : dernier;
                    break;
            }
            if (quitteLaLigne(std::clamp(vers, 0, dernier))) {
                return true;
            }
        }
        if (touche->key() == Qt::Key_Control && !mnuEnTetes->isChecked()) {
            // Control held alone shows the headers until a key is released.
            lstSelection->setHeaderHidden(false);
        } else if (touche->key() == Qt::Key_Escape && mnuAgrandir->isChecked()) {
            // Returning true keeps the view from also handling Escape.
            RetablitTaille();
            return true;
        }
    } else if (objet == lstSelection && event->type() == QEvent::KeyRelease) {
        // Any key release puts the headers back to the menu's setting, which ends a Control
        // preview.
        lstSelection->setHeaderHidden(!mnuEnTetes->isChecked());
    } else if (objet == lstSelection->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The double-click is not consumed, so the view still handles it too.
        RetablitTaille();
    }
    return QObject::eventFilter(objet, event);
}

void ListeVins::PositionneListeVin(const QString& cle) {
    // A cptr no longer in the list leaves the current row unchanged.
    const int ligne = modele->ligneDe(cle);
    if (ligne >= 0) {
        const QModelIndex index = modele->index(ligne, 0);
        // This selects through the selection model directly, so the event filter's veto does not
        // apply here.
        lstSelection->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        lstSelection->scrollTo(index);
    }
}

void ListeVins::refreshListView() {
    // Toggling updates and then asking the viewport to repaint redraws the visible rows from the
    // model.
    lstSelection->setUpdatesEnabled(false);
    lstSelection->setUpdatesEnabled(true);
    lstSelection->viewport()->update();
}

QString ListeVins::CptrSelectionne() const {
    const QModelIndex courant = lstSelection->currentIndex();
    return courant.isValid() ? modele->ligne(courant.row()).cptr : QString();
}

int ListeVins::NombreLignes() const {
    return modele->rowCount();
}

int ListeVins::NombreColonnes() const {
    return modele->columnCount();
}

QString ListeVins::Texte(int ligne, int colonne) const {
    // Out-of-range rows read an empty string instead of reaching the model.
    return ligne >= 0 && ligne < modele->rowCount() ? modele->ligne(ligne).texte(colonne) : QString();
}

QString ListeVins::CptrDe(int ligne) const {
    return ligne >= 0 && ligne < modele->rowCount() ? modele->ligne(ligne).cptr : QString();
}

QString ListeVins::TitreColonne(int colonne) const {
    return colonne >= 0 && colonne < modele->columnCount() ? modele->colonnes()[colonne].titre : QString();
}

int ListeVins::LargeurColonne(int colonne) const {
    // Width in pixels of a logical column, whatever its visual place.
    return lstSelection->columnWidth(colonne);
}

void ListeVins::ChargeListeVins(const QString& condition, const QString& ordre, int anneesABoire,
                                int anneesAttendre) {
    // Stored so that Recharge can rerun the same load.
    condition_ = condition;
    ordre_ = ordre;
    anneesABoire_ = anneesABoire;
    anneesAttendre_ = anneesAttendre;
    // The condition and the order are pasted into the SQL text exactly as given.
    const QString sql =
        QStringLiteral("SELECT Cptr, Type, BoireAvant, NomListe, * FROM RequeteListe AS TableSource WHERE ") +
        condition + ordre;
    OuvreRequete(*qryListe_, sql);
    if (!qryListe_->isActive()) {
        return;  // reported; the list keeps its rows
    }
    // Painting stays off while the rows change and is turned on again at the end, including after
    // a read error.
    lstSelection->setUpdatesEnabled(false);
    const int annee = QDate::currentDate().year();
    const int colonnes = modele->columnCount();
    // The field of each column, found once: a caption no catalogue row has
    // (a custom field relabelled since) reads nothing and stays empty.
    std::vector<int> champs(static_cast<size_t>(colonnes), -1);
    // Column 0 is the icon column, filled from Type and BoireAvant instead, so its field index
    // stays -1.
    for (int j = 1; j < colonnes; ++j) {
        if (const LigneCatalogue* ligne = LigneDe(TitreColonne(j)); ligne && !ligne->champ.isEmpty()) {
            champs[static_cast<size_t>(j)] = qryListe_->fieldIndex(ligne->champ);
        }
    }
    const int iCptr = qryListe_->fieldIndex(QStringLiteral("Cptr"));
    const int iType = qryListe_->fieldIndex(QStringLiteral("Type"));
    const int iBoireAvant = qryListe_->fieldIndex(QStringLiteral("BoireAvant"));
    std::vector<LigneVin> lignes;
    lignes.reserve(static_cast<size_t>(modele->rowCount()));
    try {
        // Each record is visited once, in the query's order, and that order is the one Trie's
        // stable sort keeps for equal keys.
        for (; !qryListe_->eof(); qryListe_->next()) {
            LigneVin l;
            l.cptr = qryListe_->field(iCptr).asString();
            l.icone = IndexIcone(qryListe_->field(iType).asString(),
                                 static_cast<int>(qryListe_->field(iBoireAvant).asInteger()), annee,
                                 anneesABoire, anneesAttendre);
            l.textes.reserve(colonnes);
            // An empty text for column 0 keeps the texts aligned with the column numbers.
            l.textes.append(QString());
            for (int j = 1; j < colonnes; ++j) {
                const int champ = champs[static_cast<size_t>(j)];
                l.textes.append(champ < 0 ? QString() : qryListe_->field(champ).asString());
            }
            lignes.push_back(std::move(l));
        }
    } catch (const data::EngineError& erreur) {
        // A value that does not read: said once, the rows read so far are shown.
        dialogs().error(TexteErreurSQL(sql, erreur.message()));
    }
    // Reached on both the normal and the error path, before the model changes.
    qryListe_->close();
    // The selected row goes: the selection is cleared before the row is deleted.
    const QModelIndex courant = lstSelection->currentIndex();
    // For example, with current row 40 and a new result of 30 rows, the selection is cleared; a
    // current row 10 stays current, now on whichever wine landed there.
    if (courant.isValid() && courant.row() >= static_cast<int>(lignes.size())) {
        lstSelection->selectionModel()->clear();
    }
    // remplace keeps shared rows in place, so a current row still in range carries over, and Trie
    // then puts the rows in the column's order.
    modele->remplace(std::move(lignes));
    Trie();
    lstSelection->setUpdatesEnabled(true);
}

}  // namespace vinorium::navigation
