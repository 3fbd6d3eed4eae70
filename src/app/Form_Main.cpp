#include "app/Form_Main.h"

#include "command/CommandEntry.h"
#include "command/CommandServer.h"
#include "orders/OrderList.h"
#include "orders/OrderListHost.h"

#include "app/MainSellerHost.h"
#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/Vb.h"
#include "sellers/Picture_wlfa.h"
#include "sellers/SellerSetup.h"
#include "ui/BgrColor.h"
#include "ui/ButtonArt.h"
#include "ui/ClickLabel.h"
#include "ui/Form_wait.h"
#include "ui/Twips.h"
#include "ui/frm_MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <QWebEngineView>

namespace {

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QWidget *makePanel(QWidget *parent, const QString &name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

void setBack(QWidget *w, const QColor &c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

void setInk(QWidget *w, quint32 bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colorFromBgr(bgr));
    w->setPalette(p);
}

} // namespace

QString Form_Main::arrayName(const char *base, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}

Form_Main::Form_Main(const Options &options, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_options(options)
{
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(QStringLiteral("Velto打单"));
    setMouseTracking(true);
    setBack(this, ButtonArt::panelBack());

    Timer_ys = new VbTimer(this);
    Timer_ys->setObjectName(QStringLiteral("Timer_ys"));
    connect(Timer_ys, &VbTimer::Timer, this, &Form_Main::Timer_ys_Timer);
    Timer_SoftSet = new VbTimer(this);
    Timer_SoftSet->setObjectName(QStringLiteral("Timer_SoftSet"));
    Timer_tq = new VbTimer(this);
    Timer_tq->setObjectName(QStringLiteral("Timer_tq"));
    Menu_commands[1] = [this] { Menu_spreadsheet_offer(); };
    Menu_commands[4] = [this] { Menu_select_all(); };
    m_sellerHost = std::make_unique<MainSellerHost>(*this);
    Seller_setup = std::make_unique<SellerSetup>(*m_sellerHost);

    buildFrame();
    buildMenuBar();
    buildSelectBar();
    buildList();
    buildBottom();
    buildOrderList();
    buildBrowsers();
    buildPanels();
    Shape_frame->raise();
    Pic_help->raise();
    Picture_select_lr[1]->raise();

    // The window's design size; the start-up and the layout take it from here.
    Twips::setGeometry(this, 0, 0, 15360, 11520);
}

Form_Main::Form_Main()
    : Form_Main(Options{})
{}

Form_Main::~Form_Main() = default;

// ---- construction ------------------------------------------------------------------------

void Form_Main::buildFrame()
{
    Shape_frame = new QFrame(this);
    Shape_frame->setObjectName(QStringLiteral("Shape_frame"));
    Shape_frame->setFrameShape(QFrame::Box);
    Shape_frame->setStyleSheet(QStringLiteral("QFrame#Shape_frame { border: 1px solid #2d6cb5; }"));
    Shape_frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    Twips::setGeometry(Shape_frame, 0, 0, 15360, 11520);

    Label_ver = makeLabel(this, QStringLiteral("Label_ver"), QStringLiteral("V"));
    Label_ver->setStyleSheet(QStringLiteral("color: #dfe9f7; font-size: 11px;"));
    Twips::setGeometry(Label_ver, 2350, 165, 900, 255);
    Label_ver->installEventFilter(this);

    Picture_close_min_father = makePanel(this, QStringLiteral("Picture_close_min_father"));
    Picture_close_min_father->setMouseTracking(true);
    Picture_close_min_father->installEventFilter(this);
    Twips::setGeometry(Picture_close_min_father, 15360 - 1305, 45, 1005, 335);
    // Left to right: minimise (1), maximise/restore (0), close (2).
    const std::array<int, 3> lefts{335, 0, 670};
    for (int i = 0; i < 3; ++i) {
        auto *b = new StripButton(Picture_close_min_father);
        b->setObjectName(arrayName("Picture_close_min", i));
        b->setStrip(ButtonArt::titleStrip(i, 335, qApp->devicePixelRatio()));
        b->setStripTop(-488);
        Twips::setGeometry(b, lefts[i], 0, 335, 335);
        connect(b, &StripButton::clicked, this, [this, i] { Picture_close_min_Click(i); });
        connect(b, &StripButton::mouseMoved, this,
                [this, i, b](int x, int) { Picture_close_min_MouseMove(i, Twips::left(b) + x); });
        Picture_close_min[i] = b;
    }
}

void Form_Main::buildMenuBar()
{
    Picture_menu_bar = makePanel(this, QStringLiteral("Picture_menu_bar"));
    Picture_menu_bar->setMouseTracking(true);
    Picture_menu_bar->installEventFilter(this);
    Twips::setGeometry(Picture_menu_bar, 0, 525, 7440, 480);

    struct Item
    {
        int left, width;
        const char *tip;
        const char *caption;
        ButtonArt::Glyph glyph;
    };
    using G = ButtonArt::Glyph;
    const std::array<Item, 10> items{{
        {240, 780, "【手工录入订单】", "手工录入", G::Pen},
        {240, 780, "【导入Excel订单】", "Excel导入", G::Sheet},
        {1380, 765, "【打印快递单】", "打快递单", G::Waybill},
        {3165, 780, "【合并选定的订单】", "合并订单", G::Merge},
        {3990, 780, "【选择或取消选择订单】", "全选", G::Tick},
        {4815, 780, "【删除选定订单或者某天前的订单】", "删除", G::Delete},
        {5640, 780, "【软件相关设置】", "设置", G::Gear},
        {6570, 780, "【获得帮助】", "帮助", G::Help},
        {2340, 765, "【打印发货单】", "打发货单", G::Note},
        {240, 780, "【导入Excel订单】", "网页提取", G::Globe},
    }};
    for (int i = 0; i < 10; ++i) {
        const Item &it = items[i];
        auto *b = new StripButton(Picture_menu_bar);
        b->setObjectName(arrayName("Picture_menu", i));
        b->setStrip(ButtonArt::menuStrip(it.glyph, QString::fromUtf8(it.caption), it.width, qApp->devicePixelRatio()));
        b->setStripTop(-480);
        b->setTag(QString::fromUtf8(it.tip));
        Twips::setGeometry(b, it.left, 0, it.width, 480);
        connect(b, &StripButton::clicked, this, [this, i] { Picture_menu_Click(i); });
        connect(b, &StripButton::mouseMoved, this, [this, i](int, int) { Picture_menu_MouseMove(i); });
        Picture_menu[i] = b;
    }
    // Only one of the three order-entry buttons shows at a time.
    Picture_menu[1]->hide();
    Picture_menu[9]->hide();

    auto *chooser = new StripButton(Picture_menu_bar);
    chooser->setObjectName(arrayName("Picture_select_lr", 0));
    chooser->setStrip(ButtonArt::menuStrip(ButtonArt::Glyph::Chooser, QString(), 285, qApp->devicePixelRatio()));
    chooser->setStripTop(-480);
    chooser->setTag(QStringLiteral("选择录入方式"));
    Twips::setGeometry(chooser, 1035, 0, 285, 480);
    connect(chooser, &StripButton::clicked, this, [this] { Picture_select_lr_Click(0); });
    connect(chooser, &StripButton::mouseMoved, this, [this](int x, int y) { Picture_select_lr_MouseMove(0, x, y); });
    Picture_select_lr[0] = chooser;

    auto *list = new StripButton(this);
    list->setObjectName(arrayName("Picture_select_lr", 1));
    list->setStrip(ButtonArt::chooserList(2205, 1380, qApp->devicePixelRatio()));
    list->setStripTop(0);
    list->setTag(QStringLiteral("0"));
    Twips::setGeometry(list, 360, 1020, 2205, 1380);
    list->hide();
    connect(list, &StripButton::clicked, this, [this] { Picture_select_lr_Click(1); });
    connect(list, &StripButton::mouseMoved, this, [this](int x, int y) { Picture_select_lr_MouseMove(1, x, y); });
    Picture_select_lr[1] = list;
    Shape_select_lr = new QFrame(list);
    Shape_select_lr->setObjectName(QStringLiteral("Shape_select_lr"));
    Shape_select_lr->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape_select_lr->setStyleSheet(
        QStringLiteral("background: rgba(45,140,224,40); border: 1px solid #2d8ce0; border-radius: 3px;"));
    Twips::setGeometry(Shape_select_lr, 45, 105, 2115, 375);
    Shape_select_lr->hide();

    Pic_help = makePanel(this, QStringLiteral("Pic_help"));
    setBack(Pic_help, colorFromBgr(0xC0FFFF));
    Pic_help->setStyleSheet(QStringLiteral("QWidget#Pic_help { border: 1px solid #808080; }"));
    Label_help = makeLabel(Pic_help, QStringLiteral("Label_help"), QString());
    Twips::setGeometry(Label_help, 30, 30, 600, 255);
    Twips::setGeometry(Pic_help, 0, 1020, 690, 315);
    Pic_help->hide();
}

void Form_Main::buildSelectBar()
{
    Picture_select_border = makePanel(this, QStringLiteral("Picture_select_border"));
    Twips::setGeometry(Picture_select_border, 5950, 105, 7950, 420);
    Picture_select_border->setAttribute(Qt::WA_StyledBackground);
    Picture_select_border->setStyleSheet(QStringLiteral(
        "QWidget#Picture_select_border { background: #eef3f9; border: 1px solid #1f528f; border-radius: 4px; }"));
    Picture_select = makePanel(Picture_select_border, QStringLiteral("Picture_select"));
    Twips::setGeometry(Picture_select, 0, -420, 7950, 840);
    const QString style = QStringLiteral("color: #233d5c;");

    // Row 1 (Top 0): the search.
    auto *typeLabel = makeLabel(Picture_select, QStringLiteral("Label_tj"), QStringLiteral("条件:"));
    typeLabel->setStyleSheet(style);
    Twips::setGeometry(typeLabel, 60, 75, 510, 270);
    Combo_type = new QComboBox(Picture_select);
    Combo_type->setObjectName(QStringLiteral("Combo_type"));
    Combo_type->setEditable(true);
    Combo_type->setEditText(QStringLiteral("买家ID"));
    Twips::setGeometry(Combo_type, 570, 45, 1500, 330);
    auto *keyLabel = makeLabel(Picture_select, QStringLiteral("Label_key"), QStringLiteral("中含关键字:"));
    keyLabel->setStyleSheet(style);
    Twips::setGeometry(keyLabel, 2130, 75, 1110, 270);
    Text_key = new QLineEdit(Picture_select);
    Text_key->setObjectName(QStringLiteral("Text_key"));
    Twips::setGeometry(Text_key, 3240, 45, 2100, 330);
    Lab_sousuo = makeLabel(Picture_select, QStringLiteral("Lab_sousuo"), QStringLiteral("【查】"));
    Twips::setGeometry(Lab_sousuo, 5400, 75, 600, 270);

    // Row 2 (Top 420): the filter.
    const std::array<const char *, 3> sxbq{"ID:", "快递单据:", "状态:"};
    for (int i = 0; i < 3; ++i) {
        Label_sxbq[i] = makeLabel(Picture_select, arrayName("Label_sxbq", i), QString::fromUtf8(sxbq[i]));
        Label_sxbq[i]->setStyleSheet(style);
        Label_sxbq[i]->adjustSize();
    }
    Twips::setGeometry(Label_sxbq[0], 60, 495, Twips::fromPx(Label_sxbq[0]->width()), 270);
    Combo_my_id = new QComboBox(Picture_select);
    Combo_my_id->setObjectName(QStringLiteral("Combo_my_id"));
    Combo_my_id->setEditable(true);
    Twips::setGeometry(Combo_my_id, Twips::left(Label_sxbq[0]) + Twips::width(Label_sxbq[0]), 465, 1650, 330);
    List_my_id = new QListWidget(Picture_select);
    List_my_id->setObjectName(QStringLiteral("List_my_id"));
    List_my_id->hide();
    Combo_kdgs = new QComboBox(Picture_select);
    Combo_kdgs->setObjectName(QStringLiteral("Combo_kdgs"));
    Combo_kdgs->setEditable(true);
    Combo_dy_state = new QComboBox(Picture_select);
    Combo_dy_state->setObjectName(QStringLiteral("Combo_dy_state"));
    Combo_dy_state->setEditable(true);
    Combo_dy_state->setEditText(QStringLiteral("快递单未打"));
    const std::array<const char *, 2> sx{"【筛】", "【所有】"};
    for (int i = 0; i < 2; ++i) {
        Label_shaixuan[i] = makeLabel(Picture_select, arrayName("Label_shaixuan", i), QString::fromUtf8(sx[i]));
        setInk(Label_shaixuan[i], 0x8000);
        Label_shaixuan[i]->adjustSize();
    }
    Twips::setGeometry(Combo_kdgs, 0, 465, 1350, 330);
    Twips::setGeometry(Combo_dy_state, 0, 465, 1350, 330);
    layoutFilterBar();

    const std::array<const char *, 2> sosuo{"[查找]", "[筛选]"};
    for (int i = 0; i < 2; ++i) {
        Label_sosuo[i] = makeLabel(Picture_select, arrayName("Label_sosuo", i), QString::fromUtf8(sosuo[i]));
        setInk(Label_sosuo[i], 0x8000);
        Label_sosuo[i]->setToolTip(QStringLiteral("点击这里可以进行查找方式的切换"));
        Label_sosuo[i]->adjustSize();
        Twips::setGeometry(Label_sosuo[i], 7950 - Twips::fromPx(Label_sosuo[i]->width()) - 60, 75 + 420 * i,
                        Twips::fromPx(Label_sosuo[i]->width()), 270);
    }
    setInk(Lab_sousuo, 0x8000);
}

void Form_Main::layoutFilterBar()
{
    auto after = [](QWidget *w, int gap) { return Twips::left(w) + Twips::width(w) + gap; };
    Twips::setLeft(Label_sxbq[1], after(Combo_my_id, 30));
    Twips::setTop(Label_sxbq[1], 495);
    Twips::setHeight(Label_sxbq[1], 270);
    Twips::setWidth(Label_sxbq[1], Twips::fromPx(Label_sxbq[1]->sizeHint().width()));
    Twips::setLeft(Combo_kdgs, after(Label_sxbq[1], 0));
    Twips::setLeft(Label_sxbq[2], after(Combo_kdgs, 30));
    Twips::setTop(Label_sxbq[2], 495);
    Twips::setHeight(Label_sxbq[2], 270);
    Twips::setWidth(Label_sxbq[2], Twips::fromPx(Label_sxbq[2]->sizeHint().width()));
    Twips::setLeft(Combo_dy_state, after(Label_sxbq[2], 0));
    for (int i = 0; i < 2; ++i) {
        QWidget *prev = i == 0 ? static_cast<QWidget *>(Combo_dy_state) : Label_shaixuan[0];
        Twips::setGeometry(Label_shaixuan[i], after(prev, 30), 495, Twips::fromPx(Label_shaixuan[i]->sizeHint().width()),
                        270);
    }
}

void Form_Main::buildList()
{
    Picture_Mode_border = makePanel(this, QStringLiteral("Picture_Mode_border"));
    Twips::setGeometry(Picture_Mode_border, 7488, 630, 3300, 405);
    Picture_Mode = new StripButton(Picture_Mode_border);
    Picture_Mode->setObjectName(QStringLiteral("Picture_Mode"));
    Picture_Mode->setStrip(ButtonArt::modeStrip(3300, qApp->devicePixelRatio()));
    Picture_Mode->setCursor(Qt::ArrowCursor);
    Twips::setGeometry(Picture_Mode, 0, 0, 3300, 1215);
    connect(Picture_Mode, &StripButton::clicked, this, &Form_Main::Picture_Mode_Click);
    for (int i = 0; i < 3; ++i) {
        Label_mode[i] = makeLabel(Picture_Mode, arrayName("Label_mode", i), QString());
        Label_mode[i]->setCursor(Qt::PointingHandCursor);
        Twips::setGeometry(Label_mode[i], 1100 * i, 0, 1100, 405);
        Label_mode[i]->installEventFilter(this);
    }

    Picture_Print_Progress = makePanel(this, QStringLiteral("Picture_Print_Progress"));
    Picture_Print_Progress->setStyleSheet(
        QStringLiteral("QWidget#Picture_Print_Progress { background: white; border: 1px solid #9ab0c8; }"));
    Picture_Print_Progress->setAttribute(Qt::WA_StyledBackground);
    Twips::setGeometry(Picture_Print_Progress, 10980, 705, 3850, 270);
    Shape_BAR = new QFrame(Picture_Print_Progress);
    Shape_BAR->setObjectName(QStringLiteral("Shape_BAR"));
    Shape_BAR->setStyleSheet(QStringLiteral("background: #dbf6cc;"));
    Twips::setGeometry(Shape_BAR, 0, 0, 0, 270);
    Label_print_state = makeLabel(Picture_Print_Progress, QStringLiteral("Label_print_state"), QString());
    Twips::setGeometry(Label_print_state, 60, 15, 3730, 240);
    Picture_Print_Progress->hide();

    Picture_main = makePanel(this, QStringLiteral("Picture_main"));
    Picture_main->setFocusPolicy(Qt::StrongFocus);
    Picture_main->setAttribute(Qt::WA_StyledBackground);
    Picture_main->setStyleSheet(
        QStringLiteral("QWidget#Picture_main { background: white; border: 1px solid #b8c6d8; }"));
    Picture_main->installEventFilter(this);
    Twips::setGeometry(Picture_main, 60, 1020, 15240, 8830);

    VScroll = new QScrollBar(Qt::Vertical, Picture_main);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    Twips::setGeometry(VScroll, 15240 - 255 - 30, 15, 255, 8800);

    // The row panels come with the order list (buildOrderList).

    Picture_set_print = makePanel(Picture_main, QStringLiteral("Picture_set_print"));
    Picture_set_print->setProperty("Tag", QString());
    Twips::setGeometry(Picture_set_print, 10000, 150, 4500, 1350);
    Picture_set_print->hide();

    Text_scroll = new QLineEdit(QStringLiteral("scroll"), this);
    Text_scroll->setObjectName(QStringLiteral("Text_scroll"));
    Text_scroll->hide();
}

void Form_Main::buildBottom()
{
    Lblinfo = makeLabel(this, QStringLiteral("Lblinfo"), QString());
    setInk(Lblinfo, 0x804000);
    Twips::setGeometry(Lblinfo, 120, 9900, 3000, 255);

    Picture_turnpage = makePanel(this, QStringLiteral("Picture_turnpage"));
    Twips::setGeometry(Picture_turnpage, 3240, 9840, 1620, 375);
    Lab_prepage = makeLabel(Picture_turnpage, QStringLiteral("Lab_prepage"), QStringLiteral("上一页"));
    Lab_nextpage = makeLabel(Picture_turnpage, QStringLiteral("Lab_nextpage"), QStringLiteral("下一页"));
    for (QLabel *l : {Lab_prepage, Lab_nextpage}) {
        setInk(l, 0x8000);
        l->setCursor(Qt::PointingHandCursor);
    }
    Twips::setGeometry(Lab_prepage, 60, 60, 720, 255);
    Twips::setGeometry(Lab_nextpage, 840, 60, 720, 255);
    Picture_turnpage->hide();

    Label_tongzhi = makeLabel(this, QStringLiteral("Label_tongzhi"), QString());
    setInk(Label_tongzhi, 0xFF);
    Label_tongzhi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Twips::setGeometry(Label_tongzhi, 9000, 9900, 6000, 255);

    Picture_ad = makePanel(this, QStringLiteral("Picture_ad"));
    Twips::setGeometry(Picture_ad, -15, 10170, 15405, 1350);
    Picture_ad_pre = makePanel(Picture_ad, QStringLiteral("Picture_ad_pre"));
    Twips::setGeometry(Picture_ad_pre, 0, 0, 15405, 1350);
    Picture_ad_pre->installEventFilter(this); // painted banner until the advert page shows

    Picture_prosess = makePanel(this, QStringLiteral("Picture_prosess"));
    Picture_prosess->setAttribute(Qt::WA_StyledBackground);
    Picture_prosess->setStyleSheet(
        QStringLiteral("QWidget#Picture_prosess { background: #fffbe8; border: 1px solid #d09a20; }"));
    Twips::setGeometry(Picture_prosess, 4500, 3000, 6000, 1500);
    Label_prosess_msg = makeLabel(Picture_prosess, QStringLiteral("Label_prosess_msg"), QStringLiteral("提示："));
    Label_prosess_msg->setWordWrap(true);
    Twips::setGeometry(Label_prosess_msg, 120, 120, 5760, 1260);
    Picture_prosess->hide();
}

void Form_Main::buildBrowsers()
{
    auto makeBrowser = [this](QWidget *parent, const QString &name) -> QWidget * {
        QWidget *w = m_options.browsers ? new QWebEngineView(parent) : new QWidget(parent);
        w->setObjectName(name);
        return w;
    };

    for (int i = 0; i < 23; ++i) {
        if (i >= 5 && i <= 21 && i % 2 == 1)
            continue; // the odd indexes between the tab headers are not used
        QWidget *parent = this;
        if (i == 1)
            parent = Picture_www[0];
        else if (i == 22 || (i >= 4 && i <= 20))
            parent = Picture_www[2];
        Picture_www[i] = makePanel(parent, arrayName("Picture_www", i));
        Picture_www[i]->hide();
    }
    Picture_www[0]->setAttribute(Qt::WA_StyledBackground);
    Picture_www[0]->setStyleSheet(QStringLiteral("QWidget#Picture_www\\(0\\) { background: white; }"));
    Picture_www[2]->setAttribute(Qt::WA_StyledBackground);
    Picture_www[2]->setStyleSheet(QStringLiteral("QWidget#Picture_www\\(2\\) { background: white; }"));
    Twips::setGeometry(Picture_www[1], 0, 0, 1500, 600);
    Twips::setGeometry(Picture_www[3], 2500, 520, 2400, 3000);
    Twips::setGeometry(Picture_www[22], 0, 480, 730, 330);
    for (int i = 1; i <= 9; ++i)
        Twips::setGeometry(Picture_www[2 * i + 2], 30 + (i - 1) * 1500, 480, 1470, 330);

    scts[0] = makePanel(Picture_www[0], arrayName("scts", 0));
    Twips::setGeometry(scts[0], 0, 0, 14000, 480);
    WWW_Command_CLOSE = makePanel(Picture_www[0], QStringLiteral("WWW_Command_CLOSE"));
    Twips::setGeometry(WWW_Command_CLOSE, 14000, 0, 1200, 480);

    for (int i = 0; i < 10; ++i) {
        WebBrowser_www[i] = makeBrowser(i == 0 ? Picture_www[0] : Picture_www[2], arrayName("WebBrowser_www", i));
        WebBrowser_www[i]->hide();
    }
    WebBrowser_www[0]->show();

    WebBrowser_AD = makeBrowser(Picture_ad, QStringLiteral("WebBrowser_AD"));
    Twips::setGeometry(WebBrowser_AD, 0, 0, 15405 + 270, 1350);
    WebBrowser_AD->hide();
    Picture_ad_pre->raise();
    WebBrowser_prosess = makeBrowser(Picture_prosess, QStringLiteral("WebBrowser_prosess"));
    WebBrowser_prosess->hide();
    WebBrowser_tongzhi = makeBrowser(this, QStringLiteral("WebBrowser_tongzhi"));
    WebBrowser_tongzhi->hide();

    for (int i = 0; i < 10; ++i) {
        Label_ie[i] = makeLabel(Picture_www[3], arrayName("Label_ie", i), QString());
        Twips::setGeometry(Label_ie[i], 60, 60 + 285 * i, 2280, 255);
    }
    // Element 9 measures texts: it sizes itself to its caption.
    Label_ie[9]->hide();
}

void Form_Main::buildPanels()
{
    Picture_SoftSet_tx[0] = makePanel(this, arrayName("Picture_SoftSet_tx", 0));
    Picture_SoftSet_tx[0]->hide();

    // Print-item panel.
    Picture_set_printitem = makePanel(this, QStringLiteral("Picture_set_printitem"));
    Picture_set_printitem->setAttribute(Qt::WA_StyledBackground);
    Picture_set_printitem->setStyleSheet(
        QStringLiteral("QWidget#Picture_set_printitem { background: white; border: 1px solid #9ab0c8; }"));
    Twips::setGeometry(Picture_set_printitem, 600, 1020, 11175, 6195);
    const std::array<const char *, 22> printCaptions{"发件日期",
                                                     "我的ID",
                                                     "我的公司名",
                                                     "发件人姓名",
                                                     "我的电话1",
                                                     "我的电话2",
                                                     "我的邮编",
                                                     "我的地址或其他信息",
                                                     "经办人",
                                                     "始发地",
                                                     "买家ID[收件人公司]",
                                                     "买家电话1",
                                                     "买家电话2",
                                                     "买家邮编",
                                                     "内件品名[商品名]",
                                                     "[商品内容打印时简化]",
                                                     "买家留言",
                                                     "卖家备注",
                                                     "终到地",
                                                     "终到地使用省市县全称",
                                                     "终到地使用市县",
                                                     "[打印发货单]"};
    for (int i = 0; i < 22; ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(printCaptions[i]), Picture_set_printitem);
        c->setObjectName(arrayName("Check_Print_YN", i));
        Twips::setGeometry(c, 240 + (i / 11) * 3600, 240 + (i % 11) * 330, 3450, 300);
        Check_Print_YN[i] = c;
    }
    Text_SYS_Day = new QLineEdit(QStringLiteral("0"), Picture_set_printitem);
    Text_SYS_Day->setObjectName(QStringLiteral("Text_SYS_Day"));
    Twips::setGeometry(Text_SYS_Day, 1800, 240, 600, 300);
    connect(Text_SYS_Day, &QLineEdit::textChanged, this, &Form_Main::Text_SYS_Day_Change);
    Combo_Font_Type = new QComboBox(Picture_set_printitem);
    Combo_Font_Type->setObjectName(QStringLiteral("Combo_Font_Type"));
    Combo_Font_Type->setEditable(true);
    Twips::setGeometry(Combo_Font_Type, 7440, 240, 3000, 330);
    Combo_Font_size = new QComboBox(Picture_set_printitem);
    Combo_Font_size->setObjectName(QStringLiteral("Combo_Font_size"));
    Combo_Font_size->setEditable(true);
    Twips::setGeometry(Combo_Font_size, 7440, 660, 3000, 330);
    Combo_fh_font = new QComboBox(Picture_set_printitem);
    Combo_fh_font->setObjectName(QStringLiteral("Combo_fh_font"));
    Combo_fh_font->setEditable(true);
    Twips::setGeometry(Combo_fh_font, 7440, 1080, 3000, 330);
    Text_print_height_bs = new QLineEdit(QStringLiteral("1.00"), Picture_set_printitem);
    Text_print_height_bs->setObjectName(QStringLiteral("Text_print_height_bs"));
    Twips::setGeometry(Text_print_height_bs, 7440, 1500, 1200, 300);
    const std::array<const char *, 12> menuCaptions{"录单", "快递", "粗线一", "细线一", "发货",   "合并",
                                                    "选择", "删除", "设置",   "粗线二", "细线二", "帮助"};
    for (int i = 0; i < 12; ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(menuCaptions[i]), Picture_set_printitem);
        c->setObjectName(arrayName("Check_Menu_set", i));
        Twips::setGeometry(c, 240 + i * 900, 4200, 870, 300);
        c->setChecked(true);
        Check_Menu_set[i] = c;
    }
    for (int i = 0; i < 2; ++i) {
        Text_jgf[i] = new QLineEdit(Picture_set_printitem);
        Text_jgf[i]->setObjectName(arrayName("Text_jgf", i));
        Twips::setGeometry(Text_jgf[i], 7440 + i * 1500, 4800, 1200, 300);
    }
    Option_jgf[0] = new QRadioButton(QStringLiteral("换行"), Picture_set_printitem);
    Option_jgf[1] = new QRadioButton(QStringLiteral("不换行，使用下面字符连接"), Picture_set_printitem);
    for (int i = 0; i < 2; ++i) {
        Option_jgf[i]->setObjectName(arrayName("Option_jgf", i));
        Twips::setGeometry(Option_jgf[i], 240 + i * 1500, 4800, 1500 + i * 2400, 300);
    }
    Twips::setLeft(Option_jgf[1], 1800);
    Option_jgf[1]->setChecked(true);
    Check_hb = new QCheckBox(QStringLiteral("自动合并收货人名址相同订单"), Picture_set_printitem);
    Check_hb->setObjectName(QStringLiteral("Check_hb"));
    Check_hb->setChecked(true);
    Twips::setGeometry(Check_hb, 240, 5300, 4500, 300);
    Picture_set_printitem->hide();

