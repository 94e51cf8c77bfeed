#pragma once

// Internals of the translator from Jet SQL to SQLite SQL (jetsql.h gives its
// public face). One class, Translator, walks a parsed statement; its members
// are defined in files by concern:
//
//   jetsql_translate.cpp            entry points, name resolution, the
//                                   dispatch of a statement by kind
//   jetsql_translate_expr.cpp       expressions: literals, operators, column
//                                   references, aggregates
//   jetsql_translate_functions.cpp  the table of Jet functions and call()
//   jetsql_translate_from.cpp       FROM clauses: tables, stored queries
//                                   (read or inlined), subqueries, joins
//   jetsql_translate_select.cpp     SELECT: select list, grouping, unions and
//                                   the plans of grouped stock statements
//   jetsql_translate_write.cpp      INSERT, UPDATE, DELETE
//   jetsql_translate_ddl.cpp        structure changes: tables, columns, indexes
//   jetsql_translate_crosstab.cpp   TRANSFORM ... PIVOT
//
// A translation is a pure function of the statement and the catalog: the
// Translator holds only the state of one walk (depth counters, the flags of
// the aggregate push-down), never anything across statements.

#include "data/engine/jetsql.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vinorium::data::jetsql::detail {

[[noreturn]] inline void fail(const QString& message) {
    throw TranslateError{message};
}

// Names compare without case, as Jet's do.
inline bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

inline bool isNumeric(ValueKind k) {
    return k == ValueKind::Number || k == ValueKind::Boolean;
}
inline bool isTextual(ValueKind k) {
    return k == ValueKind::Text || k == ValueKind::Unknown;
}

// A translated expression.
struct Tx {
    QString sql;
    ValueKind kind = ValueKind::Unknown;
    bool cond = false;       // sql is an SQLite truth value (1 / 0 / NULL)
    bool aggregate = false;  // contains an aggregate call
    bool literal = false;
    QString literalText;  // Number / String literal value
};

// An expression as a Jet value: a truth value becomes -1 / 0 / Null.
inline QString value(const Tx& t) {
    return t.cond ? QStringLiteral("(-(%1))").arg(t.sql) : t.sql;
}
// An expression as an SQLite condition (WHERE, ON, CASE WHEN).
inline QString condition(const Tx& t) {
    return t.sql;
}
inline ValueKind kindOf(const Tx& t) {
    return t.cond ? ValueKind::Boolean : t.kind;
}

// The kind of a value that is one of two (IIf, Nz, the columns of a union).
ValueKind merge(ValueKind a, ValueKind b);

// A name visible in a FROM clause: a table, a stored query, a subquery.
struct Binding {
    QString name;       // name Jet code uses: alias, or the table's name
    QString tableName;  // the table or query read
    QString sqlAlias;   // quoted name to emit
    std::vector<CatalogColumn> columns;
    const CatalogSource* source = nullptr;  // tables and stored queries
};

// The names of one SELECT (with the enclosing SELECT as parent, for
// correlated subqueries), and the plan of its aggregates.
struct Scope {
    std::vector<Binding> bindings;
    const Scope* parent = nullptr;
    const std::vector<SelectItem>* items = nullptr;  // for select-list aliases
    // Aggregate push-down: aggregates become correlated subqueries on this binding.
    int pushdownBinding = -1;
    QString pushdownFrom;   // FROM text of that subquery
    QString pushdownWhere;  // its correlation condition
    // ... or, when every row is read anyway, aggregated once per key in a
    // derived table "_agg" joined to the left side.
    bool pushdownJoin = false;
    std::vector<std::pair<QString, QString>> pushdownAggs;  // aggregate SQL, its column in "_agg"
    // Group keys read from the right table (derived plan only): column name in
    // lower case -> its column in "_agg".
    QHash<QString, QString> pushdownGroups;
};

struct Resolved {
    const Binding* binding = nullptr;
    const CatalogColumn* column = nullptr;
    int bindingIndex = -1;
    const Scope* scope = nullptr;
};

struct SelectOut {
    QString sql;
    std::vector<OutputColumn> columns;
};

// Jet column types: canonical Jet name and the declared type written in the file.
struct TypeInfo {
    QString jet;
    QString decl;
    int width = -1;
    bool counter = false;
};
TypeInfo typeInfo(const ColumnType& t);

class Translator {
  public:
    explicit Translator(const Catalog& catalog) : catalog_(catalog) {}

    // Translating a stored query's view: the statements that read a view are
    // those that select by value (a statement reading every row inlines the
    // query's text instead), so the view sums each selected wine's movements
    // alone (the correlated plan) rather than every wine's.
    void forView() { forView_ = true; }

    Translation statement(const StatementP& stp);
    Translation transformRows(const StatementP& stp, const std::vector<PivotValue>& pivotValues);

    // ---------------------------------------------------------------- names
    // (jetsql_translate.cpp)
    const CatalogSource* source(const QString& name) const;
    const CatalogSource* table(const QString& name) const;
    static const CatalogColumn* column(const CatalogSource& s, const QString& name);
    // A column name as Jet code writes it, in the scope or an enclosing one.
    // Empty when the name is a select-list alias (the caller then translates
    // the aliased expression).
    std::optional<Resolved> resolve(const QString& qualifier, const QString& name, const Scope& scope);
    std::optional<Resolved> tryResolve(const Expr& e, Scope& scope);

