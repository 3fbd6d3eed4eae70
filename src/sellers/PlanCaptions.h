#pragma once

#include <QString>
#include <QStringList>

// The region captions of the courier-plan pane ("<region>:<courier>", or
// "<region>:点此配置快递" while unset) and how they become the stored plan.
class PlanCaptions
{
public:
    static constexpr int Count = 34;

    static QString unsetMark(); // "点此配置快递"

    // The caption up to and including its first ":"; "" when it has none.
    static QString regionKept(const QString &caption);

    // A courier applied to the edit target: "0".."33" one region, "-1" every region, "-3" every
    // region still unset; any other negative target changes nothing, nor does an empty target
    // or courier. Throws VbError on a target that is not a number or not a region.
    static void apply(QStringList &captions, const QString &target, const QString &courier);
    // The choice still pending when a pane button is pressed (a courier selected in the list
    // but not reported): applied only for a one-region target "0".."33"; any other target,
    // or no courier, changes nothing and never fails.
    static void applyPending(QStringList &captions, const QString &target, const QString &courier);
    static void reset(QStringList &captions);
    static bool hasUnset(const QStringList &captions);

    // "T" or "F", then ":" and each caption.
    static QString planText(bool searchMessagesFirst, const QStringList &captions);
    // The stored string: the keyword part (the default list when it is empty), "|", the plan.
    static QString selectKD(QString &keywordText, const QString &planText);
};