    // Courier-plan pane (seller setup).
    auto *pane = Seller_setup->planPane();
    Picture_wlfa = pane;
    Option_wl_ly = pane->Option_wl_ly;
    for (int i = 0; i < 34; ++i)
        Label_wl_sheng[i] = pane->Label_wl_sheng[i];
    Combo_wl_kdgs = pane->Combo_wl_kdgs;
    pane->hide();

    // Courier picker of one order.
    Kdgs_Picture = makePanel(this, QStringLiteral("Kdgs_Picture"));
    Twips::setGeometry(Kdgs_Picture, 6000, 2000, 3000, 3600);
    Kdgs_List = new QListWidget(Kdgs_Picture);
    Kdgs_List->setObjectName(QStringLiteral("Kdgs_List"));
    Twips::setGeometry(Kdgs_List, 60, 60, 2880, 2900);
    Check_mrdj = new QCheckBox(QStringLiteral("设为默认"), Kdgs_Picture);
    Check_mrdj->setObjectName(QStringLiteral("Check_mrdj"));
    Twips::setGeometry(Check_mrdj, 60, 3060, 2880, 300);
    Kdgs_Picture->hide();

    // Template-editor choices.
    Picture_Z_edit = makePanel(this, QStringLiteral("Picture_Z_edit"));
    Twips::setGeometry(Picture_Z_edit, 600, 1020, 9000, 420);
    int x = 0;
    auto combo = [&](const char *name, int width) {
        auto *c = new QComboBox(Picture_Z_edit);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        Twips::setGeometry(c, x, 45, width, 330);
        x += width + 60;
        return c;
    };
    Combo_Z_edit_fontsize = combo("Combo_Z_edit_fontsize", 1200);
    Combo_Z_edit_fonttype = combo("Combo_Z_edit_fonttype", 1800);
    Combo_Z_edit_dqfs = combo("Combo_Z_edit_dqfs", 900);
    Combo_Z_edit_dw = combo("Combo_Z_edit_dw", 1800);
    Combo_Z_edit_hh = combo("Combo_Z_edit_hh", 1200);
    Check_Z_edit_sfdy = combo("Check_Z_edit_sfdy", 900);
    Combo_fontname = combo("Combo_fontname", 1800);
    Picture_Z_edit->hide();
}

