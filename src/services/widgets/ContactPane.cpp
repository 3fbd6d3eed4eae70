/*
 * Builds the service pane as a masked PicturePanel that a click moves between two tops, repaints
 * its tab to match, loads the contact page on the first opening only, and raises the pane over
 * panels it is asked to watch.
 */
#include "services/widgets/ContactPane.h"

#include "ui/widgets/WebView.h"
#include "common/ErrLog.h"
#include "services/widgets/PicturePanel.h"
#include "services/ServiceArt.h"
#include "services/ServicesHost.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QEvent>
#include <QRegion>

ContactPane::ContactPane(ServicesHost &host, QWidget *window, bool webViews)
    : m_host(host)
{
    Picture_kf = new PicturePanel(window, QStringLiteral("Picture_kf"), QSize(Width, Height),
                                  [this](QPainter &p, const QSize &s) { ServiceArt::contactPane(p, s, isOpen()); });
    Picture_kf->setCursor(Qt::PointingHandCursor);
    Picture_kf->setToolTip(QStringLiteral("在线客服"));
    Twips::setGeometry(Picture_kf, Left, ClosedTop, Width, Height);
    // The mask keeps the page, Width by Height − TabHeight (7200 by 7905 twips), plus a
    // TabWidth-wide strip below it (2400 by 330); the rest is see-through and takes no clicks.
    // Hanging at −7905, only that 330-twip tab is in view.
    const int page = Twips::toPx(Height - TabHeight);
    Picture_kf->setMask(QRegion(0, 0, Twips::toPx(Width), page) +
                        QRegion(0, page, Twips::toPx(TabWidth), Twips::toPx(Height) - page));
    WebBrowser_kf = WebView::createSilent(Picture_kf, QStringLiteral("WebBrowser_kf"), webViews);
    // Inset 15 twips on each side of the page area, 7170 by 7875 twips, so the view stays clear of
    // the tab.
    Twips::setGeometry(WebBrowser_kf, 15, 15, Width - 30, Height - TabHeight - 30);
    connect(Picture_kf, &PicturePanel::clicked, this, &ContactPane::Picture_kf_Click);
}

QString ContactPane::pagePath()
{
    return QStringLiteral("/vqpo/help/help_kf.html");
}

bool ContactPane::isOpen() const
{
    // Open is read from the panel's position rather than kept in a flag, so the answer follows
    // whatever moves the panel.
    return Twips::top(Picture_kf) == OpenTop;
}

void ContactPane::Picture_kf_Click()
{
    trap("A17", [&] {
        const bool opening = !isOpen();
        Twips::setTop(Picture_kf, opening ? OpenTop : ClosedTop);
        if (opening) {
            Picture_kf->raise();
            if (!m_loaded) {
                m_loaded = true;
                WebView::navigate(WebBrowser_kf, m_host.serverUrl() + pagePath());
            }
        }
        Picture_kf->update();
    });
}

void ContactPane::keepOver(QWidget *panel)
{
    panel->installEventFilter(this);
}

bool ContactPane::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::ZOrderChange)
        Picture_kf->raise();
    // The event is passed on and never consumed, so the watched panel behaves as before.
    return QObject::eventFilter(watched, event);
}
