#pragma once

// Expressions of the report's cells, compiled once and evaluated for each
// line. The language:
//
//   field references     NomComplet   qryAffiche.Millesime   [Quantite sortie]
//   literals             'texte' (apostrophes doubled inside)   12   7.5   TRUE   FALSE
//   operators            +  -  *  /  =  <>  <  >  <=  >=  AND  OR  NOT  (  )
//   functions            IF(condition, si vrai, si faux)   DATE   TIME   PAGENUMBER
//   totals               SUM(x)   COUNT   MIN(x)   MAX(x)
//
// "+" adds two numbers and joins anything else as text, so a number joined to
// a text prints as text: 'Qte : ' + QuantiteRestante gives "Qte : 6". A Null
// field counts as 0 beside a number and as the empty text beside a text:
// IF(Millesime=0,'',Millesime) prints nothing for a wine without vintage. A
// yes/no field is a condition by itself: IF(Offert,'Offert','').
// Function and keyword names are read without case; a field of the same name
// is reached with its prefix or between brackets.
//
// Totals run over the lines of a group (in its header or footer bands) or
// of the whole report (in the summary band): the layout resets them when the
// group starts and feeds them each line (remetAZero, accumule).

#include "reports/valeur.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vinorium::reports {

// What an expression reads while it is evaluated.
class ContexteExpression {
  public:
    virtual ~ContexteExpression() = default;
    // A field of the current line, by the column index the expression was bound to.
    virtual Valeur champ(int colonne) const = 0;
    virtual int numeroPage() const = 0;
    // The date and time of the print run (DATE, TIME).
    virtual QDateTime maintenant() const = 0;
};

class Expression {
  public:
    // An empty expression: valid, evaluates to Null.
    Expression();
    ~Expression();
    Expression(const Expression&);
    Expression& operator=(const Expression&);
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    // Parses the text. A text that does not parse gives an invalid expression
    // whose erreur() says why, in French.
    static Expression compile(const QString& texte);

    const QString& texte() const;
    bool valide() const;
    const QString& erreur() const;

    // Resolves the field references against the columns of a source (names
    // without case; a prefix must be nomDonnees, without case). An unknown
    // field or prefix makes the expression invalid. Returns valide().
    bool lie(const QStringList& colonnes, const QString& nomDonnees);

    // The value for the current line. An invalid expression gives Null.
    Valeur evalue(const ContexteExpression& contexte) const;

    // Reads PAGENUMBER.
    bool litNumeroPage() const;
    // Holds totals (SUM, COUNT, MIN, MAX).
    bool aDesTotaux() const;
    // Starts the totals afresh; feeds them the current line.
    void remetAZero();
    void accumule(const ContexteExpression& contexte);

  private:
    struct Arbre;
    std::unique_ptr<Arbre> a_;
};

}  // namespace vinorium::reports
