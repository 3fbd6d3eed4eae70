// Start-up steps on the database and the settings files.
#include "app/Form_Main.h"

#include "orders/OrderList.h"

#include "app/MainSellerHost.h"
#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/SettingsRow.h"
#include "common/StartupFiles.h"
#include "common/Vb.h"
#include "sellers/Picture_wlfa.h"
#include "sellers/SellerSetup.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScrollBar>

namespace {

void setBox(QCheckBox *box, const std::optional<int> &v)
{
    if (!v)
        return; // a value that does not fit leaves the box as it was
    box->setTristate(*v == 2);
    box->setCheckState(*v == 0 ? Qt::Unchecked : *v == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

} // namespace

QString Form_Main::defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

bool Form_Main::hasDefaultWaybillPrinterFile()
{
    return Startup_files->kdDefaultExists;
}

// The six settings files are read together at the first step; each step takes its part.
void Form_Main::readServerUrl()
{
    Startup_files = std::make_unique<StartupFiles>();
    Startup_files->load();
    g_url = Startup_files->g_url;
}

void Form_Main::readUpdateRecord()
{
    UpdMsg = Startup_files->UpdMsg;
}

void Form_Main::readFhFont()
{
    Fh_font_step = Startup_files->Fh_font_step;
    Text_print_height_bs->setText(Startup_files->Text_print_height_bs);
}

void Form_Main::readFhPaper()
{
    FHPAPER(Startup_files->paper);
    if (Fh_paper.size() < 8)
        FHPAPER(StartupFiles::DefaultPaper);
}

void Form_Main::readSeparators()
{
    const StartupFiles &f = *Startup_files;
    for (int i = 0; i < 2; ++i) {
        if (f.Text_jgf[i])
            Text_jgf[i]->setText(*f.Text_jgf[i]);
    }
    if (f.Option_jgf0) {
        if (*f.Option_jgf0) {
            Option_jgf[0]->setChecked(true);
        } else {
            // Clearing element 0 leaves element 1 as it was (selected when the window opens).
            Option_jgf[0]->setAutoExclusive(false);
            Option_jgf[0]->setChecked(false);
            Option_jgf[0]->setAutoExclusive(true);
        }
    }
    if (f.Check_hb)
        setBox(Check_hb, f.Check_hb);
}

void Form_Main::openDatabase()
{
    Database::open();
}

void Form_Main::readSettingsRow()
{
    SettingsRow row;
    row.load();
    for (int i = 0; i < SettingsRow::BoxCount; ++i)
        setBox(Check_Print_YN[i], row.Check_Print_YN[i]);
    if (row.Text_SYS_Day)
        Text_SYS_Day->setText(*row.Text_SYS_Day);
    SoftSet_flags = row.SoftSet_flags;
    for (int i = 0; i < SettingsRow::MenuCount; ++i)
        setBox(Check_Menu_set[i], row.Check_Menu_set[i]);
    Combo_Font_Type->setEditText(Font_name[std::clamp(row.fontTypeEntry, 0, 3)]);
    Combo_Font_size->clear();
    Combo_Font_size->addItems(SettingsRow::fontSizeNames());
    Combo_Font_size->setEditText(row.fontSizeName);

    keepCourierPlan(row.plan);
    Seller_setup->setCourierPlan(row.plan);
}

void Form_Main::keepCourierPlan(const CourierPlan &plan)
{
    Kd_plan_text = plan.planText;
    Kd_keywords = plan.keywords;
    Kd_keywords_ubound = plan.keywordUBound;
    Kd_plan = plan.plan;
    Kd_plan_ubound = plan.planUBound;
}

void Form_Main::openSenders()
{
    Fjr_rs = std::make_unique<Recordset>();
    quietTrap([&] { Fjr_rs->Open(QStringLiteral("select * from my_data  order by id ")); });
    Fjr_List_Load();
}

void Form_Main::openCouriers()
{
    Kdgs_rs = std::make_unique<Recordset>();
    quietTrap([&] { Kdgs_rs->Open(QStringLiteral("select * from Delivery_list ")); });
    if (Kdgs_loaded != QStringLiteral("0"))
        return;
    Combo_kdgs->clear();
    Combo_kdgs->addItems({QStringLiteral("所有"), QStringLiteral("未填")});
    Kdgs_List->setProperty("Tag", QString());
    // Without a database there is no template either: the lists keep "未填".
    if (Kdgs_rs->isOpen() && !(Kdgs_rs->isBOF() && Kdgs_rs->isEOF())) {
        Kdgs_List->clear();
        Combo_kdgs->clear();
        Combo_kdgs->addItem(QStringLiteral("所有"));
        int widest = 0;
        for (Kdgs_rs->MoveFirst(); !Kdgs_rs->isEOF(); Kdgs_rs->MoveNext()) {
            const QString name = Kdgs_rs->text(QStringLiteral("Delivery_Name"));
            if (name.isEmpty())
                continue;
            // The first courier listed is every sender's default courier.
            if (Kdgs_List->count() == 0)
                Kdgs_List->setProperty("Tag", name);
            Kdgs_List->addItem(name);
            Combo_kdgs->addItem(name);
            Label_ie[9]->setText(name);
            const int w = Twips::fromPx(Label_ie[9]->sizeHint().width());
            if (w > widest) {
                widest = w;
                Twips::setWidth(Combo_kdgs, std::max(Twips::width(Combo_kdgs), w + 360));
                layoutFilterBar();
            }
        }
    }
    Combo_kdgs->setEditText(QStringLiteral("所有"));
    Seller_setup->planPane()->setCouriers(m_sellerHost->courierNames());
    Kdgs_loaded = QStringLiteral("1");
}

void Form_Main::firstList()
{
    Twips::setTop(Picture_Mode, 0);
    Twips::setTop(Picture_select, -420);
    List_where.clear();
    List_where.add(QStringLiteral("kd_sign = 0"));
    Combo_my_id->setEditText(QStringLiteral("所有"));
    Combo_dy_state->setEditText(QStringLiteral("快递单未打"));
    Combo_kdgs->setEditText(QStringLiteral("所有"));
    List_caption += QStringLiteral("所有的快递单未打印的订单");
    Order_list->Order_ReQuery();
}

void Form_Main::Fjr_List_Load()
{
    Seller_setup->Fjr_List_Load();
}

QString Form_Main::Delivery(QString &Key, int Col, const QString &Value)
{
    return Seller_setup->Delivery(Key, Col, Value);
}

QString Form_Main::KDFA(QString &message, const QString &address)
{
    return Seller_setup->KDFA(message, address);
}

void Form_Main::KDFA_All()
{
    Seller_setup->KDFA_All();
}

void Form_Main::SoftSet_Save()
{
    trap("1701", [&] { SettingsRow::saveSoftSet(SoftSet_flags); });
}
