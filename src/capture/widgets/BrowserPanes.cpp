/*
 * Builds the browser's panes: the service bar, the browser panel with its toolbar painted by hand,
 * the favourites panel and ten web views. The pane widgets and labels sit in the index arrays
 * Picture_www, Label_ie and WebBrowser_www; the constructor fills fixed indexes and makeFavourites
 * and makeTabHeaders fill the others, so later code finds each widget by its index. Positions are
 * given in twips through Twips, and the destructor removes the views before the profile they
 * share.
 */
#include "capture/widgets/BrowserPanes.h"

#include "ui/widgets/WebView.h"
#include "ui/BgrColor.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QPainter>

// ---- the browser panel ------------------------------------------------------------------

BrowserPanel::BrowserPanel(QWidget *parent)
    : QWidget(parent)
{
    // Index 2 of the Picture_www names, so the panel has the same name as the slot BrowserPanes
    // puts it in.
    setObjectName(arrayName("Picture_www", 2));
    setMouseTracking(true);
}

const std::array<BrowserPanel::Button, 4> &BrowserPanel::buttons()
{
    // Each button spans from left to right in twips and is named by the command it stands for.
    static const std::array<Button, 4> list{{
        {"IE_Favorite", 540, 1500, "★ 收藏夹"},
        {"IE_Refresh", 1815, 2100, "↻"},
        {"IE_Go", 11115, 11385, "→"},
        {"IE_Extract", 11655, 12540, "提取"},
    }};
    return list;
}

void BrowserPanel::setHoverCommand(const QString &command)
{
    // Repaint only when the hovered command changes, since mouse tracking reports every move.
    if (command == m_hover)
        return;
    m_hover = command;
    update();
}

void BrowserPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf4, 0xf7, 0xfb));
    // The toolbar band under the title line, and the tab strip's base line.
    const QRect band(0, Twips::toPx(390), width(), Twips::toPx(390));
    QLinearGradient g(band.topLeft(), band.bottomLeft());
    g.setColorAt(0, QColor(0xfd, 0xfe, 0xff));
    g.setColorAt(1, QColor(0xdf, 0xe8, 0xf3));
    p.fillRect(band, g);
    p.setPen(QColor(0xb8, 0xc6, 0xd8));
    p.drawLine(0, band.bottom(), width(), band.bottom());
    p.drawLine(0, Twips::toPx(1170) - 1, width(), Twips::toPx(1170) - 1);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Button &b : buttons()) {
        // All buttons share the toolbar row, 435 twips down and 300 high, inside the painted band.
        const QRectF r(Twips::toPx(b.left), Twips::toPx(435), Twips::toPx(b.right - b.left), Twips::toPx(300));
        const bool hot = m_hover == QLatin1String(b.command);
        const bool extract = qstrcmp(b.command, "IE_Extract") == 0;
        QColor face = extract ? QColor(0xe8, 0x6a, 0x1c) : QColor(0xf7, 0xf9, 0xfc);
        // The hovered extract button is lightened; the others take a light blue face.
        if (hot)
            face = extract ? face.lighter(115) : QColor(0xdb, 0xea, 0xfa);
        p.setPen(extract ? face.darker(130) : QColor(0x9d, 0xb3, 0xcf));
        p.setBrush(face);
        p.drawRoundedRect(r, 4, 4);
        QFont f = font();
        f.setPixelSize(13);
        f.setBold(extract);
        p.setFont(f);
        p.setPen(extract ? Qt::white : QColor(0x24, 0x4a, 0x7a));
        p.drawText(r, Qt::AlignCenter, QString::fromUtf8(b.caption));
    }
}

// ---- the panes ----------------------------------------------------------------------------

namespace {

// One label of the favourites panel: its Label_ie index, its text, its twips geometry and the
// address kept as its Tag.
struct FavouriteLabel
{
    int index;
    const char *caption;
    int left, top, width, height;
    const char *address;
};

// The favourites panel's labels as designed; the fixed entries carry their addresses.
const std::array<FavouriteLabel, 12> kFavourites{{
    {1, "X", 3900, 60, 165, 270, ""},
    {7, "[删除]", 3000, 1920, 540, 180, ""},
    {8, "[编辑]", 3540, 1920, 540, 180, ""},
    {10, "■", 600, 2797, 180, 180, ""},
    {11, "＋收藏当前网页", 360, 480, 1260, 180, ""},
    {12, "淘宝网", 840, 811, 540, 180, "https://trade.taobao.com/trade/itemlist/list_sold_items.htm"},
    {13, "阿里巴巴", 840, 1142, 720, 180, "https://work.1688.com/"},
    {14, "京东", 840, 1473, 360, 180, "https://www.jd.com/"},
    {15, "当当", 840, 1804, 360, 180, "https://shop.dangdang.com/order/list"},
    {16, "1号店", 840, 2135, 450, 180, "https://www.yhd.com/"},
    {17, "拍拍", 840, 2466, 360, 180, "https://www.paipai.com/"},
    {18, "空白网页", 840, 2797, 720, 180, "about:blank"},
}};

} // namespace

