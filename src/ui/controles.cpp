/*
 * Shared helpers for window controls: reading and toggling option panels, colouring toggles,
 * rebuilding the cellar plan's cell buttons from table PLAN, filling combos, lists and grids, and
 * opening documents or the guide. Two pieces of state live in function-local statics:
 * OptionCochee, which BasculeOption reads and clears, so it must be set before the click handler
 * runs for a second click to clear the choice; and the URL opener, which DefinitOuvreurUrl swaps
 * and which both OuvreDocument and OuvreAide call.
 */
#include "ui/controles.h"

#include "data/dialogservice.h"
#include "data/paths.h"
#include "data/requetes.h"
#include "ui/flatcontrols.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QUrl>
#include <QVariant>

#include <utility>

namespace vinorium::ui {

int Tag(const QWidget* w) {
    return w->property("Tag").toInt();
}

void SetTag(QWidget* w, int tag) {
    w->setProperty("Tag", tag);
}

namespace {

// Only direct children are searched, in child order, so a radio button inside a nested container
// is never found.
const QRadioButton* premiereCochee(const QWidget* panel) {
    for (const QObject* child : panel->children()) {
        if (const auto* option = qobject_cast<const QRadioButton*>(child); option && option->isChecked()) {
            return option;
        }
    }
    return nullptr;
}

}  // namespace

QString DonneTexteCoche(const QWidget* panel) {
    const QRadioButton* option = premiereCochee(panel);
    if (!option) {
        return {};
    }
    const QString caption = option->text();
    // Example: "Rouge (R)" gives "Rouge " with its trailing blank; a caption without "(" comes
    // back whole.
    const qsizetype parenthese = caption.indexOf(QLatin1Char('('));
    return parenthese < 0 ? caption : caption.left(parenthese);
}

int DonneNumeroCoche(const QWidget* panel) {
    const QRadioButton* option = premiereCochee(panel);
    if (!option || option->objectName().isEmpty()) {
        return 0;
    }
    // Only the last character counts: "optX12" gives 2, and a name ending in a non-digit gives 0
    // through toInt.
    return QString(option->objectName().back()).toInt();
}

QRadioButton*& OptionCochee() {
    // A single slot for the whole program, shared by every option panel.
    static QRadioButton* option = nullptr;
    return option;
}

void BasculeOption(FlatRadioButton* option) {
    const Palette& p = palette();
    if (QWidget* parent = option->parentWidget()) {
        for (QObject* child : parent->children()) {
            if (auto* sibling = qobject_cast<FlatRadioButton*>(child)) {
                sibling->setFontColor(p.CouleurMoyenne);
            }
        }
    }
    if (OptionCochee() == option) {
        // A second click on the checked option clears the choice.
        const bool exclusive = option->autoExclusive();
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(exclusive);
        OptionCochee() = nullptr;
    } else {
        option->setFontColor(p.CouleurAccent);
    }
}

void CouleurBoutonBascule(FlatSpeedButton* button) {
    button->setFontColor(button->isChecked() ? palette().CouleurFond : kCouleurLegende);
}

void CouleurCaseACocher(FlatCheckBox* check) {
    check->setFontColor(check->isChecked() ? palette().CouleurAccent : palette().CouleurMoyenne);
}

FlatSpeedButton* CreeCellulePlan(QWidget* panel, int indexe, const QRect& geometrie, bool groupe) {
    auto* cell = new FlatSpeedButton(panel);
    cell->setObjectName(QStringLiteral("btn_Position") + QString::number(indexe));
    cell->setGeometry(geometrie);
    SetTag(cell, indexe);
    cell->setProperty(kComposantDuPanneau, true);
    cell->setColorDown(palette().CouleurTexte);
    cell->setColorFocused(palette().CouleurMoyenne);
    cell->setColorHighLight(kCouleurSurbrillance);
    cell->setFont(QFont(QStringLiteral("Arial"), 7));
    cell->setAllowAllUp(true);
    // Without groupe each cell's group is its own index, so every cell toggles on its own.
    cell->setGroupIndex(groupe ? 1 : indexe);
    cell->setAccessibleName(QStringLiteral("Position ") + QString::number(indexe));
    return cell;
}

void ConstruitPlan(data::Query& query, QWidget* panel, bool groupe,
                   const std::function<void(FlatSpeedButton*)>& clic, QMenu* menu) {
    // A copy of the list is walked because deleting a child removes it from panel->children()
    // during the loop.
    const QList<QObject*> children = panel->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* cell = qobject_cast<FlatSpeedButton*>(*it);
        if (cell && !cell->objectName().startsWith(QLatin1String("btnAilleurs"))) {
            delete cell;
        }
    }
    OuvreRequete(query, QStringLiteral("SELECT * FROM PLAN"));
    const QString nom = panel->objectName();
    const bool planMouvements = nom == QLatin1String("pnlPlanEntreeSortie");
    const bool planFiche = nom == QLatin1String("grp_Position");
    // The two named panels draw their cells 15 pixels further right than the PLAN coordinates.
    const int decalage = (planMouvements || planFiche) ? 15 : 0;
    int cellules = 0;
    // If OuvreRequete leaves the query inactive, no cell is made and cellules stays 0.
    while (query.isActive() && !query.eof()) {
        const int indexe = static_cast<int>(query.field(QStringLiteral("Indexe")).asInteger());
        auto* cell = CreeCellulePlan(
            panel, indexe,
            QRect(static_cast<int>(query.field(QStringLiteral("Gauche")).asInteger()) + decalage,
                  static_cast<int>(query.field(QStringLiteral("Haut")).asInteger()),
                  static_cast<int>(query.field(QStringLiteral("Largeur")).asInteger()),
                  static_cast<int>(query.field(QStringLiteral("Hauteur")).asInteger())),
            groupe);
        if (planMouvements) {
            cell->setToolTip(QStringLiteral("Position ") + QString::number(indexe));
        }
        if (clic && (planMouvements || planFiche)) {
            // The std::function is captured by value and the connection is tied to the cell, so it
            // dies with the cell on the next rebuild.
            QObject::connect(cell, &QToolButton::clicked, cell, [clic, cell] { clic(cell); });
        }
        if (planFiche && menu) {
            cell->setContextMenuPolicy(Qt::CustomContextMenu);
            QObject::connect(cell, &QWidget::customContextMenuRequested, cell,
                             [menu, cell](const QPoint& at) { menu->popup(cell->mapToGlobal(at)); });
        }
        cell->show();
        ++cellules;
        query.next();
    }
    query.close();
    if (planFiche) {
        if (auto* label = panel->window()->findChild<QLabel*>(QStringLiteral("lblPersonnalisePlan"))) {
            // The label sits at y 57 when the plan has no cell and at y 200 below the cells.
            label->move(label->x(), cellules == 0 ? 57 : 200);
        }
    }
}

