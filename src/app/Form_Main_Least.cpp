// The least that the neighbouring subsystems offer the start-up and the frame until their own
// modules take these operations over.
#include "app/Form_Main.h"

#include "common/Vb.h"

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
