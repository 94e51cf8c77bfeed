#pragma once

// Small builders of named controls for windows laid out in code: each control
// gets its object name (the name the theme painter, the saved screen
// parameters and the tests find it by) and the settings every such window
// gives it.

#include "ui/flatcontrols.h"

#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace vinorium::ui::fabrique {

template <typename W>
W* nomme(W* w, const char* nom) {
    w->setObjectName(QString::fromLatin1(nom));
    return w;
}

inline QLabel* etiquette(QWidget* parent, const char* nom, const QString& texte) {
    return nomme(new QLabel(texte, parent), nom);
}

inline QGroupBox* groupe(QWidget* parent, const char* nom, const QString& titre) {
    return nomme(new QGroupBox(titre, parent), nom);
}

// A button that Enter does not press by default, with its hint.
inline FlatButton* bouton(QWidget* parent, const char* nom, const QString& texte, const QString& aide) {
    auto* b = nomme(new FlatButton(texte, parent), nom);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setToolTip(aide);
    return b;
}

inline FlatCheckBox* coche(QWidget* parent, const char* nom, const QString& texte, bool etat) {
    auto* c = nomme(new FlatCheckBox(texte, parent), nom);
    c->setChecked(etat);
    return c;
}

// A drop-down list the user chooses from without typing.
inline FlatComboBox* liste(QWidget* parent, const char* nom) {
    auto* c = nomme(new FlatComboBox(parent), nom);
    c->setEditable(false);
    return c;
}

inline FlatRadioButton* option(QWidget* parent, const char* nom, const QString& texte) {
    return nomme(new FlatRadioButton(texte, parent), nom);
}

}  // namespace vinorium::ui::fabrique
