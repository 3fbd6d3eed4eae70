#include "sellers/CourierChoice.h"

#include "common/Recordset.h"
#include "common/Vb.h"
#include "common/VbError.h"

namespace {

const QString &element(const QStringList &list, qsizetype i)
{
    if (i < 0 || i >= list.size())
        throw VbError::subscript();
    return list[i];
}

} // namespace

CourierChoice::Missing CourierChoice::missing(const QStringList &couriers, const CourierPlan &plan)
{
    if (couriers.isEmpty())
        return Missing::Couriers;
    if (plan.planUBound == -1)
        return Missing::Plan;
    return Missing::Nothing;
}

QString CourierChoice::choose(QString &message, const QString &address, const CourierPlan &plan,
                              const QStringList &couriers)
{
    message = Vb::UCase(message);
    const QStringList &p = plan.plan;
    if (element(p, 0) == u"T") {
        const int last = Vb::CInt(plan.keywordUBound);
        for (int k = 0; k <= last; ++k) {
            const QString &keyword = element(plan.keywords, k);
            if (Vb::InStr(message, keyword) == 0)
                continue;
            for (qsizetype c = couriers.size() - 1; c >= 0; --c)
                if (Vb::InStr(couriers[c], keyword) > 0)
                    return couriers[c];
            break;
        }
    }
    for (int i = 1; i <= plan.planUBound - 1; i += 2)
        if (Vb::InStr(address, element(p, i)) > 0)
            return element(p, i + 1);
    return element(p, 2);
}

QString CourierChoice::missingSelect()
{
    return QStringLiteral("select * from order_data where delivery is null or trim(delivery, ' ') = '' order by id");
}

int CourierChoice::fillMissing(const Kdfa &kdfa)
{
    Recordset rs;
    rs.Open(missingSelect());
    int written = 0;
    try {
        if (!(rs.isBOF() && rs.isEOF())) {
            for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
                if (rs.isDeleted())
                    continue;
                QString message = rs.text(QStringLiteral("buy_ly"));
                if (!rs.isNull(QStringLiteral("seller_mem")))
                    message += rs.text(QStringLiteral("seller_mem"));
                if (!Vb::Trim(rs.text(QStringLiteral("delivery"))).isEmpty())
                    continue;
                const QString address =
                    rs.text(QStringLiteral("buy_address_sheng")) + rs.text(QStringLiteral("buy_address_shi")) +
                    rs.text(QStringLiteral("buy_address_xian")) + rs.text(QStringLiteral("buy_address"));
                rs.setValue(QStringLiteral("delivery"), kdfa(message, address));
                rs.Update();
                ++written;
            }
        }
    } catch (...) {
        if (rs.isEditing())
            rs.CancelUpdate();
        throw;
    }
    rs.Close();
    return written;
}
