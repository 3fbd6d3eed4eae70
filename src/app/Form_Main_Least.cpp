// The least that the neighbouring subsystems offer the start-up and the frame until their own
// modules take these operations over.
#include "Form_Main.h"

#include "ErrLog.h"
#include "Geometry.h"
#include "ProgramFolder.h"
#include "Recordset.h"
#include "TwipsGeometry.h"
#include "Vb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

void Form_Main::Label_mode_Click(int index)
{
    trap("32", [&] {
        Open_mode.clear();
        Tw::setTop(Picture_Mode, -405 * index);
        Tw::setTop(Label_mode[0], -Tw::top(Picture_Mode));
        Tw::setTop(Label_mode[2], Tw::top(Label_mode[0]));
        Tw::setTop(Label_mode[1], Tw::top(Label_mode[0]));
        Page_now = 1;
        Text_scroll->setText(QStringLiteral("0"));
        if (index >= 0 && index <= 2) {
            for (int i = 0; i < 10; ++i) {
                Picture_item_menu_p[i]->setVisible(index == 0);
                Print_Picture[i]->setVisible(index == 1);
                Picture_fahuo[i]->setVisible(index == 2);
            }
            Picture_Print_Progress->setVisible(index != 0);
            if (index != 0)
                Tw::setWidth(Shape_BAR, 0);
            showinfo(Page_now);
        }
        Picture_main->setFocus();
    });
}

void Form_Main::FHPAPER(const QString &paper)
{
    Fh_paper = Vb::Split(paper, QStringLiteral("|"));
    if (currentView() == 2)
        Label_mode_Click(2);
}

void Form_Main::Area_Load()
{
    Area_table.Area_Load();
}

void Form_Main::IE_F_ZDY()
{
    // The favourites bar belongs to the built-in browser, which fills it.
}

void Form_Main::Tj_Ad_Show()
{
    // The start-up request and the advert page belong to the online services.
}

void Form_Main::Open_Command(const QString &cmd)
{
    trap("167", [&] {
        if (isMinimized())
            showNormal();
        show();
        if (cmd.size() < 4)
            return;
        const QString ext = Vb::LCase(Vb::Right(cmd, 4));
        if (ext == QStringLiteral(".vqk") || ext == QStringLiteral(".vqf")) {
            Open_mode = ext == QStringLiteral(".vqk") ? QStringLiteral("KDFILE") : QStringLiteral("FHFILE");
            Tw::setTop(Picture_Mode, ext == QStringLiteral(".vqk") ? -405 : -810);
            List_caption = cmd;
            return;
        }
        g_cmd = cmd;
        Tw::setTop(Picture_Mode, 0);
        Timer_tq->setInterval(10);
    });
}
