// The least that the subsystems not built yet offer the main window's operations, until their
// own modules take these operations over.
#include "app/Form_Main.h"

#include "capture/BrowserPanes.h"
#include "capture/WebView.h"
#include "orders/ListDisplay.h"
#include "orders/OrderList.h"

void Form_Main::openTemplateDownload()
{
    // The template list takes this over with its download (Command_act_mb_Click(1)); until then
    // the board page opens in the service tab with the download button's caption.
    BrowserPanes &www = *browsers();
    www.scts[0]->setProperty("Caption", QStringLiteral("选择之后点此【下载单据】"));
    www.scts[0]->update();
    www.Picture_www[0]->show();
    m_orders->display().frame().Picture_turnpage->hide();
    WebView::navigate(www.WebBrowser_www[0], g_url + QStringLiteral("/vqpo/board/down_board.html"));
}
