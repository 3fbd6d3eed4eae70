#include "capture/ScriptText.h"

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
    if (m_off == 0 && m_len == m_base.size())
        return m_base;
    return view().toString();
}

ScriptText ScriptText::mid(qsizetype start) const
{
    if (start < 1)
        throw VbError::invalidCall();
    ScriptText out = *this;
    if (start > m_len) {
        out.m_len = 0;
        return out;
    }
    out.m_off += start - 1;
    out.m_len -= start - 1;
    return out;
}

ScriptText ScriptText::mid(qsizetype start, qsizetype length) const
{
    if (start < 1 || length < 0)
        throw VbError::invalidCall();
    ScriptText out = mid(start);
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
    if (haystack.isEmpty())
        return 0;
    if (needle.isEmpty())
        return 1;
    const qsizetype at = haystack.indexOf(needle);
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
    const qsizetype at = hay.lastIndexOf(needle);
    budget.charge(at < 0 ? hay.size() : hay.size() - at);
    return at + 1;
}

ScriptText ScriptText::replaced(QStringView find, QStringView with, ScriptBudget &budget) const
{
    const QStringView hay = view();
    if (find.isEmpty() || hay.isEmpty())
        return *this;
    budget.charge(hay.size());
    // Count first, so that a blown-up result is refused before it is built.
    qsizetype count = 0;
    for (qsizetype at = hay.indexOf(find); at >= 0; at = hay.indexOf(find, at + find.size()))
        ++count;
    if (count == 0)
        return *this;
    const qint64 length = qint64(hay.size()) + qint64(count) * (qint64(with.size()) - find.size());
    ScriptBudget::checkLength(length);
    budget.charge(length);
    QString out;
    out.reserve(length);
    qsizetype from = 0;
    for (qsizetype at = hay.indexOf(find); at >= 0; at = hay.indexOf(find, from)) {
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
    ScriptText head = v.left(n);
    ScriptText rest = v.mid(n + 1);
    if (!rest.contains(head.view(), budget))
        return v;
    qint64 k = 0;
    while (rest.contains(head.view(), budget)) {
        budget.step();
        ++k;
        head = v.left(k + n);
        rest = v.mid(k + n + 1);
    }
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
    const qsizetype a = o.inStr(startMark, budget);
    const ScriptText t = o.mid(a + startMark.size());
    const qsizetype b = t.inStr(endMark, budget);
    switch (keeps) {
    case CutKeeps::Neither:
        return ScriptText::concat({o.left(a - 1).view(), t.mid(b + endMark.size()).view()}, budget);
    case CutKeeps::EndMark:
        return ScriptText::concat({o.left(a - 1).view(), t.mid(b).view()}, budget);
    case CutKeeps::StartMark:
        break;
    }
    return ScriptText::concat({o.left(a + startMark.size() - 1).view(), t.mid(b + endMark.size()).view()}, budget);
}