// ---- the frame's own windows -------------------------------------------------------------

Form_wait *Form_Main::waitWindow()
{
    if (!m_wait)
        m_wait = new Form_wait(this);
    return m_wait;
}

frm_MsgBox *Form_Main::noticeWindow()
{
    if (!m_notice)
        m_notice = new frm_MsgBox(this);
    return m_notice;
}

// ---- screen and view ---------------------------------------------------------------------

int Form_Main::screenWidthTwips() const
{
    if (m_options.screenWidthTwips >= 0)
        return m_options.screenWidthTwips;
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? Twips::fromPx(s->geometry().width()) : 19200;
}

int Form_Main::screenHeightTwips() const
{
    if (m_options.screenHeightTwips >= 0)
        return m_options.screenHeightTwips;
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? Twips::fromPx(s->geometry().height()) : 15360;
}

int Form_Main::currentView() const
{
    return static_cast<int>(viewOfTop(Twips::top(Picture_Mode)));
}

// ---- title-bar buttons, drag and closing ------------------------------------------------

void Form_Main::Picture_close_min_Click(int index)
{
    trap("78", [&] {
        if (index == 1)
            showMinimized();
        if (index == 0) {
            if (isMaximized())
                showNormal();
            else
                showMaximized();
        }
        if (index == 2)
            close();
    });
}

