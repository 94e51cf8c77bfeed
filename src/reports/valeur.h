#pragma once

// A value of the report engine: what a field of the current line holds and
// what an expression cell computes. Conversions follow the cellar's
// conventions: Null prints as nothing and counts as 0 or the empty text,
// numbers print with a decimal comma, dates as dd/MM/yyyy (with the time when
// it is not midnight), yes/no as "Vrai" or "Faux".

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <variant>

namespace vinorium::reports {

class Valeur {
  public:
    enum class Genre { Nul, Booleen, Entier, Reel, Texte, Date };

    Valeur() = default;
    static Valeur booleen(bool b) { return Valeur(Contenu(b)); }
    static Valeur entier(qlonglong n) { return Valeur(Contenu(n)); }
    static Valeur reel(double d) { return Valeur(Contenu(d)); }
    static Valeur texte(const QString& s) { return Valeur(Contenu(s)); }
    static Valeur date(const QDateTime& d) { return d.isValid() ? Valeur(Contenu(d)) : Valeur(); }
    // From a variant: bool, integers, floating point, dates, texts; a null or
    // invalid variant is Null.
    static Valeur depuis(const QVariant& v);

    Genre genre() const { return static_cast<Genre>(contenu_.index()); }
    bool estNul() const { return genre() == Genre::Nul; }
    // A number or a yes/no (which counts as -1 or 0).
    bool estNumerique() const;

    // The printed text.
    QString enTexte() const;
    // As a number: yes/no -1 or 0, a text that reads as a number ("12,50",
    // "7.5", blanks around), anything else nothing. Null is 0.
    std::optional<double> enNombre() const;
    // As a condition: true for a true yes/no, a non-zero number, a text
    // "-1", "Vrai", "True" or "Oui" (any case) or a non-zero number text.
    bool enCondition() const;
    // As a date: a date value, or a text dd/MM/yyyy (with its time); else nothing.
    std::optional<QDateTime> enDate() const;

    bool operator==(const Valeur& autre) const { return contenu_ == autre.contenu_; }

  private:
    using Contenu = std::variant<std::monostate, bool, qlonglong, double, QString, QDateTime>;
    explicit Valeur(Contenu c) : contenu_(std::move(c)) {}

    Contenu contenu_;
};

// A number as the reports print it: the shortest text, with a decimal comma
// (12.5 gives "12,5", 3.0 gives "3").
QString TexteNombre(double nombre);
// A date as the reports print it: dd/MM/yyyy, with " hh:mm:ss" when the time
// is not midnight.
QString TexteDate(const QDateTime& date);

}  // namespace vinorium::reports
