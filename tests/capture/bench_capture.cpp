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
#include <random>
#include <vector>

namespace {

// Forty sample addresses, with parts mostly split by spaces; some skip a level or run parts
// together. page() uses them in turn, one per order, and realisticPage() picks them at random. The
// split benchmark cycles through them, and main() exits 0 only if every split in the last run
// gives a city.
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

// Builds a plain order list of the given count. Each order is padded with filler lines until the
// text reaches a multiple of 5200 characters, so 200 orders give at least 1,040,000 UTF-16
// characters.
QString page(int orders)
{
    // The column header line comes once, before any order.
    QString p = QStringLiteral("已卖出的宝贝\r\n宝贝  单价  数量  售后  买家  交易状态  实收款\r\n");
    const QString noise = QStringLiteral("宝贝详情 交易快照 查看物流 退款/退货 评价 延长收货时间 发货 备忘 "
                                         "该宝贝支持七天无理由退货，请买家确认收货后及时评价。\r\n");
    for (int i = 0; i < orders; ++i) {
        p += QStringLiteral("订单号：2026 1130 %1  成交时间：2026-11-30 21:15:08\r\n").arg(100000 + i);
        // Goods per order cycle through 1, 2, 3: order 0 has one line, order 1 two, order 2 three,
        // order 3 one again.
        const int items = 1 + i % 3;
        for (int k = 0; k < items; ++k) {
            // Price is ¥(19 + i % 80).(i % 100, two digits) and quantity is k + 1. For example, i
            // = 5 and k = 0 give "¥24.05  1".
            p += QStringLiteral("纯棉T恤 男款 短袖 圆领 %1号\r\n颜色分类：白色;尺码：XL\r\n¥%2.%3  %4\r\n")
                     .arg(k + 1)
                     .arg(19 + i % 80)
                     .arg(i % 100, 2, 10, QLatin1Char('0'))
                     .arg(1 + k);
        }
        // QString::arg replaces every %1, so the buyer id and the consignee both carry i. The
        // phone is 1380013 plus i % 10000 in four digits, and the address is Addresses[i % 40].
        p += QStringLiteral("买家：buyer_%1\r\n收货信息：买家%1，1380013%2，%3 ，310012\r\n")
                 .arg(i)
                 .arg(i % 10000, 4, 10, QLatin1Char('0'))
                 .arg(Addresses.at(i % Addresses.size()));
        p += QStringLiteral("买家留言：请尽快发货\r\n卖家备注：\r\n");
        // Filler is added after each order until the page reaches (i + 1) * 5200 characters. This
        // keeps orders spaced evenly and the total size near 1 MB whatever each order's own
        // length.
        while (p.size() < (i + 1) * 5200)
            p += noise;
    }
    return p;
}

// An order page's text as the browser gives it: the site's frame around 200 orders that
// differ in goods (one to eight, long titles, their options), buyers, addresses, messages and
// remarks, with each order's own links, states, amounts and tracking. About 1 MB in UTF-8.
QString realisticPage(int orders)
{
    // A fixed seed makes every call in the same build produce the same page, so timings from
    // different runs compare the same text.
    std::mt19937 rnd(20261130);
    // pick returns a random element; an empty list would divide by zero, and every list passed
    // here has entries.
    auto pick = [&rnd](const QStringList &from) { return from.at(int(rnd() % from.size())); };
    // number is inclusive at both ends. For example, number(3, 14) is 3 + rnd() % 12, so it ranges
    // over 3 to 14.
    auto number = [&rnd](int lo, int hi) { return lo + int(rnd() % unsigned(hi - lo + 1)); };
    const QStringList brands{"优衣库同款", "南极人", "恒源祥", "小米生态链", "公牛", "苏泊尔", "三只松鼠", "良品铺子",
                             "安踏", "李宁", "回力", "贝亲", "全棉时代", "洁柔", "得力", "晨光", "绿联", "倍思"};
    const QStringList products{"纯棉短袖T恤男夏季宽松圆领打底衫", "加厚珊瑚绒睡衣女秋冬套装可外穿",
                               "无线蓝牙耳机半入耳式降噪超长续航", "不锈钢保温杯大容量316食品级",
                               "坚果大礼包每日坚果混合装零食", "儿童防滑运动鞋透气网面学生跑步鞋",
                               "一次性洗脸巾加厚棉柔巾抽取式", "中性笔0.5mm黑色办公学生用速干",
                               "Type-C数据线快充线适用手机平板", "家用电饭煲4L智能预约多功能",
                               "插线板带USB排插多孔位电源延长线", "婴儿纱布口水巾新生儿洗脸小方巾",
                               "男士休闲裤直筒宽松弹力垂感长裤", "厨房置物架壁挂免打孔调料收纳架"};
    const QStringList colours{"白色", "黑色", "藏青", "浅灰", "卡其", "粉色", "雾霾蓝", "军绿", "酒红", "米白"};
    const QStringList sizes{"S", "M", "L", "XL", "2XL", "3XL", "均码", "36", "38", "40", "42", "500ml", "1.5米"};
    const QStringList states{"等待卖家发货", "买家已付款", "等待卖家发货 [申请退款中]", "卖家已发货", "交易成功"};
    const QStringList surnames{"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴", "欧阳", "司马"};
    const QStringList given{"伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰",
                            "娟", "涛", "明", "超", "秀兰", "霞"};
    const QStringList streets{"人民路", "解放大道", "中山北路", "建设路", "文化路", "新华街", "长江西路", "学院路",
                              "工业园区星湖街", "滨江大道", "光明巷", "花园路"};
    const QStringList messages{"", "", "", "请发顺丰，谢谢", "周末不在家，请放快递柜", "送人的，不要放价格单",
                               "麻烦多送几个小样", "请尽快发货，着急用", "发韵达，其他快递到不了",
                               "尺码换成L码，颜色不变", "到了打电话，门卫不代收"};
    const QStringList remarks{"", "", "", "已核对地址", "补发赠品一份", "老客户，优先发", "编号7 已改价",
                              "缺货 联系买家换色", "合并发货"};

    // The site's header, navigation and search form come before the first order, so the script has
    // to skip text that belongs to no order.
    QString p = QStringLiteral(
        "亲，请登录 免费注册 手机逛淘宝 淘宝网首页 我的淘宝 已买到的宝贝 我的足迹 购物车 收藏夹 商品分类 "
        "卖家中心 免费开店 已卖出的宝贝 出售中的宝贝 卖家服务 联系客服 网站导航\r\n"
        "千牛卖家中心\r\n交易管理\r\n已卖出的宝贝\r\n发货\r\n物流工具\r\n物流服务\r\n我要寄快递\r\n"
        "宝贝管理\r\n发布宝贝\r\n出售中的宝贝\r\n仓库中的宝贝\r\n店铺管理\r\n查看淘宝店铺\r\n店铺装修\r\n"
        "宝贝名称： 成交时间： 请选择时间范围起始 - 请选择时间范围结束 买家昵称： 订单状态： 全部 评价状态： 全部 "
        "订单编号： 物流服务： 全部 售后服务： 全部 交易类型： 所有类型 订单类型： 全部 搜索订单 批量导出\r\n"
        "近三个月订单 等待买家付款 等待发货 已发货 退款中 需要评价 成功的订单 关闭的订单 三个月前订单\r\n"
        "已卖出的宝贝\r\n宝贝  单价  数量  售后  买家  交易状态  实收款  评价\r\n"
        "全选 批量发货 批量标记 批量免运费 不显示已关闭的订单 上一页 下一页\r\n");
    for (int i = 0; i < orders; ++i) {
        p += QStringLiteral("订单号：%1 %2 %3  成交时间：2026-%4-%5 %6:%7:%8\r\n")
                 .arg(number(1000, 3999))
                 .arg(number(1000, 9999))
                 .arg(number(100000, 999999))
                 .arg(number(9, 11), 2, 10, QLatin1Char('0'))
                 .arg(number(1, 28), 2, 10, QLatin1Char('0'))
                 .arg(number(0, 23), 2, 10, QLatin1Char('0'))
                 .arg(number(0, 59), 2, 10, QLatin1Char('0'))
                 .arg(number(0, 59), 2, 10, QLatin1Char('0'));
        // Each order gets between 3 and 14 goods blocks. Each block has a title, a snapshot
        // marker, options, price and quantity, a description, a code, attributes and service tags.
        const int goods = number(3, 14);
        for (int k = 0; k < goods; ++k) {
            p += pick(brands) + u' ' + pick(products) + QStringLiteral(" 2026新款 ") + pick(colours) +
                 QStringLiteral("\r\n[交易快照]\r\n颜色分类：") + pick(colours) + QStringLiteral(";尺码：") +
                 pick(sizes) + QStringLiteral("\r\n")
                 + QStringLiteral("¥%1.%2  %3\r\n").arg(number(3, 899)).arg(number(0, 99), 2, 10, QLatin1Char('0')).arg(number(1, 5));
            p += QStringLiteral("宝贝描述：") + pick(products) + QStringLiteral("，") + pick(products) +
                 QStringLiteral("，官方正品 品质保证 支持验货\r\n");
            p += QStringLiteral("商家编码：%1-%2\r\n宝贝属性：").arg(pick(brands)).arg(number(1000, 99999)) + pick(colours) +
                 u' ' + pick(sizes) + QStringLiteral(" 材质：") + pick({"纯棉", "涤纶", "不锈钢", "硅胶", "ABS", "竹纤维"}) +
                 QStringLiteral("\r\n") + pick({"七天无理由退货", "运费险", "极速退款", "假一赔四", "48小时内发货"}) +
                 u' ' + pick({"正品保障", "破损包退", "坏单包赔", "晚发必赔"}) + QStringLiteral("\r\n");
            // About one goods block in four also gets a refund marker line.
            if (rnd() % 4 == 0)
                p += QStringLiteral("退款/退货\r\n");
        }
        // The address is a sample address plus a random street and house number. Half the time it
        // also gets a building and room.
        const QString address = Addresses.at(int(rnd() % Addresses.size())) + u' ' + pick(streets) +
                                QString::number(number(1, 999)) + QStringLiteral("号") +
                                (rnd() % 2 ? QStringLiteral(" %1栋%2室").arg(number(1, 30)).arg(number(101, 2808)) : QString());
        p += QStringLiteral("买家：%1%2\r\n").arg(pick({"tb", "jd_", "小", "love", "mm"})).arg(number(10000, 99999999));
        // The phone is "1" plus two digits from 30 to 89 plus eight digits, eleven digits in all.
        p += QStringLiteral("收货信息：") + pick(surnames) + pick(given) + QStringLiteral("，1") +
             QString::number(number(30, 89)) + QString::number(number(10000000, 99999999)) + QStringLiteral("，") +
             address + QStringLiteral(" ，") + QString::number(number(100000, 850000)) + QStringLiteral("\r\n");
        p += QStringLiteral("买家留言：") + pick(messages) + QStringLiteral("\r\n卖家备注：") + pick(remarks) +
             QStringLiteral("\r\n");
        // The state and action links follow each order's buyer lines, so state words such as 发货
        // appear in every order body.
        p += pick(states) + QStringLiteral("\r\n详情\r\n(含快递：¥%1.00)\r\n手机订单\r\n发货\r\n延长收货时间\r\n"
                                           "备忘\r\n和我联系\r\n旺旺在线\r\n").arg(number(0, 12));
        // The lambda just before the action line is called on the spot. It adds 4 to 12 tracking
        // lines, so order lengths vary further.
        p += QStringLiteral("支付宝交易号：%1%2\r\n订单来源：").arg(number(20261100, 20261130)).arg(number(10000000, 99999999)) +
             pick({"手机淘宝", "淘宝网页", "淘宝直播", "聚划算", "天猫超市"}) + QStringLiteral("\r\n物流方式：") +
             pick({"快递", "EMS", "平邮", "无需物流"}) + QStringLiteral("  运费：¥%1.00\r\n").arg(number(0, 15)) +
             QStringLiteral("店铺优惠：满%1减%2  优惠券：-¥%3.00  积分抵扣：-¥%4.%5\r\n")
                 .arg(number(99, 399)).arg(number(5, 50)).arg(number(0, 30)).arg(number(0, 9)).arg(number(0, 99), 2, 10, QLatin1Char('0')) +
             QStringLiteral("应付总额：¥%1.%2  实付款：¥%3.%4\r\n")
                 .arg(number(20, 2999)).arg(number(0, 99), 2, 10, QLatin1Char('0')).arg(number(20, 2999)).arg(number(0, 99), 2, 10, QLatin1Char('0')) +
             QStringLiteral("付款时间：2026-11-%1 %2:%3  发货时间：  收货时间：\r\n")
                 .arg(number(1, 30), 2, 10, QLatin1Char('0')).arg(number(0, 23), 2, 10, QLatin1Char('0')).arg(number(0, 59), 2, 10, QLatin1Char('0')) +
             QStringLiteral("标记：") + pick({"无", "红旗", "黄旗", "绿旗", "蓝旗", "紫旗"}) +
             QStringLiteral("  评价：") + pick({"未评价", "买家已评", "双方已评"}) + QStringLiteral("\r\n") +
             QStringLiteral("物流信息：\r\n") +
             [&] {
                 QString track;
                 const int steps = number(4, 12);
                 for (int k = 0; k < steps; ++k)
                     track += QStringLiteral("2026-11-%1 %2:%3 【%4】快件已到达 %5转运中心，正发往下一站 %6\r\n")
                                  .arg(number(1, 30), 2, 10, QLatin1Char('0'))
                                  .arg(number(0, 23), 2, 10, QLatin1Char('0'))
                                  .arg(number(0, 59), 2, 10, QLatin1Char('0'))
                                  .arg(pick({"杭州市", "广州市", "成都市", "武汉市", "郑州市"}))
                                  .arg(pick({"华东", "华南", "西南", "华中", "华北"}))
                                  .arg(pick({"萧山", "白云", "双流", "江夏", "新郑"}));
                 return track;
             }() +
             QStringLiteral("查看物流 修改地址 修改价格 关闭交易 打印快递单 打印发货单 电子面单 合并订单 拆分订单 导出订单 订单备注 "
                            "联系买家 退款详情 投诉维权\r\n");
    }
    // A pager and footer come after the last order, so trailing text follows the final record.
    p += QStringLiteral("全选 批量发货 批量标记 批量免运费 上一页 1 2 3 下一页 到第 页 确定\r\n"
                        "关于淘宝 合作伙伴 营销中心 廉正举报 联系客服 开放平台 诚征英才 联系我们 网站地图 法律声明及隐私权政策\r\n"
                        "© 2003-2026 Taobao.com 版权所有\r\n");
    return p;
}

// Takes the vector by value, so sorting does not disturb the caller's data, then returns the
// element at size / 2. With 9 runs that is index 4, the fifth smallest. It needs a non-empty
// vector, and every call here passes 9 or 5 values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // A QCoreApplication is created first, before any other Qt work in this program.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    // ProgramFolder is pointed at a fresh temporary directory, which is removed when dir goes out
    // of scope at the end of main.
    ProgramFolder::setRoot(dir.path());

