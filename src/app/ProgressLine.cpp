/*
 * Builds the progress panel with a word-wrapped message label and an embedded page beneath it.
 * Both the panel and the page start hidden until the caller shows them. The webViews flag goes
 * straight to WebView::create.
 */
#include "app/ProgressLine.h"

#include "ui/widgets/WebView.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QLabel>

ProgressLine::ProgressLine(QWidget *window, bool webViews)
    : QWidget(window)
{
    setObjectName(QStringLiteral("Picture_prosess"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#Picture_prosess { background: #fffbe8; border: 1px solid #d09a20; }"));
    // The label's 120-twip margins on each side fill the 6000 by 1500 panel exactly: 120 + 5760 +
    // 120 = 6000 and 120 + 1260 + 120 = 1500.
    Twips::setGeometry(this, 4500, 3000, 6000, 1500);
    Label_prosess_msg = makeLabel(this, QStringLiteral("Label_prosess_msg"), QStringLiteral("提示："));
    Label_prosess_msg->setWordWrap(true);
    Twips::setGeometry(Label_prosess_msg, 120, 120, 5760, 1260);
    WebBrowser_prosess = WebView::create(this, QStringLiteral("WebBrowser_prosess"), webViews);
    WebBrowser_prosess->hide();
    hide();
}
