// Jet functions: one table, kFunctions, gives each function its arity and its
// translation. Adding a function is adding a line:
//   - Call: an SQLite function (often one of the Jet run-time, jetruntime.h)
//     called with the arguments, each converted as its letter says;
//   - Template: an SQLite text where %1, %2... stand for the arguments;
//   - Special: a member of Translator, for the few that read the syntax tree
//     (IIf recognises Jet's spelling of coalesce, Format inlines the common
//     case of a column without pattern);
//   - Aggregate: Sum, Avg, Count, Min, Max, translated by
//     Translator::aggregate (jetsql_translate_expr.cpp) because of the
//     push-down plans;
//   - Unsupported: refused with "Fonction non prise en charge".
// Argument letters: v the value as it is, n a number (a numeric text literal
// becomes its number, anything else not numeric goes through jet_num), t a
// text (anything that is not known to be a text goes through jet_format, so
// that Left(2005, 2) reads "20" as Jet does).
// Examples:
//   Left(Nom, 3)        ->  jet_left("Vins"."Nom", 3)
//   Year(DateEntree)    ->  jet_datepart('yyyy', "T"."DateEntree")
//   CInt('7,5')         ->  jet_cint(7.5)

#include "data/engine/jetsql_translator.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace vinorium::data::jetsql::detail {

