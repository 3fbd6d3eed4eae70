/*
 * Edits the 34 region captions of the courier-plan pane and turns them into the stored plan text.
 * Each caption keeps its region prefix up to the first colon; `apply`, `applyPending` and `reset`
 * replace only the part after it. `planText` joins the flag and the captions, and `selectKD` puts
 * the keyword part in front.
 */
#include "sellers/PlanCaptions.h"

#include "common/CourierPlan.h"
#include "common/Vb.h"
#include "common/VbError.h"

QString PlanCaptions::unsetMark()
{
    return QStringLiteral("点此配置快递");
}

QString PlanCaptions::regionKept(const QString &caption)
{
    const qsizetype colon = Vb::InStr(caption, QStringLiteral(":"));
    // For example, in "North:Fast" the colon is at 6, so Left keeps "North:".
    return colon > 0 ? Vb::Left(caption, colon) : QString();
}

void PlanCaptions::apply(QStringList &captions, const QString &target, const QString &courier)
{
    if (target.isEmpty() || courier.isEmpty())
        return;
    // CInt throws on a target that is not a number; a region past the list's end throws the
    // subscript error.
    const int t = Vb::CInt(target);
    if (t >= 0) {
        if (t >= captions.size())
            throw VbError::subscript();
        captions[t] = regionKept(captions[t]) + courier;
    } else if (t == -1 || t == -3) {
        for (QString &c : captions)
            if (t == -1 || Vb::InStr(c, unsetMark()) > 0)
                c = regionKept(c) + courier;
    }
}

void PlanCaptions::applyPending(QStringList &captions, const QString &target, const QString &courier)
{
    bool isNumber = false;
    const int t = target.toInt(&isNumber);
    // toInt never throws, and the bounds check against both Count and the list's size keeps apply
    // from failing.
    if (isNumber && t >= 0 && t < Count && t < captions.size())
        apply(captions, target, courier);
}

void PlanCaptions::reset(QStringList &captions)
{
    for (QString &c : captions)
        c = regionKept(c) + unsetMark();
}

bool PlanCaptions::hasUnset(const QStringList &captions)
{
    for (const QString &c : captions)
        if (Vb::InStr(c, unsetMark()) > 0)
            return true;
    return false;
}

QString PlanCaptions::planText(bool searchMessagesFirst, const QStringList &captions)
{
    QString text = searchMessagesFirst ? QStringLiteral("T") : QStringLiteral("F");
    for (const QString &c : captions)
        text += u':' + c;
    return text;
}

QString PlanCaptions::selectKD(QString &keywordText, const QString &planText)
{
    // An empty keyword part takes the default list without its last character.
    if (keywordText.isEmpty())
        keywordText = Vb::Left(CourierPlan::defaultList(), Vb::Len(CourierPlan::defaultList()) - 1);
    return keywordText + u'|' + planText;
}
