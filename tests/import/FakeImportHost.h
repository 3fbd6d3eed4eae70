#pragma once

// The main window as the import sees it, recorded: the courier list and settings it gives, and
// what the import showed and listed.
#include "capture/AreaTable.h"
#include "import/ImportHost.h"

class FakeImportHost : public ImportHost
{
public:
    QStringList templates{QStringLiteral("圆通"), QStringLiteral("申通快递")};
    AreaTable areas;
    JoinSettings join;
    QString notice;
    QString result;
    int resultMs = 0;
    int listed = 0;

    FakeImportHost()
    {
        areas.loadText(AreaTable::shippedText());
        join.cellJoin = QStringLiteral(" ");
        join.goodsJoin = QStringLiteral("；");
    }

    QStringList courierTemplates() override { return templates; }
    const AreaTable *areaTable() override { return &areas; }
    JoinSettings joinSettings() override { return join; }
    void setNoticeLine(const QString &text) override { notice = text; }
    void showResult(const QString &text, int hideAfterMs) override
    {
        result = text;
        resultMs = hideAfterMs;
    }
    void listAllOrders() override { ++listed; }
};