namespace {

using F = JetFunction::Form;
constexpr ValueKind kNumber = ValueKind::Number;
constexpr ValueKind kText = ValueKind::Text;
constexpr ValueKind kDate = ValueKind::Date;
constexpr ValueKind kBool = ValueKind::Boolean;
constexpr ValueKind kAny = ValueKind::Unknown;

// clang-format off
const JetFunction kFunctions[] = {
    // name          min max form            args   sqlite                                kind     special
    {"SUM",           1, 1, F::Aggregate,    "v",   nullptr,                              kNumber, nullptr},
    {"AVG",           1, 1, F::Aggregate,    "v",   nullptr,                              kNumber, nullptr},
    {"COUNT",         1, 1, F::Aggregate,    "v",   nullptr,                              kNumber, nullptr},
    {"MIN",           1, 1, F::Aggregate,    "v",   nullptr,                              kAny,    nullptr},
    {"MAX",           1, 1, F::Aggregate,    "v",   nullptr,                              kAny,    nullptr},
    {"FIRST",         1, 1, F::Unsupported,  "v",   nullptr,                              kAny,    nullptr},
    {"LAST",          1, 1, F::Unsupported,  "v",   nullptr,                              kAny,    nullptr},
    {"STDEV",         1, 1, F::Unsupported,  "v",   nullptr,                              kAny,    nullptr},
    {"STDEVP",        1, 1, F::Unsupported,  "v",   nullptr,                              kAny,    nullptr},
    {"VAR",           1, 1, F::Unsupported,  "v",   nullptr,                              kAny,    nullptr},
    {"VARP",          1, 1, F::Unsupported,  "v",   nullptr,                              kAny,    nullptr},
    // Conditions and Null
    {"IIF",           3, 3, F::Special,      "v",   nullptr,                              kAny,    &Translator::fnIIf},
    {"ISNULL",        1, 1, F::Special,      "v",   nullptr,                              kBool,   &Translator::fnIsNull},
    {"NZ",            1, 2, F::Special,      "v",   nullptr,                              kAny,    &Translator::fnNz},
    // Numbers
    {"INT",           1, 1, F::Call,         "v",   "jet_int",                            kNumber, nullptr},
    {"FIX",           1, 1, F::Call,         "v",   "jet_fix",                            kNumber, nullptr},
    {"VAL",           1, 1, F::Call,         "v",   "jet_val",                            kNumber, nullptr},
    {"ABS",           1, 1, F::Call,         "n",   "abs",                                kNumber, nullptr},
    {"SGN",           1, 1, F::Call,         "n",   "sign",                               kNumber, nullptr},
    {"ROUND",         1, 2, F::Call,         "n",   "round",                              kNumber, nullptr},
    {"CINT",          1, 1, F::Call,         "n",   "jet_cint",                           kNumber, nullptr},
    {"CLNG",          1, 1, F::Call,         "n",   "jet_clng",                           kNumber, nullptr},
    {"CDBL",          1, 1, F::Template,     "n",   "CAST(%1 AS REAL)",                   kNumber, nullptr},
    {"CSNG",          1, 1, F::Template,     "n",   "CAST(%1 AS REAL)",                   kNumber, nullptr},
    {"CCUR",          1, 1, F::Template,     "n",   "CAST(%1 AS REAL)",                   kNumber, nullptr},
    {"CBOOL",         1, 1, F::Call,         "v",   "jet_bool",                           kBool,   nullptr},
    // Texts
    {"FORMAT",        1, 4, F::Special,      "v",   nullptr,                              kText,   &Translator::fnFormat},
    {"CSTR",          1, 1, F::Call,         "v",   "jet_format",                         kText,   nullptr},
    {"LEN",           1, 1, F::Call,         "t",   "jet_len",                            kNumber, nullptr},
    {"LEFT",          2, 2, F::Call,         "tn",  "jet_left",                           kText,   nullptr},
    {"RIGHT",         2, 2, F::Template,     "tn",  "jet_right(%1, %2)",                  kText,   nullptr},
    {"MID",           2, 3, F::Call,         "tn",  "jet_mid",                            kText,   nullptr},
    {"UCASE",         1, 1, F::Call,         "v",   "jet_ucase",                          kText,   nullptr},
    {"LCASE",         1, 1, F::Call,         "v",   "jet_lcase",                          kText,   nullptr},
    {"TRIM",          1, 1, F::Template,     "t",   "trim(%1, ' ')",                      kText,   nullptr},
    {"LTRIM",         1, 1, F::Template,     "t",   "ltrim(%1, ' ')",                     kText,   nullptr},
    {"RTRIM",         1, 1, F::Template,     "t",   "rtrim(%1, ' ')",                     kText,   nullptr},
    {"INSTR",         2, 3, F::Call,         "v",   "jet_instr",                          kNumber, nullptr},
    {"REPLACE",       3, 3, F::Call,         "v",   "replace",                            kText,   nullptr},
    {"CHR",           1, 1, F::Call,         "v",   "char",                               kText,   nullptr},
    {"CHR$",          1, 1, F::Call,         "v",   "char",                               kText,   nullptr},
    {"ASC",           1, 1, F::Call,         "v",   "unicode",                            kNumber, nullptr},
    // Dates
    {"NOW",           0, 0, F::Call,         "v",   "jet_now_run",                        kDate,   nullptr},
    {"DATE",          0, 0, F::Template,     "v",   "jet_datevalue(jet_now_run())",       kDate,   nullptr},
    {"DATEVALUE",     1, 1, F::Call,         "v",   "jet_datevalue",                      kDate,   nullptr},
    {"CDATE",         1, 1, F::Call,         "v",   "jet_cdate",                          kDate,   nullptr},
    {"CVDATE",        1, 1, F::Call,         "v",   "jet_cdate",                          kDate,   nullptr},
    {"YEAR",          1, 1, F::Template,     "v",   "jet_datepart('yyyy', %1)",           kNumber, nullptr},
    {"MONTH",         1, 1, F::Template,     "v",   "jet_datepart('m', %1)",              kNumber, nullptr},
    {"DAY",           1, 1, F::Template,     "v",   "jet_datepart('d', %1)",              kNumber, nullptr},
    {"HOUR",          1, 1, F::Template,     "v",   "jet_datepart('h', %1)",              kNumber, nullptr},
    {"MINUTE",        1, 1, F::Template,     "v",   "jet_datepart('n', %1)",              kNumber, nullptr},
    {"SECOND",        1, 1, F::Template,     "v",   "jet_datepart('s', %1)",              kNumber, nullptr},
    {"WEEKDAY",       1, 1, F::Template,     "v",   "jet_datepart('w', %1)",              kNumber, nullptr},
    // Internal: the count of a cross-tab cell, Null rather than 0 (jetsql_translate_crosstab.cpp).
    {"__NULLIFZERO",  1, 1, F::Special,      "v",   nullptr,                              kAny,    &Translator::fnNullIfZero},
};
// clang-format on

// An argument converted as its letter of JetFunction::args says.
QString converted(const Tx& t, char letter) {
    switch (letter) {
        case 'n':
            return Translator::asNumber(t);
        case 't':
            return t.kind == ValueKind::Text ? value(t) : QStringLiteral("jet_format(%1)").arg(value(t));
        default:
            return value(t);
    }
}

// Replaces %1 ... %9 of a template by the arguments, in one pass (an argument
// holding "%2" stays as it is).
QString fill(const char* pattern, const QStringList& args) {
    const QString p = QString::fromUtf8(pattern);
    QString out;
    out.reserve(p.size() + 16 * args.size());
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p[i] == u'%' && i + 1 < p.size() && p[i + 1].isDigit()) {
            const qsizetype n = p[i + 1].digitValue() - 1;
            if (n >= 0 && n < args.size()) {
                out += args[n];
            }
            ++i;
        } else {
            out += p[i];
        }
    }
    return out;
}

}  // namespace

