#pragma once

// What the capture tests share: answering the seller-ID panel while a capture waits for it.
#include "app/Form_Main.h"
#include "capture/widgets/Capture.h"
#include "capture/widgets/Picture_my_id_select.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Once the panel shows, it gets the shop type (unless empty: the preset stays) and the account,
// and "确认" is pressed.
inline void answerSellerPanel(Form_Main &f, const QString &shop, const QString &account)
{
    auto *timer = new QTimer(&f);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, &f, [&f, timer, shop, account] {
        Picture_my_id_select *panel = f.capture()->sellerPanel();
        if (!panel->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (!shop.isEmpty())
            panel->Combo_shoptype->setEditText(shop);
        panel->Combo_fjr->setEditText(account);
        QTest::mouseClick(panel->Command_my_id_select, Qt::LeftButton);
    });
    timer->start();
}
