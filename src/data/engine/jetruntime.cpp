// The SQL functions of the Jet runtime and their registration. Each one
// switches on sqlite3_value_type and works on the UTF-8 bytes SQLite hands
// over: no QString on the per-row paths.

#include "data/engine/jetruntime.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

namespace vinorium::jet {
namespace {

using detail::Civil;
using detail::Number;

// Each message is passed to sqlite3_result_error with length -1, so it must stay a NUL-terminated
// UTF-8 literal; SQLite copies it into the error reported for the statement.
constexpr const char* kTypeMismatch = "Type incompatible";
constexpr const char* kDivisionByZero = "Division par zéro";
constexpr const char* kOverflow = "Dépassement de capacité";
constexpr const char* kBadArgument = "Argument ou appel de procédure incorrect";
// Doubles at or below this magnitude hold every integer exactly; resultDouble hands back a whole
// double within it as an SQLite integer, so 2.5 * 2 comes back as the integer 5 rather than 5.0.
constexpr double kExactLimit = 9007199254740992.0;  // 2^53

// The text is read before its byte count so that the count measures the UTF-8 form just produced.
// A Null value gives no pointer, and then an empty view. The view lives only as long as the value
// is left unchanged, so it must not be kept past the call.
std::string_view textOf(sqlite3_value* v) {
    const auto* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    return s ? std::string_view(s, static_cast<std::size_t>(n)) : std::string_view();
}

bool isNumber(int type) {
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// For an integer, d is filled too, so callers that fall back to floating-point arithmetic can read
// value() without checking isInt.
Number numberOf(sqlite3_value* v, int type) {
    Number n;
    if (type == SQLITE_INTEGER) {
        n.isInt = true;
        n.i = sqlite3_value_int64(v);
        n.d = static_cast<double>(n.i);
    } else {
        n.d = sqlite3_value_double(v);
    }
    return n;
}

// mayBeStoredDate is a cheap first test, so parseStoredDate runs only on texts that may be stored
// dates.
bool storedDate(std::string_view t, Civil& c) {
    return detail::mayBeStoredDate(t) && detail::parseStoredDate(t, c);
}

// A value as a number for arithmetic: numbers, numeric texts, stored dates
// (as day numbers). `isDate` tells the caller a date was read.
bool toNumber(sqlite3_value* v, int type, Number& out, bool* isDate = nullptr) {
    if (isDate) {
        *isDate = false;
    }
    // The order matters: a real number wins, then a numeric text, and only then a stored date. A
    // text that reads both as a number and as a date is therefore taken as a number. A date
    // becomes its serial day number as a double.
    if (isNumber(type)) {
        out = numberOf(v, type);
        return true;
    }
    const std::string_view t = textOf(v);
    if (detail::parseNumericText(t, out)) {
        return true;
    }
    Civil c;
    if (storedDate(t, c)) {
        out.isInt = false;
        out.d = detail::serialFromCivil(c);
        if (isDate) {
            *isDate = true;
        }
        return true;
    }
    return false;
}

void resultDouble(sqlite3_context* ctx, double d) {
    // Infinity and NaN, from an overflowing product or sum, are reported as the overflow error
    // instead of being stored.
    if (!std::isfinite(d)) {
        sqlite3_result_error(ctx, kOverflow, -1);
    } else if (d == std::trunc(d) && std::fabs(d) <= kExactLimit) {
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    } else {
        sqlite3_result_double(ctx, d);
    }
}

void resultString(sqlite3_context* ctx, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so s may be a temporary destroyed right
    // after the call.
    sqlite3_result_text64(ctx, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void resultDate(sqlite3_context* ctx, double serial) {
    Civil c;
    // civilFromSerial refuses serials outside the calendar range it supports; such a date result
    // is an overflow rather than a wrong date.
    if (!detail::civilFromSerial(serial, c)) {
        sqlite3_result_error(ctx, kOverflow, -1);
        return;
    }
    resultString(ctx, detail::storedDateText(c));
}

// --- jet_num -------------------------------------------------------------------

void jetNum(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Only a text that reads as a number changes: "12" becomes the integer 12. Numbers, Null and
    // other texts pass through unchanged.
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_TEXT) {
        Number n;
        if (detail::parseNumericText(textOf(argv[0]), n)) {
            if (n.isInt) {
                sqlite3_result_int64(ctx, n.i);
            } else {
                sqlite3_result_double(ctx, n.d);
            }
            return;
        }
    }
    sqlite3_result_value(ctx, argv[0]);
}

// --- Arithmetic ------------------------------------------------------------------

enum class Op { Add, Sub, Mul, Div };

void arith(sqlite3_context* ctx, Op op, const Number& a, const Number& b) {
    // Two integers stay exact in 64-bit arithmetic as long as nothing overflows. An overflowing
    // add, subtract or multiply falls through to the double path below, where resultDouble keeps
    // it as a double.
    if (a.isInt && b.isInt) {
        sqlite3_int64 r = 0;
        bool overflow = false;
        switch (op) {
            case Op::Add:
                overflow = __builtin_add_overflow(a.i, b.i, &r);
                break;
            case Op::Sub:
                overflow = __builtin_sub_overflow(a.i, b.i, &r);
                break;
            case Op::Mul:
                overflow = __builtin_mul_overflow(a.i, b.i, &r);
                break;
            case Op::Div:
                if (b.i == 0) {
                    sqlite3_result_error(ctx, kDivisionByZero, -1);
                    return;
                }
                // Division by -1 is kept out of the integer path because INT64_MIN / -1 does not
                // fit. An exact quotient stays an integer (10 / 5 = 2), while 7 / 2 becomes the
                // double 3.5.
                if (b.i != -1 && a.i % b.i == 0) {
                    sqlite3_result_int64(ctx, a.i / b.i);
                    return;
                }
                resultDouble(ctx, static_cast<double>(a.i) / static_cast<double>(b.i));
                return;
        }
        if (!overflow) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    const double x = a.value();
    const double y = b.value();
    switch (op) {
        case Op::Add:
            resultDouble(ctx, x + y);
            return;
        case Op::Sub:
            resultDouble(ctx, x - y);
            return;
        case Op::Mul:
            resultDouble(ctx, x * y);
            return;
        case Op::Div:
            if (y == 0) {
                sqlite3_result_error(ctx, kDivisionByZero, -1);
                return;
            }
            resultDouble(ctx, x / y);
            return;
    }
}

void concatTexts(sqlite3_context* ctx, std::string_view a, std::string_view b) {
    const std::size_t n = a.size() + b.size();
    // One extra byte holds the terminating zero; the buffer's ownership passes to SQLite, which
    // frees it with sqlite3_free.
    char* buf = static_cast<char*>(sqlite3_malloc64(n + 1));
    if (!buf) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    // memcpy is skipped for empty views, whose data pointer may be null.
    if (!a.empty()) {
        std::memcpy(buf, a.data(), a.size());
    }
    if (!b.empty()) {
        std::memcpy(buf + a.size(), b.data(), b.size());
    }
    buf[n] = 0;
    sqlite3_result_text64(ctx, buf, n, sqlite3_free, SQLITE_UTF8);
}

// Reads the two operands of an arithmetic function as numbers, telling which
// are stored dates when asked. False when the result is already set: Null for
// a Null operand, an error for a text that does not read as a number.
bool operandesNumeriques(sqlite3_context* ctx, sqlite3_value** argv, Number& a, Number& b,
                         bool* dateA = nullptr, bool* dateB = nullptr) {
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    // Null in either operand makes the whole expression Null before any conversion is tried, so
    // Null + "abc" is Null and not a type error.
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return false;
    }
    if (!toNumber(argv[0], ta, a, dateA) || !toNumber(argv[1], tb, b, dateB)) {
        sqlite3_result_error(ctx, kTypeMismatch, -1);
        return false;
    }
    return true;
}

void jetAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // This fast path handles the common integer + integer case without building Number values; on
    // overflow it falls through and ends as a double in arith.
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
        const sqlite3_int64 a = sqlite3_value_int64(argv[0]);
        const sqlite3_int64 b = sqlite3_value_int64(argv[1]);
        sqlite3_int64 r = 0;
        if (!__builtin_add_overflow(a, b, &r)) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    // A text is only concatenated with another text. A text beside a number must read as a number,
    // so 1 + "2" is 3, and 1 + "x" is a type mismatch.
    const bool na = isNumber(ta);
    const bool nb = isNumber(tb);
    if (!na && !nb) {
        // Two texts concatenate.
        concatTexts(ctx, textOf(argv[0]), textOf(argv[1]));
        return;
    }
    Number a;
    Number b;
    bool dateA = false;
    bool dateB = false;
    if (!operandesNumeriques(ctx, argv, a, b, &dateA, &dateB)) {
        return;
    }
    // A stored date plus a number of days gives a date: its serial plus the days, written back as
    // stored date text.
    if (dateA || dateB) {
        resultDate(ctx, a.value() + b.value());  // a date moved by a number of days
        return;
    }
    arith(ctx, Op::Add, a, b);
}

void jetSub(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Number a;
    Number b;
    bool dateA = false;
    bool dateB = false;
    if (!operandesNumeriques(ctx, argv, a, b, &dateA, &dateB)) {
        return;
    }
    // Only a date minus a number is a date. A date minus a date, or a number minus a date, goes
    // through arith and gives a plain number of days.
    if (dateA && !dateB) {
        resultDate(ctx, a.value() - b.value());
        return;
    }
    arith(ctx, Op::Sub, a, b);
}

template <Op op>
void jetArith(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Number a;
    Number b;
    if (!operandesNumeriques(ctx, argv, a, b)) {
        return;
    }
    arith(ctx, op, a, b);
}

void jetNeg(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    Number a;
    if (!toNumber(argv[0], t, a)) {
        sqlite3_result_error(ctx, kTypeMismatch, -1);
        return;
    }
    // The negation of INT64_MIN does not fit in 64 bits; it goes through double and comes back as
    // the double 9.223372036854775808e18, which lies beyond 2^53.
    if (a.isInt && a.i != std::numeric_limits<sqlite3_int64>::min()) {
        sqlite3_result_int64(ctx, -a.i);
    } else {
        resultDouble(ctx, -a.value());
    }
}

// Operands of "\" and Mod: rounded to integers, half to even (as Jet's CLng).
bool roundedOperands(sqlite3_context* ctx, sqlite3_value** argv, sqlite3_int64& a, sqlite3_int64& b) {
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return false;
    }
    Number x;
    Number y;
    if (!toNumber(argv[0], ta, x) || !toNumber(argv[1], tb, y)) {
        sqlite3_result_error(ctx, kTypeMismatch, -1);
        return false;
    }
    auto toInt = [&](const Number& n, sqlite3_int64& out) {
        if (n.isInt) {
            out = n.i;
            return true;
        }
        // Under round-half-to-even, 2.5 becomes 2 and 3.5 becomes 4.
        const double r = std::nearbyint(n.d);  // default rounding mode: half to even
        // 9.2e18 lies just under the int64 limit, so the cast below stays in range; a larger
        // rounded value is an overflow.
        if (!std::isfinite(r) || std::fabs(r) >= 9.2e18) {
            return false;
        }
        out = static_cast<sqlite3_int64>(r);
        return true;
    };
    if (!toInt(x, a) || !toInt(y, b)) {
        sqlite3_result_error(ctx, kOverflow, -1);
        return false;
    }
    if (b == 0) {
        sqlite3_result_error(ctx, kDivisionByZero, -1);
        return false;
    }
    return true;
}

void jetIdiv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_int64 a = 0;
    sqlite3_int64 b = 0;
    if (!roundedOperands(ctx, argv, a, b)) {
        return;
    }
    if (b == -1) {
        if (a == std::numeric_limits<sqlite3_int64>::min()) {
            sqlite3_result_error(ctx, kOverflow, -1);
        } else {
            sqlite3_result_int64(ctx, -a);
        }
        return;
    }
    sqlite3_result_int64(ctx, a / b);  // C++ division truncates toward zero
}

void jetMod(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_int64 a = 0;
    sqlite3_int64 b = 0;
    if (!roundedOperands(ctx, argv, a, b)) {
        return;
    }
    // By the sign of the dividend, -7 Mod 2 is -1 and 7 Mod -2 is 1. A divisor of -1 always leaves
    // 0, and testing it first keeps INT64_MIN % -1 out of the C++ operator.
    sqlite3_result_int64(ctx, b == -1 ? 0 : a % b);  // the sign of the dividend
}

void jetPow(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Number a;
    Number b;
    if (!operandesNumeriques(ctx, argv, a, b)) {
        return;
    }
    const double x = a.value();
    const double y = b.value();
    // A negative base with a fractional exponent has no real result, for example (-8) ^ 0.5. Zero
    // raised to a negative power would divide by zero.
    if (x < 0 && y != std::trunc(y)) {
        sqlite3_result_error(ctx, kBadArgument, -1);
        return;
    }
    if (x == 0 && y < 0) {
        sqlite3_result_error(ctx, kDivisionByZero, -1);
        return;
    }
    // Whole results come back as integers through resultDouble, so 2 ^ 10 is the integer 1024.
    resultDouble(ctx, std::pow(x, y));
}

// --- Text -------------------------------------------------------------------------

// The text of a value as "&" and LIKE see it; `scratch` holds converted texts.
std::string_view displayText(sqlite3_value* v, int type, std::string& scratch) {
    // The returned view may point into scratch, so scratch must outlive every use of the view.
    // Null reads as an empty text, so "a" & Null gives "a".
    switch (type) {
        case SQLITE_INTEGER:
            scratch = detail::integerText(sqlite3_value_int64(v));
            return scratch;
        case SQLITE_FLOAT:
            scratch = detail::shortestNumber(sqlite3_value_double(v));
            return scratch;
        case SQLITE_NULL:
            return {};
        default: {
            const std::string_view t = textOf(v);
            Civil c;
            if (storedDate(t, c)) {
                scratch = detail::generalDate(c);
                return scratch;
            }
            return t;
        }
    }
}

void jetConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // With two operands, the common case, both texts go straight into one SQLite buffer without a
    // std::string.
    if (argc == 2) {
        std::string sa;
        std::string sb;
        const std::string_view a = displayText(argv[0], sqlite3_value_type(argv[0]), sa);
        const std::string_view b = displayText(argv[1], sqlite3_value_type(argv[1]), sb);
        concatTexts(ctx, a, b);
        return;
    }
    std::string out;
    std::string scratch;
    // One scratch serves every operand, because append copies its bytes before the next call
    // overwrites scratch.
    for (int i = 0; i < argc; ++i) {
        out.append(displayText(argv[i], sqlite3_value_type(argv[i]), scratch));
    }
    resultString(ctx, out);
}

