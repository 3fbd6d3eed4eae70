#include "app/MainSellerHost.h"

#include "app/Form_Main.h"
#include "common/Recordset.h"
#include "orders/OrderList.h"
#include "ui/MsgBox.h"

#include <QListWidget>

MainSellerHost::MainSellerHost(Form_Main &main)
    : m(main)
{}

QWidget *MainSellerHost::mainWindow()
{
    return &m;
}

SenderTable &MainSellerHost::senderTable()
{
    return m.Sender_table;
}

Recordset *MainSellerHost::senderRecordset()
{
    return m.Fjr_rs.get();
}

QComboBox *MainSellerHost::sellerFilter()
{
    return m.Combo_my_id;
}

QListWidget *MainSellerHost::sellerList()
{
    return m.List_my_id;
}

void MainSellerHost::sellerFilterWidened(int)
{
    m.layoutFilterBar();
}

QStringList &MainSellerHost::softSetFlags()
{
    return m.SoftSet_flags;
}

void MainSellerHost::SoftSet_Save()
{
    m.SoftSet_Save();
}

void MainSellerHost::setGuideStep(int step)
{
    m.Guide_step = static_cast<qint16>(step);
}

int MainSellerHost::msgBox(const QString &prompt, int style, const QString &title)
{
    return MsgBox(&m, prompt, style, title);
}

QStringList MainSellerHost::courierNames()
{
    QStringList names;
    if (m.Kdgs_List)
        for (int i = 0; i < m.Kdgs_List->count(); ++i)
            names << m.Kdgs_List->item(i)->text();
    return names;
}

QString MainSellerHost::firstCourier()
{
    return m.Kdgs_List ? m.Kdgs_List->property("Tag").toString() : QString();
}

void MainSellerHost::openTemplateDownload()
{
    if (m.Template_download)
        m.Template_download();
}

void MainSellerHost::courierPlanChanged(const CourierPlan &plan)
{
    m.keepCourierPlan(plan);
}

void MainSellerHost::refreshList()
{
    m.Order_list->reopenListQuery();
    m.showinfo(m.Page_now);
}