BrowserPanes::BrowserPanes(QWidget *window, bool webViews)
{
    // Picture_www[1] and [22] are children of other panes, so showing or hiding their parents
    // carries them along.
    Picture_www[0] = makePanel(window, arrayName("Picture_www", 0));
    Picture_www[1] = makePanel(Picture_www[0], arrayName("Picture_www", 1));
    Picture_www[2] = new BrowserPanel(window);
    Picture_www[3] = makePanel(window, arrayName("Picture_www", 3));
    Picture_www[22] = makePanel(Picture_www[2], arrayName("Picture_www", 22));
    // All start hidden apart from Picture_www[22], shown below inside the still hidden browser
    // panel.
    for (int i : {0, 1, 2, 3, 22}) {
        Picture_www[i]->setMouseTracking(true);
        Picture_www[i]->hide();
    }
    Picture_www[0]->setAttribute(Qt::WA_StyledBackground);
    // The parentheses are escaped because the selector must match an object name that contains
    // them.
    Picture_www[0]->setStyleSheet(QStringLiteral("QWidget#Picture_www\\(0\\) { background: white; }"));
    Twips::setGeometry(Picture_www[1], 0, 0, 3000, 600);
    Twips::setGeometry(Picture_www[3], 545, 1310, 4275, 3261);
    Picture_www[3]->setAttribute(Qt::WA_StyledBackground);
    Picture_www[3]->setStyleSheet(QStringLiteral("QWidget#Picture_www\\(3\\) { background: %1; border: 1px solid #9db3cf; }")
                                      .arg(colorFromBgr(0xEAF1E3).name()));
    Twips::setGeometry(Picture_www[22], 0, 60, 570, 255);
    setBack(Picture_www[22], QColor(0xdb, 0xea, 0xfa));
    auto *hide = makeLabel(Picture_www[22], QStringLiteral("Label_www_hide"), QStringLiteral("隐藏 ▲"));
    hide->setAlignment(Qt::AlignCenter);
    // Clicks pass through the label to Picture_www[22] underneath.
    hide->setAttribute(Qt::WA_TransparentForMouseEvents);
    Twips::setGeometry(hide, 0, 0, 570, 255);
    Picture_www[22]->show();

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

    // The browser's profile starts the web engine: it is made with the first page a tab opens.
    const auto profile = [this] {
        if (!m_profile)
            m_profile = WebView::browserProfile(nullptr);
        return m_profile;
    };
    for (int i = 0; i < 10; ++i) {
        // View 0 lives in Picture_www[0] and views 1 to 9 in the browser panel; only view 0 is
        // shown at first.
        WebBrowser_www[i] = WebView::create(i == 0 ? Picture_www[0] : Picture_www[2], arrayName("WebBrowser_www", i),
                                            webViews, profile);
        WebBrowser_www[i]->hide();
        // A QPointer copy lets the destructor skip any view that was already deleted.
        m_views[i] = WebBrowser_www[i];
    }
    WebBrowser_www[0]->show();

    for (int i = 0; i < 52; ++i) {
        // All 52 labels start on the window, hidden; the steps below move the ones in use to their
        // panes.
        Label_ie[i] = makeLabel(window, arrayName("Label_ie", i), QString());
        Label_ie[i]->setMouseTracking(true);
        Label_ie[i]->hide();
    }
    // The title line and the measuring label.
    QLabel *title = Label_ie[0];
    title->setParent(Picture_www[2]);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    Twips::setGeometry(title, 120, 90, 10500, 255);
    title->show();
    Label_ie[9]->setText(QStringLiteral("长度测量用的"));

    Combo_ie = new QComboBox(Picture_www[2]);
    Combo_ie->setObjectName(QStringLiteral("Combo_ie"));
    Combo_ie->setEditable(true);
    // Typed addresses are not added to the list.
    Combo_ie->setInsertPolicy(QComboBox::NoInsert);
    Twips::setGeometry(Combo_ie, 2850, 450, 8205, 285);
    Check_ie = new QCheckBox(QStringLiteral("提取订单后关闭"), Picture_www[2]);
    Check_ie->setObjectName(QStringLiteral("Check_ie"));
    Check_ie->setChecked(true);
    Twips::setGeometry(Check_ie, 12660, 450, 1800, 285);

    makeFavourites(Picture_www[3]);
    makeTabHeaders();
}

