// Start-up steps on the database and the settings files.
#include "Form_Main.h"

#include "ErrLog.h"
#include "Geometry.h"
#include "ProgramFolder.h"
#include "Recordset.h"
#include "TwipsGeometry.h"
#include "Vb.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>

QString Form_Main::defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

bool Form_Main::hasDefaultWaybillPrinterFile()
{
    return QFileInfo::exists(ProgramFolder::file(QStringLiteral("data/set/Print_kd_default.dat")));
}

// STUB until the settings-file classes are on main: the server URL, the update record, the
// delivery-note font and paper, and the separators keep their built-in values.
void Form_Main::readServerUrl() {}
void Form_Main::readUpdateRecord() { UpdMsg = QStringList(5); }
void Form_Main::readFhFont()
{
    Fh_font_step = QStringLiteral("0");
    Text_print_height_bs->setText(QStringLiteral("1.00"));
}
void Form_Main::readFhPaper()
{
    FHPAPER(QStringLiteral("A4|210|297|11904|16840|0|0|1"));
}
void Form_Main::readSeparators() {}

// STUB until the database layer is on main.
void Form_Main::openDatabase() {}
void Form_Main::readSettingsRow()
{
    SoftSet_flags = Vb::Split(QStringLiteral("0|0|0|0|0|0|0"), QStringLiteral("|"));
}
void Form_Main::openSenders()
{
    Fjr_List_Load();
}
void Form_Main::openCouriers()
{
    Combo_kdgs->clear();
    Combo_kdgs->addItems({QStringLiteral("所有"), QStringLiteral("未填")});
    Combo_kdgs->setEditText(QStringLiteral("所有"));
    Kdgs_loaded = QStringLiteral("1");
}
void Form_Main::firstList()
{
    Tw::setTop(Picture_Mode, 0);
    Tw::setTop(Picture_select, -420);
    List_where = QStringLiteral(" and kd_sign = 0");
    Combo_my_id->setEditText(QStringLiteral("所有"));
    Combo_dy_state->setEditText(QStringLiteral("快递单未打"));
    Combo_kdgs->setEditText(QStringLiteral("所有"));
    List_caption += QStringLiteral("所有的快递单未打印的订单");
    showinfo(Page_now);
}
void Form_Main::Fjr_List_Load()
{
    trap("47", [&] {
        Sender_table.erase();
        List_my_id->clear();
        Combo_my_id->clear();
        Combo_my_id->addItem(QStringLiteral("所有"));
    });
}
void Form_Main::SoftSet_Save() {}
void Form_Main::showinfo(int page)
{
    trap("170", [&] {
        Last_row = -1;
        for (int i = 0; i <= 10; ++i)
            Picture_edit[i]->hide();
        Lblinfo->setText(QStringLiteral("%1  共 %2 个订单  第 %3/%4 页")
                             .arg(List_caption)
                             .arg(File_count)
                             .arg(page)
                             .arg(std::max(1, Page_count)));
        Lblinfo->adjustSize();
        Tw::setWidth(Lblinfo, Twips::fromPx(Lblinfo->width()));
        Tw::setGeometry(Picture_turnpage, Tw::left(Lblinfo) + Tw::width(Lblinfo) + 120,
                        Tw::top(Lblinfo) - 60, Tw::width(Picture_turnpage), Tw::height(Picture_turnpage));
        Picture_turnpage->show();
    });
}
