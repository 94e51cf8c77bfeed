// Lexer and recursive-descent parser of the Jet dialect.

#include "data/engine/jetsql.h"

#include <QDate>

namespace vinorium::data::jetsql {

namespace {

// Token kinds. Param is never produced by tokenize; liftLiterals turns Number, String and Date
// tokens into it after lexing, so only the token-vector constructor of Parser ever sees one.
enum class Tok { End, Ident, Bracketed, String, Number, Date, Symbol, Param };

// One lexed token. For ordinary tokens pos is the offset of its first character in the statement,
// used for error messages; for a Param token pos instead carries a ValueKind as an int, which
// primary copies into rawKind. String text is the unquoted value and Date text is already the ISO
// form.
struct Token {
    Tok type = Tok::End;
    QString text;
    int pos = 0;
};

// Every lexing and parsing error is thrown from here as a SyntaxError, so a caller of parse only
// has that one type to catch.
[[noreturn]] void fail(const QString& message, int pos) {
    throw SyntaxError{message, pos};
}

// QChar::isLetter is Unicode-aware, so accented words lex as identifiers; a leading digit never
// starts one and is lexed as a number instead.
bool isIdentStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isIdentPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Reads a Jet date literal's content (between the # signs) into ISO text.
QString parseDateLiteral(const QString& content, int pos) {
    // Blanks around the content are ignored, but the error message quotes the content exactly as
    // written.
    const QString text = content.trimmed();
    // Declared to return QString only so it fits expression contexts; fail always throws, so it
    // never returns.
    auto bad = [&]() -> QString { fail(QStringLiteral("Date non valide : #%1#").arg(content), pos); };
    int i = 0;
    const int n = text.size();
    // Reads at most 9 digits, so the value stays within int range, and returns how many it read;
    // zero means no digit was at the cursor. A longer run of digits is left partly unread and is
    // rejected further on.
    auto readInt = [&](int& value) {
        int start = i;
        value = 0;
        while (i < n && text[i].isDigit() && i - start < 9) {
            value = value * 10 + text[i].digitValue();
            ++i;
        }
        return i - start;
    };
    auto skipBlanks = [&]() {
        while (i < n && text[i].isSpace()) {
            ++i;
        }
    };
    // A time-only literal keeps this zero date: #14:30# yields "1899-12-30 14:30:00".
    int year = 1899, month = 12, day = 30;
    bool hasDate = false;
    int a = 0;
    int lenA = readInt(a);
    // The date part is recognised only when the first number is directly followed by "/" or "-";
    // otherwise the cursor is rewound so the same digits are read again as the hour.
    if (lenA > 0 && i < n && (text[i] == u'/' || text[i] == u'-')) {
        const QChar sep = text[i];
        ++i;
        int b = 0, c = 0;
        if (readInt(b) == 0) {
            bad();
        }
        int lenC = 0;
        bool hasThird = false;
        // The third part must use the same separator as the first. In #1/2-2020# the "-" ends the
        // date after two parts and is then rejected by the time parser.
        if (i < n && text[i] == sep) {
            ++i;
            lenC = readInt(c);
            if (lenC == 0) {
                bad();
            }
            hasThird = true;
        }
        // The year comes first only with "-", a four-digit first part and three parts:
        // #2020-03-15# gives 2020-03-15. Every other shape is month first, so #03/04/2020# and
        // #03-04-2020# are both 4 March.
        if (sep == u'-' && lenA == 4 && hasThird) {
            year = a;
            month = b;
            day = c;
        } else {
            month = a;
            day = b;
            if (hasThird) {
                year = c;
                // One- and two-digit years are windowed: 0 to 29 go to the 2000s and 30 to 99 to
                // the 1900s, so #1/2/29# is 2029-01-02, #1/2/30# is 1930-01-02 and #1/2/5# is
                // 2005-01-02.
                if (lenC <= 2) {
                    year += year < 30 ? 2000 : 1900;
                }
            } else {
                // With only month and day the current year is used, so #3/15# gives a different
                // value depending on the year in which it is parsed.
                year = QDate::currentDate().year();
            }
        }
        hasDate = true;
        skipBlanks();
    } else {
        // No date part: restart from the beginning so the whole text is read as a time.
        i = 0;
    }
    int hour = 0, minute = 0, second = 0;
    bool hasTime = false;
    // Anything after the date must be a time of the form h:mm or h:mm:ss, optionally followed by
    // AM/PM or a single A/P, with any case.
    if (i < n) {
        if (readInt(hour) == 0 || i >= n || text[i] != u':') {
            bad();
        }
        ++i;
        if (readInt(minute) == 0) {
            bad();
        }
        if (i < n && text[i] == u':') {
            ++i;
            if (readInt(second) == 0) {
                bad();
            }
        }
        skipBlanks();
        const QString rest = text.mid(i).toUpper();
        // 12-hour conversion: 3 PM becomes 15, 12 PM stays 12 and 12 AM becomes 0.
        if (rest == u"PM" || rest == u"P") {
            if (hour < 12) {
                hour += 12;
            }
        } else if (rest == u"AM" || rest == u"A") {
            if (hour == 12) {
                hour = 0;
            }
        } else if (!rest.isEmpty()) {
            bad();
        }
        hasTime = true;
    }
    // Catches an empty or blank literal such as ##, where neither part was read.
    if (!hasDate && !hasTime) {
        bad();
    }
    // QDate::isValid checks the day against the month, leap years included, so #2/30/2020# is
    // rejected; a year typed with three digits such as 099 is not windowed and falls below 100.
    if (!QDate::isValid(year, month, day) || hour > 23 || minute > 59 || second > 59 || year < 100 ||
        year > 9999) {
        bad();
    }
    // The year is padded to four digits and month and day to two. The time is only appended when
    // it is not midnight, so #1/2/2020 00:00# and #1/2/2020# both become "2020-01-02".
    QString iso = QStringLiteral("%1-%2-%3")
                      .arg(year, 4, 10, QLatin1Char('0'))
                      .arg(month, 2, 10, QLatin1Char('0'))
                      .arg(day, 2, 10, QLatin1Char('0'));
    if (hour != 0 || minute != 0 || second != 0) {
        iso += QStringLiteral(" %1:%2:%3")
                   .arg(hour, 2, 10, QLatin1Char('0'))
                   .arg(minute, 2, 10, QLatin1Char('0'))
                   .arg(second, 2, 10, QLatin1Char('0'));
    }
    return iso;
}

// Turns the text into tokens ending with exactly one End token, whose pos is the text length minus
// any trailing blanks. The parser depends on that final End: peek clamps to it, so reading past
// the end keeps returning End. The length check comes first, before any scanning.
std::vector<Token> tokenize(const QString& s) {
    if (s.size() > kMaxStatementLength) {
        fail(QStringLiteral("Instruction trop longue (%1 caractères au plus)").arg(kMaxStatementLength), 0);
    }
    std::vector<Token> out;
    int i = 0;
    const int n = s.size();
    while (true) {
        while (i < n && s[i].isSpace()) {
            ++i;
        }
        Token t;
        t.pos = i;
        if (i >= n) {
            t.type = Tok::End;
            out.push_back(t);
            return out;
        }
        const QChar c = s[i];
        // Keywords are not told apart here: every word is an Ident and the parser decides,
        // case-insensitively, whether it acts as a keyword.
        if (isIdentStart(c)) {
            int start = i;
            while (i < n && isIdentPart(s[i])) {
                ++i;
            }
            t.type = Tok::Ident;
            t.text = s.mid(start, i - start);
        } else if (c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? u']' : u'`';
            int end = s.indexOf(close, i + 1);
            if (end < 0) {
                fail(QStringLiteral("Erreur de syntaxe : crochet non fermé"), i);
            }
            t.type = Tok::Bracketed;
            t.text = s.mid(i + 1, end - i - 1);
            if (t.text.trimmed().isEmpty()) {
                fail(QStringLiteral("Erreur de syntaxe : nom vide entre crochets"), i);
            }
            i = end + 1;
        } else if (c == u'\'' || c == u'"') {
            QString value;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        value += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += s[i];
                ++i;
            }
            if (!closed) {
                fail(QStringLiteral("Erreur de syntaxe : texte non terminé"), t.pos);
            }
            t.type = Tok::String;
            t.text = value;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            int start = i;
            while (i < n && s[i].isDigit()) {
                ++i;
            }
            if (i < n && s[i] == u'.') {
                ++i;
                while (i < n && s[i].isDigit()) {
                    ++i;
                }
            }
            // An "e" not followed by digits is not part of the number: the cursor returns to it,
            // and the check below then rejects the number ("2e" fails).
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                int save = i;
                ++i;
                if (i < n && (s[i] == u'+' || s[i] == u'-')) {
                    ++i;
                }
                if (i < n && s[i].isDigit()) {
                    while (i < n && s[i].isDigit()) {
                        ++i;
                    }
                } else {
                    i = save;
                }
            }
            // A letter directly after a number is refused rather than read as a separate word:
            // "12abc" fails, quoting "12a".
            if (i < n && isIdentStart(s[i])) {
                fail(QStringLiteral("Erreur de syntaxe près de « %1 »").arg(s.mid(start, i + 1 - start)),
                     start);
            }
            t.type = Tok::Number;
            t.text = s.mid(start, i - start);
            // ".5" is stored as "0.5", so every number text starts with a digit.
            if (t.text.startsWith(u'.')) {
                t.text.prepend(u'0');
            }
        } else if (c == u'#') {
            int end = s.indexOf(u'#', i + 1);
            if (end < 0) {
                fail(QStringLiteral("Erreur de syntaxe : date non terminée"), i);
            }
            t.type = Tok::Date;
            t.text = parseDateLiteral(s.mid(i + 1, end - i - 1), i);
            i = end + 1;
        } else {
            t.type = Tok::Symbol;
            // Two-character operators are tried first and normalised, != to <>, =< to <= and => to
            // >=, so the parser only meets the canonical spellings.
            const QString two = s.mid(i, 2);
            if (two == u"<>" || two == u"<=" || two == u">=" || two == u"!=" || two == u"=<" ||
                two == u"=>") {
                t.text = two == u"!="   ? QStringLiteral("<>")
                         : two == u"=<" ? QStringLiteral("<=")
                         : two == u"=>" ? QStringLiteral(">=")
                                        : two;
                i += 2;
            } else if (QStringLiteral("(),.;*+-/\\^&=<>").contains(c)) {
                t.text = c;
                ++i;
            } else {
                fail(QStringLiteral("Erreur de syntaxe près de « %1 »").arg(c), i);
            }
        }
        out.push_back(t);
    }
}

