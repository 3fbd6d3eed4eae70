#include "app/MainImportHost.h"

#include "app/Form_Main.h"
#include "app/ProgressLine.h"
#include "common/Recordset.h"
#include "orders/FilterBar.h"
#include "orders/ListPage.h"
#include "orders/OrderList.h"
#include "printing/PrintItemPanel.h"
#include "services/ServicePanes.h"
#include "services/Services.h"
#include "ui/ClickLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

QStringList MainImportHost::courierTemplates()
{
    QStringList names;
    const QComboBox *list = m.orders()->filterBar()->Combo_kdgs;
    for (int i = 1; i < list->count(); ++i)
        names << list->itemText(i);
    return names;
}

const AreaTable *MainImportHost::areaTable()
{
    return &m.Area_table;
}

ImportHost::JoinSettings MainImportHost::joinSettings()
{
    const PrintItemPanel *p = m.printItems();
    JoinSettings s;
    s.mergeSameReceiver = p->Check_hb->isChecked();
    s.goodsOnNewLine = p->Option_jgf[0]->isChecked();
    s.cellJoin = p->Text_jgf[0]->text();
    s.goodsJoin = p->Text_jgf[1]->text();
    return s;
}

void MainImportHost::setNoticeLine(const QString &text)
{
    m.services()->panes().Label_tongzhi->showNotice(text);
}

void MainImportHost::showResult(const QString &text, int hideAfterMs)
{
    m.progressLine()->Label_prosess_msg->setText(text);
    m.progressLine()->show();
    m.progressLine()->raise();
    m.Timer_ys->setInterval(hideAfterMs);
    m.Prosess_flag = 1;
}

void MainImportHost::listAllOrders()
{
    OrderList &list = *m.orders();
    list.state().List_where.clear();
    list.display().frame().Picture_turnpage->show();
    Recordset &rs = list.List_rs();
    if (rs.isOpen()) {
        if (rs.isEditing())
            rs.CancelUpdate();
        rs.Close();
    }
    // Every order, oldest first, absorbed ones included.
    rs.Open(QStringLiteral("select * from order_data order by id"));
    rs.setPageSize(ListPage::PageSize);
    list.state().Page_now = 1;
    // The page display draws data rows in the delivery-note view: the list comes back in the
    // data view, and the tab strip says so.
    if (m.viewTop() == viewTop(ListView::DeliveryNote))
        list.showDataViewLook();
    m.showinfo(1);
}
