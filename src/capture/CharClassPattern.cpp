/*
 * Matches text against slash-separated character-class patterns. parseSearch turns
 * "offset/class/..." into one class code per element, and findLocation slides those codes along
 * the text, returning the first matching position plus the offset. compare walks "class/count"
 * pairs from the first character, and Compare_single tests one character. The budgeted forms
 * charge a ScriptBudget per character tested. compare and Compare_single run inside trap and give
 * false when it fails.
 */
#include "capture/CharClassPattern.h"

#include "capture/ScriptBudget.h"
#include "common/ErrLog.h"
#include "common/Vb.h"

#include <vector>

namespace {

// Only ASCII 0 to 9 count as digits here; other Unicode digits do not.
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Classes of a search pattern.
enum class SearchClass { N, NN, D, ND, DN, NDN, C, NC, K, NK, Literal };

// A name must match exactly, case included; anything else, such as "n", is a literal.
SearchClass searchClass(const QString &s)
{
    if (s == u"N")
        return SearchClass::N;
    if (s == u"NN")
        return SearchClass::NN;
    if (s == u"D")
        return SearchClass::D;
    if (s == u"ND")
        return SearchClass::ND;
    if (s == u"DN")
        return SearchClass::DN;
    if (s == u"NDN")
        return SearchClass::NDN;
    if (s == u"C")
        return SearchClass::C;
    if (s == u"NC")
        return SearchClass::NC;
    if (s == u"K")
        return SearchClass::K;
    if (s == u"NK")
        return SearchClass::NK;
    return SearchClass::Literal;
}

// Each class pairs with its complement: N/NN is digit, D/ND is point, DN/NDN is digit or point,
// C/NC is none of digit, point or blank, and K/NK is blank. A literal matches only when it is
// exactly the one character ch.
bool searchMatch(SearchClass k, const QString &literal, QChar ch)
{
    const char16_t c = ch.unicode();
    const bool digit = isDigit(c), point = c == u'.', blank = c == u' ';
    switch (k) {
    case SearchClass::N:
        return digit;
    case SearchClass::NN:
        return !digit;
    case SearchClass::D:
        return point;
    case SearchClass::ND:
        return !point;
    case SearchClass::DN:
        return digit || point;
    case SearchClass::NDN:
        return !digit && !point;
    case SearchClass::C:
        return !digit && !point && !blank;
    case SearchClass::NC:
        return digit || point || blank;
    case SearchClass::K:
        return blank;
    case SearchClass::NK:
        return !blank;
    case SearchClass::Literal:
        return literal.size() == 1 && literal.at(0) == ch;
    }
    return false;
}

// Compare_single's table; an empty character matches nothing.
bool singleMatch(QStringView ch, const QString &cls)
{
    if (ch.isEmpty())
        return false;
    const char16_t c = ch.at(0).unicode();
    if (cls == u"N")
        return isDigit(c);
    if (cls == u"D")
        return c == u'.';
    // Unlike the search class C, this C accepts the blank: only digits and "." are excluded.
    if (cls == u"C")
        return !isDigit(c) && c != u'.';
    if (cls == u"K")
        return c == u' ';
    return cls == ch;
}

// Each logged pattern error costs the run this much, so a faulty script cannot flood the log.
constexpr qint64 LoggedErrorCost = 1'000'000;

} // namespace

qint16 CharClassPattern::Find_location(const QString &text, const QString &pattern, qint16 start)
{
    return findLocation(text, pattern, start, nullptr);
}

CharClassPattern::SearchPattern CharClassPattern::parseSearch(const QString &pattern)
{
    SearchPattern p;
    p.elements = Vb::Split(pattern, QStringLiteral("/"));
    if (p.elements.isEmpty())
        throw VbError::subscript();
    p.offset = Vb::CInt(p.elements.at(0));
    // A placeholder for the offset keeps classes[k] aligned with elements[k].
    p.classes.push_back(0);
    for (qsizetype k = 1; k < p.elements.size(); ++k)
        p.classes.push_back(static_cast<unsigned char>(searchClass(p.elements.at(k))));
    return p;
}

