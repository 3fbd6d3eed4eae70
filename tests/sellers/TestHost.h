#pragma once

// A main window stand-in for the seller setup: real seller lists, a real sender recordset, and
// a record of what the seller setup asked of it.
#include "common/Recordset.h"
#include "sellers/SellerHost.h"
#include "sellers/SenderStore.h"

#include <QComboBox>
#include <QListWidget>
#include <QWidget>
#include <memory>

class TestHost : public SellerHost
{
public:
    TestHost()
    {
        main.setObjectName(QStringLiteral("Form_Main"));
        main.resize(1000, 600); // 15000 x 9000 twips
        senders = std::make_unique<Recordset>();
        senders->Open(SenderStore::selectText());
    }

    QWidget main;
    SenderTable table;
    std::unique_ptr<Recordset> senders;
    QComboBox combo;
    QListWidget list;
    QStringList flags = QStringList(7, QStringLiteral("0"));
    QStringList couriers;
    QStringList messages; // "prompt|style|title"
    int softSetSaves = 0;
    int guideStep = 5;
    int widened = 0;
    int templateDownloads = 0;
    int refreshes = 0;
    CourierPlan savedPlan;

    QStringList comboItems() const
    {
        QStringList out;
        for (int i = 0; i < combo.count(); ++i)
            out << combo.itemText(i);
        return out;
    }
    QStringList listItems() const
    {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i)->text();
        return out;
    }

    QWidget *mainWindow() override { return &main; }
    SenderTable &senderTable() override { return table; }
    Recordset *senderRecordset() override { return senders.get(); }
    QComboBox *sellerFilter() override { return &combo; }
    QListWidget *sellerList() override { return &list; }
    void sellerFilterWidened(int) override { ++widened; }
    QStringList &softSetFlags() override { return flags; }
    void SoftSet_Save() override { ++softSetSaves; }
    void setGuideStep(int step) override { guideStep = step; }
    int msgBox(const QString &prompt, int style, const QString &title) override
    {
        messages << QStringLiteral("%1|%2|%3").arg(prompt).arg(style).arg(title);
        return 1;
    }
    QStringList courierNames() override { return couriers; }
    QString firstCourier() override { return couriers.value(0); }
    void openTemplateDownload() override { ++templateDownloads; }
    void courierPlanChanged(const CourierPlan &plan) override { savedPlan = plan; }
    void refreshList() override { ++refreshes; }
};
