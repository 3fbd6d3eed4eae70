// Saves pictures of the online services' panes in the started main window (checked by eye):
// the guide panel in full and as a bar, the plan picture, the new-user and suggestions panels,
// the empty-list tip, the offset guide, the advert strip with the notice line, and the
// information window. Runs against the stand-in vendor server.
#include "VendorServer.h"
#include "app/Form_Main.h"
#include "support/ShotProgram.h"
#include "capture/AreaTable.h"
#include "common/ProgramFolder.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"
#include "services/widgets/FirstUseGuide.h"
#include "services/widgets/Form_danju.h"
#include "services/widgets/NewUserPanels.h"
#include "services/widgets/PicturePanel.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/Form_wait.h"
#include "ui/widgets/MsgBox.h"
#include "ui/Twips.h"

#include <QPushButton>

int main(int argc, char *argv[])
{
    ShotProgram shots(argc, argv, "shot_services");
    // Exit status 2 when the shot program could not be set up.
    if (!shots.ok())
        return 2;
    const QString out = shots.out;
    AreaTable::installDefault();
    VendorServer server(QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content"));
    server.listen();
    // The server's address is written as the start-up address, so the window's service requests go
    // to this local server.
    StartupFiles::writeGUrl(server.baseUrl().toString());
    // One line is written to data/set/oem.dat before the window loads, so Form_Load reads it.
    TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/set/oem.dat")),
                           QStringLiteral("fjjqjjhfjlolmhfjrkiohfjojmph|ON"));
    // Message boxes answer 1 at once, so none blocks the run.
    setMsgBoxHandler([](const QString &, int, const QString &) { return 1; });

    Form_Main::Options o;
    o.screenWidthTwips = Twips::fromPx(1280);
    o.screenHeightTwips = Twips::fromPx(1024);
    Form_Main form(o);
    form.Form_Load();
    ServicePanes &p = form.services()->panes();

    // First waits for the first guide picture, then for the advert's pre-picture to go and the
    // notice line to get text, so the first picture holds both.
    shotWaitFor([&] { return p.Picture_SoftSet_tx[0]->isVisible(); });
    shotWaitFor([&] { return !p.Picture_ad_pre->isVisible() && !p.Label_tongzhi->text().isEmpty(); });
    shotSettle(800);
    shotFromScreen(&form, out, QStringLiteral("guide_templates"));
    // Button 0 of the guide turns it into the bar; 1.5 s lets it finish changing before the shot.
    p.Command_SoftSet_Msg[0]->click();
    shotSettle(1500);
    shotFromScreen(&form, out, QStringLiteral("guide_bar"));

    p.Command_SoftSet_Msg[3]->click();
    // Flag 3 set to "1" and guide step 0, with button 3 clicked before and after, bring the guide
    // back showing the plan picture for one shot.
    form.SoftSet_flags[3] = QStringLiteral("1");
    form.setGuideStep(0);
    shotWaitFor([&] { return p.Picture_SoftSet_tx[0]->isVisible(); });
    shotSettle(300);
    shotFromScreen(&form, out, QStringLiteral("guide_plan"));
    p.Command_SoftSet_Msg[3]->click();

    NewUserPanels &n = form.services()->newUser();
    // Each Picture_new_user_Click is called again with the same index after its shot, so the next
    // panel is pictured alone.
    n.Picture_new_user_Click(0);
    shotSettle(300);
    shotFromScreen(&form, out, QStringLiteral("new_user"));
    n.Picture_new_user_Click(0);
    n.Picture_new_user_Click(1);
    // The suggestions panel gets 2.5 s to fill before its shot.
    shotSettle(2500);
    shotFromScreen(&form, out, QStringLiteral("suggestions"));
    n.Picture_new_user_Click(1);

    n.showEmptyListTip();
    shotSettle(300);
    shotFromScreen(&form, out, QStringLiteral("tip"));
    // Picture_new_user[3] is hidden so the tip does not cover the offset guide's picture.
    p.Picture_new_user[3]->hide();

    // Shown and raised over the other panes for its shot, then hidden again.
    p.Picture_SoftSet_tx[1]->show();
    p.Picture_SoftSet_tx[1]->raise();
    shotSettle(300);
    shotFromScreen(&form, out, QStringLiteral("offset_guide"));
    p.Picture_SoftSet_tx[1]->hide();

    shotSettle(300);
    // The advert strip is grabbed on its own first, then the whole window.
    shotFromScreen(p.Picture_ad, out, QStringLiteral("advert_strip"));
    shotFromScreen(&form, out, QStringLiteral("window"));

    form.services()->showDanju();
    shotSettle(500);
    // The information window is opened by showDanju and grabbed as a window of its own.
    shotFromScreen(form.services()->danju(), out, QStringLiteral("danju"));
    return 0;
}
