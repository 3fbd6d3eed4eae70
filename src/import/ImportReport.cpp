#include "import/ImportReport.h"

#include "orders/OrderName.h"

#include <QStringList>

namespace ImportReport {

namespace {
const QString CrLf = QStringLiteral("\r\n");
constexpr int Listed = 10;
} // namespace

namespace {

// What 是 does with a row, as the line of the question says it.
QString ifTaken(const OrderImporter::NearMatch &m)
{
    using Into = OrderImporter::Into;
    switch (m.into) {
    case Into::NewOrder:
        return QStringLiteral("作为新订单导入");
    case Into::RowsOrder:
        return QStringLiteral("并入第%1行的新订单").arg(m.intoRow);
    case Into::Nowhere:
        return m.printed ? QStringLiteral("不能导入（这个订单已打印，不能再加商品）")
                         : QStringLiteral("不能导入（这个订单正在打印或已合并到别的订单，不能再加商品）");
    case Into::StoredOrder:
        break;
    }
    QString text = m.intoOrder == m.order ? QStringLiteral("并入这个订单")
                                          : QStringLiteral("并入订单[%1]").arg(OrderName::ofStored(m.intoOrder));
    if (m.intoHolds)
        text += QStringLiteral("（它已有商品“%1”，多半是改正，应点“否”）")
                    .arg(m.goods.size() > 20 ? m.goods.left(19) + u'…' : m.goods);
    return text;
}

} // namespace

QString nearQuestion(const QList<OrderImporter::NearMatch> &rows)
{
    QString text = QStringLiteral("下列%1行与已存的订单相似，可能是同一个订单，也可能是买家的新订单：").arg(rows.size());
    for (qsizetype k = 0; k < rows.size() && k < Listed; ++k) {
        const OrderImporter::NearMatch &m = rows[k];
        QString who = m.buyer.isEmpty() ? QString() : u' ' + m.buyer;
        if (m.goodsRow)
            who += QStringLiteral("（商品行）");
        text += CrLf + QStringLiteral("第%1行%2：像订单[%3]，%4；点“是”将%5")
                           .arg(m.row)
                           .arg(who, OrderName::ofStored(m.order),
                                m.printed ? QStringLiteral("已打印") : QStringLiteral("未打印"), ifTaken(m));
    }
    if (rows.size() > Listed)
        text += CrLf + QStringLiteral("……还有%1行").arg(rows.size() - Listed);
    return text + CrLf + CrLf + QStringLiteral("导入这些行吗？") + CrLf +
           QStringLiteral("点“是”按上面所说导入；点“否”不导入这些行（其他行照常导入）。");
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
    if (run.nearTaken() > 0) {
        // Taken: each row said as what became of it. Rows stored as new orders alone are
        // counted so; rows merged or lost are named by their rows.
        QStringList how;
        if (!run.nearRowsStoredNew().isEmpty())
            how << (run.nearRowsStoredNew().size() == run.nearTaken()
                        ? QStringLiteral("已作为新订单导入")
                        : QStringLiteral("已作为新订单导入：%1").arg(rowsText(run.nearRowsStoredNew())));
        if (!run.nearRowsMerged().isEmpty())
            how << QStringLiteral("已并入订单：%1").arg(rowsText(run.nearRowsMerged()));
        if (!run.nearRowsLost().isEmpty())
            how << QStringLiteral("未能导入：%1").arg(rowsText(run.nearRowsLost()));
        apart += QStringLiteral("，相似订单%1个（%2）").arg(run.nearTaken()).arg(how.join(u'；'));
    }
    if (run.lost() > 0)
        apart += QStringLiteral("，丢失订单%1个").arg(run.lost());
    return QStringLiteral("提示:Excedl中共有订单%1个，实提订单%2个，合并订单%3个%4。  ")
        .arg(orderCount)
        .arg(run.stored())
        .arg(run.merged())
        .arg(apart);
}

} // namespace ImportReport
