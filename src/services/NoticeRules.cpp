/*
 * Text and slot handling for the notice ticker: the settings line, the page path, the dated cache
 * line and the rotation over at most five notices. A fetched page that passes accepts becomes a
 * cache line. slotsOf splits that line back into slots, isCurrent checks its date against today,
 * and tick walks the text slots.
 */
#include "services/NoticeRules.h"

#include "common/Vb.h"

#include <QUrl>

namespace NoticeRules {

Settings parseSettings(const QString &line)
{
    const qsizetype bar = line.indexOf(u'|');
    if (bar < 0)
        return {line, QString()};
    return {line.left(bar), line.mid(bar + 1)};
}

Switch switchOf(const QString &noticeSwitch)
{
    if (noticeSwitch.isEmpty())
        return Switch::Off;
    return noticeSwitch == QStringLiteral("ON") ? Switch::On : Switch::Unchanged;
}

QString pagePath(const QString &resellerKey)
{
    return QStringLiteral("/oem/") + QString::fromLatin1(QUrl::toPercentEncoding(resellerKey)) +
           QStringLiteral("/ad.txt");
}

QString dateText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QStringList slotsOf(const QString &cacheLine)
{
    return Vb::Split(cacheLine, Separator);
}

bool isCurrent(const QStringList &fields, const QDate &today)
{
    return !fields.isEmpty() && fields.first() == dateText(today);
}

bool accepts(const QString &htmlText)
{
    return !htmlText.isEmpty() && htmlText.left(10).contains(u'|');
}

QString cacheLine(const QString &htmlText, const QDate &today)
{
    QString text = Vb::Replace(htmlText, QStringLiteral("<PRE>"), QString());
    text = Vb::Replace(text, QStringLiteral("\r\n"), Separator);
    text = Vb::Replace(text, QStringLiteral("</PRE>"), QString());
    // mid(1) drops the page's first character. A page "|A\r\nB" becomes today's date, the
    // separator, "A", the separator, "B".
    return dateText(today) + Separator + text.mid(1);
}

Tick tick(const QStringList &fields, int index)
{
    // At least eleven slots (the date plus five text/link pairs) are needed before any slot is
    // read; fewer gives Nothing.
    if (fields.size() <= 10)
        return {};
    bool any = false;
    for (int k = 1; k <= 5 && !any; ++k)
        any = !fields.at(2 * k - 1).isEmpty();
    if (!any)
        return {Tick::Stop, index};
    int next = index;
    // The loop always ends, because the check above found a non-empty text. From index 5 with only
    // notice 1's text set, next goes to 6, wraps to 1 and shows notice 1.
    do {
        ++next;
        if (next >= 6)
            next = 1;
    } while (fields.at(2 * next - 1).isEmpty());
    return {Tick::Show, next};
}

} // namespace NoticeRules
