// Start-up steps on the database and the settings files.
#include "app/Form_Main.h"
#include "app/Form_MainParts.h"

#include "capture/widgets/BrowserPanes.h"
#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/SettingsRow.h"
#include "common/StartupFiles.h"
#include "orders/widgets/OrderList.h"
#include "printing/widgets/PrintItemPanel.h"
#include "printing/PrintOptions.h"
#include "sellers/widgets/SellerSetup.h"
#include "ui/MsgBoxStyle.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// The six settings files are read together at the first step; each step takes its part.
void Form_Main::readServerUrl()
{
    m_start->files = std::make_unique<StartupFiles>();
    m_start->files->load();
    g_url = m_start->files->g_url;
}

void Form_Main::readFhFont()
{
    m_printOptions->setHeightScale(m_start->files->heightScale);
}

void Form_Main::readFhPaper()
{
    if (!FHPAPER(m_start->files->paper))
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
    QStringList entries{QStringLiteral("所有"), QStringLiteral("未填")};
    m_orders->setCourierFilterEntries(entries);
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
        if (!afterDownload)
            entries = {QStringLiteral("所有")};
        QLabel *measure = browsers()->Label_ie[9];
        int widest = 0;
        for (Kdgs_rs->MoveFirst(); !Kdgs_rs->isEOF(); Kdgs_rs->MoveNext()) {
            const QString name = Kdgs_rs->text(QStringLiteral("Delivery_Name"));
            if (name.isEmpty())
                continue;
            couriers << name;
            entries << name;
            measure->setText(name);
            widest = std::max(widest, Twips::fromPx(measure->sizeHint().width()));
        }
        m_orders->setCourierFilterEntries(entries);
        // The courier box wants room for its longest name.
        if (widest > 0)
            m_orders->widenCourierFilter(widest + 360);
    }
    // The first courier listed is every sender's default courier.
    if (!(none && afterDownload))
        m_sellers->setCouriers(couriers);
    Kdgs_loaded = QStringLiteral("1");
}

void Form_Main::firstList()
{
    setViewTop(0);
    ListState &state = m_orders->state();
    state.List_where.clear();
    state.List_where.add(QStringLiteral("kd_sign = 0"));
    m_orders->resetFilterBar();
    state.List_caption += QStringLiteral("所有的快递单未打印的订单");
    m_orders->Order_ReQuery();
}