void AfficheNumerosPlan(QWidget* panel, bool afficher) {
    for (QObject* child : panel->children()) {
        if (auto* cell = qobject_cast<FlatSpeedButton*>(child)) {
            // The number shown is the Tag that CreeCellulePlan set to the cell's index.
            cell->setText(afficher ? QString::number(Tag(cell)) : QString());
        }
    }
}

void RemplitComboSQL(QComboBox* combo, const QString& sql) {
    QStringList chaines;
    RemplitChainesSQL(chaines, sql);
    combo->clear();
    combo->addItems(chaines);
}

void RemplitListeSQL(QListWidget* liste, const QString& sql) {
    QStringList chaines;
    RemplitChainesSQL(chaines, sql);
    liste->clear();
    liste->addItems(chaines);
}

void RemplitCombo(QComboBox* combo, const QStringList& chaines) {
    for (const QString& chaine : chaines) {
        // Example: {"", "Blanc"} adds " " and "Blanc".
        combo->addItem(chaine.isEmpty() ? QStringLiteral(" ") : chaine);
    }
}

void AligneSurListe(QComboBox* combo) {
    const QString texte = combo->currentText();
    if (texte.isEmpty()) {
        return;
    }
    QString aligne = texte;
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        // An exact match is skipped and the last case-insensitive match wins: typed "bordeaux"
        // with item "Bordeaux" becomes "Bordeaux".
        if (item != texte && item.compare(texte, Qt::CaseInsensitive) == 0) {
            aligne = item;
        }
    }
    if (aligne != texte) {
        combo->setCurrentText(aligne);
    }
}