void deleteLike(void* p) {
    delete static_cast<detail::LikePattern*>(p);
}

void jetLike(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int tt = sqlite3_value_type(argv[0]);
    const int tp = sqlite3_value_type(argv[1]);
    if (tt == SQLITE_NULL || tp == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string scratch;
    std::string_view text;
    // Only a number is turned into text for matching. A stored-date text is matched as it is
    // stored, not in the general date form that "&" shows.
    if (isNumber(tt)) {
        text = displayText(argv[0], tt, scratch);
    } else {
        text = textOf(argv[0]);
    }
    // The compiled pattern is kept by SQLite while the pattern argument is constant.
    auto* cached = static_cast<detail::LikePattern*>(sqlite3_get_auxdata(ctx, 1));
    if (cached) {
        sqlite3_result_int(ctx, cached->matches(text) ? 1 : 0);
        return;
    }
    std::string patternScratch;
    const std::string_view pattern =
        isNumber(tp) ? displayText(argv[1], tp, patternScratch) : textOf(argv[1]);
    auto* compiled = new detail::LikePattern(pattern);
    // The result is set before the pattern is handed over, because sqlite3_set_auxdata may destroy
    // it at once, through deleteLike, when SQLite will not keep it.
    sqlite3_result_int(ctx, compiled->matches(text) ? 1 : 0);
    sqlite3_set_auxdata(ctx, 1, compiled, deleteLike);  // may delete it at once
}

// --- Functions ---------------------------------------------------------------------

void jetInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    switch (t) {
        case SQLITE_NULL:
        case SQLITE_INTEGER:
            sqlite3_result_value(ctx, argv[0]);
            return;
        case SQLITE_FLOAT:
            // Int rounds toward minus infinity: Int(-2.5) is -3, and Int(2.7) is 2.
            resultDouble(ctx, std::floor(sqlite3_value_double(argv[0])));
            return;
        default: {
            const std::string_view s = textOf(argv[0]);
            Number n;
            if (detail::parseNumericText(s, n)) {
                if (n.isInt) {
                    sqlite3_result_int64(ctx, n.i);
                } else {
                    resultDouble(ctx, std::floor(n.d));
                }
                return;
            }
            Civil c;
            // For a date, Int keeps the day and clears the time.
            if (storedDate(s, c)) {
                c.hour = c.minute = c.second = 0;
                resultString(ctx, detail::storedDateText(c));
                return;
            }
            sqlite3_result_error(ctx, kTypeMismatch, -1);
        }
    }
}

void jetVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL || isNumber(t)) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    // parseVal reads what it can of the text and gives a double; resultDouble turns a whole result
    // into an integer.
    resultDouble(ctx, detail::parseVal(textOf(argv[0])));
}

void jetBool(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    switch (t) {
        case SQLITE_NULL:
            sqlite3_result_null(ctx);
            return;
        case SQLITE_INTEGER:
            // Jet's True is -1, not 1, and False is 0.
            sqlite3_result_int(ctx, sqlite3_value_int64(argv[0]) != 0 ? -1 : 0);
            return;
        case SQLITE_FLOAT:
            sqlite3_result_int(ctx, sqlite3_value_double(argv[0]) != 0.0 ? -1 : 0);
            return;
        default: {
            const std::string_view s = textOf(argv[0]);
            Number n;
            if (detail::parseNumericText(s, n)) {
                sqlite3_result_int(ctx, n.value() != 0.0 ? -1 : 0);
                return;
            }
            std::string_view w = s;
            while (!w.empty() && w.front() == ' ') {
                w.remove_prefix(1);
            }
            while (!w.empty() && w.back() == ' ') {
                w.remove_suffix(1);
            }
            // The `| 0x20` lowers ASCII capitals, so "VRAI" and "Oui" match the lower-case words
            // below after the spaces are trimmed.
            auto is = [&](const char* word) {
                const std::size_t len = std::strlen(word);
                if (w.size() != len) {
                    return false;
                }
                for (std::size_t i = 0; i < len; ++i) {
                    if ((w[i] | 0x20) != word[i]) {
                        return false;
                    }
                }
                return true;
            };
            if (is("true") || is("vrai") || is("oui") || is("yes") || is("on")) {
                sqlite3_result_int(ctx, -1);
            } else if (is("false") || is("faux") || is("non") || is("no") || is("off")) {
                sqlite3_result_int(ctx, 0);
            } else {
                sqlite3_result_error(ctx, kTypeMismatch, -1);
            }
        }
    }
}