void Form_Main::Picture_close_min_father_MouseMove()
{
    trap("79", [&] {
        Picture_close_min[0]->setStripTop(0);
        Picture_close_min[1]->setStripTop(-488);
        Picture_close_min[2]->setStripTop(-488);
    });
}

void Form_Main::Picture_close_min_MouseMove(int, int x)
{
    trap("80", [&] {
        std::array<int, 3> tops{-488, -488, -488};
        if (x <= 335)
            tops = {-488, 0, -488};
        else if (x <= 670)
            tops = {0, -488, -488};
        else
            tops = {-488, -488, 0};
        for (int i = 0; i < 3; ++i)
            Picture_close_min[i]->setStripTop(tops[i]);
    });
}

void Form_Main::mousePressEvent(QMouseEvent *e)
{
    trap("44", [&] { m_drag.begin(this, e->globalPosition().toPoint()); });
    e->accept();
}

void Form_Main::mouseReleaseEvent(QMouseEvent *e)
{
    m_drag.end();
    Panel_drag = false;
    e->accept();
}

void Form_Main::mouseMoveEvent(QMouseEvent *e)
{
    m_drag.follow(this, e->globalPosition().toPoint(), e->buttons());
    trap("48", [&] { setInk(Label_tongzhi, 0xFF); });
}

