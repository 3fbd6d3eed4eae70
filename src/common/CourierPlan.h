#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The courier plan of the settings row (SelectKD), parsed: the courier keywords joined by ":",
// a "|", then the plan: the flag "T" or "F" (take the courier from the buyer message and the
// seller memo first) and one region and courier pair per region, all joined by ":".
class CourierPlan
{
public:
    // The list a new settings row gets: 28 keywords (鑫飞鸿 twice) and an empty plan.
    static const QString &defaultList();
    // The 34 regions in the order of the plan's pairs.
    static const QStringList &regions();

    static CourierPlan parse(const QString &selectKD);

    QString planText;       // everything after the first "|" (the whole text when it has none)
    QStringList keywords;   // the text before the first "|", split at ":"
    QString keywordUBound;  // upper bound of keywords, as text ("27" for the default list)
    QStringList plan;       // planText split at ":"
    qint16 planUBound = -1; // upper bound of plan; -1 when the plan text is empty

    // With a plan: whether the courier is looked for in the message and memo first (element 0
    // "T"). Without a plan (planUBound -1) the option keeps its initial state: none.
    std::optional<bool> searchMessagesFirst() const;
    // Caption of region i (0-33): plan element 2i+1, ":" and plan element 2i+2; none when the
    // plan has no such elements (the caption keeps its initial "<region>:点此配置快递").
    std::optional<QString> regionCaption(int i) const;
    // The caption a region shows before any plan: "<region>:点此配置快递".
    static QString initialRegionCaption(int i);
};
