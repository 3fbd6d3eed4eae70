/*
 * Implements the interpreters' text registers and the text functions built on them, each charging
 * its work to a ScriptBudget. A ScriptText is a window, an offset and a length, into one QString,
 * so mid and left only move the window, while replaced and concat check the length limit and
 * charge the result before they build it. Searches go through scriptIndexOf and scriptLastIndexOf,
 * which leave short needles to Qt and scan longer ones for candidates before falling back to
 * Knuth-Morris-Pratt. removeRepeatedRegion and cutBetween combine these pieces for the REPLACECF
 * and CUT commands.
 */
#include "capture/ScriptText.h"

#include <algorithm>
#include <vector>

namespace {

// Qt's search is quick, but for needles of more than a few characters it can take time in
// proportion to the product of both lengths (a page of "a" and a needle "baaa…"), which a
// budget counted in characters would not see. Such needles are searched in linear time:
// Knuth-Morris-Pratt, skipping to the next possible start at the speed of a character search.
constexpr qsizetype ShortNeedle = 5;

// `hay` is a callable rather than a view so the same search can read a text backwards without
// copying it; `n` is the number of positions it can give, and the search starts at `from`.
template <typename At>
qsizetype kmpSearch(qsizetype n, QStringView needle, At hay, qsizetype from)
{
    const qsizetype m = needle.size();
    // border[i] is the length of the longest proper prefix of needle[0..i] that is also its
    // suffix; for "abab" it is 0, 0, 1, 2.
    std::vector<qsizetype> border(size_t(m), 0);
    for (qsizetype i = 1, k = 0; i < m; ++i) {
        while (k > 0 && needle[i] != needle[k])
            k = border[size_t(k - 1)];
        if (needle[i] == needle[k])
            ++k;
        border[size_t(i)] = k;
    }
    // k counts the needle characters matched so far; on a mismatch it falls back along the border
    // table instead of moving the start, so each haystack character is passed once.
    qsizetype k = 0;
    for (qsizetype i = from; i < n; ++i) {
        while (k > 0 && hay(i) != needle[k])
            k = border[size_t(k - 1)];
        if (hay(i) == needle[k] && ++k == m)
            return i - m + 1;
    }
    return -1;
}

} // namespace

qsizetype scriptIndexOf(QStringView haystack, QStringView needle, qsizetype from)
{
    // An empty needle also takes this path, so needle.front() below is only read on a needle of
    // six or more characters.
    if (needle.size() <= ShortNeedle)
        return haystack.indexOf(needle, from);
    // No match can fit in what is left after `from`.
    if (from + needle.size() > haystack.size())
        return -1;
    const QChar first = needle.front();
    const qsizetype n = haystack.size();
    const qsizetype m = needle.size();
    // The common case first: candidates found by the character search, checked whole, but
    // only while the checks stay cheap; then the linear search from where this one stopped.
    qsizetype compared = 0;
    // A candidate whose needle would run past the end cannot match, so the scan stops there.
    for (qsizetype at = haystack.indexOf(first, from); at >= 0 && at + m <= n; at = haystack.indexOf(first, at + 1)) {
        qsizetype k = 1;
        while (k < m && haystack[at + k] == needle[k])
            ++k;
        if (k == m)
            return at;
        compared += k;
        // The checks so far may cost at most four times the span searched plus the needle.
        // Example: from 0, m 10, a first candidate at 0 that fails after 9 characters gives 9,
        // under 40, so the scan goes on; a page of repeated near-misses soon passes the bound and
        // the rest is searched from the current candidate in linear time.
        if (compared > 4 * (at - from + m))
            return kmpSearch(n, needle, [&](qsizetype i) { return haystack[i]; }, at);
    }
    return -1;
}

