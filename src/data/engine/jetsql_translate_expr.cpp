// Translation of expressions: literals, operators, column references and
// aggregates. Functions other than the aggregates are in
// jetsql_translate_functions.cpp.
//
// Each operator chooses its SQLite form from what its operands are known to
// hold. Two numbers stay plain SQLite arithmetic and comparisons (the
// planner keeps using the indexes); two texts compare in the JET collation;
// anything else calls the Jet run-time function of that operator:
//   Prix * 2            ->  ("Vins"."Prix" * 2)
//   Nom = 'x'           ->  ("Vins"."Nom" = 'x' COLLATE JET)
//   ChampPerso1 > 3     ->  (jet_num("Vins"."ChampPerso1") > 3)
//   Nom & Millesime     ->  jet_concat("Vins"."Nom", "Vins"."Millesime")
// A condition (comparison, AND, LIKE...) is an SQLite truth value; used as a
// value it becomes Jet's -1 / 0 (see value() in jetsql_translator.h).

#include "data/engine/jetsql_translator.h"

#include <QRegularExpression>

namespace vinorium::data::jetsql::detail {

Tx Translator::literalNumber(const QString& text) {
    Tx t;
    t.sql = text;
    t.kind = ValueKind::Number;
    t.literal = true;
    t.literalText = text;
    return t;
}

// A text literal that reads as a number, as the number literal it stands for.
std::optional<QString> Translator::numericLiteral(const Tx& t) {
    if (!t.literal || t.kind != ValueKind::Text) {
        return std::nullopt;
    }
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(\\d+)(?:[.,](\\d+))?\\s*$"));
    auto m = re.match(t.literalText);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    QString n = m.captured(1) + m.captured(2);
    if (!m.captured(3).isEmpty()) {
        n += QLatin1Char('.') + m.captured(3);
    }
    if (n.startsWith(u'+')) {
        n.remove(0, 1);
    }
    return n;
}

// An operand made numeric for arithmetic or comparison with a number.
QString Translator::asNumber(const Tx& t) {
    if (isNumeric(kindOf(t)) || t.kind == ValueKind::Null) {
        return value(t);
    }
    if (auto n = numericLiteral(t)) {
        return *n;
    }
    return QStringLiteral("jet_num(%1)").arg(value(t));
}

QString Translator::asDate(const Tx& t) {
    if (t.kind == ValueKind::Date || t.kind == ValueKind::Null) {
        return value(t);
    }
    return QStringLiteral("jet_cdate(%1)").arg(value(t));
}

Tx Translator::makeCond(const QString& sql, bool aggregate) {
    Tx t;
    t.sql = sql;
    t.kind = ValueKind::Boolean;
    t.cond = true;
    t.aggregate = aggregate;
    return t;
}

Tx Translator::compare(const QString& op, const Tx& a, const Tx& b) {
    const ValueKind ka = kindOf(a), kb = kindOf(b);
    const bool agg = a.aggregate || b.aggregate;
    const QString sa = value(a), sb = value(b);
    QString sql;
    if (ka == ValueKind::Null || kb == ValueKind::Null) {
        sql = QStringLiteral("(%1 %2 %3)").arg(sa, op, sb);
    } else if (isNumeric(ka) && isNumeric(kb)) {
        sql = QStringLiteral("(%1 %2 %3)").arg(sa, op, sb);
    } else if (ka == ValueKind::Text && kb == ValueKind::Text) {
        sql = QStringLiteral("(%1 %2 %3 COLLATE JET)")
                  .arg(sa, op, b.literal ? sb : QStringLiteral("(%1)").arg(sb));
    } else if (ka == ValueKind::Date && kb == ValueKind::Date) {
        sql = QStringLiteral("(%1 %2 %3)").arg(sa, op, sb);
    } else if (ka == ValueKind::Date) {
        sql = QStringLiteral("(%1 %2 %3)").arg(sa, op, asDate(b));
    } else if (kb == ValueKind::Date) {
        sql = QStringLiteral("(%1 %2 %3)").arg(asDate(a), op, sb);
    } else if (isNumeric(ka)) {
        sql = QStringLiteral("(%1 %2 %3)").arg(sa, op, asNumber(b));
    } else if (isNumeric(kb)) {
        sql = QStringLiteral("(%1 %2 %3)").arg(asNumber(a), op, sb);
    } else {
        sql = QStringLiteral("(jet_cmp(%1, %2) %3 0)").arg(sa, sb, op);
    }
    return makeCond(sql, agg);
}

Tx Translator::arithmetic(const QString& op, const Tx& a, const Tx& b) {
    const ValueKind ka = kindOf(a), kb = kindOf(b);
    Tx t;
    t.aggregate = a.aggregate || b.aggregate;
    const QString sa = value(a), sb = value(b);
    const bool numeric = (isNumeric(ka) || ka == ValueKind::Null) && (isNumeric(kb) || kb == ValueKind::Null);
    if (op == u"+") {
        if (numeric) {
            t.sql = QStringLiteral("(%1 + %2)").arg(sa, sb);
            t.kind = ValueKind::Number;
        } else if ((ka == ValueKind::Text || ka == ValueKind::Null) &&
                   (kb == ValueKind::Text || kb == ValueKind::Null)) {
            t.sql = QStringLiteral("(%1 || %2)").arg(sa, sb);
            t.kind = ValueKind::Text;
        } else {
            t.sql = QStringLiteral("jet_add(%1, %2)").arg(sa, sb);
            t.kind = (ka == ValueKind::Date || kb == ValueKind::Date) ? ValueKind::Date : ValueKind::Unknown;
        }
    } else if (op == u"-") {
        if (numeric) {
            t.sql = QStringLiteral("(%1 - %2)").arg(sa, sb);
            t.kind = ValueKind::Number;
        } else {
            t.sql = QStringLiteral("jet_sub(%1, %2)").arg(sa, sb);
            t.kind = (ka == ValueKind::Date && kb != ValueKind::Date) ? ValueKind::Date : ValueKind::Number;
        }
    } else if (op == u"*") {
        t.sql =
            numeric ? QStringLiteral("(%1 * %2)").arg(sa, sb) : QStringLiteral("jet_mul(%1, %2)").arg(sa, sb);
        t.kind = ValueKind::Number;
    } else if (op == u"/") {
        t.sql = QStringLiteral("jet_div(%1, %2)").arg(sa, sb);
        t.kind = ValueKind::Number;
    } else if (op == u"\\") {
        t.sql = QStringLiteral("jet_idiv(%1, %2)").arg(sa, sb);
        t.kind = ValueKind::Number;
    } else if (op == u"MOD") {
        t.sql = QStringLiteral("jet_mod(%1, %2)").arg(sa, sb);
        t.kind = ValueKind::Number;
    } else if (op == u"^") {
        t.sql = QStringLiteral("jet_pow(%1, %2)").arg(sa, sb);
        t.kind = ValueKind::Number;
    } else if (op == u"&") {
        if ((ka == ValueKind::Text || ka == ValueKind::Null) &&
            (kb == ValueKind::Text || kb == ValueKind::Null)) {
            t.sql = QStringLiteral("(coalesce(%1, '') || coalesce(%2, ''))").arg(sa, sb);
        } else {
            t.sql = QStringLiteral("jet_concat(%1, %2)").arg(sa, sb);
        }
        t.kind = ValueKind::Text;
    }
    return t;
}

Tx Translator::expr(const ExprP& e, Scope& scope) {
    if (++depth_ > 400) {
        fail(QStringLiteral("Instruction trop complexe"));
    }
    Tx t = exprInner(*e, scope);
    --depth_;
    return t;
}

Tx Translator::exprInner(const Expr& e, Scope& scope) {
    using K = Expr::Kind;
    switch (e.kind) {
        case K::Null: {
            Tx t;
            t.sql = QStringLiteral("NULL");
            t.kind = ValueKind::Null;
            return t;
        }
        case K::Number:
            return literalNumber(e.text);
        case K::String: {
            Tx t;
            t.sql = quoteText(e.text);
            t.kind = ValueKind::Text;
            t.literal = true;
            t.literalText = e.text;
            return t;
        }
        case K::Date: {
            Tx t;
            t.sql = quoteText(e.text);
            t.kind = ValueKind::Date;
            return t;
        }
        case K::Boolean: {
            Tx t = literalNumber(e.text);
            t.kind = ValueKind::Boolean;
            return t;
        }
        case K::Param: {
            Tx t;
            t.sql = e.text;
            t.kind = static_cast<ValueKind>(e.rawKind);
            return t;
        }
        case K::Raw: {
            Tx t;
            t.sql = e.text;
            t.kind = static_cast<ValueKind>(e.rawKind);
            return t;
        }
        case K::Column:
            return columnRef(e, scope);
        case K::Star:
            fail(QStringLiteral("Erreur de syntaxe près de « * »"));
        case K::Unary: {
            Tx a = expr(e.args[0], scope);
            if (e.text == u"NOT") {
                return makeCond(QStringLiteral("(NOT %1)").arg(condition(a)), a.aggregate);
            }
            if (e.text == u"+") {
                return a;
            }
            Tx t;
            t.aggregate = a.aggregate;
            t.kind = ValueKind::Number;
            if (a.literal && a.kind == ValueKind::Number) {
                t = literalNumber(a.sql.startsWith(u'-') ? a.sql.mid(1) : QLatin1Char('-') + a.sql);
            } else if (isNumeric(kindOf(a))) {
                t.sql = QStringLiteral("(-%1)").arg(value(a));
            } else {
                t.sql = QStringLiteral("jet_neg(%1)").arg(value(a));
            }
            return t;
        }
        case K::Binary: {
            const QString& op = e.text;
            if (op == u"AND" || op == u"OR" || op == u"&" || op == u"+" || op == u"-") {
                return chain(e, scope);
            }
            Tx a = expr(e.args[0], scope);
            Tx b = expr(e.args[1], scope);
            const bool agg = a.aggregate || b.aggregate;
            if (op == u"AND" || op == u"OR") {
                return makeCond(QStringLiteral("(%1 %2 %3)").arg(condition(a), op, condition(b)), agg);
            }
            if (op == u"XOR") {
                return makeCond(QStringLiteral("((%1) <> (%2))").arg(truth(a), truth(b)), agg);
            }
            if (op == u"EQV") {
                return makeCond(QStringLiteral("((%1) = (%2))").arg(truth(a), truth(b)), agg);
            }
            if (op == u"IMP") {
                return makeCond(QStringLiteral("((NOT %1) OR %2)").arg(condition(a), condition(b)), agg);
            }
            if (op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=") {
                return compare(op, a, b);
            }
            return arithmetic(op, a, b);
        }
        case K::IsNull: {
            Tx a = expr(e.args[0], scope);
            return makeCond(QStringLiteral("(%1 IS %2NULL)")
                                .arg(value(a), e.negated ? QStringLiteral("NOT ") : QString()),
                            a.aggregate);
        }
        case K::Between: {
            Tx a = expr(e.args[0], scope);
            Tx lo = expr(e.args[1], scope);
            Tx hi = expr(e.args[2], scope);
            Tx t;
            if (isNumeric(kindOf(a)) && isNumeric(kindOf(lo)) && isNumeric(kindOf(hi))) {
                t = makeCond(QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(value(a), value(lo), value(hi)),
                             false);
            } else {
                Tx ge = compare(QStringLiteral(">="), a, lo);
                Tx le = compare(QStringLiteral("<="), a, hi);
                t = makeCond(QStringLiteral("(%1 AND %2)").arg(ge.sql, le.sql), false);
            }
            t.aggregate = a.aggregate || lo.aggregate || hi.aggregate;
            if (e.negated) {
                t.sql = QStringLiteral("(NOT %1)").arg(t.sql);
            }
            return t;
        }
        case K::InList: {
            Tx a = expr(e.args[0], scope);
            std::vector<Tx> items;
            bool allNumeric = true, allText = true, agg = a.aggregate;
            for (size_t i = 1; i < e.args.size(); ++i) {
                items.push_back(expr(e.args[i], scope));
                const ValueKind k = kindOf(items.back());
                allNumeric =
                    allNumeric && (isNumeric(k) || k == ValueKind::Null || numericLiteral(items.back()));
                allText = allText && (k == ValueKind::Text || k == ValueKind::Null);
                agg = agg || items.back().aggregate;
            }
            QStringList list;
            QString sql;
            const ValueKind ka = kindOf(a);
            if ((isNumeric(ka) || (ka == ValueKind::Unknown)) && allNumeric) {
                for (const Tx& i : items) {
                    list << asNumber(i);
                }
                sql = QStringLiteral("(%1 IN (%2))").arg(asNumber(a), list.join(QStringLiteral(", ")));
            } else if (isTextual(ka) && allText) {
                for (const Tx& i : items) {
                    list << value(i);
                }
                sql =
                    QStringLiteral("(%1 COLLATE JET IN (%2))").arg(value(a), list.join(QStringLiteral(", ")));
            } else {
                for (const Tx& i : items) {
                    list << compare(QStringLiteral("="), a, i).sql;
                }
                sql = QStringLiteral("(%1)").arg(list.join(QStringLiteral(" OR ")));
            }
            if (e.negated) {
                sql = QStringLiteral("(NOT %1)").arg(sql);
            }
            return makeCond(sql, agg);
        }
        case K::InSelect: {
            Tx a = expr(e.args[0], scope);
            SelectOut sub = select(*e.select, &scope, true);
            if (sub.columns.size() != 1) {
                fail(QStringLiteral("La sous-requête de IN doit renvoyer une seule colonne"));
            }
            const ValueKind ks = sub.columns[0].kind;
            const ValueKind ka = kindOf(a);
            QString left = value(a);
            if (isTextual(ka) && ks == ValueKind::Text) {
                left = QStringLiteral("%1 COLLATE JET").arg(left);
            } else if (!isNumeric(ka) && isNumeric(ks)) {
                left = asNumber(a);
            }
            QString sql = QStringLiteral("(%1 %2IN (%3))")
                              .arg(left, e.negated ? QStringLiteral("NOT ") : QString(), sub.sql);
            return makeCond(sql, a.aggregate);
        }
        case K::Exists: {
            SelectOut sub = select(*e.select, &scope, true);
            return makeCond(QStringLiteral("EXISTS (%1)").arg(sub.sql), false);
        }
        case K::Scalar: {
            SelectOut sub = select(*e.select, &scope, true);
            if (sub.columns.size() != 1) {
                fail(QStringLiteral("La sous-requête doit renvoyer une seule colonne"));
            }
            Tx t;
            t.sql = QStringLiteral("(%1)").arg(sub.sql);
            t.kind = sub.columns[0].kind;
            return t;
        }
        case K::Like: {
            Tx a = expr(e.args[0], scope);
            Tx p = expr(e.args[1], scope);
            QString sql = QStringLiteral("jet_like(%1, %2)").arg(value(a), value(p));
            if (e.negated) {
                sql = QStringLiteral("(NOT %1)").arg(sql);
            }
            return makeCond(sql, a.aggregate || p.aggregate);
        }
        case K::Call:
            return call(e, scope);
    }
    fail(QStringLiteral("Expression non prise en charge"));
}

namespace {

// The operators whose chains are walked as one list (a + b - c is one chain).
int chainFamily(const Expr& e) {
    if (e.kind != Expr::Kind::Binary) {
        return 0;
    }
    if (e.text == u"AND") {
        return 1;
    }
    if (e.text == u"OR") {
        return 2;
    }
    if (e.text == u"&") {
        return 3;
    }
    if (e.text == u"+" || e.text == u"-") {
        return 4;
    }
    return 0;
}

// Terms joined by an associative operator, at most 32 side by side and then
// groups of groups, so that neither SQLite's parser stack nor its expression
// depth grows with the number of terms:
//   (c1 OR c2 OR ... OR c32) OR (c33 OR ...)  ->  ((c1 OR ... OR c32) OR (c33 OR ...))
QString grouped(QStringList parts, const QString& op) {
    constexpr int kWidth = 32;
    const QString separator = QLatin1Char(' ') + op + QLatin1Char(' ');
    do {
        QStringList next;
        for (qsizetype i = 0; i < parts.size(); i += kWidth) {
            next << QLatin1Char('(') + parts.mid(i, kWidth).join(separator) + QLatin1Char(')');
        }
        parts = std::move(next);
    } while (parts.size() > 1);
    return parts.front();
}

}  // namespace

// A chain of AND, OR, & or + / - (the parser builds it as a left spine, as
// long as the statement has terms) is read as a list, without one level of
// recursion per term. A short chain is written pair by pair as each operator
// alone would be; a long one flat:
//   a OR b OR ... (8 terms or more)   ->  (a OR b OR ...), grouped by 32
//   t1 & t2 & ...                     ->  (coalesce(t1, '') || jet_concat(n2) || ...)
//   n1 + n2 - n3 ... (numbers)        ->  (n1 + n2 - n3 ...)  (left to right, as Jet)
//   t1 + t2 + ... (texts)             ->  (t1 || t2 || ...)
// Other long + chains (values of unknown kind) stay pair by pair.
Tx Translator::chain(const Expr& e, Scope& scope) {
    const int family = chainFamily(e);
    std::vector<const Expr*> spine;  // from the outermost operator inwards
    const Expr* node = &e;
    while (chainFamily(*node) == family) {
        spine.push_back(node);
        node = node->args[0].get();
    }
    std::vector<Tx> terms;
    QStringList ops;
    terms.reserve(spine.size() + 1);
    terms.push_back(expr(spine.back()->args[0], scope));
    for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
        terms.push_back(expr((*it)->args[1], scope));
        ops << (*it)->text;
    }
    bool agg = false;
    for (const Tx& t : terms) {
        agg = agg || t.aggregate;
    }
    constexpr size_t kFlat = 8;
    if (terms.size() >= kFlat) {
        QStringList parts;
        if (family == 1 || family == 2) {
            for (const Tx& t : terms) {
                parts << condition(t);
            }
            return makeCond(grouped(parts, ops.front()), agg);
        }
        if (family == 3) {
            for (const Tx& t : terms) {
                const ValueKind k = kindOf(t);
                parts << (k == ValueKind::Text || k == ValueKind::Null
                              ? QStringLiteral("coalesce(%1, '')").arg(value(t))
                              : QStringLiteral("jet_concat(%1)").arg(value(t)));
            }
            Tx out;
            out.sql = grouped(parts, QStringLiteral("||"));
            out.kind = ValueKind::Text;
            out.aggregate = agg;
            return out;
        }
        bool numbers = true, texts = !ops.contains(QStringLiteral("-"));
        for (const Tx& t : terms) {
            const ValueKind k = kindOf(t);
            numbers = numbers && (isNumeric(k) || k == ValueKind::Null);
            texts = texts && (k == ValueKind::Text || k == ValueKind::Null);
        }
        if (numbers) {
            QString sql = QLatin1Char('(') + value(terms[0]);
            for (size_t i = 1; i < terms.size(); ++i) {
                sql += QLatin1Char(' ') + ops[static_cast<qsizetype>(i - 1)] + QLatin1Char(' ') +
                       value(terms[i]);
            }
            Tx out;
            out.sql = sql + QLatin1Char(')');
            out.kind = ValueKind::Number;
            out.aggregate = agg;
            return out;
        }
        if (texts) {
            for (const Tx& t : terms) {
                parts << value(t);
            }
            Tx out;
            out.sql = grouped(parts, QStringLiteral("||"));
            out.kind = ValueKind::Text;
            out.aggregate = agg;
            return out;
        }
    }
    // Pair by pair, from the left.
    Tx acc = terms[0];
    for (size_t i = 1; i < terms.size(); ++i) {
        const QString& op = ops[static_cast<qsizetype>(i - 1)];
        const bool pairAgg = acc.aggregate || terms[i].aggregate;
        if (op == u"AND" || op == u"OR") {
            acc =
                makeCond(QStringLiteral("(%1 %2 %3)").arg(condition(acc), op, condition(terms[i])), pairAgg);
        } else {
            acc = arithmetic(op, acc, terms[i]);
        }
    }
    return acc;
}