const JetFunction* findFunction(const QString& upperName) {
    static const QHash<QString, const JetFunction*> byName = [] {
        QHash<QString, const JetFunction*> h;
        for (const JetFunction& f : kFunctions) {
            h.insert(QString::fromUtf8(f.name), &f);
        }
        return h;
    }();
    return byName.value(upperName, nullptr);
}

Tx Translator::call(const Expr& e, Scope& scope) {
    const QString fn = e.text.toUpper();
    const JetFunction* f = findFunction(fn);
    if (f && f->form == F::Aggregate) {
        return aggregate(e, fn, scope);
    }
    if (f && f->form == F::Unsupported) {
        fail(QStringLiteral("Fonction non prise en charge : %1").arg(e.text));
    }
    if (e.star) {
        fail(QStringLiteral("Erreur de syntaxe près de « * »"));
    }
    if (!f) {
        fail(QStringLiteral("Fonction inconnue : %1").arg(e.text));
    }
    const int argc = static_cast<int>(e.args.size());
    if (argc < f->minArgs || argc > f->maxArgs) {
        fail(QStringLiteral("Nombre d'arguments incorrect pour la fonction %1").arg(e.text));
    }
    if (f->form == F::Special) {
        return (this->*(f->special))(e, scope);
    }
    QStringList parts;
    Tx t;
    const size_t letters = std::strlen(f->args);
    for (size_t i = 0; i < e.args.size(); ++i) {
        Tx a = expr(e.args[i], scope);
        parts << converted(a, f->args[std::min(i, letters - 1)]);
        t.aggregate = t.aggregate || a.aggregate;
    }
    t.sql = f->form == F::Call
                ? QStringLiteral("%1(%2)").arg(QLatin1String(f->sqlite), parts.join(QStringLiteral(", ")))
                : fill(f->sqlite, parts);
    t.kind = f->kind;
    return t;
}

