#pragma once

#include "common/CourierPlan.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The courier of an order from the courier plan and the installed couriers (the names of the
// courier list, in its order).
class CourierChoice
{
public:
    // What must be set up before a courier can be chosen.
    enum class Missing { Nothing, Couriers, Plan };
    static Missing missing(const QStringList &couriers, const CourierPlan &plan);

    // With the plan's flag "T": the first keyword found in the upper-cased message picks the
    // last courier whose name contains it (no later keyword is tried when none does). Then the
    // first region, in plan order, that the address contains; else the courier of the first
    // region. message is upper-cased in place. Throws VbError 9 on a plan too short to answer.
    static QString choose(QString &message, const QString &address, const CourierPlan &plan,
                          const QStringList &couriers);

    // Gives every stored order whose courier is Null or blank the courier `kdfa` chooses from
    // its buyer message and seller memo and its joined address (a Null part counts as ""), in
    // one transaction, writing only the orders that get a courier. `kdfa` answers nullopt when
    // no order can get one (the pass then ends). Returns the number of orders written. Throws
    // VbError; the orders before a failure keep their courier.
    using Kdfa = std::function<std::optional<QString>(QString &message, const QString &address)>;
    static int fillMissing(const Kdfa &kdfa);
    // Whether any stored order is one fillMissing would give a courier (one look into the
    // courier index, however many orders are stored).
    static bool anyMissing();
    static QString missingSelect();
};
