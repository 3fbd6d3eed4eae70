/*
 * Turns page addresses into the keys that name decoding files, and tests a text for a region name.
 */
#include "capture/PageKey.h"

#include "common/ErrLog.h"
#include "common/Vb.h"

#include <array>

namespace PageKey {

QString cutAddress(const QString &address)
{
    QString a = address;
    const qsizetype bang = a.indexOf(u'!');
    if (bang >= 0)
        a.truncate(bang);
    const qsizetype question = a.indexOf(u'?');
    if (question >= 0)
        a.truncate(question);
    return a;
}

QString Code_Key(const QString &address)
{
    QString key = address;
    key.replace(QStringLiteral("://"), QStringLiteral("))"));
    key.replace(u':', u';');
    key.replace(u'/', u')');
    key.replace(u'.', u'-');
    key.replace(u'?', u'!');
    const qsizetype eq = key.indexOf(u'=');
    if (eq >= 0)
        key.truncate(eq);
    return key;
}

QString Sheng_Yn(const QString &text)
{
    static const std::array<const char *, 34> regions{
        "天津", "北京", "河北", "山西", "内蒙古", "辽宁", "吉林", "黑龙江", "上海", "江苏", "浙江", "安徽",
        "福建", "江西", "山东", "河南", "湖北", "湖南", "广东", "广西", "海南", "重庆", "四川", "贵州",
        "云南", "西藏", "陕西", "甘肃", "青海", "宁夏", "新疆", "台湾", "香港", "澳门"};
    QString answer;
    trap("154", [&] {
        answer = QStringLiteral("N");
        for (const char *r : regions) {
            // A plain substring test in list order; the first region found sets "Y" and leaves the
            // lambda.
            if (text.contains(QString::fromUtf8(r))) {
                answer = QStringLiteral("Y");
                return;
            }
        }
    });
    return answer;
}

} // namespace PageKey
