#pragma once

// A main window stand-in for the seller setup: real seller lists, a real sender recordset, and
// a record of what the seller setup asked of it.
#include "common/Recordset.h"
#include "sellers/SellerHost.h"
#include "sellers/SenderStore.h"
#include "support/FakeShell.h"

#include <QComboBox>
#include <QListWidget>
#include <QWidget>
#include <memory>

class TestHost : public FakeShell, public SellerHost
{
public:
    TestHost()
    {
        main.setObjectName(QStringLiteral("Form_Main"));
        main.resize(1000, 600); // 15000 x 9000 twips
        window = &main;
        guideStep = 5;
        senders = std::make_unique<Recordset>();
        senders->Open(SenderStore::selectText());
    }

    QWidget main;
    SenderTable table;
    std::unique_ptr<Recordset> senders;
    QComboBox combo;
    QListWidget list;
    int widened = 0;
    int templateDownloads = 0;
    int settingsHidden = 0;
    // The order list's condition and page as the courier picker reads them.
    QString condition;
    QVariantList conditionValues;
    int page = 1;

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

    SenderTable &senderTable() override { return table; }
    Recordset *senderRecordset() override { return senders.get(); }
    QComboBox *sellerFilter() override { return &combo; }
    QListWidget *sellerList() override { return &list; }
    void sellerFilterWidened(int) override { ++widened; }
    void openTemplateDownload() override { ++templateDownloads; }
    void hideSettingsMenu() override { ++settingsHidden; }
    QString listCondition(QVariantList &values) override
    {
        values += conditionValues;
        return condition;
    }
    int listPage() override { return page; }
};