int DonneIndexCoche(const QListWidget* liste, bool premier) {
    int trouve = -1;
    for (int i = 0; i < liste->count(); ++i) {
        if (liste->item(i)->checkState() == Qt::Checked) {
            trouve = i;
            if (premier) {
                break;
            }
        }
    }
    // Nothing checked and item 0 checked both give 0; with items 1 and 3 checked, premier gives 1,
    // otherwise 3.
    return trouve < 0 ? 0 : trouve;
}

void AjouteLigneGrille(QTableWidget* grille, const QString& texte) {
    const int derniere = grille->rowCount() - 1;
    const auto premiereCellule = [grille](int row) {
        const QTableWidgetItem* item = grille->item(row, 0);
        return item ? item->text() : QString();
    };
    // A row is appended when the grid's tag is non-zero, the grid has no row, or the last row's
    // first cell holds text; only otherwise is the last row overwritten.
    if (Tag(grille) != 0 || derniere < 0 || !premiereCellule(derniere).isEmpty()) {
        grille->insertRow(grille->rowCount());
    }
    const int row = grille->rowCount() - 1;
    const QStringList champs = texte.split(QLatin1Char(';'));
    // Columns are added for extra fields but never removed: "a;b;c" on a two-column grid makes it
    // three columns wide.
    if (grille->columnCount() < champs.size()) {
        grille->setColumnCount(static_cast<int>(champs.size()));
    }
    for (int c = 0; c < champs.size(); ++c) {
        grille->setItem(row, c, new QTableWidgetItem(champs[c]));
    }
}

namespace {

OuvreurUrl parDefaut() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

OuvreurUrl& ouvreur() {
    // Built once, on the first call, with the QDesktopServices opener.
    static OuvreurUrl courant = parDefaut();
    return courant;
}

QString nomFichier(const QUrl& url) {
    return QDir::toNativeSeparators(url.toLocalFile());
}

}  // namespace

OuvreurUrl DefinitOuvreurUrl(OuvreurUrl nouveau) {
    // std::exchange stores the new opener and returns the one it replaces; an empty function
    // stores the default instead.
    return std::exchange(ouvreur(), nouveau ? std::move(nouveau) : parDefaut());
}

bool OuvreDocument(const QString& cible) {
    QUrl url(cible);
    // "C:/vins/fiche.pdf" parses with the one-letter scheme "C", so it is still taken as a path; a
    // relative name is resolved in the data folder, while an absolute one ignores that folder.
    if (url.scheme().isEmpty() || url.scheme().size() == 1) {  // a file (or a drive letter)
        const QFileInfo info(QDir(paths::dataDir()), cible);
        url = QUrl::fromLocalFile(info.absoluteFilePath());
    }
    // Only local files are checked for existence; web and mail links go straight to the opener.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        dialogs().error(QStringLiteral("Le fichier « %1 » est introuvable.").arg(nomFichier(url)));
        return false;
    }
    // The opener's false answer means the desktop opened nothing, so the user is told and the
    // caller gets false.
    if (!ouvreur()(url)) {
        dialogs().error(
            QStringLiteral("Aucun programme du bureau n'a pu ouvrir « %1 ». Installez un navigateur web "
                           "(ou le programme qui ouvre ce genre de document), puis réessayez.")
                .arg(url.isLocalFile() ? nomFichier(url) : url.toString()));
        return false;
    }
    return true;
}

bool OuvreAide(const QString& dossierAide) {
    // The guide's entry page is index.html inside the given folder, made absolute so that it
    // becomes a file URL.
    const QUrl page = QUrl::fromLocalFile(QDir(dossierAide).absoluteFilePath(QStringLiteral("index.html")));
    if (!QFileInfo::exists(page.toLocalFile())) {
        dialogs().error(
            QStringLiteral("Le guide d'utilisation est introuvable : le fichier « %1 » n'existe pas. "
                           "Réinstallez Vinorium pour le retrouver.")
                .arg(nomFichier(page)));
        return false;
    }
    if (!ouvreur()(page)) {
        dialogs().error(
            QStringLiteral("Aucun navigateur web n'a pu ouvrir le guide d'utilisation. Installez-en un, "
                           "ou ouvrez vous-même le fichier « %1 ».")
                .arg(nomFichier(page)));
        return false;
    }
    return true;
}

}  // namespace vinorium::ui
