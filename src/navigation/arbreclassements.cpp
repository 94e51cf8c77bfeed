// The classification tree pane: the table of classifications, the reload
// that merges them into the nodes, the wines read per value node, and the
// user's expansions and double clicks.

#include "navigation/arbreclassements.h"

#include "data/dialogservice.h"
#include "data/engine/query.h"
#include "data/programme.h"
#include "data/requetes.h"
#include "navigation/arbreclassements_modele.h"
#include "navigation/listevins.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeView>

#include <algorithm>

namespace vinorium::navigation {

namespace {

// One classification of the tree, in loading order. In the statement, {F} is
// the stock filter (" WHERE (QuantiteRestante > 0)"), {T} and {E} the price
// bracket's key and caption expressions; a filter field "{T}" filters on the key.
struct Classement {
    // Caption of the classification's top node; it is also that node's key among the root's
    // children, so a reload finds the same node again.
    const char* titre;
    // Icon index for the top node (set only when that node is new) and for each value node of the
    // branch.
    int icone;
    // Name of the statement that the SQL reads from. It is stored as the second element of each
    // node's filter data.
    const char* source;
    // Chooses the sibling order through OrdreDe and the filter literal through LitteralValeur.
    // MaJNoeud also uses it, through ConditionValeur, to build the wine query for a value node.
    GenreValeur genre;
    // Goes through the same placeholder substitution as the statement, so "{T}" becomes the price
    // bracket's key expression. MaJNoeud tests the value "Position" to read from the positions
    // list.
    const char* champFiltre;
    // Column read as each value node's key and filter value.
    const char* colonneCle;
    // Empty means value nodes sit directly under the top node. Otherwise rows must come ordered by
    // this column (Appellations orders by Region first), because a group node is placed only when
    // the value differs from the previous row's.
    const char* colonneGroupe;
    // Column holding the visible caption with the counts, for example "2015 (4 vins, 12
    // bouteilles)".
    const char* colonneLibelle;
    const char* requete;
};

// clang-format off
const Classement kClassements[] = {
    {"Appellations", 0, "RequeteInitiale", GenreValeur::Texte, "Appellation", "Appellation", "Region",
     "Appellation_",
     "SELECT Region, Appellation, Appellation + ' (' + Format(Count(Cptr)) & ' vins, ' + "
     "Format(Sum(QuantiteRestante)) + ' bouteilles)' AS Appellation_ FROM RequeteInitiale {F} GROUP BY Region, "
     "Appellation ORDER BY Region, Appellation"},
    {"Millésimes", 1, "RequeteInitiale", GenreValeur::Nombre, "Millesime", "_Millesime", "", "Millesime_",
     "SELECT iif(IsNull(Millesime), 0, Millesime) AS _Millesime, iif(Millesime > 0, Format(Millesime), "
     "'Sans millésime') + ' (' + Format(Count(Cptr)) & ' vins, ' + Format(Sum(QuantiteRestante)) + "
     "' bouteilles)' AS Millesime_ FROM RequeteInitiale {F} GROUP BY Millesime ORDER BY Millesime"},
    {"Types", 2, "RequeteInitiale", GenreValeur::Texte, "Type", "Type", "", "Type_",
     "SELECT Type, Type + ' (' + Format(Count(Cptr)) & ' vins, ' + Format(Sum(QuantiteRestante)) + "
     "' bouteilles)' AS Type_ FROM RequeteInitiale {F} GROUP BY Type ORDER BY Type"},
    {"Prix", 3, "RequeteInitiale", GenreValeur::Texte, "{T}", "Tranche", "", "Tranche_",
     "SELECT {T} AS Tranche, {E} + ' (' + Format(Count(Cptr)) & ' vins, ' + Format(Sum(QuantiteRestante)) + "
     "' bouteilles, ' + Format(Sum([PrixBouteille] * [QuantiteRestante]), '##') + ' €)' AS Tranche_ "
     "FROM RequeteInitiale {F} GROUP BY {T}, {E} ORDER BY {T}"},
    {"Position", 4, "RequeteInitialePositions", GenreValeur::Entier, "Position", "_Position", "", "Position_",
     "SELECT iif(IsNull(Position), 0, Position) AS _Position, iif(iif(IsNull(Position), 0, Position) > 0, "
     "Format(iif(IsNull(Position), 0, Position)), 'Ailleurs') + ' (' + Format(Count(Cptr)) & ' vins, ' + "
     "Format(Sum(QuantiteRestante)) + ' bouteilles)' AS Position_ FROM RequeteInitialePositions {F} "
     "GROUP BY iif(IsNull(Position), 0, Position) ORDER BY iif(IsNull(Position), 0, Position)"},
    {"A boire avant", 5, "RequeteInitiale", GenreValeur::Nombre, "BoireAvant", "Boire_Avant", "", "BoireAvant_",
     "SELECT iif(IsNull(BoireAvant), 0, BoireAvant) AS Boire_Avant, iif(BoireAvant > 0, Format(BoireAvant), "
     "'Sans date limite') + ' (' + Format(Count(Cptr)) & ' vins, ' + Format(Sum(QuantiteRestante)) + "
     "' bouteilles)' AS BoireAvant_ FROM RequeteInitiale {F} GROUP BY BoireAvant ORDER BY BoireAvant"},
    {"A attendre", 6, "RequeteInitiale", GenreValeur::Nombre, "Attendre", "_Attendre", "", "Attendre_",
     "SELECT iif(IsNull(Attendre), 0, Attendre) AS _Attendre, iif(Attendre > 0, Format(Attendre), "
     "'Sans date limite') + ' (' + Format(Count(Cptr)) & ' vins, ' + Format(Sum(QuantiteRestante)) + "
     "' bouteilles)' AS Attendre_ FROM RequeteInitiale {F} GROUP BY Attendre ORDER BY Attendre"},
};

// A custom field flagged for searching: {C} is its column, ChampPerso1 to ChampPerso5.
const char* const kRequeteChampPerso =
    "SELECT {C}, iif(IsNull({C}), 'Vide', {C}) + ' (' + Format(Count(Cptr)) & ' vins, ' + "
    "Format(Sum(QuantiteRestante)) + ' bouteilles)' AS {C}_ FROM RequeteInitiale {F} GROUP BY {C} ORDER BY {C}";
// clang-format on

const int kIconeChampPerso = 7;
// Group (region) nodes reuse the icon at index 0, the same one as Appellations.
const int kIconeRegion = 0;

// The tables hold UTF-8 literals with accented text and "€", so they are decoded as UTF-8.
QString u8(const char* texte) {
    return QString::fromUtf8(texte);
}

}  // namespace

// Builds the tree view as a child of the parent widget. The model is owned by this object, and key
// presses on the view go through eventFilter.
ArbreClassements::ArbreClassements(QWidget* parent) : QObject(parent) {
    treIndexes = new QTreeView(parent);
    treIndexes->setObjectName(QStringLiteral("treIndexes"));
    modele = new ModeleClassements(this);
    treIndexes->setModel(modele);
    treIndexes->setHeaderHidden(true);
    // Captions are not cut: a long one scrolls sideways.
    treIndexes->header()->setStretchLastSection(false);
    treIndexes->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    treIndexes->setUniformRowHeights(true);
    treIndexes->setIndentation(17);
    treIndexes->setIconSize(QSize(14, 14));
    treIndexes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treIndexes->setSelectionMode(QAbstractItemView::SingleSelection);
    treIndexes->setFrameShape(QFrame::NoFrame);
    treIndexes->setMinimumHeight(40);
    treIndexes->resize(treIndexes->width(), 197);
    treIndexes->setToolTip(QStringLiteral(
        "Liste des Classements. Cliquer sur un des classements proposés pour afficher les vins regroupés en "
        "utilisant ce classement. Les vins affichés ici ne tiennent pas compte de la sélection en cours "
        "(tous "
        "les vins en cave sont affichés)"));
    treIndexes->setAccessibleName(QStringLiteral("Classements"));
    // Wines under a value node are read lazily, when it is first expanded.
    connect(treIndexes, &QTreeView::expanded, this, &ArbreClassements::treIndexesExpanding);
    // The clicked index is ignored; treIndexesDblClick reads the current index.
    connect(treIndexes, &QAbstractItemView::doubleClicked, this, [this] { treIndexesDblClick(); });
    treIndexes->installEventFilter(this);
}

ArbreClassements::~ArbreClassements() = default;

// Stores the stock switch, options and year because the lazy wine loads in MaJNoeud reuse them.
// requetes_ is cleared so it lists only the statements run since this reload.
void ArbreClassements::ChargeClassements(bool inclureEpuises, const OptionsClassement& options, int annee) {
    inclureEpuises_ = inclureEpuises;
    options_ = options;
    annee_ = annee;
    requetes_.clear();
    // WhereAvant gives the stand-alone " WHERE (...)" form that {F} needs; MaJNoeud asks for the
    // AndApres form instead.
    const QString filtre = DonneFiltreQuantite(inclureEpuises, WhereAvant);
    const QString cleTranche = DonneExpressionTranchePrix(RoleExpression::sTri, options);
    const QString ecranTranche = DonneExpressionTranchePrix(RoleExpression::sEcran, options);
    // Replaces all three placeholders in a template. It is applied to the filter field too, so
    // "{T}" turns into the key expression while plain column names pass through unchanged.
    const auto texte = [&](const char* gabarit) {
        return u8(gabarit)
            .replace(QStringLiteral("{T}"), cleTranche)
            .replace(QStringLiteral("{E}"), ecranTranche)
            .replace(QStringLiteral("{F}"), filtre);
    };

    // The previous painting state is restored at the end, so a caller that had already frozen the
    // view keeps it frozen.
    const bool peint = treIndexes->updatesEnabled();
    treIndexes->setUpdatesEnabled(false);
    // Every branch is placed again between EffaceGardes and SupprimeNonGardes. This pairing lets
    // the reload merge into the existing nodes rather than rebuild the tree.
    modele->EffaceGardes();
    for (const Classement& c : kClassements) {
        AjouteBranche(nullptr, texte(c.requete), u8(c.source), c.genre, texte(c.champFiltre),
                      u8(c.colonneCle), u8(c.colonneGroupe), u8(c.colonneLibelle), c.icone, u8(c.titre));
    }
    // The custom fields, in the order of their names, for those flagged for searching.
    QList<bool> recherche;
    {
        // Flags are read in name order, and the n-th flag is taken to describe column ChampPerso
        // n.
        data::Query q(&programme().dbBase);
        q.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT Recherche FROM ChampsPerso ORDER BY Nom");
        OuvreRequete(q, sql);
        requetes_ << sql;
        // If the statement is not active, the loop does not run and no custom branch is added.
        for (; q.isActive() && !q.eof(); q.next()) {
            recherche << q.field(0).asBoolean();
        }
    }
    // At most five fields are considered. For example, three rows flagged true, false, true give
    // branches for ChampPerso1 and ChampPerso3 only.
    for (int n = 1; n <= std::min<int>(5, static_cast<int>(recherche.size())); ++n) {
        if (!recherche[n - 1]) {
            continue;
        }
        const QString champ = QStringLiteral("ChampPerso%1").arg(n);
        // {C} is replaced after texte has run, so {F} is already the filter. The field serves as
        // filter field and key, and champ + "_" matches the statement's "AS {C}_" alias.
        AjouteBranche(nullptr, texte(kRequeteChampPerso).replace(QStringLiteral("{C}"), champ),
                      QStringLiteral("RequeteInitiale"), GenreValeur::Texte, champ, champ, QString(),
                      champ + QLatin1Char('_'), kIconeChampPerso, DonneLibelleChampPerso(champ));
    }
    // Removes the nodes that the loops above did not place again.
    modele->SupprimeNonGardes();
    treIndexes->setUpdatesEnabled(peint);
}

// Runs one classification statement and places its nodes. With a null parent it first places the
// titled top node under the root; otherwise values go under the given node.
void ArbreClassements::AjouteBranche(NoeudClassement* parent, const QString& requete, const QString& source,
                                     GenreValeur genre, const QString& champFiltre, const QString& colonneCle,
                                     const QString& colonneGroupe, const QString& colonneLibelle, int icone,
                                     const QString& titre) {
    data::Query q(&programme().dbBase);
    q.setForwardOnly(true);
    OuvreRequete(q, requete);
    requetes_ << requete;
    NoeudClassement* haut = parent;
    if (!haut) {
        bool nouveau = false;
        // nouveau is set only for a newly created node, so the icon is assigned once and an
        // existing node keeps its own.
        haut = modele->Place(modele->racine(), OrdreFreres::Titre, titre, {QString(), source, titre}, titre,
                             &nouveau);
        if (nouveau) {
            modele->DefinitIcone(haut, icone);
        }
    }
    const OrdreFreres ordre = OrdreDe(genre);
    NoeudClassement* sousParent = haut;
    // Starts empty, so leading rows with an empty group value create no group node and attach
    // directly under the top node.
    QString groupePrecedent;
    try {
        for (; q.isActive() && !q.eof(); q.next()) {
            if (!colonneGroupe.isEmpty()) {
                const QString groupe = q.field(colonneGroupe).asString();
                if (groupe != groupePrecedent) {
                    sousParent = modele->Place(haut, OrdreFreres::Titre, groupe,
                                               {colonneGroupe, source, groupe}, groupe);
                    modele->DefinitIcone(sousParent, kIconeRegion);
                    groupePrecedent = groupe;
                }
            }
            const QString cle = q.field(colonneCle).asString();
            NoeudClassement* valeur =
                modele->Place(sousParent, ordre, cle, {champFiltre, source, LitteralValeur(genre, cle)},
                              q.field(colonneLibelle).asString());
            valeur->genre = genre;
            modele->DefinitIcone(valeur, icone);
            // Marks the node as expandable even though its wines are not read yet, so expanding it
            // can trigger MaJNoeud.
            modele->DefinitDepliable(valeur);
            // A node that already has children from an earlier load gets its wines refreshed now;
            // the others wait until they are expanded.
            if (!valeur->enfants.empty()) {
                MaJNoeud(valeur);
            }
        }
    } catch (const data::EngineError& e) {
        dialogs().error(TexteErreurSQL(requete, e.message()));
    }
}

// Reads the wines matching a value node. It skips nodes with no data, top nodes (their filter
// field is empty) and wine nodes, whose field is "cptr".
void ArbreClassements::MaJNoeud(NoeudClassement* valeur) {
    const TDataNode* d = valeur->data.get();
    if (!d || d->ChampFiltre.isEmpty() || d->ChampFiltre == QLatin1String("cptr")) {
        return;
    }
    const QString condition = ConditionValeur(*d, valeur->genre);
    // Position values filter against the positions list, matching the Position classification's
    // source.
    const QString source = d->ChampFiltre == QLatin1String("Position")
                               ? QStringLiteral("RequeteListePositions ")
                               : QStringLiteral("RequeteListe ");
    // The AndApres filter is followed directly by the parenthesised condition. Columns are then
    // read by index, so the select order cptr, type, BoireAvant, NomListe must stay as it is.
    const QString sql = QStringLiteral("SELECT cptr, type, BoireAvant, NomListe FROM ") + source +
                        QStringLiteral(" WHERE ") + DonneFiltreQuantite(inclureEpuises_, AndApres) +
                        QLatin1Char('(') + condition + QLatin1Char(')');
    data::Query q(&programme().dbBase);
    q.setForwardOnly(true);
    OuvreRequete(q, sql);
    requetes_ << sql;
    std::vector<VinNoeud> vins;
    try {
        for (; q.isActive() && !q.eof(); q.next()) {
            // Each wine keeps its cptr as identifier and NomListe as caption. Its icon index comes
            // from its type and BoireAvant, compared with the stored year and option years.
            vins.push_back(
                {q.field(0).asString(), q.field(3).asString(),
                 ListeVins::IndexIcone(q.field(1).asString(), static_cast<int>(q.field(2).asInteger()),
                                       annee_, options_.AnneesABoire, options_.AnneesAttendre)});
        }
    } catch (const data::EngineError& e) {
        dialogs().error(TexteErreurSQL(sql, e.message()));
    }
    // Runs even after an engine error, placing whatever wines were read before it.
    modele->PlaceVins(valeur, vins);
}

// Loads only when the node has no children yet, so expanding it again does not query again;
// refreshing is left to the reload in AjouteBranche.
void ArbreClassements::treIndexesExpanding(const QModelIndex& index) {
    NoeudClassement* n = modele->noeud(index);
    if (n && n != modele->racine() && n->data && n->enfants.empty()) {
        MaJNoeud(n);
    }
}

// Only wine nodes react: the signal carries ValeurFiltre, the wine's cptr.
void ArbreClassements::treIndexesDblClick() {
    const QModelIndex courant = treIndexes->currentIndex();
    if (!courant.isValid()) {
        return;
    }
    const NoeudClassement* n = modele->noeud(courant);
    if (n->data && n->data->ChampFiltre == QLatin1String("cptr")) {
        emit selectionneVin(n->data->ValeurFiltre);
    }
}

// Return or Enter with no modifier on a wine node acts like a double click and is consumed. Every
// other key, including Enter on classification nodes, keeps the view's default handling.
bool ArbreClassements::eventFilter(QObject* watched, QEvent* event) {
    if (watched == treIndexes && event->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(event)->key();
        if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            const QModelIndex courant = treIndexes->currentIndex();
            const NoeudClassement* n = courant.isValid() ? modele->noeud(courant) : nullptr;
            if (n && n->data && n->data->ChampFiltre == QLatin1String("cptr")) {
                treIndexesDblClick();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
}  // namespace vinorium::navigation
