#pragma once

// The main window as the import sees it, recorded: the courier list, courier plan and settings
// it gives, and what the import showed and listed.
#include "capture/AreaTable.h"
#include "common/CourierPlan.h"
#include "import/ImportHost.h"
#include "sellers/CourierChoice.h"

class FakeImportHost : public ImportHost
{
public:
    QStringList templates{QStringLiteral("圆通"), QStringLiteral("申通快递")};
    // The courier plan (SelectKD): 广东 to 申通快递, every other region to the courier of 北京.
    QString plan = QStringLiteral("EMS|F:北京:圆通:广东:申通快递");
    AreaTable areas;
    JoinSettings join;
    QString notice;
    QString result;
    int resultMs = 0;
    int listed = 0;
    // What the courier choice told the user (a plan or couriers missing), and its answers.
    QStringList kdfaTold;
    int kdfaChosen = 0;

    FakeImportHost()
    {
        areas.loadText(AreaTable::shippedText());
        join.cellJoin = QStringLiteral(" ");
        join.goodsJoin = QStringLiteral("；");
    }

    QStringList courierTemplates() override { return templates; }
    const AreaTable *areaTable() override { return &areas; }
    bool courierChoiceReady() override
    {
        return CourierChoice::missing(templates, CourierPlan::parse(plan)) == CourierChoice::Missing::Nothing;
    }
    QString KDFA(QString &message, const QString &address) override
    {
        const CourierPlan p = CourierPlan::parse(plan);
        switch (CourierChoice::missing(templates, p)) {
        case CourierChoice::Missing::Couriers:
            kdfaTold << QStringLiteral("您需要下载快递模版！");
            return {};
        case CourierChoice::Missing::Plan:
            kdfaTold << QStringLiteral("您需要设置快递方案！");
            return {};
        case CourierChoice::Missing::Nothing:
            break;
        }
        ++kdfaChosen;
        return CourierChoice::choose(message, address, p, templates);
    }
    JoinSettings joinSettings() override { return join; }
    void setNoticeLine(const QString &text) override { notice = text; }
    void showResult(const QString &text, int hideAfterMs) override
    {
        result = text;
        resultMs = hideAfterMs;
    }
    void listAllOrders() override { ++listed; }
    QSet<qint64> sentNotBooked() override { return sent; }
    QSet<qint64> sent; // orders a print run sent and has not booked
};