void Form_Main::closeEvent(QCloseEvent *e)
{
    trap("wmb4", [&] {
        if (Spreadsheet_cleanup)
            Spreadsheet_cleanup();
    });
    if (m_wait)
        m_wait->hide();
    if (m_notice)
        m_notice->hide();
    e->accept();
    QCoreApplication::quit();
}

void Form_Main::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void Form_Main::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

// ---- layout ------------------------------------------------------------------------------

void Form_Main::Form_Resize()
{
    if (m_inResize || !Picture_main)
        return;
    m_inResize = true;
    // Each statement on its own: a failure skips that statement only.
    quietTrap([&] {
        const int sw = screenWidthTwips();
        if (sw < FrameLayout::MinScreenWidth && !isMaximized())
            Twips::setWidth(this, FrameLayout::windowWidth(sw, Twips::width(this)));
    });
    quietTrap([&] {
        if (!isMaximized() && !isMinimized() && !isFullScreen()) {
            const int h = FrameLayout::windowHeight(screenHeightTwips(), Twips::width(this));
            if (h != Twips::height(this))
                Twips::setHeight(this, h);
        }
    });

    FrameLayout::Input in;
    in.width = Twips::fromPx(width());
    in.height = Twips::fromPx(height());
    if (!isMaximized()) {
        in.width = Twips::width(this);
        in.height = Twips::height(this);
    }
    in.lblinfoLeft = Twips::left(Lblinfo);
    in.lblinfoWidth = Twips::width(Lblinfo);
    in.tongzhiWidth = Twips::width(Label_tongzhi);
    in.vscrollWidth = Twips::width(VScroll);
    for (int i = 0; i < FrameLayout::Rows; ++i) {
        in.editTop[i] = Twips::top(Picture_edit[i]);
        in.editHeight[i] = Twips::height(Picture_edit[i]);
    }
    in.setPrintWidth = Twips::width(Picture_set_print);
    in.www1Width = Twips::width(Picture_www[1]);
    in.www1Height = Twips::height(Picture_www[1]);
    in.wwwCloseWidth = Twips::width(WWW_Command_CLOSE);
    const FrameLayout::Result r = FrameLayout::layout(in);

    Twips::setLeft(Picture_close_min_father, r.closeMinFatherLeft);
    Twips::setGeometry(Picture_Mode_border, r.modeBorder.left, r.modeBorder.top, Twips::width(Picture_Mode_border),
                    r.modeBorder.height);
    Twips::setGeometry(Picture_ad, Twips::left(Picture_ad), r.adTop, r.adWidth, Twips::height(Picture_ad));
    Twips::setWidth(WebBrowser_AD, r.adBrowserWidth);
    Twips::setWidth(Picture_ad_pre, r.adPreWidth);
    Twips::setGeometry(Shape_frame, 0, 0, r.shapeWidth, r.shapeHeight);
    Twips::setGeometry(Picture_main, r.main);
    Twips::setGeometry(Picture_select_border, r.selectBorderLeft, r.selectBorderTop, Twips::width(Picture_select_border),
                    Twips::height(Picture_select_border));
    VScroll->setMinimum(r.vscrollBase);
    VScroll->setPageStep(std::max(1, r.vscrollBase));
    Twips::setGeometry(Picture_Print_Progress, r.printProgress.left, r.printProgress.top, r.printProgress.width,
                    Twips::height(Picture_Print_Progress));
    Twips::setTop(Lblinfo, r.lblinfoTop);
    Twips::setGeometry(Picture_turnpage, r.turnpageLeft, r.turnpageTop, Twips::width(Picture_turnpage),
                    Twips::height(Picture_turnpage));
    Twips::setGeometry(Label_tongzhi, r.tongzhiLeft, r.tongzhiTop, Twips::width(Label_tongzhi), Twips::height(Label_tongzhi));
    Twips::setGeometry(VScroll, r.vscrollLeft, Twips::top(VScroll), Twips::width(VScroll), r.vscrollHeight);
    for (int i = 0; i < FrameLayout::Rows; ++i) {
        const TwipsRect &e = r.edit[i];
        Twips::setGeometry(Picture_edit[i], e.left, e.top, e.width, Twips::height(Picture_edit[i]));
        for (QWidget *inner : {Print_Picture[i], Picture_fahuo[i]})
            Twips::setWidth(inner, e.width);
        Twips::setLeft(Picture_item_menu_p[i], e.width - Twips::width(Picture_item_menu_p[i]));
    }
    Twips::setLeft(Picture_set_print, r.setPrintLeft);
    Twips::setGeometry(Picture_www[2], r.www2);
    Twips::setLeft(Picture_www[22], r.www22Left);
    for (int i = 1; i <= 9; ++i)
        Twips::setGeometry(WebBrowser_www[i], r.userBrowser);
    Twips::setGeometry(Picture_www[0], r.www0);
    Twips::setGeometry(WWW_Command_CLOSE, r.wwwCloseLeft, Twips::top(WWW_Command_CLOSE), Twips::width(WWW_Command_CLOSE),
                    r.wwwCloseHeight);
    Twips::setGeometry(scts[0], Twips::left(scts[0]), Twips::top(scts[0]), r.sctsWidth, r.sctsHeight);
    Twips::setGeometry(WebBrowser_www[0], r.serviceBrowser);
    Twips::setGeometry(Picture_www[1], r.www1Left, r.www1Top, Twips::width(Picture_www[1]), Twips::height(Picture_www[1]));
    m_inResize = false;
    update();
}

