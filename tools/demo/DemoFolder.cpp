#include "DemoFolder.h"

#include "common/CourierPlan.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/SettingsRow.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFile>

namespace DemoFolder {

QString pageUrl(const QString &serverUrl, const QString &page)
{
    return serverUrl + QStringLiteral("/vqpo/demo/") + page;
}

QString northCourier()
{
    return QStringLiteral("木棉速递");
}

QString southCourier()
{
    return QStringLiteral("青禾快运");
}

void installCouriers(const QString &contentDir)
{
    // The sample templates: 101 is 木棉速递, 102 青禾快运.
    const QString board = QDir(contentDir).filePath(QStringLiteral("vqpo/board/"));
    const QString delivery = ProgramFolder::file(QStringLiteral("data/delivery/"));
    for (const auto &[id, name] : {std::pair{"101", "木棉速递"}, std::pair{"102", "青禾快运"}}) {
        for (const char *ext : {"vqg", "vqm", "dat"}) {
            const QString to = delivery + QString::fromUtf8(name) + u'.' + QLatin1String(ext);
            QFile::remove(to);
            QFile::copy(board + QLatin1String(id) + u'.' + QLatin1String(ext) + QStringLiteral(".txt"), to);
        }
        if (!Database::scalar(QStringLiteral("SELECT Delivery_Name FROM Delivery_list WHERE Delivery_Name = ?"), {QString::fromUtf8(name)}).isValid())
            Database::execute(QStringLiteral("INSERT INTO Delivery_list(Delivery_Name) VALUES (?)"), {QString::fromUtf8(name)});
    }

    // The north goes with 木棉速递, the rest with 青禾快运.
    static const QStringList north{QStringLiteral("天津"), QStringLiteral("北京"),   QStringLiteral("河北"),
                                   QStringLiteral("山西"), QStringLiteral("内蒙古"), QStringLiteral("辽宁"),
                                   QStringLiteral("吉林"), QStringLiteral("黑龙江"), QStringLiteral("山东"),
                                   QStringLiteral("河南")};
    QString plan = QStringLiteral("F");
    for (const QString &region : CourierPlan::regions())
        plan += u':' + region + u':' + (north.contains(region) ? northCourier() : southCourier());
    SettingsRow::saveColumn(QStringLiteral("SelectKD"), CourierPlan::defaultList() + plan);
}

void prepare(const QString &serverUrl, const QString &contentDir)
{
    // The settings row as the program's first start makes it (every print item, menu flag and
    // font set); the demo then changes what it needs.
    SettingsRow().load();
    TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("g_url.dat")), serverUrl);
    installCouriers(contentDir);

    // The browser button opens the demo shop's order page. The templates and the plan are in
    // place, so the first-use guide has nothing to ask; its introduction would leave the demo
    // for the vendor's video page.
    QStringList flags(7, QStringLiteral("0"));
    flags[0] = QString::number(ShopFavourite);
    flags[3] = flags[4] = flags[6] = QStringLiteral("1");
    SettingsRow::saveColumn(QStringLiteral("SoftSet"), SettingsRow::encodeSoftSet(flags));

    const struct
    {
        const char *title;
        const char *page;
    } pages[] = {
        {"演示:青木小铺订单", "shop/orders.html"},     {"演示:无解码文件", "nofile/orders.html"},
        {"演示:无地址页面", "noaddress/list.html"},    {"演示:服务器乱码", "garbage/orders.html"},
        {"演示:服务器出错", "broken/orders.html"},     {"演示:服务器很慢", "slow/orders.html"},
    };
    QString line = QStringLiteral("1");
    for (const auto &p : pages)
        line += QStringLiteral("[IE]") + QString::fromUtf8(p.title) + QStringLiteral("{IEF}") +
                pageUrl(serverUrl, QString::fromUtf8(p.page));
    TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/code/IE.txt")), line);

    TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/淘宝;qingmu_demo.njp")),
                           QStringLiteral("0[NJF]陶瓷杯 收纳篮 花瓶 餐垫 托盘"));
}

} // namespace DemoFolder
