/*
 * Builds the browser panes hidden under the main window and gives them their start-up places in
 * twips, and openUserTabs later sizes the user panel to the window. Panels are made in index
 * order, so panels 0 and 2 exist before the picture, tab headers and bar end placed inside them.
 * The service buttons, close strip, web views and page-list labels then go onto those panels.
 */
#include "capture/BrowserPanes.h"

#include "capture/WebView.h"
#include "ui/Controls.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

BrowserPanes::BrowserPanes(QWidget *window, bool webViews)
{
    for (int i = 0; i < 23; ++i) {
        // The skipped indexes 5, 7, … 21 stay null in the array.
        if (i >= 5 && i <= 21 && i % 2 == 1)
            continue; // the odd indexes between the tab headers are not used
        QWidget *parent = window;
        if (i == 1)
            parent = Picture_www[0];
        else if (i == 22 || (i >= 4 && i <= 20))
            parent = Picture_www[2];
        Picture_www[i] = makePanel(parent, arrayName("Picture_www", i));
        Picture_www[i]->hide();
    }
    // A plain QWidget paints a style-sheet background only with this attribute; the selector
    // escapes the parentheses that the object name holds.
    Picture_www[0]->setAttribute(Qt::WA_StyledBackground);
    Picture_www[0]->setStyleSheet(QStringLiteral("QWidget#Picture_www\\(0\\) { background: white; }"));
    Picture_www[2]->setAttribute(Qt::WA_StyledBackground);
    Picture_www[2]->setStyleSheet(QStringLiteral("QWidget#Picture_www\\(2\\) { background: white; }"));
    Twips::setGeometry(Picture_www[1], 0, 0, 3000, 600);
    Twips::setGeometry(Picture_www[3], 2500, 520, 2400, 3000);
    Twips::setGeometry(Picture_www[22], 0, 480, 730, 330);
    // The header of tab i is 1470 wide on a 1500 pitch, so tab 1 starts at 30, tab 9 at 12030,
    // with 30 between headers.
    for (int i = 1; i <= 9; ++i)
        Twips::setGeometry(Picture_www[2 * i + 2], 30 + (i - 1) * 1500, 480, 1470, 330);

    for (int i = 0; i < 2; ++i) {
        scts[i] = new ServiceButton(Picture_www[i]);
        scts[i]->setObjectName(arrayName("scts", i));
        scts[i]->setCursor(Qt::PointingHandCursor);
    }
    scts[0]->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 12px; font-weight: bold; color: white;"
                                          " background: #2d6cb5; border: none; }"
                                          " QPushButton:disabled { color: #d0ddee; }"));
    Twips::setGeometry(scts[0], 0, 0, 14000, 480);
    scts[1]->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; color: #b00000; background: #fff6d8;"
                                          " border: 2px solid #e0a000; border-radius: 4px; }"));
    Twips::setGeometry(scts[1], 0, 0, 3000, 600);
    WWW_Command_CLOSE = makePanel(Picture_www[0], QStringLiteral("WWW_Command_CLOSE"));
    Twips::setGeometry(WWW_Command_CLOSE, 14000, 0, 1200, 480);

    for (int i = 0; i < 10; ++i) {
        // View 0 sits in the service panel and views 1 to 9 in the user panel; of all ten, only
        // view 0 is shown.
        WebBrowser_www[i] =
            WebView::create(i == 0 ? Picture_www[0] : Picture_www[2], arrayName("WebBrowser_www", i), webViews);
        WebBrowser_www[i]->hide();
    }
    WebBrowser_www[0]->show();

    for (int i = 0; i < 10; ++i) {
        Label_ie[i] = makeLabel(Picture_www[3], arrayName("Label_ie", i), QString());
        // Rows step by 285 twips with a height of 255, leaving 30 between entries.
        Twips::setGeometry(Label_ie[i], 60, 60 + 285 * i, 2280, 255);
    }
    Label_ie[9]->hide();
}

void BrowserPanes::openUserTabs(int windowWidth, int windowHeight)
{
    // The panel keeps 30 twips free at the left and is 1800 shorter than the window; the views
    // inside it are 105 narrower and 990 shorter than the panel.
    Twips::setGeometry(Picture_www[2], 30, 480, windowWidth - 60, windowHeight - 1800);
    Picture_www[2]->setProperty("Tag", QStringLiteral("1"));
    for (int i = 1; i <= 9; ++i) {
        WebView::navigate(WebBrowser_www[i], QStringLiteral("about:blank"));
        Twips::setGeometry(WebBrowser_www[i], 30, 870, Twips::width(Picture_www[2]) - 105,
                           Twips::height(Picture_www[2]) - 990);
        WebBrowser_www[i]->hide();
    }
    WebBrowser_www[1]->show();
    Picture_www[4]->show();
    for (int i = 1; i <= 9; ++i)
        Twips::setTop(Picture_www[2 * i + 2], 840);
}