// Words that end an expression or a name list and never start an implicit alias.
bool isReserved(const QString& word) {
    // Compared case-insensitively by a linear scan. LEFT and RIGHT are listed, which is why
    // primary lets them through only when a "(" follows.
    static const QStringList words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"),      QStringLiteral("WHERE"),
        QStringLiteral("GROUP"),  QStringLiteral("HAVING"),    QStringLiteral("ORDER"),
        QStringLiteral("UNION"),  QStringLiteral("ON"),        QStringLiteral("INNER"),
        QStringLiteral("LEFT"),   QStringLiteral("RIGHT"),     QStringLiteral("JOIN"),
        QStringLiteral("AS"),     QStringLiteral("AND"),       QStringLiteral("OR"),
        QStringLiteral("NOT"),    QStringLiteral("SET"),       QStringLiteral("VALUES"),
        QStringLiteral("PIVOT"),  QStringLiteral("INTO"),      QStringLiteral("BY"),
        QStringLiteral("OUTER"),  QStringLiteral("TRANSFORM"), QStringLiteral("IN"),
        QStringLiteral("LIKE"),   QStringLiteral("IS"),        QStringLiteral("BETWEEN"),
        QStringLiteral("XOR"),    QStringLiteral("EQV"),       QStringLiteral("IMP"),
        QStringLiteral("MOD"),    QStringLiteral("DISTINCT"),  QStringLiteral("ASC"),
        QStringLiteral("DESC"),   QStringLiteral("WITH"),      QStringLiteral("EXISTS"),
    };
    for (const QString& w : words) {
        if (word.compare(w, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Recursive-descent parser over one token vector with a cursor; statement() is the entry point and
// is called once per instance. It can be built from text, which is lexed here, or from tokens
// already rewritten by liftLiterals. depth_ counts the active Depth guards, and viewStart_ is
// filled in while a CREATE VIEW is read.
class Parser {
  public:
    explicit Parser(const QString& sql) : tokens_(tokenize(sql)) {}
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    // SELECT is only peeked at, not consumed, because selectCore expects to read the word itself.
    // Each other branch consumes its leading word and hands over to the routine for the rest of
    // that statement.
    StatementP statement() {
        StatementP st;
        if (isWord("SELECT")) {
            st = std::make_shared<Statement>();
            st->kind = Statement::Kind::Select;
            st->select = select();
        } else if (acceptWord("INSERT")) {
            st = insert();
        } else if (acceptWord("UPDATE")) {
            st = update();
        } else if (acceptWord("DELETE")) {
            st = deleteStatement();
        } else if (acceptWord("CREATE")) {
            st = create();
        } else if (acceptWord("ALTER")) {
            st = alter();
        } else if (acceptWord("DROP")) {
            st = drop();
        } else if (acceptWord("TRANSFORM")) {
            st = transform();
        } else if (acceptWord("BEGIN")) {
            st = std::make_shared<Statement>();
            st->kind = Statement::Kind::Begin;
            if (!acceptWord("TRANSACTION")) {
                acceptWord("WORK");
            }
        } else if (acceptWord("COMMIT")) {
            st = std::make_shared<Statement>();
            st->kind = Statement::Kind::Commit;
            if (!acceptWord("TRANSACTION")) {
                acceptWord("WORK");
            }
        } else if (acceptWord("ROLLBACK")) {
            st = std::make_shared<Statement>();
            st->kind = Statement::Kind::Rollback;
            if (!acceptWord("TRANSACTION")) {
                acceptWord("WORK");
            }
        } else if (isSymbol("(")) {
            // A parenthesised SELECT, as some programs write unions.
            st = std::make_shared<Statement>();
            st->kind = Statement::Kind::Select;
            st->select = select();
        } else {
            syntaxError();
        }
        // Any number of trailing semicolons is accepted: "SELECT 1;;" parses.
        while (acceptSymbol(";")) {
        }
        // Exactly one statement per call: any token left before End is reported as a syntax error.
        if (peek().type != Tok::End) {
            syntaxError();
        }
        return st;
    }

  private:
    // --- token helpers
    const Token& peek(int ahead = 0) const {
        // Clamped to the last token, which is always End, so lookahead past the end is harmless.
        size_t i = std::min(pos_ + ahead, tokens_.size() - 1);
        return tokens_[i];
    }
    Token take() {
        Token t = peek();
        // The cursor never moves past End, so taking at the end keeps returning End.
        if (pos_ < tokens_.size() - 1) {
            ++pos_;
        }
        return t;
    }
    // Only unbracketed words match: [SELECT] is a name, never the keyword.
    bool isWord(const char* w, int ahead = 0) const {
        const Token& t = peek(ahead);
        return t.type == Tok::Ident && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool acceptWord(const char* w) {
        if (isWord(w)) {
            take();
            return true;
        }
        return false;
    }
    void expectWord(const char* w) {
        if (!acceptWord(w)) {
            syntaxError();
        }
    }
    bool isSymbol(const char* s, int ahead = 0) const {
        const Token& t = peek(ahead);
        return t.type == Tok::Symbol && t.text == QLatin1String(s);
    }
    bool acceptSymbol(const char* s) {
        if (isSymbol(s)) {
            take();
            return true;
        }
        return false;
    }
    void expectSymbol(const char* s) {
        if (!acceptSymbol(s)) {
            syntaxError();
        }
    }
    // Quotes the offending token back in its written form, strings in quotes and bracketed names
    // in brackets; at End it reports an incomplete statement instead. A Date token shows its ISO
    // text.
    [[noreturn]] void syntaxError() const {
        const Token& t = peek();
        if (t.type == Tok::End) {
            fail(QStringLiteral("Erreur de syntaxe : instruction incomplète"), t.pos);
        }
        QString shown = t.text;
        if (t.type == Tok::String) {
            shown = QLatin1Char('\'') + t.text + QLatin1Char('\'');
        } else if (t.type == Tok::Bracketed) {
            shown = QLatin1Char('[') + t.text + QLatin1Char(']');
        }
        fail(QStringLiteral("Erreur de syntaxe près de « %1 »").arg(shown), t.pos);
    }
    // Bracketed names always qualify; bare words only when they are not reserved. Table names and
    // implicit aliases use this test.
    bool isName() const {
        const Token& t = peek();
        return t.type == Tok::Bracketed || (t.type == Tok::Ident && !isReserved(t.text));
    }
    // Unlike isName, reserved words are accepted here, so "AS From", "t.From" and column lists may
    // use them.
    QString name() {
        const Token& t = peek();
        if (t.type == Tok::Bracketed || t.type == Tok::Ident) {
            return take().text;
        }
        syntaxError();
    }
    // Guards against statements nested so deep that the stack would suffer.
    struct Depth {
        // Counts nesting through select, tableRef, tablePrimary, expr, primary and the recursive
        // unary and NOT paths, and refuses beyond 200 levels. The destructor decrements when the
        // guarded call returns or unwinds.
        explicit Depth(Parser& p) : p_(p) {
            if (++p_.depth_ > 200) {
                fail(QStringLiteral("Instruction trop complexe"), p_.peek().pos);
            }
        }
        ~Depth() { --p_.depth_; }
        Parser& p_;
    };

    // --- SELECT
    SelectP select() {
        // The unions are kept flat: each UNION part is appended to the first Select, and a final
        // ORDER BY is stored on that first Select as well. "SELECT a FROM t UNION SELECT b FROM u
        // ORDER BY 1" gives one Select with one Union and one order item.
        Depth guard(*this);
        SelectP sel = selectCore();
        while (isWord("UNION")) {
            take();
            Select::Union u;
            u.all = acceptWord("ALL");
            // Union parts go through selectCore, so a part can only carry its own ORDER BY when it
            // is parenthesised.
            u.select = selectCore();
            sel->unions.push_back(u);
        }
        if (acceptWord("ORDER")) {
            expectWord("BY");
            do {
                OrderItem item;
                item.expr = expr();
                if (acceptWord("DESC")) {
                    item.descending = true;
                } else {
                    acceptWord("ASC");
                }
                sel->orderBy.push_back(item);
            } while (acceptSymbol(","));
        }
        return sel;
    }

    // A parenthesised part goes through the full select, so its UNION and ORDER BY stay inside it.
    SelectP selectCore() {
        if (acceptSymbol("(")) {
            SelectP inner = select();
            expectSymbol(")");
            return inner;
        }
        expectWord("SELECT");
        auto sel = std::make_shared<Select>();
        if (acceptWord("DISTINCT")) {
            sel->distinct = true;
        } else if (acceptWord("DISTINCTROW")) {
            sel->distinctRow = true;
        } else {
            acceptWord("ALL");
        }
        // TOP needs a Number token that toLongLong accepts, so "1.5", "1e3" and a lifted parameter
        // are all refused. This is why liftLiterals leaves the count after TOP in place.
        if (acceptWord("TOP")) {
            const Token t = take();
            bool ok = false;
            sel->top = t.text.toLongLong(&ok);
            if (t.type != Tok::Number || !ok) {
                fail(QStringLiteral("Erreur de syntaxe près de « %1 »").arg(t.text), t.pos);
            }
            sel->topPercent = acceptWord("PERCENT");
        }
        do {
            SelectItem item;
            // A bare "*" is only recognised as a whole item; "t.*" comes through expr and primary
            // as a Star with a qualifier.
            if (isSymbol("*")) {
                take();
                item.expr = std::make_shared<Expr>();
                item.expr->kind = Expr::Kind::Star;
            } else {
                item.expr = expr();
                // Select items take an alias only after AS; unlike table references they have no
                // implicit alias.
                if (acceptWord("AS")) {
                    item.alias = name();
                }
            }
            sel->items.push_back(item);
        } while (acceptSymbol(","));
        if (isWord("INTO")) {
            fail(QStringLiteral("SELECT ... INTO n'est pas pris en charge"), peek().pos);
        }
        if (acceptWord("FROM")) {
            // Comma-separated sources, each of which may be a join chain.
            do {
                sel->from.push_back(tableRef());
            } while (acceptSymbol(","));
        }
        if (acceptWord("WHERE")) {
            sel->where = expr();
        }
        if (acceptWord("GROUP")) {
            expectWord("BY");
            do {
                sel->groupBy.push_back(expr());
            } while (acceptSymbol(","));
        }
        if (acceptWord("HAVING")) {
            sel->having = expr();
        }
        return sel;
    }

    // Joins are left-associative: "a INNER JOIN b ON x LEFT JOIN c ON y" gives Join(Join(a, b),
    // c). A bare JOIN is inner, OUTER is optional after LEFT or RIGHT, and ON is required.
    TableRefP tableRef() {
        Depth guard(*this);
        TableRefP left = tablePrimary();
        while (true) {
            TableRef::JoinType type;
            if (acceptWord("INNER")) {
                type = TableRef::JoinType::Inner;
            } else if (acceptWord("LEFT")) {
                acceptWord("OUTER");
                type = TableRef::JoinType::Left;
            } else if (acceptWord("RIGHT")) {
                acceptWord("OUTER");
                type = TableRef::JoinType::Right;
            } else if (isWord("JOIN")) {
                type = TableRef::JoinType::Inner;
            } else {
                break;
            }
            expectWord("JOIN");
            auto join = std::make_shared<TableRef>();
            join->kind = TableRef::Kind::Join;
            join->joinType = type;
            join->left = left;
            join->right = tablePrimary();
            expectWord("ON");
            join->on = expr();
            left = join;
        }
        return left;
    }

    TableRefP tablePrimary() {
        Depth guard(*this);
        // After "(" comes either a subquery (SELECT or another "(") with an optional alias, or a
        // parenthesised join, which is returned as it is.
        if (acceptSymbol("(")) {
            if (isWord("SELECT") || isSymbol("(")) {
                auto ref = std::make_shared<TableRef>();
                ref->kind = TableRef::Kind::Subquery;
                ref->select = select();
                expectSymbol(")");
                alias(ref->alias);
                return ref;
            }
            TableRefP inner = tableRef();
            expectSymbol(")");
            return inner;
        }
        auto ref = std::make_shared<TableRef>();
        ref->kind = TableRef::Kind::Table;
        // A table name must be bracketed or a non-reserved word.
        if (!isName()) {
            syntaxError();
        }
        ref->name = name();
        alias(ref->alias);
        return ref;
    }

    // Without AS, only a following non-reserved name is taken as the alias, which is why WHERE,
    // INNER, ON and the like after a table are never swallowed as aliases.
    void alias(QString& out) {
        if (acceptWord("AS")) {
            out = name();
        } else if (isName()) {
            out = name();
        }
    }

    // --- expressions

    // The height of a node from its operands'. A chain of one operator is
    // built by a loop, not by recursion, so its length is bounded here.
    void measure(Expr& e) {
        // Leaves are never measured and keep height 0, so "a + b" has height 1 and a chain of n
        // terms has height n - 1. A chain of 3002 terms reaches 3001 and is refused. This is the
        // only bound on operator chains, since they are built by loops that the Depth guard does
        // not see.
        int h = 0;
        for (const ExprP& a : e.args) {
            h = std::max(h, a->height);
        }
        e.height = h + 1;
        if (e.height > kMaxExpressionHeight) {
            fail(QStringLiteral("Instruction trop complexe : expression de plus de %1 termes enchaînés")
                     .arg(kMaxExpressionHeight),
                 e.position);
        }
    }

    ExprP makeBinary(const QString& op, ExprP a, ExprP b, int pos) {
        auto e = std::make_shared<Expr>();
        e->kind = Expr::Kind::Binary;
        e->text = op;
        e->args = {std::move(a), std::move(b)};
        e->position = pos;
        measure(*e);
        return e;
    }

    // Each parenthesised level passes both primary's guard and this one, so roughly 100 nested
    // parentheses reach the limit of 200.
    ExprP expr() {
        Depth guard(*this);
        return impExpr();
    }
    // The ladder from IMP down to power follows Jet precedence. Each level loops, so equal
    // operators associate to the left: "a IMP b IMP c" is (a IMP b) IMP c.
    ExprP impExpr() {
        ExprP left = eqvExpr();
        while (isWord("IMP")) {
            int p = take().pos;
            left = makeBinary(QStringLiteral("IMP"), left, eqvExpr(), p);
        }
        return left;
    }
    ExprP eqvExpr() {
        ExprP left = xorExpr();
        while (isWord("EQV")) {
            int p = take().pos;
            left = makeBinary(QStringLiteral("EQV"), left, xorExpr(), p);
        }
        return left;
    }
    ExprP xorExpr() {
        ExprP left = orExpr();
        while (isWord("XOR")) {
            int p = take().pos;
            left = makeBinary(QStringLiteral("XOR"), left, orExpr(), p);
        }
        return left;
    }
    ExprP orExpr() {
        ExprP left = andExpr();
        while (isWord("OR")) {
            int p = take().pos;
            left = makeBinary(QStringLiteral("OR"), left, andExpr(), p);
        }
        return left;
    }
    ExprP andExpr() {
        ExprP left = notExpr();
        while (isWord("AND")) {
            int p = take().pos;
            left = makeBinary(QStringLiteral("AND"), left, notExpr(), p);
        }
        return left;
    }
    // NOT is a right-recursive prefix that binds looser than comparisons: "NOT a = b" is NOT (a =
    // b), and "NOT NOT x" nests two Unary nodes.
    ExprP notExpr() {
        if (isWord("NOT")) {
            Depth guard(*this);
            auto e = std::make_shared<Expr>();
            e->position = take().pos;
            e->kind = Expr::Kind::Unary;
            e->text = QStringLiteral("NOT");
            e->args = {notExpr()};
            measure(*e);
            return e;
        }
        return comparison();
    }
    // Comparisons chain to the left ("a = b = c" is (a = b) = c), and each postfix predicate
    // applies to everything built so far, with its operands read at concatenation level.
    ExprP comparison() {
        ExprP left = concat();
        while (true) {
            const Token& t = peek();
            if (t.type == Tok::Symbol && (t.text == u"=" || t.text == u"<>" || t.text == u"<" ||
                                          t.text == u">" || t.text == u"<=" || t.text == u">=")) {
                Token op = take();
                left = makeBinary(op.text, left, concat(), op.pos);
                continue;
            }
            bool negated = false;
            // NOT is consumed here only when LIKE, IN or BETWEEN follows it; any other NOT is left
            // for the loop's exit, where the cursor is restored.
            int save = static_cast<int>(pos_);
            if (isWord("NOT") && (isWord("LIKE", 1) || isWord("IN", 1) || isWord("BETWEEN", 1))) {
                take();
                negated = true;
            }
            if (isWord("LIKE")) {
                auto e = std::make_shared<Expr>();
                e->position = take().pos;
                e->kind = Expr::Kind::Like;
                e->negated = negated;
                e->args = {left, concat()};
                measure(*e);
                left = e;
            } else if (isWord("BETWEEN")) {
                auto e = std::make_shared<Expr>();
                e->position = take().pos;
                e->kind = Expr::Kind::Between;
                e->negated = negated;
                // The bounds are read at concatenation level, so the AND belongs to BETWEEN: "x
                // BETWEEN 1 AND 5 AND y" is (x BETWEEN 1 AND 5) AND y.
                ExprP lo = concat();
                expectWord("AND");
                e->args = {left, lo, concat()};
                measure(*e);
                left = e;
            } else if (isWord("IN")) {
                int p = take().pos;
                expectSymbol("(");
                auto e = std::make_shared<Expr>();
                e->position = p;
                e->negated = negated;
                // "IN (SELECT" becomes InSelect; otherwise every list item is a full expression.
                if (isWord("SELECT")) {
                    e->kind = Expr::Kind::InSelect;
                    e->args = {left};
                    e->select = select();
                } else {
                    e->kind = Expr::Kind::InList;
                    e->args = {left};
                    do {
                        e->args.push_back(expr());
                    } while (acceptSymbol(","));
                }
                expectSymbol(")");
                measure(*e);
                left = e;
            } else if (isWord("IS")) {
                // Only IS NULL and IS NOT NULL are accepted; IS followed by anything else is a
                // syntax error.
                int p = take().pos;
                auto e = std::make_shared<Expr>();
                e->position = p;
                e->kind = Expr::Kind::IsNull;
                e->negated = acceptWord("NOT");
                expectWord("NULL");
                e->args = {left};
                measure(*e);
                left = e;
            } else {
                pos_ = static_cast<size_t>(save);
                break;
            }
        }
        return left;
    }
    // & binds looser than + and -: "a & b + c" is a & (b + c).
    ExprP concat() {
        ExprP left = additive();
        while (isSymbol("&")) {
            int p = take().pos;
            left = makeBinary(QStringLiteral("&"), left, additive(), p);
        }
        return left;
    }
    ExprP additive() {
        ExprP left = modulo();
        while (isSymbol("+") || isSymbol("-")) {
            Token op = take();
            left = makeBinary(op.text, left, modulo(), op.pos);
        }
        return left;
    }
    ExprP modulo() {
        ExprP left = intDivision();
        while (isWord("MOD")) {
            int p = take().pos;
            left = makeBinary(QStringLiteral("MOD"), left, intDivision(), p);
        }
        return left;
    }
    ExprP intDivision() {
        ExprP left = multiplicative();
        while (isSymbol("\\")) {
            int p = take().pos;
            left = makeBinary(QStringLiteral("\\"), left, multiplicative(), p);
        }
        return left;
    }
    ExprP multiplicative() {
        ExprP left = unary();
        while (isSymbol("*") || isSymbol("/")) {
            Token op = take();
            left = makeBinary(op.text, left, unary(), op.pos);
        }
        return left;
    }
    // A sign binds looser than ^, so "-2^2" is -(2^2). Repeated signs recurse under a guard.
    ExprP unary() {
        if (isSymbol("-") || isSymbol("+")) {
            Depth guard(*this);
            Token op = take();
            auto e = std::make_shared<Expr>();
            e->kind = Expr::Kind::Unary;
            e->text = op.text;
            e->position = op.pos;
            e->args = {unary()};
            measure(*e);
            return e;
        }
        return power();
    }
    // ^ associates to the left: "2^3^2" is (2^3)^2. A sign directly after ^ applies to the next
    // primary only, so "2^-3^2" is (2^(-3))^2.
    ExprP power() {
        ExprP left = primary();
        while (isSymbol("^")) {
            int p = take().pos;
            ExprP right;
            if (isSymbol("-") || isSymbol("+")) {
                Token op = take();
                right = std::make_shared<Expr>();
                right->kind = Expr::Kind::Unary;
                right->text = op.text;
                right->position = op.pos;
                right->args = {primary()};
                measure(*right);
            } else {
                right = primary();
            }
            left = makeBinary(QStringLiteral("^"), left, right, p);
        }
        return left;
    }

    ExprP primary() {
        Depth guard(*this);
        const Token t = peek();
        auto e = std::make_shared<Expr>();
        e->position = t.pos;
        switch (t.type) {
            case Tok::Number:
                take();
                e->kind = Expr::Kind::Number;
                e->text = t.text;
                return e;
            case Tok::String:
                take();
                e->kind = Expr::Kind::String;
                e->text = t.text;
                return e;
            case Tok::Date:
                take();
                e->kind = Expr::Kind::Date;
                e->text = t.text;
                return e;
            case Tok::Param:
                take();
                e->kind = Expr::Kind::Param;
                e->text = t.text;
                // For a lifted parameter both rawKind and position take the token's pos, which
                // holds its ValueKind rather than a text offset.
                e->rawKind = t.pos;
                return e;
            case Tok::Symbol:
                if (t.text == u"(") {
                    take();
                    if (isWord("SELECT")) {
                        e->kind = Expr::Kind::Scalar;
                        e->select = select();
                        expectSymbol(")");
                        return e;
                    }
                    ExprP inner = expr();
                    expectSymbol(")");
                    return inner;
                }
                // syntaxError never returns, so control cannot fall through into the name case.
                syntaxError();
            case Tok::Bracketed:
            case Tok::Ident: {
                if (t.type == Tok::Ident) {
                    // NULL, TRUE, FALSE and EXISTS are keywords only when unbracketed; [Null] is a
                    // column.
                    if (isWord("NULL")) {
                        take();
                        e->kind = Expr::Kind::Null;
                        return e;
                    }
                    if (isWord("TRUE") || isWord("FALSE")) {
                        e->kind = Expr::Kind::Boolean;
                        // Jet's TRUE is -1, stored as number text like any literal.
                        e->text = isWord("TRUE") ? QStringLiteral("-1") : QStringLiteral("0");
                        take();
                        return e;
                    }
                    // EXISTS must be followed directly by "("; the two takes consume EXISTS and
                    // the parenthesis.
                    if (isWord("EXISTS") && isSymbol("(", 1)) {
                        take();
                        take();
                        e->kind = Expr::Kind::Exists;
                        e->select = select();
                        expectSymbol(")");
                        return e;
                    }
                    // Left( and Right( are the functions; LEFT and RIGHT
                    // otherwise only start a join, never an operand.
                    const bool sideFunction = (isWord("LEFT") || isWord("RIGHT")) && isSymbol("(", 1);
                    if (isReserved(t.text) && !sideFunction) {
                        syntaxError();
                    }
                    // Any word followed by "(" is a call whose name is kept as written. Empty
                    // argument lists are accepted, as in Now(), and "(*)" is accepted for any
                    // function name here.
                    if (isSymbol("(", 1)) {
                        take();
                        take();
                        e->kind = Expr::Kind::Call;
                        e->text = t.text;
                        if (acceptSymbol("*")) {
                            e->star = true;
                        } else if (!isSymbol(")")) {
                            // A DISTINCT at the start of any call's arguments is refused.
                            if (acceptWord("DISTINCT")) {
                                fail(QStringLiteral("Count(DISTINCT ...) n'est pas pris en charge"), t.pos);
                            }
                            do {
                                e->args.push_back(expr());
                            } while (acceptSymbol(","));
                        }
                        expectSymbol(")");
                        measure(*e);
                        return e;
                    }
                }
                // Names take at most one qualifier: "t.c" or "t.*". After the dot name() also
                // accepts reserved words.
                take();
                if (acceptSymbol(".")) {
                    if (acceptSymbol("*")) {
                        e->kind = Expr::Kind::Star;
                        e->qualifier = t.text;
                        return e;
                    }
                    e->kind = Expr::Kind::Column;
                    e->qualifier = t.text;
                    e->name = name();
                    return e;
                }
                e->kind = Expr::Kind::Column;
                e->name = t.text;
                return e;
            }
            // End drops out of the switch to the syntax error, which reports an incomplete
            // statement.
            case Tok::End:
                break;
        }
        syntaxError();
    }

    // --- INSERT / UPDATE / DELETE
    StatementP insert() {
        // Reads INSERT INTO t, an optional column list, and then either one VALUES row or a
        // SELECT.
        auto st = std::make_shared<Statement>();
        st->kind = Statement::Kind::Insert;
        expectWord("INTO");
        st->table = name();
        // The lookahead tells a column list from a parenthesised SELECT: "INSERT INTO t (SELECT
        // ...)" goes to select().
        if (isSymbol("(") && !isWord("SELECT", 1)) {
            take();
            do {
                st->columns << columnName();
            } while (acceptSymbol(","));
            expectSymbol(")");
        }
        if (acceptWord("VALUES")) {
            expectSymbol("(");
            std::vector<ExprP> row;
            do {
                row.push_back(expr());
            } while (acceptSymbol(","));
            expectSymbol(")");
            st->values.push_back(std::move(row));
        } else if (isWord("SELECT") || isSymbol("(")) {
            st->select = select();
        } else {
            syntaxError();
        }
        return st;
    }

    // A column name in a list, optionally qualified by its table (t.c).
    QString columnName() {
        // The qualifier is dropped: "t.c" is stored as "c".
        QString n = name();
        if (acceptSymbol(".")) {
            n = name();
        }
        return n;
    }

    // Sources may be joins. Each SET target is read with primary and must come out as a Column, so
    // "t.c = 1" is accepted and a call or literal on the left is refused.
    StatementP update() {
        auto st = std::make_shared<Statement>();
        st->kind = Statement::Kind::Update;
        do {
            st->sources.push_back(tableRef());
        } while (acceptSymbol(","));
        expectWord("SET");
        do {
            ExprP target = primary();
            if (target->kind != Expr::Kind::Column) {
                syntaxError();
            }
            expectSymbol("=");
            st->sets.emplace_back(target, expr());
        } while (acceptSymbol(","));
        if (acceptWord("WHERE")) {
            st->where = expr();
        }
        return st;
    }

    StatementP deleteStatement() {
        auto st = std::make_shared<Statement>();
        st->kind = Statement::Kind::Delete;
        // Only qualifiers of "t.*" or "t.c" items are recorded in columns; a bare "*" or a bare
        // name is parsed and dropped.
        if (!isWord("FROM")) {
            // DELETE *, DELETE t.*, DELETE t.c, ...: Jet deletes whole rows anyway.
            do {
                if (acceptSymbol("*")) {
                    continue;
                }
                QString qualifier = name();
                if (acceptSymbol(".")) {
                    if (!acceptSymbol("*")) {
                        name();
                    }
                    st->columns << qualifier;
                }
            } while (acceptSymbol(","));
        }
        expectWord("FROM");
        do {
            st->sources.push_back(tableRef());
        } while (acceptSymbol(","));
        if (acceptWord("WHERE")) {
            st->where = expr();
        }
        return st;
    }

    // --- DDL
    ColumnType columnType() {
        // The type name is upper-cased. LONG BINARY, LONG TEXT and LONG CHAR are joined into one
        // word ("LONGBINARY"), and DOUBLE PRECISION becomes "DOUBLE". The optional "(w)" or "(p,
        // s)" must hold integers: TEXT(50) gives width 50, DECIMAL(10, 2) width 10 and scale 2.
        ColumnType type;
        const Token t = peek();
        if (t.type != Tok::Ident) {
            syntaxError();
        }
        type.type = take().text.toUpper();
        if (type.type == u"LONG" && (isWord("BINARY") || isWord("TEXT") || isWord("CHAR"))) {
            type.type += take().text.toUpper();
        } else if (type.type == u"DOUBLE" && isWord("PRECISION")) {
            take();
        }
        if (acceptSymbol("(")) {
            const Token w = take();
            bool ok = false;
            int width = w.text.toInt(&ok);
            if (w.type != Tok::Number || !ok) {
                fail(QStringLiteral("Erreur de syntaxe près de « %1 »").arg(w.text), w.pos);
            }
            type.width = width;
            if (acceptSymbol(",")) {
                const Token s = take();
                type.scale = s.text.toInt(&ok);
                if (s.type != Tok::Number || !ok) {
                    fail(QStringLiteral("Erreur de syntaxe près de « %1 »").arg(s.text), s.pos);
                }
            }
            expectSymbol(")");
        }
        return type;
    }

    // Modifiers may come in any order and repeat. NULL, WITH COMPRESSION or COMP and a REFERENCES
    // clause are read and discarded. DEFAULT takes a single primary, so DEFAULT (-1) parses where
    // DEFAULT -1 does not.
    ColumnDefinition columnDefinition() {
        ColumnDefinition def;
        def.name = name();
        def.type = columnType();
        while (true) {
            if (acceptWord("NOT")) {
                expectWord("NULL");
                def.notNull = true;
            } else if (acceptWord("NULL")) {
            } else if (acceptWord("CONSTRAINT")) {
                def.constraintName = name();
            } else if (acceptWord("PRIMARY")) {
                expectWord("KEY");
                def.primaryKey = true;
            } else if (acceptWord("UNIQUE")) {
                def.unique = true;
            } else if (acceptWord("DEFAULT")) {
                def.defaultValue = primary();
            } else if (acceptWord("WITH")) {
                if (!acceptWord("COMPRESSION")) {
                    expectWord("COMP");
                }
            } else if (acceptWord("REFERENCES")) {
                name();
                if (acceptSymbol("(")) {
                    do {
                        name();
                    } while (acceptSymbol(","));
                    expectSymbol(")");
                }
            } else {
                break;
            }
        }
        return def;
    }

    // ASC and DESC after a name are accepted and dropped.
    QStringList nameList() {
        QStringList names;
        expectSymbol("(");
        do {
            names << name();
            if (!acceptWord("ASC")) {
                acceptWord("DESC");
            }
        } while (acceptSymbol(","));
        expectSymbol(")");
        return names;
    }

    // Returns false without consuming anything when the next token cannot start a constraint, so
    // the caller reads a column definition instead. For a foreign key the referenced table and
    // columns are read but not kept.
    bool tableConstraint(TableConstraint& c) {
        if (acceptWord("CONSTRAINT")) {
            c.name = name();
        } else if (!isWord("PRIMARY") && !isWord("UNIQUE") && !isWord("FOREIGN")) {
            return false;
        }
        if (acceptWord("PRIMARY")) {
            expectWord("KEY");
            c.kind = TableConstraint::Kind::PrimaryKey;
        } else if (acceptWord("UNIQUE")) {
            c.kind = TableConstraint::Kind::Unique;
        } else if (acceptWord("FOREIGN")) {
            expectWord("KEY");
            c.kind = TableConstraint::Kind::ForeignKey;
        } else {
            syntaxError();
        }
        c.columns = nameList();
        if (c.kind == TableConstraint::Kind::ForeignKey) {
            expectWord("REFERENCES");
            name();
            if (isSymbol("(")) {
                nameList();
            }
        }
        return true;
    }

    // A table body mixes column definitions and constraints in any order.
    StatementP create() {
        auto st = std::make_shared<Statement>();
        if (acceptWord("TABLE")) {
            st->kind = Statement::Kind::CreateTable;
            st->table = name();
            expectSymbol("(");
            do {
                TableConstraint c;
                if (tableConstraint(c)) {
                    st->constraints.push_back(c);
                } else {
                    st->columnDefs.push_back(columnDefinition());
                }
            } while (acceptSymbol(","));
            expectSymbol(")");
            return st;
        }
        if (acceptWord("UNIQUE")) {
            st->unique = true;
        }
        if (acceptWord("INDEX")) {
            st->kind = Statement::Kind::CreateIndex;
            st->name = name();
            expectWord("ON");
            st->table = name();
            st->columns = nameList();
            // Options follow each other without separators. PRIMARY also sets unique; DISALLOW
            // NULL and IGNORE NULL are read and dropped.
            if (acceptWord("WITH")) {
                do {
                    if (acceptWord("PRIMARY")) {
                        st->primary = true;
                        st->unique = true;
                    } else if (acceptWord("DISALLOW") || acceptWord("IGNORE")) {
                        expectWord("NULL");
                    } else {
                        syntaxError();
                    }
                } while (true && (isWord("PRIMARY") || isWord("DISALLOW") || isWord("IGNORE")));
            }
            return st;
        }
        // UNIQUE may only precede INDEX.
        if (st->unique) {
            syntaxError();
        }
        // VIEW and PROCEDURE both give CreateView. The offset of the SELECT's first token is
        // recorded so parse() can keep its Jet text.
        if (acceptWord("VIEW") || acceptWord("PROCEDURE")) {
            st->kind = Statement::Kind::CreateView;
            st->name = name();
            if (isSymbol("(")) {
                st->columns = nameList();
            }
            expectWord("AS");
            viewStart_ = peek().pos;
            st->select = select();
            return st;
        }
        syntaxError();
    }

    // Reads ALTER TABLE t followed by ADD (a constraint or a column, COLUMN optional), DROP
    // CONSTRAINT name, DROP [COLUMN] name, or ALTER [COLUMN] followed by a full column definition.
    StatementP alter() {
        auto st = std::make_shared<Statement>();
        expectWord("TABLE");
        st->table = name();
        if (acceptWord("ADD")) {
            TableConstraint c;
            if (tableConstraint(c)) {
                st->kind = Statement::Kind::AlterAddConstraint;
                st->constraints.push_back(c);
                return st;
            }
            acceptWord("COLUMN");
            st->kind = Statement::Kind::AlterAddColumn;
            st->columnDefs.push_back(columnDefinition());
            return st;
        }
        if (acceptWord("DROP")) {
            if (acceptWord("CONSTRAINT")) {
                st->kind = Statement::Kind::AlterDropConstraint;
                st->name = name();
                return st;
            }
            acceptWord("COLUMN");
            st->kind = Statement::Kind::AlterDropColumn;
            st->name = name();
            return st;
        }
        if (acceptWord("ALTER")) {
            acceptWord("COLUMN");
            st->kind = Statement::Kind::AlterAlterColumn;
            st->columnDefs.push_back(columnDefinition());
            return st;
        }
        syntaxError();
    }

    // DROP INDEX also requires "ON table".
    StatementP drop() {
        auto st = std::make_shared<Statement>();
        if (acceptWord("TABLE")) {
            st->kind = Statement::Kind::DropTable;
            st->table = name();
        } else if (acceptWord("INDEX")) {
            st->kind = Statement::Kind::DropIndex;
            st->name = name();
            expectWord("ON");
            st->table = name();
        } else if (acceptWord("VIEW") || acceptWord("PROCEDURE")) {
            st->kind = Statement::Kind::DropView;
            st->name = name();
        } else {
            syntaxError();
        }
        return st;
    }

    // Reads TRANSFORM value [AS alias] SELECT ... PIVOT expr [IN (...)]. The select() call also
    // takes any ORDER BY written before PIVOT.
    StatementP transform() {
        auto st = std::make_shared<Statement>();
        st->kind = Statement::Kind::Transform;
        st->transformValue = expr();
        if (acceptWord("AS")) {
            st->transformAlias = name();
        }
        if (!isWord("SELECT")) {
            syntaxError();
        }
        st->select = select();
        expectWord("PIVOT");
        st->pivot = expr();
        if (acceptWord("IN")) {
            expectSymbol("(");
            do {
                st->pivotIn.push_back(expr());
            } while (acceptSymbol(","));
            expectSymbol(")");
        }
        return st;
    }

    // Never empty, since it always ends with an End token.
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    int depth_ = 0;

  public:
    // Stays -1 unless a CREATE VIEW was read; public so parse() can read it after statement().
    int viewStart_ = -1;
};

}  // namespace

// For CREATE VIEW the text from the SELECT onward, trimmed and stripped of trailing semicolons,
// goes into table while name holds the view name: "CREATE VIEW v AS SELECT a FROM t;" stores
// "SELECT a FROM t".
StatementP parse(const QString& sql) {
    Parser p(sql);
    StatementP st = p.statement();
    if (st->kind == Statement::Kind::CreateView && p.viewStart_ >= 0) {
        QString text = sql.mid(p.viewStart_).trimmed();
        while (text.endsWith(u';')) {
            text.chop(1);
            text = text.trimmed();
        }
        st->table = text;  // the Jet text of the view's SELECT
    }
    return st;
}

namespace {
// Statements with more literals than this are not lifted.
constexpr size_t kMaxLiftedValues = 500;
}  // namespace

std::optional<Lifted> liftLiterals(const QString& sql) {
    std::vector<Token> tokens;
    try {
        tokens = tokenize(sql);
    } catch (const SyntaxError&) {
        return std::nullopt;
    }
    // Only the first token's word is checked, so a statement that opens with "(" is never lifted.
    if (tokens.empty() || tokens[0].type != Tok::Ident) {
        return std::nullopt;
    }
    const QString first = tokens[0].text.toUpper();
    if (first != u"SELECT" && first != u"INSERT" && first != u"UPDATE" && first != u"DELETE") {
        return std::nullopt;
    }
    Lifted out;
    QString key;
    key.reserve(sql.size());
    // Builds the key from every token's text followed by a space, with literals replaced by ?n, ?s
    // or ?d according to their type. "SELECT * FROM t WHERE Id = 42" and the same text with 7 give
    // one key. Words keep their case, so "select" and "SELECT" give different keys.
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        // The count after TOP must stay a Number token for selectCore, so it stays in the
        // statement and in the key: TOP 5 and TOP 10 are different shapes.
        const bool afterTop = i > 0 && tokens[i - 1].type == Tok::Ident &&
                              tokens[i - 1].text.compare(QLatin1String("TOP"), Qt::CaseInsensitive) == 0;
        switch (t.type) {
            case Tok::Number:
            case Tok::String:
            case Tok::Date:
                if (!afterTop) {
                    LiftedValue v;
                    v.kind = t.type == Tok::Number   ? LiftedValue::Kind::Number
                             : t.type == Tok::String ? LiftedValue::Kind::Text
                                                     : LiftedValue::Kind::Date;
                    v.text = t.text;
                    out.values.push_back(v);
                    key += t.type == Tok::Number   ? QLatin1String("?n ")
                           : t.type == Tok::String ? QLatin1String("?s ")
                                                   : QLatin1String("?d ");
                    // The parameter's ValueKind travels in pos; parameters are numbered ?1, ?2,
                    // ... in order of appearance, since the value has already been pushed.
                    t.pos = static_cast<int>(v.kind == LiftedValue::Kind::Number ? ValueKind::Number
                                             : v.kind == LiftedValue::Kind::Text ? ValueKind::Text
                                                                                 : ValueKind::Date);
                    t.type = Tok::Param;
                    t.text = QStringLiteral("?%1").arg(out.values.size());
                    continue;
                }
                key += t.text + QLatin1Char(' ');
                break;
            case Tok::Bracketed:
                // Brackets stay in the key, so a bracketed name such as [a b] cannot produce the
                // same key as two bare words.
                key += QLatin1Char('[') + t.text + QLatin1String("] ");
                break;
            default:
                key += t.text + QLatin1Char(' ');
                break;
        }
    }
    // A statement with that many literals is no repeated shape (an IN list of
    // thousands of keys): it is translated with its literals in place.
    if (out.values.size() > kMaxLiftedValues) {
        return std::nullopt;
    }
    out.key = key;
    // The rewritten tokens are parsed as they are; because a Param's pos is not a text offset, any
    // failure yields nullopt rather than a message.
    Parser p(std::move(tokens));
    try {
        out.statement = p.statement();
    } catch (const SyntaxError&) {
        return std::nullopt;
    }
    return out;
}

// Only args are flattened: each node's solely owned operands are moved to a worklist before the
// node is released, so releasing it destroys no operand subtree. An operand also held elsewhere is
// left to its other owner, and select members are released normally.
Expr::~Expr() {
    // The operands that only this node holds are taken apart one by one.
    std::vector<ExprP> pending;
    for (ExprP& a : args) {
        if (a && a.use_count() == 1) {
            pending.push_back(std::move(a));
        }
    }
    while (!pending.empty()) {
        ExprP e = std::move(pending.back());
        pending.pop_back();
        for (ExprP& a : e->args) {
            if (a && a.use_count() == 1) {
                pending.push_back(std::move(a));
            }
        }
        // e now holds no operand of its own: freeing it does not recurse.
    }
}

// Compares kind, flags, arity, text, qualifier and name, then the operands recursively. position,
// height and rawKind are ignored. String values compare with case, everything else without, so
// Sum(x) equals SUM(X) but 'a' differs from 'A'. The arity check comes first, so the loop below
// can index both lists.
bool sameExpr(const Expr& a, const Expr& b) {
    if (a.kind != b.kind || a.negated != b.negated || a.star != b.star || a.args.size() != b.args.size()) {
        return false;
    }
    if (a.text.compare(b.text, a.kind == Expr::Kind::String ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0 ||
        a.qualifier.compare(b.qualifier, Qt::CaseInsensitive) != 0 ||
        a.name.compare(b.name, Qt::CaseInsensitive) != 0) {
        return false;
    }
    if (a.select || b.select || a.kind == Expr::Kind::Param) {
        return false;  // subqueries and statement parameters are never taken for equal
    }
    for (size_t i = 0; i < a.args.size(); ++i) {
        if (!sameExpr(*a.args[i], *b.args[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace vinorium::data::jetsql
