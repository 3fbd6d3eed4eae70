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
#include "services/FirstUseGuide.h"
#include "services/Form_danju.h"
#include "services/NewUserPanels.h"
#include "services/PicturePanel.h"
#include "services/ServicePanes.h"
#include "services/Services.h"
#include "ui/ClickLabel.h"
#include "ui/Form_wait.h"
#include "ui/MsgBox.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

bool waitFor(const std::function<bool()> &done, int ms = 15000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

void settle(int ms)
{
    waitFor([] { return false; }, ms);
}

void shoot(QWidget *w, const QString &dir, const QString &name)
{
    // From the screen, so that the web pages show as they are drawn.
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    w->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(QDir(dir).filePath(name + QStringLiteral(".png")));
    std::printf("%s\n", qPrintable(name));
}

} // namespace

int main(int argc, char *argv[])
{
    ShotProgram shots(argc, argv, "shot_services");
    if (!shots.ok())
        return 2;
    const QString out = shots.out;
    AreaTable::installDefault();
    VendorServer server(QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content"));
    server.listen();
    StartupFiles::writeGUrl(server.baseUrl().toString());
    TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/set/oem.dat")),
                           QStringLiteral("fjjqjjhfjlolmhfjrkiohfjojmph|ON"));
    setMsgBoxHandler([](const QString &, int, const QString &) { return 1; });

    Form_Main::Options o;
    o.screenWidthTwips = Twips::fromPx(1280);
    o.screenHeightTwips = Twips::fromPx(1024);
    Form_Main form(o);
    form.Form_Load();
    ServicePanes &p = form.services()->panes();

    waitFor([&] { return p.Picture_SoftSet_tx[0]->isVisible(); });
    waitFor([&] { return !p.Picture_ad_pre->isVisible() && !p.Label_tongzhi->text().isEmpty(); });
    settle(800);
    shoot(&form, out, QStringLiteral("guide_templates"));
    p.Command_SoftSet_Msg[0]->click();
    settle(1500);
    shoot(&form, out, QStringLiteral("guide_bar"));

    p.Command_SoftSet_Msg[3]->click();
    form.SoftSet_flags[3] = QStringLiteral("1");
    form.setGuideStep(0);
    waitFor([&] { return p.Picture_SoftSet_tx[0]->isVisible(); });
    settle(300);
    shoot(&form, out, QStringLiteral("guide_plan"));
    p.Command_SoftSet_Msg[3]->click();

    NewUserPanels &n = form.services()->newUser();
    n.Picture_new_user_Click(0);
    settle(300);
    shoot(&form, out, QStringLiteral("new_user"));
    n.Picture_new_user_Click(0);
    n.Picture_new_user_Click(1);
    settle(2500);
    shoot(&form, out, QStringLiteral("suggestions"));
    n.Picture_new_user_Click(1);

    n.showEmptyListTip();
    settle(300);
    shoot(&form, out, QStringLiteral("tip"));
    p.Picture_new_user[3]->hide();

    p.Picture_SoftSet_tx[1]->show();
    p.Picture_SoftSet_tx[1]->raise();
    settle(300);
    shoot(&form, out, QStringLiteral("offset_guide"));
    p.Picture_SoftSet_tx[1]->hide();

    settle(300);
    shoot(p.Picture_ad, out, QStringLiteral("advert_strip"));
    shoot(&form, out, QStringLiteral("window"));

    form.services()->showDanju();
    settle(500);
    shoot(form.services()->danju(), out, QStringLiteral("danju"));
    return 0;
}
