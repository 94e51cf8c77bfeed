/*
 * Saves and restores a report definition as rows of (Nom, Type, Champ, Valeur) in a table, one row
 * per control of a window, keyed by the control's object name. Each control kind has its own text
 * form: the edit text, the combo text, "1"/"0" for check boxes and radio buttons, and for the
 * column list a "key=1;key=0" string translated through the definition grid. Non-editable combos
 * can defer their selection: while marked, a restored value is parked in a dynamic property and is
 * only selected when AppliqueSelectionsDifferees runs. The control named cboNom never takes part.
 */
#include "etats/parametres.h"

#include "data/requetes.h"
#include "etats/listeacocher.h"
#include "ui/flatcontrols.h"
#include "ui/theme.h"

#include <QSignalBlocker>

namespace vinorium::etats {

namespace {

// The marker is a non-empty value, so a marked combo counts as deferring before any value has been
// restored into it.
const char* const kProprieteDifferee = "SelectionDifferee";
const QString kMarque = QStringLiteral("_");

bool estNomExclu(const QWidget* w) {
    return w->objectName() == QLatin1String("cboNom");
}

bool estSansSaisie(const QComboBox* combo) {
    return !combo->isEditable();
}

// The first item equal to a text, ignoring case as list lookups do; -1 when none.
int indexTexte(const QComboBox* combo, const QString& texte) {
    for (int i = 0; i < combo->count(); ++i) {
        if (QString::compare(combo->itemText(i), texte, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// Scans the grid rows in order and returns the cell at colonneRendue of the first row whose
// colonneCherchee cell equals valeur, skipping rows too short for either column; returns an empty
// string when no row matches.
QString celluleGrille(const GrilleDefinition& grille, int colonneCherchee, const QString& valeur,
                      int colonneRendue) {
    for (const QStringList& ligne : grille) {
        if (ligne.size() > std::max(colonneCherchee, colonneRendue) && ligne.at(colonneCherchee) == valeur) {
            return ligne.at(colonneRendue);
        }
    }
    return QString();
}

void appliqueValeur(QWidget* w, const QString& valeur, const GrilleDefinition& grille) {
    // Signals are blocked so the control emits no change signals while it is being set.
    const QSignalBlocker bloque(w);
    if (auto* edit = qobject_cast<ui::FlatEdit*>(w)) {
        edit->setText(valeur);
    } else if (auto* combo = qobject_cast<ui::FlatComboBox*>(w)) {
        // A deferring combo keeps the value in its property instead of selecting it; otherwise a
        // text that is not in the list gives index -1, which leaves no item selected.
        if (estSansSaisie(combo) && !SelectionDifferee(combo).isEmpty()) {
            SetSelectionDifferee(combo, valeur);
        } else if (estSansSaisie(combo)) {
            combo->setCurrentIndex(indexTexte(combo, valeur));
        } else {
            combo->setCurrentText(valeur);
        }
    } else if (auto* check = qobject_cast<ui::FlatCheckBox*>(w)) {
        check->setChecked(valeur == QLatin1String("1"));
    } else if (auto* option = qobject_cast<ui::FlatRadioButton*>(w)) {
        option->setChecked(valeur == QLatin1String("1"));
    } else if (auto* liste = qobject_cast<ListeACocher*>(w)) {
        // The list is rebuilt from the stored text, so columns no longer in the grid disappear and
        // the items follow the stored order.
        liste->clear();
        for (const auto& [texte, coche] : ElementsListeACocher(valeur, grille)) {
            liste->ajoute(texte, coche);
        }
    }
}

}  // namespace

QString SelectionDifferee(const QComboBox* combo) {
    return combo->property(kProprieteDifferee).toString();
}

void SetSelectionDifferee(QComboBox* combo, const QString& valeur) {
    combo->setProperty(kProprieteDifferee, valeur);
}

void MarqueDifferee(QComboBox* combo) {
    SetSelectionDifferee(combo, kMarque);
}

QString TexteListeACocher(const QList<ElementListe>& elements, const GrilleDefinition& grille) {
    QStringList morceaux;
    for (const auto& [texte, coche] : elements) {
        // Grid column 2 holds the item text and column 0 the stored key. For example, items {A
        // checked, B unchecked} whose rows have keys k1 and k2 give "k1=1;k2=0"; an item with no
        // grid row is left out.
        const QString cle = celluleGrille(grille, 2, texte, 0);
        if (!cle.isEmpty()) {
            morceaux << cle + QLatin1Char('=') + (coche ? QLatin1Char('1') : QLatin1Char('0'));
        }
    }
    return morceaux.join(QLatin1Char(';'));
}

QList<ElementListe> ElementsListeACocher(const QString& valeur, const GrilleDefinition& grille) {
    QList<ElementListe> elements;
    for (const QString& morceau : valeur.split(QLatin1Char(';'))) {
        const qsizetype egal = morceau.indexOf(QLatin1Char('='));
        if (egal < 0) {
            continue;
        }
        const QString cle = morceau.left(egal);
        const QString texte = celluleGrille(grille, 0, cle, 2);
        if (cle.isEmpty() || texte.isEmpty()) {
            continue;  // a column that no longer exists
        }
        // Only the first character after '=' is read, so "k1=1x" still counts as checked and "k1="
        // counts as unchecked.
        elements.append({texte, morceau.mid(egal + 1, 1) == QLatin1String("1")});
    }
    return elements;
}

QString ValeurComposant(const QWidget* w, const GrilleDefinition& grille) {
    // cboNom is the saved-definitions name box, so it yields nothing and is never saved.
    if (estNomExclu(w)) {
        return QString();
    }
    if (const auto* edit = qobject_cast<const ui::FlatEdit*>(w)) {
        return edit->text();
    }
    if (const auto* combo = qobject_cast<const ui::FlatComboBox*>(w)) {
        return combo->currentText();
    }
    if (const auto* check = qobject_cast<const ui::FlatCheckBox*>(w)) {
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (const auto* option = qobject_cast<const ui::FlatRadioButton*>(w)) {
        return option->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (const auto* liste = qobject_cast<const ListeACocher*>(w)) {
        QList<ElementListe> elements;
        for (int i = 0; i < liste->count(); ++i) {
            elements.append({liste->item(i)->text(), liste->estCoche(i)});
        }
        return TexteListeACocher(elements, grille);
    }
    return QString();
}

void SauveParametres(data::Query& query, QWidget* fenetre, const QString& type,
                     const GrilleDefinition& grille, const QString& nom, const QString& table) {
    for (QWidget* w : ui::ComposantsFenetre(fenetre)) {
        const QString valeur = ValeurComposant(w, grille);
        // Empty values are not written, so a cleared edit or combo leaves no row and keeps its
        // current content on restore.
        if (valeur.isEmpty()) {
            continue;
        }
        ExecuteRequete(query, QStringLiteral("INSERT INTO ") + table +
                                  QStringLiteral(" (Nom, Type, Champ, Valeur) VALUES (") + Quote(nom) +
                                  QStringLiteral(", '") + type + QStringLiteral("', ") +
                                  Quote(w->objectName()) + QStringLiteral(", ") + Quote(valeur) +
                                  QStringLiteral(")"));
    }
}

void RestaureParametres(data::Query& query, QWidget* fenetre, const QString& type,
                        const GrilleDefinition& grille, const QString& nom, const QString& table) {
    for (QWidget* w : ui::ComposantsFenetre(fenetre)) {
        if (estNomExclu(w) || !(qobject_cast<ui::FlatEdit*>(w) || qobject_cast<ui::FlatComboBox*>(w) ||
                                qobject_cast<ui::FlatCheckBox*>(w) || qobject_cast<ui::FlatRadioButton*>(w) ||
                                qobject_cast<ListeACocher*>(w))) {
            continue;
        }
        // One query is run per control; a control without a row for this type and name is left as
        // it is.
        OuvreRequete(query, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE Type = ") +
                                Quote(type) + QStringLiteral(" AND Nom = ") + Quote(nom) +
                                QStringLiteral(" AND Champ = ") + Quote(w->objectName()));
        if (query.isActive() && !query.eof()) {
            appliqueValeur(w, query.field(QStringLiteral("Valeur")).asString(), grille);
        }
        query.close();
    }
}

void AppliqueSelectionsDifferees(QWidget* fenetre) {
    for (QWidget* w : ui::ComposantsFenetre(fenetre)) {
        auto* combo = qobject_cast<ui::FlatComboBox*>(w);
        if (!combo || !estSansSaisie(combo) || SelectionDifferee(combo).isEmpty()) {
            continue;
        }
        {
            const QSignalBlocker bloque(combo);
            // The index is looked up among the items the combo holds at this call, so items filled
            // in after RestaureParametres can still be matched.
            combo->setCurrentIndex(indexTexte(combo, SelectionDifferee(combo)));
        }
        // The marker is put back, so the combo stays deferring for the next restore.
        MarqueDifferee(combo);
    }
}

}  // namespace vinorium::etats