BrowserPanes::~BrowserPanes()
{
    // The profile goes after its views.
    for (QPointer<QWidget> &v : m_views)
        delete v.data();
    delete m_profile;
}

void BrowserPanes::makeFavourites(QWidget *panel)
{
    for (const FavouriteLabel &f : kFavourites) {
        // The label of each entry is moved onto the panel and carries its address as its Tag;
        // entries without one have an empty Tag.
        QLabel *l = Label_ie[f.index];
        l->setParent(panel);
        l->setText(QString::fromUtf8(f.caption));
        l->setProperty("Tag", QString::fromUtf8(f.address));
        Twips::setGeometry(l, f.left, f.top, f.width, f.height);
        l->setCursor(Qt::PointingHandCursor);
        l->show();
    }
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(12);
    Label_ie[1]->setFont(arial);
    setInk(Label_ie[10], QColor(0x2d, 0x6c, 0xb5));
    for (int i : {7, 8}) {
        setInk(Label_ie[i], QColor(0x24, 0x4a, 0x7a));
        Label_ie[i]->hide();
    }
    for (int i = 19; i <= 23; ++i) {
        Label_ie[i]->setParent(panel);
        // Labels 19 to 23 read 2 to 6.
        Label_ie[i]->setText(QString::number(i - 17));
        Label_ie[i]->hide();
    }
    for (int i = 24; i <= 33; ++i) {
        QLabel *l = Label_ie[i];
        l->setParent(panel);
        l->setProperty("Tag", QString());
        // Ten empty slots continue the column of fixed entries 331 twips apart: the last fixed one
        // stands at 2797, so the first slot is at 3128.
        Twips::setGeometry(l, 840, 3128 + 331 * (i - 24), 2100, 180);
        l->setCursor(Qt::PointingHandCursor);
        l->show();
    }
}

void BrowserPanes::makeTabHeaders()
{
    QFont black(QStringLiteral("Arial Black"));
    black.setPixelSize(11);
    for (int n = 1; n <= Tabs; ++n) {
        QWidget *header = makePanel(Picture_www[2], arrayName("Picture_www", headerIndex(n)));
        QWidget *box = makePanel(header, arrayName("Picture_www", closeBoxIndex(n)));
        Picture_www[headerIndex(n)] = header;
        Picture_www[closeBoxIndex(n)] = box;
        for (QWidget *w : {header, box}) {
            w->setMouseTracking(true);
            setBack(w, colorFromBgr(0xE0E0E0));
        }
        // Headers are 1935 twips wide and start 1965 apart, leaving 30 twips between tabs.
        Twips::setGeometry(header, 600 + (n - 1) * 1965, 840, 1935, 330);
        header->hide();

        QLabel *mark = Label_ie[closeMarkIndex(n)];
        mark->setParent(box);
        mark->setText(QStringLiteral("X"));
        mark->setFont(black);
        mark->setAlignment(Qt::AlignCenter);
        Twips::setGeometry(mark, 0, 0, 225, 225);
        mark->show();
        QLabel *title = Label_ie[tabTitleIndex(n)];
        title->setParent(header);
        title->show();
        // The parts follow the header's width, so placeHeaderParts must run again when a header is
        // resized.
        placeHeaderParts(n);
    }
}

void BrowserPanes::placeHeaderParts(int tab)
{
    QWidget *header = Picture_www[headerIndex(tab)];
    const int w = Twips::width(header);
    // The close box sits 315 twips in from the right edge and the title takes the width minus 450,
    // never below zero. Example: a width of 1935 gives the box at 1620 and a title 1485 wide.
    Twips::setGeometry(Picture_www[closeBoxIndex(tab)], w - 315, 52, 225, 225);
    Twips::setGeometry(Label_ie[tabTitleIndex(tab)], 90, 52, std::max(0, w - 450), 225);
}

void BrowserPanes::openUserTabs()
{
    Picture_www[2]->setProperty("Tag", QStringLiteral("1"));
    for (int i = 1; i <= Tabs; ++i) {
        WebView::navigate(WebBrowser_www[i], QStringLiteral("about:blank"));
        // Views fill the browser panel below the tab strip's base line at 1170 twips, 30 in from
        // the left.
        Twips::setGeometry(WebBrowser_www[i], 30, 1170, Twips::width(Picture_www[2]) - 105,
                           Twips::height(Picture_www[2]) - 1245);
        WebBrowser_www[i]->hide();
    }
    WebBrowser_www[1]->show();
    Picture_www[4]->show();
    setBack(Picture_www[4], colorFromBgr(0xFFFFFF));
    setBack(Picture_www[5], colorFromBgr(0xFFFFFF));
    // Every tab header is placed at the strip's top, 840 twips.
    for (int i = 1; i <= Tabs; ++i)
        Twips::setTop(Picture_www[headerIndex(i)], 840);
}