// A truth value as 1 / 0 / NULL, for XOR and EQV.
QString Translator::truth(const Tx& t) {
    if (t.cond) {
        return t.sql;
    }
    return QStringLiteral("(%1 <> 0)").arg(t.sql);
}

Tx Translator::columnRef(const Expr& e, Scope& scope) {
    std::optional<Resolved> r = resolve(e.qualifier, e.name, scope);
    if (!r) {
        // A select-list alias: its expression, in the scope that defines it.
        for (Scope* s = &scope; s; s = const_cast<Scope*>(s->parent)) {
            if (!s->items) {
                continue;
            }
            for (const SelectItem& item : *s->items) {
                if (!item.alias.isEmpty() && same(item.alias, e.name) &&
                    item.expr->kind != Expr::Kind::Star) {
                    ++aliasDepth_;
                    Tx t = expr(item.expr, *s);
                    --aliasDepth_;
                    return t;
                }
            }
        }
        fail(QStringLiteral("Colonne inconnue : %1").arg(e.name));
    }
    Tx t;
    t.sql = r->binding->sqlAlias + QLatin1Char('.') + quoteIdentifier(r->column->sqlName);
    t.kind = r->column->kind;
    // Under a push-down plan the right table may be read only inside aggregates
    // or, in the derived plan, as one of its group keys (a column of "_agg");
    // and (derived plan) its aggregates may read only the right table.
    if (r->scope == &scope && scope.pushdownBinding >= 0 && r->bindingIndex == scope.pushdownBinding &&
        !inAggregate_) {
        const QString group = scope.pushdownGroups.value(r->column->name.toLower());
        if (group.isEmpty()) {
            pushdownViolated_ = true;
        } else {
            t.sql = QStringLiteral("\"_agg\".") + quoteIdentifier(group);
        }
    } else if (r->scope != &scope && r->scope->pushdownBinding >= 0 &&
               r->bindingIndex == r->scope->pushdownBinding) {
        // A subquery reading the right table of an enclosing push-down plan:
        // that table is not in the rewritten FROM clause.
        pushdownViolated_ = true;
    }
    if (inAggregate_ && (r->scope != &scope || r->bindingIndex != scope.pushdownBinding)) {
        aggregateReadsLeft_ = true;
    }
    return t;
}