// IIf(c, a, b) is a CASE; IIf(IsNull(x), y, x), Jet's spelling of
// coalesce(x, y), is written so (one evaluation of x, which matters when x is
// a sum):
//   IIf(IsNull(Sum(Q)), 0, Sum(Q))  ->  coalesce(sum("S"."Q"), 0)
//   IIf(Vrac, 0.75, 1)              ->  CASE WHEN "Vins"."Vrac" THEN 0.75 ELSE 1 END
Tx Translator::fnIIf(const Expr& e, Scope& scope) {
    const Expr& c = *e.args[0];
    const Expr* tested = nullptr;
    if (c.kind == Expr::Kind::Call && same(c.text, QStringLiteral("IsNull")) && c.args.size() == 1) {
        tested = c.args[0].get();
    } else if (c.kind == Expr::Kind::IsNull && !c.negated) {
        tested = c.args[0].get();
    }
    if (tested && sameExpr(*tested, *e.args[2])) {
        Tx x = expr(e.args[2], scope);
        Tx y = expr(e.args[1], scope);
        Tx t;
        t.sql = QStringLiteral("coalesce(%1, %2)").arg(value(x), value(y));
        t.kind = merge(kindOf(x), kindOf(y));
        t.aggregate = x.aggregate || y.aggregate;
        return t;
    }
    Tx cond = expr(e.args[0], scope);
    Tx a = expr(e.args[1], scope);
    Tx b = expr(e.args[2], scope);
    Tx t;
    t.sql = QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(condition(cond), value(a), value(b));
    t.kind = merge(kindOf(a), kindOf(b));
    t.aggregate = cond.aggregate || a.aggregate || b.aggregate;
    return t;
}

Tx Translator::fnIsNull(const Expr& e, Scope& scope) {
    Tx a = expr(e.args[0], scope);
    return makeCond(QStringLiteral("(%1 IS NULL)").arg(value(a)), a.aggregate);
}

// The count of a cross-tab cell: Null rather than 0, of the kind of the count.
Tx Translator::fnNullIfZero(const Expr& e, Scope& scope) {
    Tx a = expr(e.args[0], scope);
    Tx t;
    t.sql = QStringLiteral("NULLIF(%1, 0)").arg(value(a));
    t.kind = a.kind;
    t.aggregate = a.aggregate;
    return t;
}

// Nz(x [, y]): x, or y (the empty text without y) when x is Null.
Tx Translator::fnNz(const Expr& e, Scope& scope) {
    std::vector<Tx> v;
    for (const ExprP& a : e.args) {
        v.push_back(expr(a, scope));
    }
    Tx t;
    t.sql = QStringLiteral("coalesce(%1, %2)")
                .arg(value(v[0]), v.size() > 1 ? value(v[1]) : QStringLiteral("''"));
    t.kind = v.size() > 1 ? merge(kindOf(v[0]), kindOf(v[1])) : ValueKind::Unknown;
    t.aggregate = std::any_of(v.begin(), v.end(), [](const Tx& x) { return x.aggregate; });
    return t;
}

// Format(x [, pattern [, first day [, first week]]]) calls jet_format.
// Without pattern an integer is written as its digits: done inline for a
// plain column (the lists format a count and a vintage per row):
//   Format(Millesime)  ->  CASE WHEN typeof("T"."Millesime") = 'integer'
//                          THEN CAST("T"."Millesime" AS TEXT) ELSE jet_format("T"."Millesime") END
Tx Translator::fnFormat(const Expr& e, Scope& scope) {
    std::vector<Tx> v;
    for (const ExprP& a : e.args) {
        v.push_back(expr(a, scope));
    }
    static const QRegularExpression plain(
        QStringLiteral("^(coalesce\\()?\"[^\"]+\"\\.\"[^\"]+\"(, ('[^']*'|-?\\d+)\\))?$"));
    const QString x = value(v[0]);
    if (v.size() == 1 && kindOf(v[0]) != ValueKind::Text && kindOf(v[0]) != ValueKind::Date &&
        plain.match(x).hasMatch() && x.startsWith(u'c') == x.endsWith(u')')) {
        Tx t;
        t.sql =
            QStringLiteral("CASE WHEN typeof(%1) = 'integer' THEN CAST(%1 AS TEXT) ELSE jet_format(%1) END")
                .arg(x);
        t.kind = ValueKind::Text;
        t.aggregate = v[0].aggregate;
        return t;
    }
    QStringList parts;
    Tx t;
    for (const Tx& a : v) {
        parts << value(a);
        t.aggregate = t.aggregate || a.aggregate;
    }
    t.sql = QStringLiteral("jet_format(%1)").arg(parts.join(QStringLiteral(", ")));
    t.kind = ValueKind::Text;
    return t;
}

}  // namespace vinorium::data::jetsql::detail