qint16 CharClassPattern::findLocation(QStringView text, const QString &pattern, int start, ScriptBudget *budget)
{
    // Positions are 16-bit: a longer text overflows its length.
    if (text.size() > 32767)
        throw VbError::overflow();
    if (budget)
        budget->charge(pattern.size());
    return findLocation(text, parseSearch(pattern), start, budget);
}

qint16 CharClassPattern::findLocation(QStringView text, const SearchPattern &pattern, int start, ScriptBudget *budget)
{
    if (text.size() > 32767)
        throw VbError::overflow();
    const qsizetype n = pattern.elements.size() - 1;
    const qsizetype len = text.size();
    qint64 checks = 0;
    for (qint64 p = start;; ++p) {
        // No match may end on the last character. With "ab12x" and "0/N/N", p=3 tests "1" and "2"
        // and returns 3. With "ab12", p + n > len stops the scan at p=3 (5 > 4), giving 9999.
        if (p > len || p + n > len) {
            if (budget)
                budget->charge(checks + 1);
            return NotFound;
        }
        bool all = true;
        for (qsizetype k = 1; k <= n; ++k) {
            const qint64 pos = p + k - 1;
            if (pos < 1)
                throw VbError::invalidCall();
            ++checks;
            if (!searchMatch(SearchClass(pattern.classes[k]), pattern.elements.at(k), text.at(pos - 1))) {
                all = false;
                break;
            }
        }
        // Checks are charged in batches above 4096; each return charges what remains plus one.
        if (budget && checks > 4096) {
            budget->charge(checks);
            checks = 0;
        }
        if (all) {
            if (budget)
                budget->charge(checks + 1);
            // A match at 3 with offset -1 gives 2; a sum outside 16 bits raises overflow.
            const qint64 r = p + pattern.offset;
            if (r < -32768 || r > 32767)
                throw VbError::overflow();
            return static_cast<qint16>(r);
        }
    }
}

bool CharClassPattern::Compare(const QString &text, const QString &pattern)
{
    return compare(text, pattern, nullptr);
}

bool CharClassPattern::compare(QStringView text, const QString &pattern, ScriptBudget *budget)
{
    bool result = false;
    qint64 tests = 0;
    // The budget is charged outside the trap: running out of it ends the whole run.
    const bool ok = trap("wmb36", [&] {
        const QStringList parts = Vb::Split(pattern, QStringLiteral("/"));
        tests += parts.size();
        qsizetype pos = 0;
        auto charAt = [&](qsizetype p) { return p <= text.size() ? text.mid(p - 1, 1) : QStringView(); };
        for (qsizetype j = 0; j < parts.size(); j += 2) {
            const QString &cls = parts.at(j);
            if (j + 1 >= parts.size())
                throw VbError::subscript();
            const QString &count = parts.at(j + 1);
            // Takes up to 9999 matching characters, possibly none, and steps back off the first
            // one that fails.
            if (count == u"*") {
                for (int i = 0; i < 9999; ++i) {
                    ++pos;
                    ++tests;
                    if (!singleMatch(charAt(pos), cls)) {
                        --pos;
                        break;
                    }
                }
            } else {
                const qint32 times = Vb::CLng(count);
                for (qint32 i = 0; i < times; ++i) {
                    ++pos;
                    ++tests;
                    // A short run returns from the lambda only, so result stays false while the
                    // trap still succeeds.
                    if (!singleMatch(charAt(pos), cls))
                        return;
                }
            }
        }
        result = true;
    });
    // A failed trap adds LoggedErrorCost to the tests counted.
    if (budget)
        budget->charge(ok ? tests : tests + LoggedErrorCost);
    return result;
}

bool CharClassPattern::Compare_single(const QString &character, const QString &characterClass)
{
    bool result = false;
    trap("wmb38", [&] { result = singleMatch(character, characterClass); });
    return result;
}