void jetCmp(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool na = isNumber(ta);
    const bool nb = isNumber(tb);
    // Two texts compare by the same collate function as the JET collation, so jet_cmp and ORDER BY
    // agree on text order.
    if (!na && !nb) {
        const std::string_view a = textOf(argv[0]);
        const std::string_view b = textOf(argv[1]);
        const int r = collate(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
        sqlite3_result_int(ctx, r < 0 ? -1 : (r > 0 ? 1 : 0));
        return;
    }
    Number a;
    Number b;
    if (!toNumber(argv[0], ta, a) || !toNumber(argv[1], tb, b)) {
        sqlite3_result_error(ctx, kTypeMismatch, -1);
        return;
    }
    int r = 0;
    // Two integers compare exactly, since above 2^53 their double forms may be equal when they
    // differ.
    if (a.isInt && b.isInt) {
        r = a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
    } else {
        const double x = a.value();
        const double y = b.value();
        r = x < y ? -1 : (x > y ? 1 : 0);
    }
    sqlite3_result_int(ctx, r);
}

// Texts are counted in characters over their whole length: a text may hold
// Chr(0), where SQLite's own length() and substr() stop.
std::size_t characterCount(std::string_view t) {
    std::size_t n = 0;
    for (const char c : t) {
        // Counting every byte that is not a UTF-8 continuation byte (10xxxxxx) counts characters:
        // "café" has 5 bytes and 4 characters.
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// The byte offset of character `index` (0-based), or t.size() past the end.
std::size_t characterOffset(std::string_view t, sqlite3_int64 index) {
    std::size_t i = 0;
    while (i < t.size()) {
        // Each character start counts down index; the start byte reached at zero is the answer. An
        // index past the last character gives t.size().
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) {
            if (index == 0) {
                return i;
            }
            --index;
        }
        ++i;
    }
    return t.size();
}

void jetLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(characterCount(textOf(argv[0]))));
}