void Form_Main::paintEvent(QPaintEvent *)
{
    // The frame's own title band and menu band.
    QPainter p(this);
    const int band = Twips::toPx(525);
    const int bar = Twips::toPx(1020);
    QLinearGradient g(0, 0, 0, band);
    g.setColorAt(0, QColor(0x3a, 0x7b, 0xc8));
    g.setColorAt(1, QColor(0x2d, 0x6c, 0xb5));
    p.fillRect(QRect(0, 0, width(), band), g);
    QLinearGradient m(0, band, 0, bar);
    m.setColorAt(0, QColor(0xf7, 0xfa, 0xfd));
    m.setColorAt(1, QColor(0xe2, 0xea, 0xf4));
    p.fillRect(QRect(0, band, width(), bar - band), m);
    p.setPen(QColor(0xb8, 0xc6, 0xd8));
    p.drawLine(0, bar - 1, width(), bar - 1);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(Twips::toPx(240), 0, Twips::toPx(2100), band), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Velto打单"));
}

// ---- mouse wheel over the list -----------------------------------------------------------

QWidget *Form_Main::widgetAtGlobal(const QPoint &global) const
{
    QWidget *w = childAt(mapFromGlobal(global));
    // Labels had no window of their own: the pointer over one is over its panel.
    while (w && qobject_cast<QLabel *>(w) && w->parentWidget() && w->parentWidget() != this)
        w = w->parentWidget();
    return w;
}

