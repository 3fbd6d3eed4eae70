// Pictures of the seller setup: the courier-plan pane with its courier list open under
// 设置所有省份为... (many couriers, long names), and the sender editor on an existing sender.
#include "TestHost.h"
#include "common/CourierPlan.h"
#include "sellers/widgets/Form_Myinfo.h"
#include "sellers/widgets/Picture_wlfa.h"
#include "sellers/widgets/SellerSetup.h"
#include "support/ShotProgram.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

int main(int argc, char *argv[])
{
    ShotProgram shot(argc, argv, "shot_sellers");
    // Exits with code 2 when the picture program or its database cannot be set up.
    if (!shot.ok() || !Database::open())
        return 2;
    // This stored sender is the one that openSenderEditor opens for the second picture.
    Database::execute(QStringLiteral("insert into my_data (my_idh, my_fjr, my_phone1, my_address) values "
                                     "('淘宝:小店旗舰店', '张三', '13800000000', '行政街78号')"));
    TestHost host;
    SellerSetup setup(host, host);
    QStringList couriers{"圆通", "申通", "中通", "韵达", "顺丰", "EMS", "中外运全一快递经济型", "宅急送", "德邦物流",
                         "天天", "优速", "百世汇通"};
    setup.setCouriers(couriers);
    QStringList pairs;
    for (int i = 0; i < 34; ++i)
        pairs << CourierPlan::regions()[i] << couriers[i % couriers.size()];
    setup.setCourierPlan(CourierPlan::parse(QStringLiteral("x|F:") + pairs.join(u':')));
    host.main.resize(1000, 600);
    host.main.show();
    setup.openPlanPane();
    Picture_wlfa *pane = setup.planPane();
    // Clicking the second plan button opens the courier list; processEvents lets the list show
    // before the pane is grabbed.
    QTest::mouseClick(pane->Command_wl_fa[1], Qt::LeftButton);
    QApplication::processEvents();
    pane->grab().save(QDir(shot.out).filePath(QStringLiteral("plan_pane_list.png")));

    pane->hide();
    setup.openSenderEditor(QStringLiteral("淘宝:小店旗舰店"));
    QApplication::processEvents();
    setup.myinfo()->grab().save(QDir(shot.out).filePath(QStringLiteral("sender_editor.png")));
    return 0;
}
