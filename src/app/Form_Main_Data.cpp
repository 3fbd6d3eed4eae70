// Start-up steps on the database and the settings files.
#include "app/Form_Main.h"

#include "capture/BrowserPanes.h"
#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/SettingsRow.h"
#include "common/StartupFiles.h"
#include "orders/FilterBar.h"
#include "orders/OrderList.h"
#include "printing/Cups.h"
#include "printing/PrintItemPanel.h"
#include "printing/PrintOptions.h"
#include "sellers/SellerSetup.h"
#include "ui/MsgBox.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

QString Form_Main::defaultPrinterName()
{
    return Cups::defaultPrinter();
}

// The six settings files are read together at the first step; each step takes its part.
void Form_Main::readServerUrl()
{
    m_startupFiles = std::make_unique<StartupFiles>();
    m_startupFiles->load();
    g_url = m_startupFiles->g_url;
}

void Form_Main::readFhFont()
{
    Fh_font_step = m_startupFiles->Fh_font_step;
    m_printOptions->setHeightScale(m_startupFiles->heightScale);
}

void Form_Main::readFhPaper()
{
    if (!FHPAPER(m_startupFiles->paper))
        FHPAPER(StartupFiles::DefaultPaper);
}

void Form_Main::readSettingsRow()
{
    SettingsRow row;
    row.load();
    m_printItems->showSettingsRow(row, Font_name);
    SoftSet_flags = row.SoftSet_flags;
    m_sellers->setCourierPlan(row.plan);
}

void Form_Main::openSenders()
{
    Fjr_rs = std::make_unique<Recordset>();
    quietTrap([&] { Fjr_rs->Open(QStringLiteral("select * from my_data  order by id ")); });
    m_sellers->Fjr_List_Load();
}

void Form_Main::openCouriers()
{
    Kdgs_rs = std::make_unique<Recordset>();
    quietTrap([&] { Kdgs_rs->Open(QStringLiteral("select * from Delivery_list ")); });
    if (Kdgs_loaded != QStringLiteral("0"))
        return;
    fillCourierLists(false);
}

void Form_Main::fillCourierLists(bool afterDownload)
{
    FilterBar *filter = m_orders->filterBar();
    QComboBox *kdgs = filter->Combo_kdgs;
    kdgs->clear();
    kdgs->addItems({QStringLiteral("所有"), QStringLiteral("未填")});
    // After a download the list of templates is read as it stands now.
    if (afterDownload && Kdgs_rs && Kdgs_rs->isOpen())
        quietTrap([&] { Kdgs_rs->Requery(); });
    QStringList couriers;
    // Without a database there is no template either: the lists keep "未填".
    const bool none = !Kdgs_rs || !Kdgs_rs->isOpen() || (Kdgs_rs->isBOF() && Kdgs_rs->isEOF());
    if (none && afterDownload) {
        msgBox(QStringLiteral("您还没有下载快递单据！"), MsgBoxStyle::Information, QStringLiteral("Velto打单"));
    } else if (!none) {
        // The start-up lists no "未填"; a refill leaves it in front of the names.
        if (!afterDownload) {
            kdgs->clear();
            kdgs->addItem(QStringLiteral("所有"));
        }
        QLabel *measure = browsers()->Label_ie[9];
        int widest = 0;
        for (Kdgs_rs->MoveFirst(); !Kdgs_rs->isEOF(); Kdgs_rs->MoveNext()) {
            const QString name = Kdgs_rs->text(QStringLiteral("Delivery_Name"));
            if (name.isEmpty())
                continue;
            couriers << name;
            kdgs->addItem(name);
            measure->setText(name);
            const int w = Twips::fromPx(measure->sizeHint().width());
            if (w > widest) {
                widest = w;
                filter->setCourierBoxWidth(std::max(filter->courierBoxWidth(), w + 360));
            }
        }
    }
    kdgs->setEditText(QStringLiteral("所有"));
    // The first courier listed is every sender's default courier.
    if (!(none && afterDownload))
        m_sellers->setCouriers(couriers);
    Kdgs_loaded = QStringLiteral("1");
}

void Form_Main::firstList()
{
    setViewTop(0);
    FilterBar *filter = m_orders->filterBar();
    filter->showFilterRow();
    ListState &state = m_orders->state();
    state.List_where.clear();
    state.List_where.add(QStringLiteral("kd_sign = 0"));
    filter->Combo_my_id->setEditText(QStringLiteral("所有"));
    filter->Combo_dy_state->setEditText(QStringLiteral("快递单未打"));
    filter->Combo_kdgs->setEditText(QStringLiteral("所有"));
    state.List_caption += QStringLiteral("所有的快递单未打印的订单");
    m_orders->Order_ReQuery();
}
