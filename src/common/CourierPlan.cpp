/*
 * Splits the SelectKD setting into a keyword list and a plan list, and answers lookups on the
 * plan: the flag in element 0 and the region captions built from pairs of later elements. Only
 * parse fills a plan, and each query first checks planUBound, so a default-built plan answers
 * none.
 */
#include "common/CourierPlan.h"

#include "common/Vb.h"

const QString &CourierPlan::defaultList()
{
    static const QString list = QStringLiteral("圆通:申通:中通:韵达:顺丰:汇通:天天:E邮宝:EMS:宅急送:邮政:一邦:德邦:"
                                               "鑫飞鸿:亚风:快捷:捷达:全日通:SND:龙邦:港中能达:"
                                               "时空速递:星辰急便:CCES:中外运全一:优速:鑫飞鸿:速尔|");
    return list;
}

const QStringList &CourierPlan::regions()
{
    static const QStringList list =
        QStringLiteral("北京 天津 重庆 上海 河北 山西 辽宁 吉林 黑龙江 湖南 湖北 河南 山东 江西 安徽 浙江 "
                       "江苏 福建 台湾 青海 甘肃 陕西 云南 四川 海南 广东 贵州 澳门 香港 西藏 内蒙 新疆 宁夏 广西")
            .split(u' ');
    return list;
}

CourierPlan CourierPlan::parse(const QString &selectKD)
{
    CourierPlan p;
    // Positions are 1-based and 0 means no bar: for "a:b|T:x", bar is 4, Left takes "a:b" and Mid
    // takes "T:x".
    const qsizetype bar = Vb::InStr(selectKD, QStringLiteral("|"));
    const QString keywordText = bar > 0 ? Vb::Left(selectKD, bar - 1) : selectKD;
    p.planText = bar > 0 ? Vb::Mid(selectKD, bar + 1) : selectKD;
    p.keywords = Vb::Split(keywordText, QStringLiteral(":"));
    p.keywordUBound = QString::number(p.keywords.size() - 1);
    p.plan = Vb::Split(p.planText, QStringLiteral(":"));
    p.planUBound = qint16(p.plan.size() - 1);
    return p;
}

std::optional<bool> CourierPlan::searchMessagesFirst() const
{
    if (planUBound == -1)
        return std::nullopt;
    return plan[0] == u"T";
}

std::optional<QString> CourierPlan::regionCaption(int i) const
{
    // Region i reads elements 2i+1 and 2i+2, so region 0 needs planUBound of at least 2 (three
    // elements).
    if (planUBound == -1 || i < 0 || 2 * i + 2 > planUBound)
        return std::nullopt;
    return plan[2 * i + 1] + u':' + plan[2 * i + 2];
}

QString CourierPlan::initialRegionCaption(int i)
{
    return regions().value(i) + QStringLiteral(":点此配置快递");
}
