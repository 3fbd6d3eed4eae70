// Prints how long the capture's text work takes: a page of about 1 MB with 200 orders through
// the page script and the goods script, and 10,000 address splits on real addresses.
#include "capture/AreaTable.h"
#include "capture/DecodingScript.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

const QStringList Addresses = {
    "浙江省 杭州市 西湖区 文三路 100号",
    "北京 北京市 朝阳区 建国路 88号 SOHO现代城",
    "上海 上海市 浦东新区 张江路 88弄 6号 302室",
    "广东省 深圳市 南山区 科技园 科苑路 15号",
    "广东省 广州市 天河区 天河路 385号",
    "江苏省 南京市 鼓楼区 中山北路 30号",
    "江苏省 苏州 工业园区 星湖街 328号",
    "四川省 成都市 武侯区 人民南路四段 1号",
    "湖北省 武汉市 洪山区 珞喻路 1037号",
    "湖北省 江夏区 文化大道 1号",
    "重庆 重庆市 渝中区 解放碑 民族路 188号",
    "重庆 重庆市 忠县 忠州镇 巴王路 3号",
    "天津 天津市 和平区 南京路 189号",
    "山东省 青岛市 市南区 香港中路 76号",
    "河南省 郑州市 金水区 花园路 39号",
    "河南省 济源市 天坛路 6号",
    "湖南省 长沙市 岳麓区 麓山南路 932号",
    "福建省 厦门市 思明区 思明南路 422号",
    "陕西省 西安市 雁塔区 长安南路 563号",
    "辽宁省 沈阳市 和平区 南京北街 206号",
    "黑龙江省 哈尔滨市 南岗区 西大直街 92号",
    "吉林省 长春市 朝阳区 人民大街 5268号",
    "安徽省 合肥市 蜀山区 长江西路 130号",
    "江西省 南昌市 东湖区 八一大道 357号",
    "云南省 昆明市 五华区 翠湖南路 2号",
    "云南省 大理州 大理市 下关镇 人民路",
    "贵州省 贵阳市 云岩区 中华北路 1号",
    "广西壮族自治区 南宁市 青秀区 民族大道 100号",
    "新疆维吾尔自治区 乌鲁木齐市 天山区 解放北路",
    "内蒙古 呼和浩特市 新城区 兴安北路 1号",
    "宁夏 银川市 兴庆区 解放西街 2号",
    "西藏 拉萨市 城关区 北京中路 1号",
    "海南省 海口市 龙华区 滨海大道 67号",
    "海南省 琼海市 嘉积镇 银海路",
    "甘肃省 兰州市 城关区 东岗西路 1号",
    "青海省 西宁市 城东区 八一路",
    "河北省 石家庄市 长安区 中山东路 1号",
    "山西省 太原市 小店区 长治路 1号",
    "广东省东莞市长安镇 长青路 1号",
    "四川省 阿坝州 九寨沟县 漳扎镇",
};

QString page(int orders)
{
    QString p = QStringLiteral("已卖出的宝贝\r\n宝贝  单价  数量  售后  买家  交易状态  实收款\r\n");
    const QString noise = QStringLiteral("宝贝详情 交易快照 查看物流 退款/退货 评价 延长收货时间 发货 备忘 "
                                         "该宝贝支持七天无理由退货，请买家确认收货后及时评价。\r\n");
    for (int i = 0; i < orders; ++i) {
        p += QStringLiteral("订单号：2026 1130 %1  成交时间：2026-11-30 21:15:08\r\n").arg(100000 + i);
        const int items = 1 + i % 3;
        for (int k = 0; k < items; ++k) {
            p += QStringLiteral("纯棉T恤 男款 短袖 圆领 %1号\r\n颜色分类：白色;尺码：XL\r\n¥%2.%3  %4\r\n")
                     .arg(k + 1)
                     .arg(19 + i % 80)
                     .arg(i % 100, 2, 10, QLatin1Char('0'))
                     .arg(1 + k);
        }
        p += QStringLiteral("买家：buyer_%1\r\n收货信息：买家%1，1380013%2，%3 ，310012\r\n")
                 .arg(i)
                 .arg(i % 10000, 4, 10, QLatin1Char('0'))
                 .arg(Addresses.at(i % Addresses.size()));
        p += QStringLiteral("买家留言：请尽快发货\r\n卖家备注：\r\n");
        while (p.size() < (i + 1) * 5200)
            p += noise;
    }
    return p;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());

    const QString script =
        TextFile::readLines(QStringLiteral(VQPO_TEST_DIR "/fixtures/order_list.dat")).join(QString());
    const QString text = page(200);
    int records = 0;
    std::vector<double> pageMs;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer t;
        t.start();
        const QString r = DecodingScript::Code_Exec(text, script, true);
        pageMs.push_back(t.nsecsElapsed() / 1e6);
        records = r.count(QStringLiteral("{|D|}"));
    }
    out << "page of " << text.size() << " characters (" << text.toUtf8().size() << " bytes UTF-8), " << records
        << " orders: stage 1 with stage 2 " << QString::number(median(pageMs), 'f', 2) << " ms (median of 9)\n";

    if (!AreaTable::installDefault())
        return 2;
    AreaTable table;
    table.Area_Load();
    std::vector<double> splitMs;
    int cities = 0;
    for (int run = 0; run < 5; ++run) {
        cities = 0;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 10000; ++i) {
            QString address = Addresses.at(i % Addresses.size()), province, city, county, endPlace;
            table.Address_Split(address, province, city, county, endPlace);
            cities += !city.isEmpty();
        }
        splitMs.push_back(t.nsecsElapsed() / 1e6);
    }
    out << "10000 address splits: " << QString::number(median(splitMs), 'f', 2) << " ms (median of 5), " << cities
        << " with a city\n";
    out.flush();
    return records == 200 && cities == 10000 ? 0 : 1;
}