qsizetype scriptLastIndexOf(QStringView haystack, QStringView needle)
{
    if (needle.size() <= ShortNeedle)
        return haystack.lastIndexOf(needle);
    if (needle.size() > haystack.size())
        return -1;
    // The same search on both texts read backwards.
    QString reversed(needle.size(), Qt::Uninitialized);
    std::reverse_copy(needle.begin(), needle.end(), reversed.begin());
    const qsizetype n = haystack.size();
    // Position i of the reversed reading is haystack[n - 1 - i], so the first reversed match is
    // the last forward one. Example: n 10 and a needle of 6 at forward 3..8 is found at reversed
    // 1, and 10 - 1 - 6 gives 3.
    const qsizetype r = kmpSearch(n, reversed, [&](qsizetype i) { return haystack[n - 1 - i]; }, 0);
    return r < 0 ? -1 : n - r - needle.size();
}

bool ScriptText::equals(QStringView other, ScriptBudget &budget) const
{
    // Texts of different lengths are told apart without charging anything.
    if (other.size() != m_len)
        return false;
    budget.charge(m_len);
    return view() == other;
}

ScriptText::ScriptText(const QString &text)
    : m_base(text)
    , m_len(text.size())
{}

ScriptText::ScriptText(QString &&text)
    : m_base(std::move(text))
    , m_len(m_base.size())
{}

QString ScriptText::toString() const
{
    // When the window covers the whole base, the base is returned as it is; otherwise a new string
    // of the piece is made.
    if (m_off == 0 && m_len == m_base.size())
        return m_base;
    return view().toString();
}

ScriptText ScriptText::mid(qsizetype start) const
{
    // Positions count from 1, so a start below 1 is an invalid call.
    if (start < 1)
        throw VbError::invalidCall();
    ScriptText out = *this;
    // A start past the end gives an empty text rather than an error.
    if (start > m_len) {
        out.m_len = 0;
        return out;
    }
    // Example: a length of 10 and mid(3) move the offset by 2 and leave 8 characters, positions 3
    // to 10.
    out.m_off += start - 1;
    out.m_len -= start - 1;
    return out;
}

ScriptText ScriptText::mid(qsizetype start, qsizetype length) const
{
    if (start < 1 || length < 0)
        throw VbError::invalidCall();
    ScriptText out = mid(start);
    // A length running past the end is cut to what is there.
    out.m_len = qMin(out.m_len, length);
    return out;
}

ScriptText ScriptText::left(qsizetype length) const
{
    if (length < 0)
        throw VbError::invalidCall();
    ScriptText out = *this;
    out.m_len = qMin(m_len, length);
    return out;
}

qsizetype scriptInStr(QStringView haystack, QStringView needle, ScriptBudget &budget)
{
    // An empty haystack answers 0 even for an empty needle.
    if (haystack.isEmpty())
        return 0;
    if (needle.isEmpty())
        return 1;
    const qsizetype at = scriptIndexOf(haystack, needle);
    // The charge runs to the end of the match, or over the whole haystack when there is none; -1 +
    // 1 then returns 0 for absent.
    budget.charge(at < 0 ? haystack.size() : at + needle.size());
    return at + 1;
}

qsizetype ScriptText::inStr(QStringView needle, ScriptBudget &budget) const
{
    return scriptInStr(view(), needle, budget);
}

qsizetype ScriptText::inStrRev(QStringView needle, ScriptBudget &budget) const
{
    if (m_len == 0 || needle.isEmpty())
        return 0;
    const QStringView hay = view();
    const qsizetype at = scriptLastIndexOf(hay, needle);
    // The backward search reads from the end down to the match start, so that stretch is what is
    // charged.
    budget.charge(at < 0 ? hay.size() : hay.size() - at);
    return at + 1;
}

