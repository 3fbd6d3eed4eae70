/*
 * Builds the online-service widgets inside the main window and places each in twips: the
 * right-aligned notice label, the advert strip with its web view and painted banner, the hidden
 * notice web view and the hidden guide panel. Only creation and first geometry happen here;
 * showing, hiding and loading are left to other code.
 */
#include "services/ServicePanes.h"

#include "capture/WebView.h"
#include "ui/BgrColor.h"
#include "ui/ButtonArt.h"
#include "ui/Controls.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace {

// The banner the advert strip shows until the advert page is there.
class AdBanner : public QWidget
{
public:
    explicit AdBanner(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("Picture_ad_pre"));
    }

protected:
    // Paints a left-to-right gradient over the whole widget and a line along its top edge, then a
    // bold 15-pixel caption inset 16 pixels and centred vertically.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = rect();
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, QColor(0xe8, 0xf1, 0xfb));
        g.setColorAt(1, QColor(0xd3, 0xe4, 0xf7));
        p.fillRect(r, g);
        p.setPen(QColor(0xb8, 0xc6, 0xd8));
        p.drawLine(r.topLeft(), r.topRight());
        p.setPen(ButtonArt::frameBlue());
        QFont f = font();
        f.setPixelSize(15);
        f.setBold(true);
        p.setFont(f);
        p.drawText(r.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Velto打单"));
    }
};

} // namespace

ServicePanes::ServicePanes(QWidget *window, bool webViews)
{
    Label_tongzhi = makeLabel(window, QStringLiteral("Label_tongzhi"), QString());
    setInk(Label_tongzhi, colorFromBgr(0xFF));
    Label_tongzhi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Twips::setGeometry(Label_tongzhi, 9000, 9900, 6000, 255);

    Picture_ad = makePanel(window, QStringLiteral("Picture_ad"));
    Twips::setGeometry(Picture_ad, -15, 10170, 15405, 1350);
    WebBrowser_AD = WebView::create(Picture_ad, QStringLiteral("WebBrowser_AD"), webViews);
    // The view is 270 twips wider than the strip, so its right-hand 270 twips lie past
    // Picture_ad's edge and are clipped by it.
    Twips::setGeometry(WebBrowser_AD, 0, 0, 15405 + 270, 1350);
    WebBrowser_AD->hide();
    // Made after the web view, so as the later sibling it is stacked over it and covers the strip
    // until something hides it.
    Picture_ad_pre = new AdBanner(Picture_ad);
    Twips::setGeometry(Picture_ad_pre, 0, 0, 15405, 1350);

    WebBrowser_tongzhi = WebView::create(window, QStringLiteral("WebBrowser_tongzhi"), webViews);
    WebBrowser_tongzhi->hide();

    Picture_SoftSet_tx[0] = makePanel(window, arrayName("Picture_SoftSet_tx", 0));
    Picture_SoftSet_tx[0]->hide();
}
