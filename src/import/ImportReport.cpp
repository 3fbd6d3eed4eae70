#include "import/ImportReport.h"

#include "orders/OrderName.h"

#include <QStringList>

namespace ImportReport {

namespace {
const QString CrLf = QStringLiteral("\r\n");
constexpr int Listed = 10;
} // namespace

QString nearQuestion(const QList<OrderImporter::NearMatch> &rows)
{
    QString text = QStringLiteral("下列%1行与已存的订单相似，可能是同一个订单，也可能是买家的新订单：").arg(rows.size());
    for (qsizetype k = 0; k < rows.size() && k < Listed; ++k) {
        const OrderImporter::NearMatch &m = rows[k];
        QString who = m.buyer.isEmpty() ? QString() : u' ' + m.buyer;
        if (m.goodsRow)
            who += QStringLiteral("（商品行）");
        text += CrLf + QStringLiteral("第%1行%2：像订单[%3]，%4")
                           .arg(m.row)
                           .arg(who, OrderName::ofStored(m.order),
                                m.printed ? QStringLiteral("已打印") : QStringLiteral("未打印"));
    }
    if (rows.size() > Listed)
        text += CrLf + QStringLiteral("……还有%1行").arg(rows.size() - Listed);
    return text + CrLf + CrLf + QStringLiteral("把这些行作为新订单导入吗？") + CrLf +
           QStringLiteral("点“是”导入；点“否”不导入这些行（其他行照常导入）。");
}

QString rowsText(const QList<int> &rows)
{
    QStringList numbers;
    for (qsizetype k = 0; k < rows.size() && k < Listed; ++k)
        numbers << QString::number(rows[k]);
    return QStringLiteral("第%1行%2").arg(numbers.join(u'、'), rows.size() > Listed ? QStringLiteral("等") : QString());
}

QString resultLine(const QString &orderCount, const OrderImporter &run)
{
    // Rows whose orders were stored before are counted apart, as a capture counts them; so are
    // the rows whose orders were deleted since, the rows that only resemble a stored order (named
    // by their rows when left out, for the seller to look at) and the rows that went into no
    // order (goods without an order to go with).
    QString apart;
    if (run.repeats() > 0)
        apart += QStringLiteral("，重复订单%1个").arg(run.repeats());
    if (run.repeatsOfDeleted() > 0)
        apart += QStringLiteral("，已删除订单%1个（未导入）").arg(run.repeatsOfDeleted());
    if (!run.nearRowsLeftOut().isEmpty())
        apart += QStringLiteral("，相似订单%1个（未导入：%2）")
                     .arg(run.nearRowsLeftOut().size())
                     .arg(rowsText(run.nearRowsLeftOut()));
    if (run.nearTaken() > 0)
        apart += QStringLiteral("，相似订单%1个（已作为新订单导入）").arg(run.nearTaken());
    if (run.lost() > 0)
        apart += QStringLiteral("，丢失订单%1个").arg(run.lost());
    return QStringLiteral("提示:Excedl中共有订单%1个，实提订单%2个，合并订单%3个%4。  ")
        .arg(orderCount)
        .arg(run.stored())
        .arg(run.merged())
        .arg(apart);
}

} // namespace ImportReport