    // The fixture's lines are joined with no separator into one script string.
    const QString script =
        TextFile::readLines(QStringLiteral(VQPO_TEST_DIR "/fixtures/order_list.dat")).join(QString());
    const QString text = page(200);
    int records = 0;
    std::vector<double> pageMs;
    // There are nine timed runs of the same input. records keeps only the last run's count of
    // "{|D|}" markers, which main() expects to equal 200.
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer t;
        t.start();
        const QString r = DecodingScript::Code_Exec(text, script, true);
        // nsecsElapsed() / 1e6 gives fractional milliseconds, so short runs are not rounded to
        // zero.
        pageMs.push_back(t.nsecsElapsed() / 1e6);
        records = r.count(QStringLiteral("{|D|}"));
    }
    out << "page of " << text.size() << " characters (" << text.toUtf8().size() << " bytes UTF-8), " << records
        << " orders: stage 1 with stage 2 " << QString::number(median(pageMs), 'f', 2) << " ms (median of 9)\n";

    // The same on an order page as the browser gives it.
    const QString real = realisticPage(200);
    int realRecords = 0;
    std::vector<double> realMs;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer t;
        t.start();
        // The same script and flag are used on the realistic page, so the two timings differ only
        // by their input.
        const QString r = DecodingScript::Code_Exec(real, script, true);
        realMs.push_back(t.nsecsElapsed() / 1e6);
        realRecords = r.count(QStringLiteral("{|D|}"));
    }
    out << "realistic page of " << real.size() << " characters (" << real.toUtf8().size() << " bytes UTF-8), "
        << realRecords << " orders: stage 1 with stage 2 " << QString::number(median(realMs), 'f', 2)
        << " ms (median of 9)\n";

    // If the default area table cannot be installed, main() returns 2. This keeps a setup failure
    // apart from a wrong result, which returns 1.
    if (!AreaTable::installDefault())
        return 2;
    AreaTable table;
    // The table is loaded once, before timing starts, so the runs measure only the splits.
    table.Area_Load();
    std::vector<double> splitMs;
    int cities = 0;
    // cities is reset at the start of each of the five runs, so the value checked at the end
    // covers only the last 10,000 splits.
    for (int run = 0; run < 5; ++run) {
        cities = 0;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 10000; ++i) {
            // Each call gets its own copy of the sample address and fresh empty outputs, so
            // nothing carries over from the previous split.
            QString address = Addresses.at(i % Addresses.size()), province, city, county, endPlace;
            table.Address_Split(address, province, city, county, endPlace);
            // The bool adds 1 when the split produced a city.
            cities += !city.isEmpty();
        }
        splitMs.push_back(t.nsecsElapsed() / 1e6);
    }
    out << "10000 address splits: " << QString::number(median(splitMs), 'f', 2) << " ms (median of 5), " << cities
        << " with a city\n";
    out.flush();
    // The exit code is 0 only if both pages yield exactly 200 records and all 10,000 splits in the
    // last run found a city. Otherwise it is 1.
    return records == 200 && realRecords == 200 && cities == 10000 ? 0 : 1;
}