void Form_Main::Scroll_Notch(int direction, QWidget *over)
{
    bool listed = over == Picture_main;
    for (int i = 0; i < 10 && !listed; ++i)
        listed = over == Picture_edit[i] || over == Print_Picture[i] || over == Picture_fahuo[i];
    if (!listed)
        return;

    WheelRules::Rows rows;
    rows.mainHeight = Twips::height(Picture_main);
    rows.lastRow = Last_row;
    for (int i = 0; i < FrameLayout::Rows; ++i) {
        rows.top[i] = Twips::top(Picture_edit[i]);
        rows.height[i] = Twips::height(Picture_edit[i]);
    }
    int sign = 0;
    if (direction < 0 && WheelRules::canScrollDown(rows))
        sign = -1;
    else if (direction > 0 && WheelRules::canScrollUp(rows))
        sign = 1;
    if (sign == 0)
        return;
    quietTrap([&] { Text_scroll->setText(QString::number(Vb::CLng(Vb::Val(Text_scroll->text())) + sign)); });
    Order_list->display().moveRows(Last_row, sign);
    // The offset panel goes with its row when that row moved.
    bool tagOk = false;
    const int setPrintRow = Picture_set_print->property("Tag").toString().toInt(&tagOk);
    if (tagOk && setPrintRow >= 0 && setPrintRow <= Last_row && setPrintRow < FrameLayout::Rows)
        Twips::setTop(Picture_set_print, Twips::top(Picture_set_print) + sign * ListPage::ScrollStepTwips);
}

