/*
 * Creates the widgets of the service panes on the main window at fixed twip geometry. These are
 * the notice line and its timer, the advert strip with its web view and banner, the hidden notice
 * browser, the two slide-out panels and their links, the empty-list tip and the two guide panels.
 * Web views are made through WebView::create with the webViews flag. The panels start closed or
 * hidden, and raiseOverlays sets their stacking order.
 */
#include "services/widgets/ServicePanes.h"

#include "ui/widgets/WebView.h"
#include "common/VbTimer.h"
#include "services/widgets/NoticeLine.h"
#include "services/widgets/PicturePanel.h"
#include "services/ServiceArt.h"
#include "ui/BgrColor.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QPushButton>

namespace {

// The colour of the new-user panel's links, RGB(64, 0, 0).
const QColor PaneLinkInk(64, 0, 0);

} // namespace

ServicePanes::ServicePanes(QWidget *window, bool webViews)
{
    Label_tongzhi = new NoticeLine(window);
    Label_tongzhi->setObjectName(QStringLiteral("Label_tongzhi"));
    setInk(Label_tongzhi, colorFromBgr(0xFF));
    Label_tongzhi->setToolTip(QStringLiteral("此通知或广告与软件作者无关"));
    Label_tongzhi->setMouseTracking(true);
    Label_tongzhi->setCursor(Qt::PointingHandCursor);
    Twips::setGeometry(Label_tongzhi, 9000, 9900, 6000, 255);
    Timer_tongzhi = new VbTimer(window);
    Timer_tongzhi->setObjectName(QStringLiteral("Timer_tongzhi"));

    Picture_ad = makePanel(window, QStringLiteral("Picture_ad"));
    Twips::setGeometry(Picture_ad, -15, 10170, 15405, 1350);
    WebBrowser_AD = WebView::create(Picture_ad, QStringLiteral("WebBrowser_AD"), webViews);
    // The web view is 270 twips wider than its strip, so the strip cuts off its right edge.
    Twips::setGeometry(WebBrowser_AD, 0, 0, 15405 + 270, 1350);
    // The banner lies over the page until a page of the vendor's shows.
    Picture_ad_pre = new PicturePanel(Picture_ad, QStringLiteral("Picture_ad_pre"), QSize(14940, 1350),
                                      &ServiceArt::advertBanner);
    // The banner is created after the web view, so as a later sibling it lies above it.
    Twips::setGeometry(Picture_ad_pre, 0, 0, 15405, 1350);

    WebBrowser_tongzhi = WebView::create(window, QStringLiteral("WebBrowser_tongzhi"), webViews);
    // This browser is never shown; it only loads the notice page.
    WebBrowser_tongzhi->hide();

    // The new-user panel and the suggestions panel: closed, only their tabs at the left edge.
    Picture_new_user[0] = new PicturePanel(window, arrayName("Picture_new_user", 0), QSize(12555, 6720),
                                           &ServiceArt::newUserGuide);
    // The closed geometry matches NewUserPanels::ClosedLeft and ClosedHeight: left -12255 with
    // width 12555 leaves 300 twips on screen, and only 930 of the picture's 6720 twips of height
    // are visible.
    Twips::setGeometry(Picture_new_user[0], -12255, 1080, 12555, 930);
    // An empty Tag means that no link is marked.
    Picture_new_user[0]->setProperty("Tag", QString());
    Picture_new_user[1] = new PicturePanel(window, arrayName("Picture_new_user", 1), QSize(12555, 6720),
                                           &ServiceArt::suggestionsPage);
    Twips::setGeometry(Picture_new_user[1], -12255, 2040, 12555, 930);
    WebBrowser_by[2] = WebView::create(Picture_new_user[1], arrayName("WebBrowser_by", 2), webViews);
    // At full height the browser fills panel 1 inside a 15-twip border at the top and bottom (15 +
    // 6690 + 15 = 6720), and it leaves 315 twips free on the right.
    Twips::setGeometry(WebBrowser_by[2], 15, 15, 12225, 6690);
    Picture_new_user[3] = new PicturePanel(window, arrayName("Picture_new_user", 3), QSize(5415, 1620),
                                           &ServiceArt::emptyListTip);
    Twips::setGeometry(Picture_new_user[3], 7680, 480, 5415, 1620);
    Picture_new_user[3]->hide();

    const struct
    {
        int index;
        const char *caption;
        int left;
    } links[] = {{22, "【视频新手入门】", 9840}, {40, "【其他视频帮助】", 8040}};
    for (const auto &l : links) {
        QLabel *link = makeLabel(Picture_new_user[0], arrayName("Label_SoftSet_Msg", l.index), QString::fromUtf8(l.caption));
        setInk(link, PaneLinkInk);
        link->setCursor(Qt::PointingHandCursor);
        link->setMouseTracking(true);
        Twips::setGeometry(link, l.left, 4920, 1440, 255);
        Label_SoftSet_Msg[static_cast<size_t>(l.index)] = link;
    }

    // The guide panel: its own picture (the template download), the plan picture over it, the
    // message line and the four buttons.
    Picture_SoftSet_tx[0] = new PicturePanel(window, arrayName("Picture_SoftSet_tx", 0), QSize(13530, 6780),
                                             &ServiceArt::templateGuide);
    Twips::setGeometry(Picture_SoftSet_tx[0], 0, 0, 13530, 6780);
    Picture_SoftSet_tx[0]->hide();
    Image_tx = new PicturePanel(Picture_SoftSet_tx[0], QStringLiteral("Image_tx"), QSize(13500, 6750),
                                &ServiceArt::planGuide);
    Twips::setGeometry(Image_tx, 0, 0, 13500, 6750);
    Image_tx->hide();
    // Index 0 of the link array is the guide panel's message line, which NewUserPanels::unmark
    // excludes.
    Label_SoftSet_Msg[0] = makeLabel(Picture_SoftSet_tx[0], arrayName("Label_SoftSet_Msg", 0), QString());
    setInk(Label_SoftSet_Msg[0], Qt::white);
    Twips::setGeometry(Label_SoftSet_Msg[0], 300, 180, 12900, 255);
    const char *captions[] = {"【确定开始】", "做过了，不用再提醒了。", "看看帮助", "关闭"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(captions[i]), Picture_SoftSet_tx[0]);
        b->setObjectName(arrayName("Command_SoftSet_Msg", i));
        Command_SoftSet_Msg[static_cast<size_t>(i)] = b;
    }

    Picture_SoftSet_tx[1] = new PicturePanel(window, arrayName("Picture_SoftSet_tx", 1), QSize(15285, 8520),
                                             &ServiceArt::offsetGuide);
    Twips::setGeometry(Picture_SoftSet_tx[1], 0, 480, 15285, 8520);
    Picture_SoftSet_tx[1]->hide();
}

// Each raise goes on top of the previous ones, so guide panel 0 ends topmost, followed by guide
// panel 1, panel 0, panel 1 and the tip.
void ServicePanes::raiseOverlays()
{
    Picture_new_user[3]->raise();
    Picture_new_user[1]->raise();
    Picture_new_user[0]->raise();
    Picture_SoftSet_tx[1]->raise();
    Picture_SoftSet_tx[0]->raise();
}