// Sum, Avg, Count, Min, Max. Texts take their minimum and maximum in the JET
// collation. Under a push-down plan (see selectCore) the aggregate becomes,
// in the derived plan, a column of "_agg" (the same aggregate written twice
// is one column: IIf(IsNull(Sum(Q)), 0, Sum(Q)) sums once), a count of no
// row reading 0 as the literal grouping gives it; in the correlated plan, a
// subquery on the right table:
//   Sum(M.Q)  ->  "_agg"."a1"   or   (SELECT sum("M"."Q") FROM "M" WHERE ("V"."Cptr" = "M"."Cptr"))
Tx Translator::aggregate(const Expr& e, const QString& fn, Scope& scope) {
    if (inAggregate_) {
        fail(QStringLiteral("Une fonction d'agrégat ne peut pas en contenir une autre"));
    }
    if (e.star && fn != u"COUNT") {
        fail(QStringLiteral("Erreur de syntaxe près de « * »"));
    }
    if (!e.star && e.args.size() != 1) {
        fail(QStringLiteral("Nombre d'arguments incorrect pour la fonction %1").arg(e.text));
    }
    Tx t;
    t.aggregate = true;
    if (e.star) {
        t.sql = QStringLiteral("count(*)");
        t.kind = ValueKind::Number;
        if (scope.pushdownBinding >= 0) {
            pushdownViolated_ = true;
        }
        return t;
    }
    inAggregate_ = true;
    aggregateReadsLeft_ = false;
    const bool violatedBefore = pushdownViolated_;
    Tx a = expr(e.args[0], scope);
    inAggregate_ = false;
    pushdownViolated_ = violatedBefore;
    if (fn == u"SUM" || fn == u"AVG") {
        t.sql = QStringLiteral("%1(%2)").arg(fn.toLower(), asNumber(a));
        t.kind = ValueKind::Number;
    } else if (fn == u"COUNT") {
        t.sql = QStringLiteral("count(%1)").arg(value(a));
        t.kind = ValueKind::Number;
    } else {
        const ValueKind k = kindOf(a);
        t.sql = QStringLiteral("%1(%2%3)")
                    .arg(fn.toLower(), value(a), isTextual(k) ? QStringLiteral(" COLLATE JET") : QString());
        t.kind = k;
    }
    if (scope.pushdownBinding >= 0 && scope.pushdownJoin) {
        if (aggregateReadsLeft_) {
            pushdownViolated_ = true;
        }
        QString column;
        for (const auto& [sql, name] : scope.pushdownAggs) {
            if (sql == t.sql) {
                column = name;
            }
        }
        if (column.isEmpty()) {
            column = QStringLiteral("a%1").arg(scope.pushdownAggs.size() + 1);
            scope.pushdownAggs.emplace_back(t.sql, column);
        }
        const QString ref = QStringLiteral("\"_agg\".") + quoteIdentifier(column);
        t.sql = fn == u"COUNT" ? QStringLiteral("coalesce(%1, 0)").arg(ref) : ref;
    } else if (scope.pushdownBinding >= 0) {
        t.sql = QStringLiteral("(SELECT %1 FROM %2 WHERE %3)")
                    .arg(t.sql, scope.pushdownFrom, scope.pushdownWhere);
    }
    return t;
}

}  // namespace vinorium::data::jetsql::detail