    // ---------------------------------------------------------------- expressions
    // (jetsql_translate_expr.cpp)
    Tx expr(const ExprP& e, Scope& scope);
    Tx literalNumber(const QString& text);
    static std::optional<QString> numericLiteral(const Tx& t);
    static QString asNumber(const Tx& t);
    static QString asDate(const Tx& t);
    static Tx makeCond(const QString& sql, bool aggregate);
    static QString truth(const Tx& t);
    Tx compare(const QString& op, const Tx& a, const Tx& b);
    Tx arithmetic(const QString& op, const Tx& a, const Tx& b);
    Tx aggregate(const Expr& e, const QString& fn, Scope& scope);

    // ---------------------------------------------------------------- functions
    // (jetsql_translate_functions.cpp)
    Tx call(const Expr& e, Scope& scope);
    Tx fnIIf(const Expr& e, Scope& scope);
    Tx fnIsNull(const Expr& e, Scope& scope);
    Tx fnFormat(const Expr& e, Scope& scope);
    Tx fnNz(const Expr& e, Scope& scope);
    Tx fnNullIfZero(const Expr& e, Scope& scope);

    // ---------------------------------------------------------------- FROM
    // (jetsql_translate_from.cpp)
    QString from(const TableRefP& ref, Scope& scope);
    void addBinding(Scope& scope, const Binding& b);

    // ---------------------------------------------------------------- SELECT
    // (jetsql_translate_select.cpp)
    SelectOut select(const Select& s, const Scope* parent, bool uniqueNames);
    static void conjuncts(const ExprP& e, std::vector<ExprP>& out);
    static bool readsEveryRow(const Select& s);

    // ---------------------------------------------------------------- writes
    // (jetsql_translate_write.cpp)
    Translation insert(const Statement& st);
    Translation update(const Statement& st);
    Translation deleteStatement(const Statement& st);

    // ---------------------------------------------------------------- DDL
    // (jetsql_translate_ddl.cpp)
    Translation ddl(const Statement& st);

    // ---------------------------------------------------------------- cross-tabs
    // (jetsql_translate_crosstab.cpp)
    Translation transformValues(const StatementP& stp);

  private:
    Tx exprInner(const Expr& e, Scope& scope);
    Tx chain(const Expr& e, Scope& scope);
    Tx columnRef(const Expr& e, Scope& scope);

    struct Item {
        QString sql;
        QString name;
        ValueKind kind = ValueKind::Unknown;
        bool columnRef = false;
        QString bindingName;
    };
    bool pushdownPossible(const Select& s, Scope& scope, size_t rightIndex, std::vector<ExprP>& rightKeys,
                          size_t& orderKeys);
    SelectOut selectCore(const Select& s, const Scope* parent);
    SelectOut selectBody(const Select& s, Scope& scope, const std::function<QStringList()>& fromText,
                         bool pushdown, const std::vector<ExprP>& impliedOrder = {}, bool keepOrder = true);
    static QString sortTerm(const Tx& t);
    static bool selective(const Expr& e);

    QString stored(const Tx& t, const CatalogColumn& c);
    void flatten(const TableRefP& ref, std::vector<TableRefP>& tables, std::vector<ExprP>& conditions);

    QString columnSql(const ColumnDefinition& def, const TypeInfo& info, bool alter);
    Translation createTable(const Statement& st);

    static bool isAggregateName(const QString& name);
    static bool hasAggregate(const Expr& e);
    static void checkTransform(const Statement& st);
    static ExprP restrictAggregates(const ExprP& e, const ExprP& test);

    const Catalog& catalog_;
    int depth_ = 0;
    int aliasDepth_ = 0;
    int subqueries_ = 0;
    bool inAggregate_ = false;
    bool pushdownViolated_ = false;
    bool aggregateReadsLeft_ = false;
    bool inlineQueries_ = false;  // the statement reads every row of its stored queries
    bool forView_ = false;
    // How the order of the rows of the SELECT about to be translated is used:
    // seen (a statement, a view, the source of a plain SELECT of them), unseen
    // (the source of a grouping, a join or an ORDER BY: its own ORDER BY is
    // dropped unless a TOP needs it), or unknown (a subquery in an expression).
    enum class OrderUse { Unknown, Seen, Unseen };
    OrderUse orderUse_ = OrderUse::Unknown;
    int inlineDepth_ = 0;
    bool havePrimary_ = false;
};

// One Jet function of the translator's table (jetsql_translate_functions.cpp).
struct JetFunction {
    enum class Form {
        Call,         // sqlite: an SQLite function called with the converted arguments
        Template,     // sqlite: a text where %1, %2... stand for the converted arguments
        Special,      // special: a member that reads the call's syntax tree
        Aggregate,    // Sum, Avg, Count, Min, Max: Translator::aggregate
        Unsupported,  // a Jet function the engine refuses with a clear message
    };
    const char* name;  // upper case
    int minArgs;
    int maxArgs;
    Form form;
    // One letter per argument (the last one repeats): v as a value, n as a
    // number (asNumber), t as a text (Format of anything that is not a text).
    const char* args;
    const char* sqlite;
    ValueKind kind;  // the result's kind (Call and Template)
    Tx (Translator::*special)(const Expr& call, Scope& scope);
};

// The function of that (upper-case) name; nullptr when Jet has none we know.
const JetFunction* findFunction(const QString& upperName);

}  // namespace vinorium::data::jetsql::detail
