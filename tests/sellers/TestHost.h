#pragma once

// A main window stand-in for the seller setup: a real sender recordset, the seller keys last
// offered to the order list's filter, and a record of what the seller setup asked of it.
#include "common/Recordset.h"
#include "sellers/SellerHost.h"
#include "sellers/SenderStore.h"
#include "support/FakeShell.h"

#include <QWidget>
#include <memory>

class TestHost : public FakeShell, public SellerHost
{
public:
    TestHost()
    {
        main.setObjectName(QStringLiteral("Form_Main"));
        main.resize(1000, 600); // 15000 x 9000 twips
        setWindow(&main);
        guideStep = 5;
        senders = std::make_unique<Recordset>();
        senders->Open(SenderStore::selectText());
    }

    QWidget main;
    SenderTable table;
    std::unique_ptr<Recordset> senders;
    // The keys last offered, and how often keys were offered.
    QStringList sellerKeys;
    int keysShown = 0;
    int templateDownloads = 0;
    int settingsHidden = 0;
    // The order list's condition and page as the courier picker reads them.
    QString condition;
    QVariantList conditionValues;
    int page = 1;

    // The seller filter as the list shows it: "所有", then the keys; the popup list: the keys.
    QStringList comboItems() const
    {
        return keysShown == 0 ? QStringList() : QStringList{QStringLiteral("所有")} + sellerKeys;
    }
    QStringList listItems() const { return sellerKeys; }

    SenderTable &senderTable() override { return table; }
    Recordset *senderRecordset() override { return senders.get(); }
    void showSellerKeys(const QStringList &keys) override
    {
        sellerKeys = keys;
        ++keysShown;
    }
    void openTemplateDownload() override { ++templateDownloads; }
    void hideSettingsMenu() override { ++settingsHidden; }
    QString listCondition(QVariantList &values) override
    {
        values += conditionValues;
        return condition;
    }
    int listPage() override { return page; }
};