ScriptText ScriptText::replaced(QStringView find, QStringView with, ScriptBudget &budget) const
{
    const QStringView hay = view();
    if (find.isEmpty() || hay.isEmpty())
        return *this;
    // The search over the whole text is charged before counting.
    budget.charge(hay.size());
    // Count first, so that a blown-up result is refused before it is built; each occurrence
    // costs its own work twice over, however short.
    qsizetype count = 0;
    for (qsizetype at = scriptIndexOf(hay, find); at >= 0; at = scriptIndexOf(hay, find, at + find.size())) {
        ++count;
        // Every 1024 occurrences are paid for while counting, so a text with millions of short
        // matches runs out of budget before the result is built.
        if ((count & 1023) == 0)
            budget.charge(1024 * ScriptBudget::MatchCost);
    }
    if (count == 0)
        return *this;
    // Worked in 64 bits because count times the length difference can exceed a qsizetype. Example:
    // a text of 100 with 10 occurrences of "ab" replaced by "xyz" gives 100 + 10 × 1 = 110,
    // charged 110 + 80.
    const qint64 length = qint64(hay.size()) + qint64(count) * (qint64(with.size()) - find.size());
    ScriptBudget::checkLength(length);
    budget.charge(length + qint64(count) * ScriptBudget::MatchCost);
    QString out;
    out.reserve(length);
    qsizetype from = 0;
    // The search resumes after the previous occurrence, so occurrences do not overlap, matching
    // the counting pass.
    for (qsizetype at = scriptIndexOf(hay, find); at >= 0; at = scriptIndexOf(hay, find, from)) {
        out += hay.mid(from, at - from);
        out += with;
        from = at + find.size();
    }
    out += hay.mid(from);
    return ScriptText(std::move(out));
}

ScriptText ScriptText::concat(std::initializer_list<QStringView> parts, ScriptBudget &budget)
{
    qint64 length = 0;
    for (QStringView p : parts)
        length += p.size();
    // The length limit is checked and the result charged before any character is copied.
    ScriptBudget::checkLength(length);
    budget.charge(length);
    QString out;
    out.reserve(length);
    for (QStringView p : parts)
        out += p;
    return ScriptText(std::move(out));
}

ScriptText removeRepeatedRegion(const ScriptText &v, qint64 n, ScriptBudget &budget)
{
    // head is the first n characters and rest everything after them.
    ScriptText head = v.left(n);
    ScriptText rest = v.mid(n + 1);
    if (!rest.contains(head.view(), budget))
        return v;
    qint64 k = 0;
    // Each round grows the head by one character and takes one step, so the number of rounds is
    // bounded by the step limit.
    while (rest.contains(head.view(), budget)) {
        budget.step();
        ++k;
        head = v.left(k + n);
        rest = v.mid(k + n + 1);
    }
    // The last head that still occurred in the rest is one shorter than the head that failed.
    // Example: "甲乙市丙甲乙市丁" with n 2 grows "甲乙" to "甲乙市", fails at "甲乙市丙", keeps "甲乙市" and the rest
    // "丙甲乙市丁", and since it ends in 市 the result is "甲乙市丙丁".
    head = v.left(k + n - 1);
    rest = v.mid(k + n);
    static const QString regionEnds = QStringLiteral("市县区旗州京津庆");
    if (!head.isEmpty() && regionEnds.contains(head.view().back()))
        return ScriptText::concat({head.view(), rest.replaced(head.view(), u"", budget).view()}, budget);
    return v;
}

ScriptText cutBetween(const ScriptText &o, QStringView startMark, QStringView endMark, CutKeeps keeps,
                      ScriptBudget &budget)
{
    // a is the 1-based position of the start mark, and t everything after it; b is the end mark's
    // position within t.
    const qsizetype a = o.inStr(startMark, budget);
    const ScriptText t = o.mid(a + startMark.size());
    const qsizetype b = t.inStr(endMark, budget);
    switch (keeps) {
    case CutKeeps::Neither:
        // Example: "x<a>y</a>z" with marks "<a>" and "</a>" gives a 2, t "y</a>z" and b 2, so
        // Neither gives "xz", EndMark "x</a>z" and StartMark "x<a>z".
        return ScriptText::concat({o.left(a - 1).view(), t.mid(b + endMark.size()).view()}, budget);
    case CutKeeps::EndMark:
        return ScriptText::concat({o.left(a - 1).view(), t.mid(b).view()}, budget);
    case CutKeeps::StartMark:
        break;
    }
    return ScriptText::concat({o.left(a + startMark.size() - 1).view(), t.mid(b + endMark.size()).view()}, budget);
}