// Mid(text, start [, length]) and Left(text, length): start from 1, a
// negative length or a start below 1 is "Argument ou appel de procédure incorrect".
void substring(sqlite3_context* ctx, sqlite3_value* text, sqlite3_int64 start, sqlite3_value* length) {
    sqlite3_int64 count = -1;
    if (length) {
        // The length is checked before the start, so a Null length gives Null even when the start
        // is below 1.
        if (sqlite3_value_type(length) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        count = sqlite3_value_int64(length);
        if (count < 0) {
            sqlite3_result_error(ctx, kBadArgument, -1);
            return;
        }
    }
    if (start < 1) {
        sqlite3_result_error(ctx, kBadArgument, -1);
        return;
    }
    const std::string_view t = textOf(text);
    // A start past the end gives an empty text, not an error. Mid("vinorium", 3, 2) starts at byte
    // 2 in "norium" and ends 2 characters later at "no".
    const std::size_t from = characterOffset(t, start - 1);
    const std::string_view rest = t.substr(from);
    // A length beyond the end is cut at the end of the text: characterOffset gives rest.size()
    // then.
    const std::size_t to = count < 0 ? rest.size() : characterOffset(rest, count);
    sqlite3_result_text64(ctx, rest.data(), to, SQLITE_TRANSIENT, SQLITE_UTF8);
}

void jetMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    substring(ctx, argv[0], sqlite3_value_int64(argv[1]), argc > 2 ? argv[2] : nullptr);
}

void jetLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Left is Mid from the first character, so a negative length fails the same way.
    substring(ctx, argv[0], 1, argv[1]);
}

// CInt and CLng: the number rounded half to even, "Dépassement de capacité"
// outside the type's range (-32 768 to 32 767, -2 147 483 648 to 2 147 483 647).
template <sqlite3_int64 kMin, sqlite3_int64 kMax>
void jetCInteger(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    Number n;
    if (!toNumber(argv[0], t, n)) {
        sqlite3_result_error(ctx, kTypeMismatch, -1);
        return;
    }
    if (n.isInt) {
        // For a whole number only the range is checked; CInt(40000) is an overflow.
        if (n.i < kMin || n.i > kMax) {
            sqlite3_result_error(ctx, kOverflow, -1);
            return;
        }
        sqlite3_result_int64(ctx, n.i);
        return;
    }
    // The range is checked after rounding: CInt(2.5) is 2, and CInt(32767.5) rounds to 32768 and
    // overflows.
    const double r = std::nearbyint(n.d);  // default rounding mode: half to even
    if (!std::isfinite(r) || r < static_cast<double>(kMin) || r > static_cast<double>(kMax)) {
        sqlite3_result_error(ctx, kOverflow, -1);
        return;
    }
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
}

// --- Format ------------------------------------------------------------------------

void jetFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 1 || argc > 4) {
        sqlite3_result_error(ctx, kBadArgument, -1);
        return;
    }
    const int tv = sqlite3_value_type(argv[0]);
    std::string_view pattern;
    if (argc >= 2 && sqlite3_value_type(argv[1]) != SQLITE_NULL) {
        pattern = textOf(argv[1]);
    }
    // firstDay and firstWeek default to 1 when absent or Null. firstDay is allowed from 0 to 7 and
    // firstWeek from 0 to 3; anything else is a bad argument.
    const int firstDay =
        argc >= 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? sqlite3_value_int(argv[2]) : 1;
    const int firstWeek =
        argc >= 4 && sqlite3_value_type(argv[3]) != SQLITE_NULL ? sqlite3_value_int(argv[3]) : 1;
    if (firstDay < 0 || firstDay > 7 || firstWeek < 0 || firstWeek > 3) {
        sqlite3_result_error(ctx, kBadArgument, -1);
        return;
    }
    const detail::PatternKind kind = detail::patternKind(pattern);

    // A Null value gives Null for every pattern kind, except when a number pattern produces text
    // for it through formatNumberPattern.
    if (tv == SQLITE_NULL) {
        std::string out;
        if (kind == detail::PatternKind::Number && detail::formatNumberPattern(0.0, true, pattern, out)) {
            resultString(ctx, out);
        } else {
            sqlite3_result_null(ctx);
        }
        return;
    }

    switch (kind) {
        case detail::PatternKind::None: {
            // With no pattern, a value is shown as "&" shows it; any other text comes back
            // unchanged.
            if (tv == SQLITE_INTEGER) {
                resultString(ctx, detail::integerText(sqlite3_value_int64(argv[0])));
            } else if (tv == SQLITE_FLOAT) {
                resultString(ctx, detail::shortestNumber(sqlite3_value_double(argv[0])));
            } else {
                const std::string_view t = textOf(argv[0]);
                Civil c;
                if (storedDate(t, c)) {
                    resultString(ctx, detail::generalDate(c));
                } else {
                    sqlite3_result_value(ctx, argv[0]);
                }
            }
            return;
        }
        case detail::PatternKind::Number: {
            Number n;
            if (!toNumber(argv[0], tv, n)) {
                sqlite3_result_value(ctx, argv[0]);  // a text that is no number stays itself
                return;
            }
            std::string out;
            detail::formatNumberPattern(n.value(), false, pattern, out);
            resultString(ctx, out);
            return;
        }
        case detail::PatternKind::Date: {
            Civil c;
            bool ok = false;
            // A number is taken as a serial day. A text is tried as a stored date, then as a date
            // text, then as a numeric serial. A text that reads as none comes back unchanged.
            if (isNumber(tv)) {
                ok = detail::civilFromSerial(sqlite3_value_double(argv[0]), c);
                if (!ok) {
                    sqlite3_result_error(ctx, kOverflow, -1);
                    return;
                }
            } else {
                const std::string_view t = textOf(argv[0]);
                Number n;
                ok = storedDate(t, c) || detail::parseDateText(t, c) ||
                     (detail::parseNumericText(t, n) && detail::civilFromSerial(n.value(), c));
            }
            if (!ok) {
                sqlite3_result_value(ctx, argv[0]);
                return;
            }
            resultString(ctx, detail::formatDatePattern(c, pattern, firstDay, firstWeek));
            return;
        }
        case detail::PatternKind::Text: {
            std::string scratch;
            // A text pattern applies to the display text, so a number is formatted after
            // conversion by displayText.
            const std::string_view t = displayText(argv[0], tv, scratch);
            resultString(ctx, detail::formatTextPattern(t, pattern));
            return;
        }
    }
}

// --- Dates ---------------------------------------------------------------------------

void jetDateValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    Civil c;
    if (t == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isNumber(t)) {
        // A number is read as a serial day, so DateValue(45000.75) keeps the day and drops the
        // time.
        if (!detail::civilFromSerial(sqlite3_value_double(argv[0]), c)) {
            sqlite3_result_error(ctx, kOverflow, -1);
            return;
        }
    } else if (!detail::parseDateText(textOf(argv[0]), c)) {
        sqlite3_result_error(ctx, kTypeMismatch, -1);
        return;
    }
    // DateValue keeps only the date; the time fields are cleared before writing.
    c.hour = c.minute = c.second = 0;
    resultString(ctx, detail::storedDateText(c));
}