bool Form_Main::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture_main && event->type() == QEvent::Wheel) {
        auto *we = static_cast<QWheelEvent *>(event);
        // A notch counts only without a key or a button held.
        if (we->modifiers() == Qt::NoModifier && we->buttons() == Qt::NoButton) {
            const int notches = m_notches.add(we->angleDelta().y());
            QWidget *over = widgetAtGlobal(we->globalPosition().toPoint());
            for (int n = 0; n < std::abs(notches); ++n)
                Scroll_Notch(notches > 0 ? 1 : -1, over);
        }
        we->accept();
        return true;
    }
    if (watched == Picture_main && event->type() == QEvent::MouseMove) {
        trap("100", [&] { Pic_help->hide(); });
        return false;
    }
    if (watched == Label_ver && event->type() == QEvent::MouseButtonPress) {
        trap("74", [&] { m_drag.begin(this, static_cast<QMouseEvent *>(event)->globalPosition().toPoint()); });
        return true;
    }
    if (watched == Picture_close_min_father) {
        if (event->type() == QEvent::MouseMove)
            Picture_close_min_father_MouseMove();
        else if (event->type() == QEvent::Leave)
            for (StripButton *b : Picture_close_min)
                b->setStripTop(-488);
        return false;
    }
    if (watched == Picture_menu_bar && event->type() == QEvent::MouseMove) {
        Picture_menu_bar_MouseMove();
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (watched == Label_mode[i] && event->type() == QEvent::MouseButtonRelease) {
            Label_mode_Click(i);
            return true;
        }
    }
    if (watched == Picture_ad_pre && event->type() == QEvent::Paint) {
        QPainter p(Picture_ad_pre);
        const QRect r = Picture_ad_pre->rect();
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, QColor(0xe8, 0xf1, 0xfb));
        g.setColorAt(1, QColor(0xd3, 0xe4, 0xf7));
        p.fillRect(r, g);
        p.setPen(QColor(0xb8, 0xc6, 0xd8));
        p.drawLine(r.topLeft(), r.topRight());
        p.setPen(QColor(0x2d, 0x6c, 0xb5));
        QFont f = font();
        f.setPixelSize(15);
        f.setBold(true);
        p.setFont(f);
        p.drawText(r.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Velto打单"));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
