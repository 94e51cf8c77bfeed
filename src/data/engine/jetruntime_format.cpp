// Format() in the French locale: number patterns (decimal comma, no-break
// space as thousands separator), date patterns (French month and day names),
// text patterns, named formats. UTF-8 in and out.

#include "data/engine/jetruntime.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <cstring>

namespace vinorium::jet {
namespace detail {
namespace {

// Formats numbers, dates and text through pattern strings and writes French output, with a decimal
// comma, a no-break-space thousands separator and French month and day names. formatNumber and
// formatDate turn the pattern into UTF-8, classify it with patternKind, and pass it to
// formatNumberPattern, formatDatePattern or formatTextPattern. When the pattern kind differs from
// the value's kind, the value is converted first, for example a date to its serial number.
// namedFormat first maps built-in format names to patterns. A number pattern is split into up to
// four sections, and formatSection renders one section through a Decimal digit string; date
// patterns are read letter-run by letter-run in formatDateInto.
constexpr char kDecimalSep = ',';
constexpr const char* kGroupSep = "\xC2\xA0";  // U+00A0, as Windows writes French numbers

// Indexed with month - 1, so c.month must be in 1..12.
constexpr const char* kMonthShort[12] = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                                         "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
constexpr const char* kMonthLong[12] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                        "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
// Indexed with weekday(c) - 1 in formatDateInto; entry 0 is "dim.".
constexpr const char* kDayShort[7] = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
constexpr const char* kDayLong[7] = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};

// Only ASCII A-Z are lowered; any other byte, including every byte of a multi-byte UTF-8
// character, passes unchanged, so comparisons built on it ignore ASCII case only.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Sizes must match before any byte is compared, so "Fixe" never matches "Fixed".
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The size check comes first so that substr never runs past the end; istarts("AM/PM", 0, "am/pm")
// is true.
bool istarts(std::string_view a, std::size_t pos, std::string_view b) {
    return pos + b.size() <= a.size() && iequals(a.substr(pos, b.size()), b);
}

// Length of the UTF-8 character starting at p[i] (1 for an invalid byte).
std::size_t charLen(std::string_view p, std::size_t i) {
    const auto* s = reinterpret_cast<const unsigned char*>(p.data()) + i;
    const auto* e = reinterpret_cast<const unsigned char*>(p.data()) + p.size();
    const unsigned char* q = s;
    // decodeUtf8 moves q past one character; only the distance moved is used, not the decoded
    // value.
    decodeUtf8(q, e);
    return static_cast<std::size_t>(q - s);
}

// Splits a pattern on ';' outside quotes and escapes; at most 4 sections.
int splitSections(std::string_view p, std::string_view out[4]) {
    int n = 0;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (quoted) {
            // Inside quotes everything up to the closing quote is skipped, so the ';' in "\"a;b\""
            // does not split.
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '\\') {
            // Skips the escaped byte so that "\;" stays inside its section.
            ++i;
        } else if (c == ';' && n < 3) {
            out[n++] = p.substr(start, i - start);
            start = i + 1;
        }
    }
    // The last section is always stored, so the result is at least 1, and an empty pattern gives
    // one empty section.
    out[n++] = p.substr(start);
    return n;
}

// Writes the last two decimal digits, zero-padded: 7 gives "07" and 123 gives "23"; v must not be
// negative.
void put2(std::string& out, int v) {
    out.push_back(static_cast<char>('0' + (v / 10) % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

// 24 bytes hold any long long in decimal with its sign; to_chars writes no terminator, so the
// append stops at r.ptr.
void putInt(std::string& out, long long v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// --- Named formats ------------------------------------------------------------

enum class Named {
    // The pattern is not a built-in name and is used as written.
    None,
    GeneralNumber,
    YesNo,
    TrueFalse,
    OnOff,
    // A built-in number name, rendered through the pattern stored with it in the table.
    NumberPattern,
    GeneralDate,
    DatePattern,
};

// Looks up built-in names, ignoring ASCII case. On a match it sets pattern to the stored pattern
// (empty for kinds that need none) and returns the kind; otherwise pattern is left untouched and
// None is returned.
Named namedFormat(std::string_view p, std::string_view& pattern) {
    struct Entry {
        std::string_view name;
        Named kind;
        std::string_view pattern;
    };
    static constexpr Entry kEntries[] = {
        {"General Number", Named::GeneralNumber, ""},
        {"Currency", Named::NumberPattern, "#,##0.00 €;-#,##0.00 €"},
        {"Euro", Named::NumberPattern, "#,##0.00 €;-#,##0.00 €"},
        {"Fixed", Named::NumberPattern, "0.00"},
        {"Standard", Named::NumberPattern, "#,##0.00"},
        {"Percent", Named::NumberPattern, "0.00%"},
        {"Scientific", Named::NumberPattern, "0.00E+00"},
        {"Yes/No", Named::YesNo, ""},
        {"True/False", Named::TrueFalse, ""},
        {"On/Off", Named::OnOff, ""},
        {"General Date", Named::GeneralDate, ""},
        {"Long Date", Named::DatePattern, "dddd d mmmm yyyy"},
        {"Medium Date", Named::DatePattern, "dd-mmm-yy"},
        {"Short Date", Named::DatePattern, "dd/mm/yyyy"},
        {"Long Time", Named::DatePattern, "hh:nn:ss"},
        {"Medium Time", Named::DatePattern, "hh:nn"},
        {"Short Time", Named::DatePattern, "hh:nn"},
    };
    // The names are 4 ("Euro") to 14 ("General Number") bytes long, so most ordinary patterns skip
    // the table scan.
    if (p.size() < 4 || p.size() > 14) {
        return Named::None;
    }
    for (const Entry& e : kEntries) {
        if (iequals(p, e.name)) {
            pattern = e.pattern;
            return e.kind;
        }
    }
    return Named::None;
}

// --- Number patterns ------------------------------------------------------------

// A decimal with 15 significant digits: value = 0.d1d2... x 10^exp10.
struct Decimal {
    // ASCII digits with no terminator, of which only the first len count; toDecimal stores at most
    // 15.
    char d[24];
    int len = 0;
    // Position of the decimal point relative to d: 123.45 is d = "12345" with exp10 = 3. Zero is
    // len 0 with exp10 0.
    int exp10 = 0;

    // Dropping trailing zeros leaves the value unchanged; an empty digit string is reset to the
    // canonical zero.
    void trim() {
        while (len > 0 && d[len - 1] == '0') {
            --len;
        }
        if (len == 0) {
            exp10 = 0;
        }
    }
    // Keeps `keep` digits, rounding half away from zero.
    void roundAt(int keep) {
        // A rounding position before the first digit leaves nothing to keep: 0.0006 rounded to two
        // decimals (exp10 -3, keep -1) becomes zero.
        if (keep < 0) {
            len = 0;
            exp10 = 0;
            return;
        }
        if (keep >= len) {
            return;
        }
        // The value is never negative here, so checking the first dropped digit rounds half away
        // from zero. With 0.006 (d "6", exp10 -2) and keep 0, the carry turns it into d "1", exp10
        // -1, which is 0.01.
        const bool up = d[keep] >= '5';
        len = keep;
        if (up) {
            int i = len - 1;
            while (i >= 0 && d[i] == '9') {
                d[i] = '0';
                --i;
            }
            // Every kept digit was 9: 0.996 kept to 2 digits becomes "1" with exp10 1, which is
            // 1.0.
            if (i < 0) {
                d[0] = '1';
                len = std::max(len, 1);
                for (int k = 1; k < len; ++k) {
                    d[k] = '0';
                }
                ++exp10;
            } else {
                ++d[i];
            }
        }
        trim();
    }
    // Positions past the stored digits read as '0', so 1200 (d "12", exp10 4) gives '0' for
    // positions 2 and 3, and callers can ask for any integer or fraction position.
    char digit(int pos) const { return pos >= 0 && pos < len ? d[pos] : '0'; }
};

// Zero, negatives, NaN and infinities all give the zero Decimal, so callers pass the magnitude.
Decimal toDecimal(double x) {
    Decimal r;
    if (!(x > 0) || !std::isfinite(x)) {
        return r;
    }
    char buf[40];
    // One digit before the point and 14 after gives 15 significant digits: 1234.5 prints as
    // "1.23450000000000e+03".
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    const char* p = buf;
    r.d[r.len++] = *p++;
    if (*p == '.') {
        ++p;
    }
    while (p < res.ptr && *p != 'e') {
        r.d[r.len++] = *p++;
    }
    int e = 0;
    if (p < res.ptr) {
        // Skips a '+' because from_chars does not accept one; a '-' is parsed as part of the
        // exponent.
        std::from_chars(p[1] == '+' ? p + 2 : p + 1, res.ptr, e);
    }
    // Moves from d.ddd x 10^e to 0.ddd x 10^(e+1): for 1234.5, e is 3 and exp10 is 4.
    r.exp10 = e + 1;
    r.trim();
    return r;
}

struct NumToken {
    enum Kind : std::uint8_t { Lit, Zero, Hash, Point, Comma, Percent, Exp } kind;
    // Views into the pattern string, so tokens are valid only while that pattern is.
    std::string_view lit;  // Lit
    // expChar and expSign are only meaningful for Exp tokens; the sign is the one written in the
    // pattern.
    char expChar = 'E';
    char expSign = '+';
};

// Appends one token per placeholder, flag or literal. An escaped character or a quoted run becomes
// one literal, a trailing lone backslash is dropped, and a quote with no closing quote takes the
// rest of the pattern.
void tokenizeNumber(std::string_view p, std::vector<NumToken>& out) {
    bool seenPoint = false;
    for (std::size_t i = 0; i < p.size();) {
        const char c = p[i];
        NumToken t{NumToken::Lit, {}};
        if (c == '\\') {
            if (i + 1 >= p.size()) {
                break;
            }
            const std::size_t n = charLen(p, i + 1);
            t.lit = p.substr(i + 1, n);
            i += 1 + n;
        } else if (c == '"') {
            const std::size_t close = p.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? p.size() : close;
            t.lit = p.substr(i + 1, end - i - 1);
            i = end + 1;
        } else if (c == '0') {
            t.kind = NumToken::Zero;
            ++i;
        } else if (c == '#') {
            t.kind = NumToken::Hash;
            ++i;
        } else if (c == '.' && !seenPoint) {
            t.kind = NumToken::Point;
            seenPoint = true;
            ++i;
        } else if (c == ',') {
            t.kind = NumToken::Comma;
            ++i;
        } else if (c == '%') {
            t.kind = NumToken::Percent;
            ++i;
        } else if ((c == 'E' || c == 'e') && i + 1 < p.size() && (p[i + 1] == '+' || p[i + 1] == '-')) {
            t.kind = NumToken::Exp;
            t.expChar = c;
            t.expSign = p[i + 1];
            i += 2;
        } else {
            const std::size_t n = charLen(p, i);
            t.lit = p.substr(i, n);
            i += n;
        }
        out.push_back(t);
    }
}

bool isDigitToken(const NumToken& t) {
    return t.kind == NumToken::Zero || t.kind == NumToken::Hash;
}

// One section applied to x >= 0; a '-' first when negative.
void formatSection(double x, bool negative, std::string_view section, std::string& out) {
    thread_local std::vector<NumToken> tok;  // reused: no allocation per row
    tok.clear();
    tokenizeNumber(section, tok);
    const std::size_t nt = tok.size();

    // Set to nt when absent. pointIdx only counts a point that comes before the first exponent.
    std::size_t pointIdx = nt;
    std::size_t expIdx = nt;
    int percents = 0;
    bool anyDigit = false;
    for (std::size_t i = 0; i < nt; ++i) {
        if (tok[i].kind == NumToken::Point && pointIdx == nt && expIdx == nt) {
            pointIdx = i;
        } else if (tok[i].kind == NumToken::Exp && expIdx == nt) {
            expIdx = i;
        } else if (tok[i].kind == NumToken::Percent) {
            ++percents;
        }
        anyDigit = anyDigit || isDigitToken(tok[i]);
    }
    // The integer part ends at the point or the exponent, whichever comes first; the fraction runs
    // from the point to the exponent, or to the end.
    const std::size_t intEnd = std::min(pointIdx, expIdx);
    const std::size_t fracEnd = expIdx;

    // first0 is the rank among integer placeholders of the first '0'; every placeholder from there
    // on always prints a digit.
    int nInt = 0;
    int first0 = -1;
    std::size_t lastIntDigit = nt;
    for (std::size_t i = 0; i < intEnd; ++i) {
        if (isDigitToken(tok[i])) {
            if (tok[i].kind == NumToken::Zero && first0 < 0) {
                first0 = nInt;
            }
            ++nInt;
            lastIntDigit = i;
        }
    }
    bool grouping = false;
    int scale = 0;
    bool digitBefore = false;
    // In "#,##0.00" the comma has placeholders on both sides, so it turns on grouping. In "0,,"
    // both commas follow the last placeholder and divide by 1000 twice. A comma with no
    // placeholder before it does neither.
    for (std::size_t i = 0; i < intEnd; ++i) {
        if (tok[i].kind != NumToken::Comma) {
            digitBefore = digitBefore || isDigitToken(tok[i]);
            continue;
        }
        if (lastIntDigit != nt && i < lastIntDigit) {
            // A comma with digit placeholders after it (and before it): grouping.
            grouping = grouping || digitBefore;
        } else if (lastIntDigit != nt) {
            ++scale;  // after the last integer placeholder: divide by 1000
        }
    }
    // One entry per fraction placeholder, '0' or '#', used to decide which trailing zeros to drop.
    thread_local std::string fracKind;
    fracKind.clear();
    for (std::size_t i = pointIdx + 1; i < fracEnd && pointIdx < nt; ++i) {
        if (isDigitToken(tok[i])) {
            fracKind.push_back(tok[i].kind == NumToken::Zero ? '0' : '#');
        }
    }
    const int nFrac = static_cast<int>(fracKind.size());
    int expZeros = 0;
    // Zeros after the exponent set its minimum width: "0.00E+00" shows 3 as "03".
    for (std::size_t i = expIdx + 1; i < nt && expIdx < nt; ++i) {
        if (tok[i].kind == NumToken::Zero) {
            ++expZeros;
        }
    }

    // Scaling happens before rounding, so the rounding applies to the shown value.
    for (int i = 0; i < percents; ++i) {
        x *= 100.0;
    }
    for (int i = 0; i < scale; ++i) {
        x /= 1000.0;
    }

    Decimal dec = toDecimal(x);
    std::string intDigits;
    std::string fracDigits;
    int exponent = 0;
    // Scientific form: the mantissa keeps intD + nFrac significant digits. 1234.5 with "0.00E+00"
    // has intD 1 and nFrac 2, so it rounds to "123" with exp10 4 and exponent 3, giving
    // "1,23E+03".
    if (expIdx < nt) {
        // At least one mantissa digit is produced even when no placeholder comes before the point.
        const int intD = std::max(nInt, 1);
        if (dec.len > 0) {
            dec.roundAt(intD + nFrac);
            exponent = dec.exp10 - intD;
        }
        for (int k = 0; k < intD; ++k) {
            intDigits.push_back(dec.digit(k));
        }
        for (int k = 0; k < nFrac; ++k) {
            fracDigits.push_back(dec.digit(intD + k));
        }
        // Leading zeros of the mantissa are shown only by '0' placeholders.
        std::size_t lead = 0;
        while (lead < intDigits.size() && intDigits[lead] == '0') {
            ++lead;
        }
        intDigits.erase(0, lead);
    } else {
        // Fixed form: rounds to nFrac fraction places, and the integer digits are exactly exp10 of
        // them. For 1234.567 with "#,##0.00", d "1234567" rounds to "123457", giving integer
        // "1234" and fraction "57". A value below 1 has no integer digits here.
        dec.roundAt(dec.exp10 + nFrac);
        for (int k = 0; k < dec.exp10; ++k) {
            intDigits.push_back(dec.digit(k));
        }
        for (int k = 0; k < nFrac; ++k) {
            fracDigits.push_back(dec.digit(dec.exp10 + k));
        }
    }
    // In "#00", first0 is 1 and nInt is 3, so at least 2 digits print and 5 shows as "05".
    const int minDigits = first0 >= 0 ? nInt - first0 : 0;
    if (static_cast<int>(intDigits.size()) < minDigits) {
        intDigits.insert(0, static_cast<std::size_t>(minDigits) - intDigits.size(), '0');
    }
    // The sign depends on the rounded value, so -0.001 with "0.00" prints "0,00" with no minus.
    if (negative && dec.len > 0) {
        out.push_back('-');
    }

    const int L = static_cast<int>(intDigits.size());
    // A separator goes before each digit whose count of remaining digits is a multiple of 3:
    // "1234567" becomes 1 234 567.
    auto emitDigits = [&](int from, int to) {
        for (int k = from; k < to; ++k) {
            if (grouping && k > 0 && (L - k) % 3 == 0) {
                out.append(kGroupSep);
            }
            out.push_back(intDigits[static_cast<std::size_t>(k)]);
        }
    };
    // Trailing '#' fraction places that show 0 are dropped, stopping at a '0' placeholder or a
    // nonzero digit, so 1.5 with "0.##" gives "1,5".
    int lastFrac = nFrac - 1;
    while (lastFrac >= 0 && fracKind[static_cast<std::size_t>(lastFrac)] == '#' &&
           fracDigits[static_cast<std::size_t>(lastFrac)] == '0') {
        --lastFrac;
    }

    int intPlaceholder = 0;
    int fracPlaceholder = 0;
    bool intEmitted = false;
    for (std::size_t i = 0; i < nt; ++i) {
        const NumToken& t = tok[i];
        // Used when no integer placeholder exists, as in ".00": the integer digits go just before
        // the point, and there are none for 0.5, which gives ",50".
        if (i == intEnd && nInt == 0 && !intEmitted && anyDigit) {
            emitDigits(0, L);
            intEmitted = true;
        }
        switch (t.kind) {
            case NumToken::Lit:
                out.append(t.lit);
                break;
            case NumToken::Comma:
                // Commas were used up by grouping and scaling and print nothing themselves.
                break;
            case NumToken::Percent:
                out.push_back('%');
                break;
            case NumToken::Point:
                out.push_back(kDecimalSep);
                break;
            // A negative exponent always shows '-'; '+' shows only when the pattern wrote "E+",
            // and the digits are then padded to expZeros.
            case NumToken::Exp: {
                out.push_back(t.expChar);
                if (exponent < 0) {
                    out.push_back('-');
                } else if (t.expSign == '+') {
                    out.push_back('+');
                }
                std::string e;
                putInt(e, exponent < 0 ? -exponent : exponent);
                if (static_cast<int>(e.size()) < expZeros) {
                    out.append(static_cast<std::size_t>(expZeros) - e.size(), '0');
                }
                out.append(e);
                break;
            }
            case NumToken::Zero:
            case NumToken::Hash:
                // The first integer placeholder takes every surplus digit, so 12345 with "0"
                // prints in full; each later placeholder takes one digit counted from the right.
                // With "##0" and the digits "5", the first two placeholders get an index below
                // zero and print nothing.
                if (i < intEnd) {
                    const int j = intPlaceholder++;
                    if (j == 0) {
                        emitDigits(0, std::max(0, L - nInt + 1));
                    } else {
                        const int idx = L - nInt + j;
                        if (idx >= 0) {
                            emitDigits(idx, idx + 1);
                        }
                    }
                    intEmitted = true;
                } else if (i < fracEnd) {
                    const int k = fracPlaceholder++;
                    if (k <= lastFrac) {
                        out.push_back(fracDigits[static_cast<std::size_t>(k)]);
                    }
                }
                // Exponent placeholders were written with the exponent.
                break;
        }
    }
    if (!intEmitted && nInt == 0 && anyDigit && intEnd == nt) {
        emitDigits(0, L);
    }
}

// --- Date patterns ------------------------------------------------------------------

int dayOfYear(const Civil& c) {
    // 1-based: 1 January gives 1, and 31 December of a leap year gives 366.
    return static_cast<int>(daysFromCivil(c.year, c.month, c.day) - daysFromCivil(c.year, 1, 1)) + 1;
}

// Start (day number) of week 1 of a year.
std::int64_t weekOneStart(int year, int firstDay, int firstWeek) {
    const std::int64_t jan1 = daysFromCivil(year, 1, 1);
    Civil j;
    j.year = year;
    j.month = 1;
    j.day = 1;
    // wd is how many days 1 January comes after the week's first day, with firstDay on the same
    // numbering as weekday().
    const int wd = (weekday(j) - firstDay + 7) % 7;  // 0 = first day of the week
    switch (firstWeek) {
        // With wd 0..3 the week of 1 January has at least four days in the year; otherwise week 1
        // starts the next week. For example, wd 4 gives jan1 + 3.
        case 2:  // first week with four days in the year
            return jan1 - wd + (wd > 3 ? 7 : 0);
        case 3:  // first full week
            return jan1 + (wd == 0 ? 0 : 7 - wd);
        default:  // the week of 1 January
            return jan1 - wd;
    }
}

// A date before week 1 is counted from the previous year's week 1; in mode 2, late December dates
// on or after the next year's week 1 restart at 1. Example: mode 1, week starting Monday, 1
// January on a Thursday, so week 1 starts on 29 December and Monday 5 January is week 2.
int weekOfYear(const Civil& c, int firstDay, int firstWeek) {
    const std::int64_t d = daysFromCivil(c.year, c.month, c.day);
    std::int64_t start = weekOneStart(c.year, firstDay, firstWeek);
    if (d < start) {
        start = weekOneStart(c.year - 1, firstDay, firstWeek);
    } else if (firstWeek == 2) {
        const std::int64_t next = weekOneStart(c.year + 1, firstDay, firstWeek);
        if (d >= next) {
            start = next;
        }
    }
    return static_cast<int>((d - start) / 7) + 1;
}

// The length of the run of one letter at p[i], counted up to 6 (no date token
// is longer): a pattern of 100 000 "d" is read in one pass, 6 letters at a time.
std::size_t runLength(std::string_view p, std::size_t i) {
    const char c = lower(p[i]);
    std::size_t n = 1;
    while (n < 6 && i + n < p.size() && lower(p[i + n]) == c) {
        ++n;
    }
    return n;
}

// Looks for AM/PM markers outside quotes and escapes. If it finds one, every 'h' in the pattern
// uses the 12-hour clock, including hours written before the marker.
bool hasAmPm(std::string_view p) {
    bool quoted = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (quoted) {
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '\\') {
            ++i;
        } else if ((c == 'a' || c == 'A') &&
                   (istarts(p, i, "am/pm") || istarts(p, i, "a/p") || istarts(p, i, "ampm"))) {
            return true;
        }
    }
    return false;
}

// Declared ahead because longDate and the 'd' and 't' cases call back into it.
void formatDateInto(const Civil& c, std::string_view p, int firstDay, int firstWeek, std::string& out);

// The fixed week settings do not matter here, since the pattern has no 'w'.
void longDate(const Civil& c, std::string& out) {
    formatDateInto(c, "dddd d mmmm yyyy", 1, 1, out);
}

// Each case sets n, the number of pattern bytes it consumed. afterHour records whether the last
// date token was an hour; literals, quotes and escapes leave it alone, so in "hh:mm" the 'mm' is
// minutes.
void formatDateInto(const Civil& c, std::string_view p, int firstDay, int firstWeek, std::string& out) {
    const bool ampm = hasAmPm(p);
    bool afterHour = false;
    for (std::size_t i = 0; i < p.size();) {
        const char ch = p[i];
        const char l = lower(ch);
        std::size_t n = 1;
        switch (l) {
            case '\\': {
                // A lone backslash at the end keeps n at 1 and writes nothing.
                if (i + 1 < p.size()) {
                    const std::size_t cl = charLen(p, i + 1);
                    out.append(p.substr(i + 1, cl));
                    n = 1 + cl;
                }
                break;
            }
            case '"': {
                const std::size_t close = p.find('"', i + 1);
                const std::size_t end = close == std::string_view::npos ? p.size() : close;
                out.append(p.substr(i + 1, end - i - 1));
                // An unclosed quote consumes the rest of the pattern, which ends the loop.
                n = end + 1 - i;
                break;
            }
            case 'd': {
                const std::size_t run = runLength(p, i);
                // "ddddd" gives the short date and "dddddd" the long date; runs longer than 6 are
                // read 6 letters at a time.
                n = std::min<std::size_t>(run, 6);
                const int wd = weekday(c) - 1;
                switch (n) {
                    case 1:
                        putInt(out, c.day);
                        break;
                    case 2:
                        put2(out, c.day);
                        break;
                    case 3:
                        out.append(kDayShort[wd]);
                        break;
                    case 4:
                        out.append(kDayLong[wd]);
                        break;
                    case 5:
                        formatDateInto(c, "dd/mm/yyyy", 1, 1, out);
                        break;
                    default:
                        longDate(c, out);
                        break;
                }
                afterHour = false;
                break;
            }
            case 'm': {
                const std::size_t run = runLength(p, i);
                // Only "m" or "mm" straight after an hour mean minutes; longer runs always mean
                // the month.
                if (afterHour && run <= 2) {
                    n = run;
                    if (n == 1) {
                        putInt(out, c.minute);
                    } else {
                        put2(out, c.minute);
                    }
                } else {
                    // Longer runs are consumed 4 letters at a time: "mmmmm" gives the full month
                    // name and then the month number.
                    n = std::min<std::size_t>(run, 4);
                    switch (n) {
                        case 1:
                            putInt(out, c.month);
                            break;
                        case 2:
                            put2(out, c.month);
                            break;
                        case 3:
                            out.append(kMonthShort[c.month - 1]);
                            break;
                        default:
                            out.append(kMonthLong[c.month - 1]);
                            break;
                    }
                }
                afterHour = false;
                break;
            }
            case 'y': {
                const std::size_t run = runLength(p, i);
                // "yyy" reads as "yy" and then "y", so 2024 prints "24" followed by the day of the
                // year.
                if (run >= 4) {
                    n = 4;
                    putInt(out, c.year);
                } else if (run >= 2) {
                    n = 2;
                    put2(out, c.year % 100);
                } else {
                    putInt(out, dayOfYear(c));
                }
                afterHour = false;
                break;
            }
            case 'q':
                // Months 1-3 give 1, and months 10-12 give 4.
                putInt(out, (c.month - 1) / 3 + 1);
                afterHour = false;
                break;
            case 'w': {
                const std::size_t run = runLength(p, i);
                // A firstDay of 0 is replaced by 2, and a firstWeek of 0 by 1. "ww" gives the week
                // number; "w" gives the day's position 1..7 in the week, counted from fd.
                const int fd = firstDay == 0 ? 2 : firstDay;
                if (run >= 2) {
                    n = 2;
                    put2(out, weekOfYear(c, fd, firstWeek == 0 ? 1 : firstWeek));
                } else {
                    putInt(out, (weekday(c) - fd + 7) % 7 + 1);
                }
                afterHour = false;
                break;
            }
            case 'h': {
                n = std::min<std::size_t>(runLength(p, i), 2);
                int h = c.hour;
                // 0 becomes 12 and 13 becomes 1.
                if (ampm) {
                    h = h % 12;
                    if (h == 0) {
                        h = 12;
                    }
                }
                if (n == 1) {
                    putInt(out, h);
                } else {
                    put2(out, h);
                }
                afterHour = true;
                break;
            }
            case 'n':
            case 's': {
                n = std::min<std::size_t>(runLength(p, i), 2);
                const int v = l == 'n' ? c.minute : c.second;
                if (n == 1) {
                    putInt(out, v);
                } else {
                    put2(out, v);
                }
                afterHour = false;
                break;
            }
            case 'c':
                out.append(generalDate(c));
                afterHour = false;
                break;
            case 't': {
                const std::size_t run = runLength(p, i);
                // "ttttt" writes the time; shorter runs of 't' are copied one letter at a time.
                if (run >= 5) {
                    n = 5;
                    formatDateInto(c, "hh:nn:ss", 1, 1, out);
                    afterHour = false;
                } else {
                    out.push_back(ch);
                }
                break;
            }
            // The first letter sets the case for "am/pm" and "a/p": "AM/PM" prints "PM" and
            // "am/pm" prints "pm". "ampm" is always uppercase. An 'a' that starts no marker is
            // copied.
            case 'a': {
                const bool pm = c.hour >= 12;
                if (istarts(p, i, "am/pm")) {
                    const bool up = ch == 'A';
                    out.append(pm ? (up ? "PM" : "pm") : (up ? "AM" : "am"));
                    n = 5;
                } else if (istarts(p, i, "a/p")) {
                    const bool up = ch == 'A';
                    out.push_back(pm ? (up ? 'P' : 'p') : (up ? 'A' : 'a'));
                    n = 3;
                } else if (istarts(p, i, "ampm")) {
                    out.append(pm ? "PM" : "AM");
                    n = 4;
                } else {
                    out.push_back(ch);
                }
                break;
            }
            default:
                // Copies one whole UTF-8 character, so multi-byte text is never split.
                n = charLen(p, i);
                out.append(p.substr(i, n));
                break;
        }
        i += n;
    }
}

}  // namespace

// Built-in names are checked first. Otherwise the first date letter or AM/PM marker outside quotes
// and escapes makes the pattern a Date. Failing that, '0' or '#' makes it a Number, and '@', '&',
// '<' or '>' alone make it Text; a pattern with none of these, such as a bare literal, counts as a
// Number.
PatternKind patternKind(std::string_view p) {
    if (p.empty()) {
        return PatternKind::None;
    }
    std::string_view mapped;
    switch (namedFormat(p, mapped)) {
        case Named::None:
            break;
        case Named::GeneralDate:
        case Named::DatePattern:
            return PatternKind::Date;
        default:
            return PatternKind::Number;
    }
    bool digit = false;
    bool text = false;
    bool quoted = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (quoted) {
            quoted = c != '"';
            continue;
        }
        switch (lower(c)) {
            case '"':
                quoted = true;
                break;
            case '\\':
                ++i;
                break;
            case 'd':
            case 'm':
            case 'y':
            case 'q':
            case 'w':
            case 'h':
            case 'n':
            case 's':
            case 'c':
                return PatternKind::Date;
            case 't':
                if (runLength(p, i) >= 5) {
                    return PatternKind::Date;
                }
                break;
            case 'a':
                if (istarts(p, i, "am/pm") || istarts(p, i, "a/p") || istarts(p, i, "ampm")) {
                    return PatternKind::Date;
                }
                break;
            case '0':
            case '#':
                digit = true;
                break;
            case '@':
            case '&':
            case '<':
            case '>':
                text = true;
                break;
            default:
                break;
        }
    }
    if (digit) {
        return PatternKind::Number;
    }
    return text ? PatternKind::Text : PatternKind::Number;
}

// Returns false without writing anything when the value is null and no fourth section exists, when
// the value is NaN, or when a null reaches a named format that takes no pattern. "General Date"
// prints as a plain number here.
bool formatNumberPattern(double v, bool isNull, std::string_view pattern, std::string& out) {
    std::string_view p = pattern;
    std::string_view mapped;
    switch (namedFormat(pattern, mapped)) {
        case Named::GeneralNumber:
        case Named::GeneralDate:
            if (isNull) {
                return false;
            }
            out.append(shortestNumber(v));
            return true;
        case Named::YesNo:
        case Named::TrueFalse:
        case Named::OnOff: {
            if (isNull) {
                return false;
            }
            std::string_view unused;
            // A second lookup tells the three boolean names apart. Any nonzero value counts as
            // true.
            const Named k = namedFormat(pattern, unused);
            const bool t = v != 0;
            out.append(k == Named::YesNo       ? (t ? "Oui" : "Non")
                       : k == Named::TrueFalse ? (t ? "Vrai" : "Faux")
                                               : (t ? "Actif" : "Inactif"));
            return true;
        }
        case Named::NumberPattern:
        case Named::DatePattern:
            p = mapped;
            break;
        case Named::None:
            break;
    }
    std::string_view sec[4];
    const int n = splitSections(p, sec);
    // A null value is rendered by the fourth section, using the value 0.
    if (isNull) {
        if (n < 4) {
            return false;
        }
        formatSection(0.0, false, sec[3], out);
        return true;
    }
    if (std::isnan(v)) {
        return false;
    }
    std::string_view chosen = sec[0];
    bool minus = v < 0;
    // A non-empty negative section writes its own signs, so minus is cleared: -5 with "0;(0)"
    // gives "(5)". When the second section is empty, the first section is used and '-' is written.
    // The zero section applies only to an exact 0.
    if (v < 0 && n >= 2 && !sec[1].empty()) {
        chosen = sec[1];
        minus = false;
    } else if (v == 0 && n >= 3 && !sec[2].empty()) {
        chosen = sec[2];
    }
    // An empty section, such as the one from an empty pattern, falls back to the shortest number
    // form.
    if (chosen.empty()) {
        out.append(shortestNumber(v));
        return true;
    }
    // formatSection expects a magnitude and gets the sign separately.
    formatSection(std::fabs(v), minus, chosen, out);
    return true;
}

// An empty pattern and any named format that is not a date pattern give the general date form.
std::string formatDatePattern(const Civil& c, std::string_view pattern, int firstDayOfWeek,
                              int firstWeekOfYear) {
    std::string out;
    std::string_view mapped;
    switch (namedFormat(pattern, mapped)) {
        case Named::None:
            if (pattern.empty()) {
                return generalDate(c);
            }
            formatDateInto(c, pattern, firstDayOfWeek, firstWeekOfYear, out);
            return out;
        case Named::DatePattern:
            formatDateInto(c, mapped, firstDayOfWeek, firstWeekOfYear, out);
            return out;
        default:
            return generalDate(c);
    }
}

// Fills '@' and '&' placeholders with the characters of the text; empty text uses the second
// section when there is one.
std::string formatTextPattern(std::string_view text, std::string_view pattern) {
    std::string_view sec[4];
    const int ns = splitSections(pattern, sec);
    const std::string_view p = (text.empty() && ns >= 2) ? sec[1] : sec[0];

    // Tokens: placeholders '@' '&', flags '<' '>' '!', literals.
    struct Tok {
        char kind;  // '@', '&', 'L'
        std::string_view lit;
    };
    std::vector<Tok> toks;
    // The last '<' or '>' in the pattern sets lowercase or uppercase; '!' fills placeholders from
    // the left.
    int caseMode = 0;
    bool leftToRight = false;
    for (std::size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (c == '\\' && i + 1 < p.size()) {
            const std::size_t n = charLen(p, i + 1);
            toks.push_back({'L', p.substr(i + 1, n)});
            i += 1 + n;
        } else if (c == '"') {
            const std::size_t close = p.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? p.size() : close;
            toks.push_back({'L', p.substr(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == '@' || c == '&') {
            toks.push_back({c, {}});
            ++i;
        } else if (c == '<' || c == '>') {
            caseMode = c == '<' ? -1 : 1;
            ++i;
        } else if (c == '!') {
            leftToRight = true;
            ++i;
        } else {
            const std::size_t n = charLen(p, i);
            toks.push_back({'L', p.substr(i, n)});
            i += n;
        }
    }
    std::string converted;
    if (caseMode != 0) {
        // Case conversion goes through QString so that non-ASCII letters change case too; text
        // then views converted, which must stay alive until the function returns.
        const QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        converted = (caseMode < 0 ? q.toLower() : q.toUpper()).toStdString();
        text = converted;
    }
    // The text's characters.
    std::vector<std::string_view> chars;
    // The text is split into whole UTF-8 characters so that each placeholder takes complete
    // characters.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = charLen(text, i);
        chars.push_back(text.substr(i, n));
        i += n;
    }
    int np = 0;
    for (const Tok& t : toks) {
        np += t.kind != 'L' ? 1 : 0;
    }
    std::string out;
    const int L = static_cast<int>(chars.size());
    // With no placeholders, every literal is written first and the whole text after them.
    if (np == 0) {
        for (const Tok& t : toks) {
            out.append(t.lit);
        }
        out.append(text);
        return out;
    }
    int k = 0;
    for (const Tok& t : toks) {
        if (t.kind == 'L') {
            out.append(t.lit);
            continue;
        }
        // By default the last placeholder takes the last character and the first takes every
        // surplus character on the left: "@@" with "abc" gives "ab" then "c". With '!' the first
        // placeholder takes "a" and the last takes "bc". When a placeholder has no character, '@'
        // writes a space and '&' writes nothing, so "@@@" with "x" gives two spaces then "x".
        int from = 0;
        int to = 0;
        if (leftToRight) {
            from = k;
            to = (k == np - 1) ? L : k + 1;
        } else {
            to = L - np + k + 1;
            from = (k == 0) ? 0 : to - 1;
        }
        from = std::max(from, 0);
        to = std::min(to, L);
        if (from < to) {
            for (int i = from; i < to; ++i) {
                out.append(chars[static_cast<std::size_t>(i)]);
            }
        } else if (t.kind == '@') {
            out.push_back(' ');
        }
        ++k;
    }
    return out;
}

}  // namespace detail

// A date pattern reads the value as a serial date and gives an empty string when civilFromSerial
// fails. A text pattern is applied to the shortest number text. When formatNumberPattern returns
// false, as for NaN, out stays empty and so does the result.
QString formatNumber(double value, const QString& pattern) {
    if (pattern.isEmpty()) {
        return QString::fromStdString(detail::shortestNumber(value));
    }
    // p owns the bytes that pv views and must outlive every use of pv.
    const QByteArray p = pattern.toUtf8();
    const std::string_view pv(p.constData(), static_cast<std::size_t>(p.size()));
    switch (detail::patternKind(pv)) {
        case detail::PatternKind::Date: {
            detail::Civil c;
            if (!detail::civilFromSerial(value, c)) {
                return QString();
            }
            return QString::fromStdString(detail::formatDatePattern(c, pv));
        }
        case detail::PatternKind::Text:
            return QString::fromStdString(detail::formatTextPattern(detail::shortestNumber(value), pv));
        default: {
            std::string out;
            detail::formatNumberPattern(value, false, pv, out);
            return QString::fromStdString(out);
        }
    }
}

// Seconds are the smallest unit kept. A number pattern formats the date's serial value, and a text
// pattern formats the general date text.
QString formatDate(const QDateTime& dt, const QString& pattern) {
    if (!dt.isValid()) {
        return QString();
    }
    detail::Civil c;
    c.year = dt.date().year();
    c.month = dt.date().month();
    c.day = dt.date().day();
    c.hour = dt.time().hour();
    c.minute = dt.time().minute();
    c.second = dt.time().second();
    if (pattern.isEmpty()) {
        return QString::fromStdString(detail::generalDate(c));
    }
    const QByteArray p = pattern.toUtf8();
    const std::string_view pv(p.constData(), static_cast<std::size_t>(p.size()));
    switch (detail::patternKind(pv)) {
        case detail::PatternKind::Number: {
            std::string out;
            detail::formatNumberPattern(detail::serialFromCivil(c), false, pv, out);
            return QString::fromStdString(out);
        }
        case detail::PatternKind::Text:
            return QString::fromStdString(detail::formatTextPattern(detail::generalDate(c), pv));
        default:
            return QString::fromStdString(detail::formatDatePattern(c, pv));
    }
}

}  // namespace vinorium::jet