void jetNow(sqlite3_context* ctx, int, sqlite3_value**) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // localtime_r gives local wall-clock time and does not use the shared buffer of localtime.
    localtime_r(&now, &tm);
    Civil c;
    c.year = tm.tm_year + 1900;
    c.month = tm.tm_mon + 1;
    c.day = tm.tm_mday;
    c.hour = tm.tm_hour;
    c.minute = tm.tm_min;
    // tm_sec may be 60 for a leap second; it is clamped to 59, which the stored date text can
    // hold.
    c.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    resultString(ctx, detail::storedDateText(c));
}

// The JET collation uses the same comparison as jet_cmp, so sorting and comparing texts agree.
int jetCollate(void*, int lenA, const void* a, int lenB, const void* b) {
    return collate(static_cast<const char*>(a), lenA, static_cast<const char*>(b), lenB);
}

}  // namespace

int registerJetRuntime(sqlite3* db) {
    using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
    struct Entry {
        const char* name;
        int nArg;
        Fn fn;
        bool deterministic;
    };
    // Arity -1 lets jet_format and jet_concat take any number of arguments; jet_mid is registered
    // twice, once with 2 arguments and once with 3, both handled by jetMid.
    static const Entry kEntries[] = {
        {"jet_format", -1, jetFormat, true},
        {"jet_datevalue", 1, jetDateValue, true},
        {"jet_now", 0, jetNow, false},
        // Now() as the translator writes it: read once per run of a statement,
        // as Jet reads it. Marked deterministic, an expression of it alone (the
        // statistics' window of months) is computed once per run, not once per
        // row; jet_now itself stays out of index expressions.
        {"jet_now_run", 0, jetNow, true},
        {"jet_val", 1, jetVal, true},
        {"jet_int", 1, jetInt, true},
        {"jet_num", 1, jetNum, true},
        {"jet_add", 2, jetAdd, true},
        {"jet_sub", 2, jetSub, true},
        {"jet_mul", 2, jetArith<Op::Mul>, true},
        {"jet_div", 2, jetArith<Op::Div>, true},
        {"jet_neg", 1, jetNeg, true},
        {"jet_idiv", 2, jetIdiv, true},
        {"jet_mod", 2, jetMod, true},
        {"jet_pow", 2, jetPow, true},
        {"jet_concat", -1, jetConcat, true},
        {"jet_like", 2, jetLike, true},
        {"jet_bool", 1, jetBool, true},
        {"jet_cmp", 2, jetCmp, true},
        {"jet_len", 1, jetLen, true},
        {"jet_mid", 2, jetMid, true},
        {"jet_mid", 3, jetMid, true},
        {"jet_left", 2, jetLeft, true},
        {"jet_cint", 1, jetCInteger<-32768, 32767>, true},
        {"jet_clng", 1, jetCInteger<-2147483648LL, 2147483647LL>, true},
    };
    for (const Entry& e : kEntries) {
        // SQLITE_INNOCUOUS allows these functions in views and schema expressions under
        // trusted-schema settings. SQLITE_DETERMINISTIC lets SQLite factor out constant calls and
        // use them in indexes.
        const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (e.deterministic ? SQLITE_DETERMINISTIC : 0);
        const int rc =
            sqlite3_create_function_v2(db, e.name, e.nArg, flags, nullptr, e.fn, nullptr, nullptr, nullptr);
        // Registration stops at the first failure and returns its SQLite code. Functions
        // registered before it stay registered, and the collation is not created.
        if (rc != SQLITE_OK) {
            return rc;
        }
    }
    // The collation is registered last; its result code is the function's result when every
    // function succeeded.
    return sqlite3_create_collation_v2(db, "JET", SQLITE_UTF8, nullptr, jetCollate, nullptr);
}

}  // namespace vinorium::jet
