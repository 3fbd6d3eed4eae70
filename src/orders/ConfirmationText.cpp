/*
 * Builds the text a buyer is asked to confirm from one row's cells. The phone part depends on
 * which numbers are filled in. Header lines, fields, an end mark and a closing request are joined
 * by CR LF. lacksCourier lets the caller show noCourierMessage instead of the text.
 */
#include "orders/ConfirmationText.h"

#include "common/StartupFiles.h"
#include "common/Vb.h"

bool ConfirmationText::lacksCourier() const
{
    return Vb::Trim(courier).isEmpty();
}

QString ConfirmationText::vendorSite()
{
    return StartupFiles::BuiltInServer;
}

QString ConfirmationText::noCourierMessage()
{
    return QStringLiteral("您还没有设置物流单据！\r\n请点右边的按钮设置。\r\n设置完成后才能核对订单信息。");
}

QString ConfirmationText::text() const
{
    const QString br = QStringLiteral("\r\n");
    QString phones;
    // Two numbered lines when both phones are set. Only phone2, or neither, gives one line
    // carrying phone2, which is empty in the second case.
    if (!phone1.isEmpty() && !phone2.isEmpty())
        phones = QStringLiteral("您的电话1:") + phone1 + br + QStringLiteral("您的电话2:") + phone2 + br;
    else if (!phone1.isEmpty())
        phones = QStringLiteral("您的电话:") + phone1 + br;
    else
        phones = QStringLiteral("您的电话:") + phone2 + br;

    const QString endMark = QStringLiteral("〓〓需确认的信息结束〓〓");
    QString t = QStringLiteral("【以下信息由『Velto打单』软件自动生成】") + br + QStringLiteral("【官方网站：") +
                vendorSite() + QStringLiteral("】") + br + br + QStringLiteral("〓〓需确认的交易信息〓〓") + br +
                QStringLiteral("您的ID:") + buyerId + br + QStringLiteral("您的真实姓名:") + name + br + phones +
                QStringLiteral("您的邮编:") + zipcode + br + QStringLiteral("您的收货省:") + province + br +
                QStringLiteral("您的收货市:") + city + br + QStringLiteral("您的收货县:") + county + br +
                QStringLiteral("您的收货地址:") + address + br + QStringLiteral("物流公司:") + courier + br +
                QStringLiteral("您购买的商品:") + br + goods + br + endMark + br + br +
                QStringLiteral("请您确认上面的信息是否正确，尤其注意姓名、电话、地址和物流公司。");
    // An empty line before the end mark (empty goods, or goods ending in a break) goes: one pass.
    return t.replace(br + br + endMark, br + endMark);
}
