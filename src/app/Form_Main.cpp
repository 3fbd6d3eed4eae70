#include "app/Form_Main.h"

#include "app/FrameLayout.h"
#include "app/HelpMenu.h"
#include "app/Form_MainParts.h"
#include "app/MainMenu.h"
#include "app/ProgressLine.h"
#include "app/SettingsMenu.h"
#include "app/TitleButtons.h"
#include "app/ViewTabs.h"
#include "capture/widgets/BrowserPanes.h"
#include "capture/widgets/Capture.h"
#include "capture/widgets/Favourites.h"
#include "command/CommandEntry.h"
#include "command/CommandServer.h"
#include "common/DbError.h"
#include "common/Delay.h"
#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/RunMarker.h"
#include "common/SettingsRow.h"
#include "common/StartupFiles.h"
#include "common/Vb.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "delivery_note/widgets/NotePages.h"
#include "door/MenuFiles.h"
#include "import/widgets/ExcelImport.h"
#include "import/widgets/ManualEntry.h"
#include "orders/widgets/FilterBar.h"
#include "orders/ListPage.h"
#include "orders/widgets/ListTools.h"
#include "orders/widgets/OrderEditor.h"
#include "orders/widgets/OrderList.h"
#include "printing/widgets/Form_PrintSet.h"
#include "printing/widgets/OffsetPanel.h"
#include "printing/PrintOptions.h"
#include "printing/widgets/PrintRun.h"
#include "printing/widgets/PrintItemPanel.h"
#include "printing/widgets/PrintProgress.h"
#include "sellers/widgets/PreviewMenus.h"
#include "sellers/widgets/SellerSetup.h"
#include "services/widgets/AdvertPanel.h"
#include "services/widgets/FirstUseGuide.h"
#include "services/widgets/NewUserPanels.h"
#include "services/widgets/PicturePanel.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/ContactPane.h"
#include "services/widgets/Services.h"
#include "ui/BgrColor.h"
#include "ui/ButtonArt.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/Form_wait.h"
#include "ui/widgets/MsgBox.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"
#include "ui/widgets/frm_MsgBox.h"
#include "waybill/widgets/TemplateDownload.h"
#include "waybill/widgets/TemplateList.h"
#include "waybill/widgets/WaybillTemplates.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QPushButton>
#include <array>
#include <utility>
#include <QTimer>
#include <QScrollBar>
#include <QWheelEvent>

Form_Main::Form_Main(const Options &options, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_options(options)
    , m_hosts(std::make_unique<Hosts>(*this))
    , m_frame(std::make_unique<FrameState>())
    , m_start(std::make_unique<StartState>())
{
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(QStringLiteral("Velto打单"));
    setMouseTracking(true);
    setBack(this, ButtonArt::panelBack());
    m_frame->drag = new WindowDrag(this);

    Timer_ys = new VbTimer(this);
    Timer_ys->setObjectName(QStringLiteral("Timer_ys"));
    connect(Timer_ys, &VbTimer::Timer, this, &Form_Main::Timer_ys_Timer);
    Timer_SoftSet = new VbTimer(this);
    Timer_SoftSet->setObjectName(QStringLiteral("Timer_SoftSet"));
    Timer_tq = new VbTimer(this);
    Timer_tq->setObjectName(QStringLiteral("Timer_tq"));

    // The frame and the menu, then each subsystem's panels; later panels lie above earlier ones.
    // ~Form_Main takes them down in the reverse of this order.
    buildFrame();
    m_menu = new MainMenu(*this);
    m_viewTabs = new ViewTabs(this);
    connect(m_viewTabs, &ViewTabs::tabClicked, this, &Form_Main::switchView);
    m_printProgress = new PrintProgress(this);
    m_printOptions = std::make_unique<PrintOptions>();
    m_orders = std::make_unique<OrderList>(*this, m_hosts->orderList, this);
    ListDisplay &list = m_orders->display();
    m_offsetPanel = new OffsetPanel(*this, m_hosts->printing, *m_printOptions, list.frame().Picture_main);
    list.frame().VScroll->raise();
    m_services = std::make_unique<Services>(*this, m_hosts->services, this, m_options.browsers);
    // The tip of an empty filtered list lies in the list area: over the empty list alone, under
    // every pane and panel of the window.
    m_services->panes().Picture_new_user[3]->setParent(list.frame().Picture_main);
    if (!m_options.fallbackAddress.isEmpty())
        m_services->adverts().fallbackAddress = m_options.fallbackAddress;
    if (m_options.services)
        connect(Timer_SoftSet, &VbTimer::Timer, m_services.get(), [this] { m_services->guide().Timer_SoftSet_Timer(); });
    m_progress = new ProgressLine(this, m_options.browsers);
    m_capture = std::make_unique<Capture>(*this, m_hosts->capture, this, m_options.browsers);
    // The service pane hangs over the browser's panels, down or up.
    for (int i : {0, 2})
        m_services->contactPane().keepOver(browsers()->Picture_www[i]);
    m_printItems = new PrintItemPanel(*this, m_hosts->printing, *m_printOptions, this);
    m_sellers = std::make_unique<SellerSetup>(*this, m_hosts->sellers);
    m_notes = std::make_unique<DeliveryNotes>(*this, m_hosts->notes, *m_orders);
    // The seller setup's panels are made now so that they lie above the list (they start hidden).
    m_sellers->planPane();
    m_sellers->courierPicker();
    connect(m_sellers.get(), &SellerSetup::courierPickerClosed, m_orders->editor(), &OrderEditor::courierPickerClosed);
    m_waybills = std::make_unique<WaybillTemplates>(*this, m_hosts->waybills);
    m_manualEntry = std::make_unique<ManualEntry>(*this, m_hosts->manualEntry, *m_orders);
    m_import = std::make_unique<ExcelImport>(*this, m_hosts->import, this);
    connect(this, &Form_Main::closing, m_import.get(), &ExcelImport::Form_QueryUnload);
    m_commandEntry = std::make_unique<CommandEntry>(*this, m_hosts->command);
    m_printRun = std::make_unique<PrintRun>(*this, m_hosts->printing, *m_printOptions);
    // The orders a run marked printed count in the notice line's totals.
    connect(m_printRun.get(), &PrintRun::runEnded, this,
            [this] { quietTrap([&] { m_hosts->orderList.orderCountChanged(); }); });
    m_previewMenus = std::make_unique<PreviewMenus>(*this, *m_sellers, m_hosts->previewMenus);
    connect(m_previewMenus.get(), &PreviewMenus::copiesEdited, m_printOptions.get(), &PrintOptions::setCopies);
    connect(m_printOptions.get(), &PrintOptions::copiesChanged, m_previewMenus.get(), &PreviewMenus::showCopies);
    connect(m_waybills.get(), &WaybillTemplates::previewMenuRequested, m_previewMenus.get(),
            &PreviewMenus::Print_Picture_MouseUp);
    connect(m_notes.get(), &DeliveryNotes::menuRequested, m_previewMenus.get(), &PreviewMenus::Picture_fahuo_MouseUp);
    m_templates = std::make_unique<TemplateList>(*this, m_hosts->templates);
    m_templateDownload = std::make_unique<TemplateDownload>(*this, m_hosts->templates, *m_templates);
    m_settingsMenu = new SettingsMenu(*this);
    m_helpMenu = new HelpMenu(*this);
    // The capture run is one tick of the capture timer.
    connect(Timer_tq, &VbTimer::Timer, m_capture.get(), &Capture::Timer_tq_Timer);
    connectMenu();

    m_services->panes().raiseOverlays();
    Shape_frame->raise();
    m_menu->Pic_help->raise();
    m_menu->Picture_select_lr[1]->raise();
    list.frame().Picture_main->installEventFilter(this);
    // The window comes up with the keyboard on the list, as after a view switch (Tab passes the
    // list by, so it would not get it by itself).
    list.frame().Picture_main->setFocus();
    // The notice line keeps clear of the page arrows wherever they go.
    list.frame().Picture_turnpage->installEventFilter(this);
    list.frame().Picture_fh_turnpage->installEventFilter(this);
    m_frame->built = true;

    // The window's design size; the start-up and the layout take it from here.
    Twips::setGeometry(this, 0, 0, 15360, 11520);

    // A save into the database that the full disk stopped is told in the program's box,
    // wherever it was made (the traps only log, and the log cannot be written then either).
    DbError::setDiskFullTeller(
        [this](const QString &message) { msgBox(message, MsgBoxStyle::Exclamation, QStringLiteral("Velto打单")); });
}

Form_Main::Form_Main()
    : Form_Main(Options{})
{}

Form_Main::~Form_Main()
{
    // The hub's one order of going: the reverse of its making (the constructor, then what the
    // start-up adds). Watchers go before what they watch, each subsystem before those it was
    // made after, the subsystems before the panels they made in the window, and the adapters
    // (Main*Host) after the panels that hold them.
    m_frame->built = false;
    DbError::setDiskFullTeller({});
    if (m_start->runMarker) {
        DbError::setDamageHandler({});
        // The run ends cleanly: the next start needs no integrity check.
        m_start->runMarker->lift();
    }

    removeEventFilter(this);
    if (QWidget *listArea = m_orders ? m_orders->display().frame().Picture_main : nullptr)
        listArea->removeEventFilter(this);
    Label_ver->removeEventFilter(this);

    // Made by the start-up and later: the command socket, the printer dialog, the recordsets
    // of senders and couriers.
    m_commandServer.reset();
    m_printSet.reset();
    Kdgs_rs.reset();
    Fjr_rs.reset();

    // Made last by the constructor: the drop-downs, which watch the list's filter bar.
    delete m_helpMenu;
    m_helpMenu = nullptr;
    delete m_settingsMenu;
    m_settingsMenu = nullptr;
    m_templateDownload.reset();
    m_templates.reset();
    m_previewMenus.reset();
    m_printRun.reset();
    m_commandEntry.reset();
    m_import.reset();
    m_manualEntry.reset();
    m_waybills.reset();
    m_notes.reset();
    m_sellers.reset();
    m_capture.reset();
    m_services.reset();
    m_orders.reset();

    // Then the panels and the window's own controls, the latest first, while the adapters that
    // panels hold still stand; the adapters go last, as members.
    while (!children().isEmpty())
        delete children().constLast();
}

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

    m_titleButtons = new TitleButtons(this);
}

void Form_Main::connectMenu()
{
    // The modules own the commands of the menu buttons, one per button; a button without one
    // only shakes. Items 0 and 5 ignore a press while their button shows the disabled state.
    constexpr std::size_t MenuButtons = std::tuple_size_v<decltype(MainMenu::Picture_menu)>;
    const std::array<std::function<void()>, MenuButtons> commands{
        [this] {
            if (m_menu->Picture_menu[0]->stripTop() != -960)
                m_manualEntry->Menu_manual_entry();
        },
        [this] { m_import->Menu_import(); },
        [this] {
            // Not even the offsets are touched while a run runs.
            if (m_printRun->refuseWhileBusy())
                return;
            // An open offset adjustment is saved before the run reads the offsets.
            if (m_offsetPanel->isVisible())
                m_offsetPanel->Command_print_set_Click(4);
            m_printRun->Print_check(2);
        },
        [this] { m_orders->tools()->Dd_Merge(); },
        [this] { m_orders->Menu_select_all(); },
        [this] {
            if (m_menu->Picture_menu[5]->stripTop() != -960)
                m_orders->tools()->Menu_delete();
        },
        [this] { m_settingsMenu->Set_menu_show(); },
        [this] { m_helpMenu->Help_down_show(); },
        [this] { m_printRun->Print_check(8); },
        [this] { trap("", [&] { m_capture->Label_ie_Click(Vb::CInt(SoftSet_flags.value(0))); }); },
    };
    connect(m_menu, &MainMenu::commandPressed, this, [commands](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < commands.size())
            commands[static_cast<std::size_t>(index)]();
    });
}

BrowserPanes *Form_Main::browsers() const
{
    return m_capture ? &m_capture->panes() : nullptr;
}

// ---- the frame's own windows -------------------------------------------------------------

Form_wait *Form_Main::waitWindow()
{
    if (!m_frame->wait)
        m_frame->wait = new Form_wait(this);
    return m_frame->wait;
}

frm_MsgBox *Form_Main::noticeWindow()
{
    if (!m_frame->notice)
        m_frame->notice = new frm_MsgBox(this);
    return m_frame->notice;
}

// ---- MainShell ---------------------------------------------------------------------------

void Form_Main::placeOnScreen()
{
    if (m_frame->placed)
        return;
    m_frame->placed = true;
    if (const QScreen *sc = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect free = sc->availableGeometry();
        move(free.left() + std::max(0, (free.width() - width()) / 2),
             free.top() + std::max(0, (free.height() - height()) / 2));
    }
}

void Form_Main::showMainWindow()
{
    // A command can show the window before the start-up has; it appears where it stays.
    placeOnScreen();
    if (isMinimized())
        showNormal();
    show();
    // Brought up by a command from another program: in front, with the keyboard.
    raise();
    activateWindow();
}

void Form_Main::hideMainWindow()
{
    hide();
}

int Form_Main::msgBox(const QString &prompt, int style, const QString &title)
{
    // A message asked for during work (a timer's guide message inside a page's short wait) is
    // read with the wait window out of its way; the work's window comes back after it.
    ++m_frame->boxesOpen;
    if (m_frame->wait)
        m_frame->wait->hide();
    const int answer = MsgBox(this, prompt, style, title);
    --m_frame->boxesOpen;
    if (m_frame->waitWanted && m_frame->boxesOpen == 0)
        waitWindow()->show();
    return answer;
}

void Form_Main::showWait(bool show)
{
    m_frame->waitWanted = show;
    if (!show) {
        if (m_frame->wait)
            m_frame->wait->hide();
        return;
    }
    if (m_frame->boxesOpen == 0)
        waitWindow()->show();
}

void Form_Main::wait(double seconds)
{
    Delay(seconds);
}

void Form_Main::SoftSet_Save()
{
    trap("1701",
         [&] { SettingsRow::saveColumn(QStringLiteral("SoftSet"), SettingsRow::encodeSoftSet(SoftSet_flags)); });
}

int Form_Main::viewTop() const
{
    return m_viewTabs->viewTop();
}

void Form_Main::setViewTop(int top)
{
    m_viewTabs->setViewTop(top);
}

void Form_Main::switchView(int index)
{
    m_orders->Label_mode_Click(index);
}

void Form_Main::showPrintProgress(bool show, quint32 barColour)
{
    if (show)
        m_printProgress->showEmpty(barColour);
    else
        m_printProgress->hide();
}

void Form_Main::refreshList()
{
    m_orders->reopenListQuery();
    // The rows come back in the view that is chosen.
    m_orders->showPageInView(m_orders->state().Page_now);
}

// ---- operations ------------------------------------------------------------------------

void Form_Main::showinfo(int page)
{
    m_orders->showinfo(page);
}

QString Form_Main::Delivery(QString &Key, int Col, const QString &Value)
{
    return m_sellers->Delivery(Key, Col, Value);
}

QString Form_Main::KDFA(QString &message, const QString &address)
{
    return m_sellers->KDFA(message, address);
}

void Form_Main::IE_F_ZDY()
{
    m_capture->favourites().IE_F_ZDY();
}

bool Form_Main::FHPAPER(const QString &paper)
{
    return m_notes->FHPAPER(paper);
}

void Form_Main::showinfo_fh(int page)
{
    // The tip of an empty filtered list speaks of the list's rows: never over notes.
    m_services->newUser().hideEmptyListTip();
    // Nor does an edit of a row stay: the note pages take the rows' place (the notes lay out on
    // the rows, and the edit boxes would come back over them).
    m_orders->editor()->endEdit();
    m_notes->showinfo_fh(page);
}

NotePages *Form_Main::notePages() const
{
    return m_notes ? m_notes->pages() : nullptr;
}

void Form_Main::placeOffsetPanel(int s)
{
    if (s < 0 || s >= FrameLayout::Rows)
        return;
    const TwipsRect place =
        OffsetPanel::besideForm(m_orders->rowRect(s), m_orders->waybillFormRect(s), Twips::width(m_offsetPanel),
                                Twips::height(m_offsetPanel), m_orders->shownListAreaHeight());
    Twips::setTop(m_offsetPanel, place.top);
    Set_print_Left = static_cast<qint16>(place.left);
}

void Form_Main::IE_Menu_Create()
{
    // The right-click menu files as the launcher writes them, with this program's own lines.
    // No browser is ended and no Registry Editor asks: the registry script's value goes to the
    // registry file at once. The message says what was done, and where pages are captured here.
    const QString system = GetSpecialFolder(37);
    MenuFiles::write(system, ProgramFolder::programs(), MenuFiles::Writer::MainProgram);
    MenuFiles::import(system);
    msgBox(MenuFiles::rebuiltMessage(), MsgBoxStyle::OKOnly + MsgBoxStyle::Information, QStringLiteral("建立右键菜单"));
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

bool Form_Main::isCheckingDatabase() const
{
    return m_start->checkingDatabase;
}

int Form_Main::currentView() const
{
    return static_cast<int>(viewOfTop(viewTop()));
}

// ---- drag and closing --------------------------------------------------------------------

void Form_Main::mousePressEvent(QMouseEvent *e)
{
    // A drag starts from the window's own surface only: a press that a control under the pointer
    // passed on to its parents (a label that acts on its release, a row) is no drag.
    if (!childAt(e->position().toPoint()))
        trap("44", [&] { m_frame->drag->press(e->globalPosition().toPoint(), e->button()); });
    e->accept();
}

void Form_Main::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
}

void Form_Main::mouseMoveEvent(QMouseEvent *)
{
    trap("48", [&] { setInk(m_services->panes().Label_tongzhi, colorFromBgr(0xFF)); });
}

void Form_Main::closeEvent(QCloseEvent *e)
{
    trap("wmb4", [&] { emit closing(); });
    if (m_frame->wait)
        m_frame->wait->hide();
    if (m_frame->notice)
        m_frame->notice->hide();
    e->accept();
    QCoreApplication::quit();
}

void Form_Main::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange)
        return;
    // Back from maximised the window still has the screen's size until the window manager's
    // answer comes, and the layout's size rules would make that size its own: it gets its
    // normal size and place back first.
    const Qt::WindowStates full = Qt::WindowMaximized | Qt::WindowFullScreen;
    const Qt::WindowStates old = static_cast<QWindowStateChangeEvent *>(e)->oldState();
    if ((old & full) && !(windowState() & (full | Qt::WindowMinimized)) && m_frame->normalPlace.isValid())
        setGeometry(m_frame->normalPlace);
    Form_Resize();
}

void Form_Main::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
    noteNormalPlace();
}

void Form_Main::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    noteNormalPlace();
}

void Form_Main::noteNormalPlace()
{
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        m_frame->normalPlace = geometry();
}

// ---- layout ------------------------------------------------------------------------------

void Form_Main::Form_Resize()
{
    if (m_frame->inResize || !m_frame->built)
        return; // not before every panel is made
    m_frame->inResize = true;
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

    const ListDisplay::Frame &list = m_orders->display().frame();
    BrowserPanes &www = *browsers();
    ServicePanes &svc = m_services->panes();
    FrameLayout::Input in;
    in.width = Twips::fromPx(width());
    in.height = Twips::fromPx(height());
    if (!isMaximized()) {
        in.width = Twips::width(this);
        in.height = Twips::height(this);
    }
    in.lblinfoWidth = Twips::width(list.Lblinfo);
    in.pageArrowsRight = pageArrowsRight();
    in.vscrollWidth = Twips::width(list.VScroll);
    for (int i = 0; i < FrameLayout::Rows; ++i) {
        in.editTop[i] = m_orders->rowTop(i);
        in.editHeight[i] = m_orders->rowHeight(i);
    }
    in.setPrintWidth = Twips::width(m_offsetPanel);
    in.www1Width = Twips::width(www.Picture_www[1]);
    in.www1Height = Twips::height(www.Picture_www[1]);
    in.wwwCloseWidth = Twips::width(www.WWW_Command_CLOSE);
    const FrameLayout::Result r = FrameLayout::layout(in);

    Twips::setLeft(m_titleButtons, r.closeMinFatherLeft);
    Twips::setGeometry(m_viewTabs, r.modeBorder.left, r.modeBorder.top, Twips::width(m_viewTabs), r.modeBorder.height);
    Twips::setGeometry(svc.Picture_ad, Twips::left(svc.Picture_ad), r.adTop, r.adWidth, Twips::height(svc.Picture_ad));
    Twips::setWidth(svc.WebBrowser_AD, r.adBrowserWidth);
    Twips::setWidth(svc.Picture_ad_pre, r.adPreWidth);
    Twips::setGeometry(Shape_frame, 0, 0, r.shapeWidth, r.shapeHeight);
    Twips::setGeometry(list.Picture_main, r.main);
    FilterBar *filter = m_orders->filterBar();
    Twips::setGeometry(filter, r.selectBorderLeft, r.selectBorderTop, Twips::width(filter), Twips::height(filter));
    list.VScroll->setMinimum(r.vscrollBase);
    list.VScroll->setPageStep(std::max(1, r.vscrollBase));
    Twips::setGeometry(m_printProgress, r.printProgress.left, r.printProgress.top, r.printProgress.width,
                       Twips::height(m_printProgress));
    Twips::setGeometry(list.Lblinfo, r.lblinfoLeft, r.lblinfoTop, Twips::width(list.Lblinfo), Twips::height(list.Lblinfo));
    Twips::setGeometry(list.Picture_turnpage, r.turnpageLeft, r.turnpageTop, Twips::width(list.Picture_turnpage),
                       Twips::height(list.Picture_turnpage));
    Twips::setTop(svc.Label_tongzhi, r.tongzhiTop);
    placeNoticeLine();
    Twips::setGeometry(list.VScroll, r.vscrollLeft, Twips::top(list.VScroll), Twips::width(list.VScroll),
                       r.vscrollHeight);
    for (int i = 0; i < FrameLayout::Rows; ++i) {
        const TwipsRect &e = r.edit[i];
        m_orders->placeRow(i, e.left, e.top, e.width);
    }
    if (m_notes && currentView() == 2)
        m_notes->placePages();
    Twips::setGeometry(svc.Picture_new_user[3], r.emptyListTip);
    Twips::setLeft(m_offsetPanel, r.setPrintLeft);
    Set_print_Left = static_cast<qint16>(r.setPrintLeft);
    // An open adjustment stays beside its waybill.
    if (m_offsetPanel->isVisible() && m_offsetPanel->row() >= 0) {
        placeOffsetPanel(m_offsetPanel->row());
        Twips::setLeft(m_offsetPanel, Set_print_Left);
    }
    Twips::setGeometry(www.Picture_www[2], r.www2);
    Twips::setLeft(www.Picture_www[22], r.www22Left);
    for (int i = 1; i <= 9; ++i)
        Twips::setGeometry(www.WebBrowser_www[i], r.userBrowser);
    Twips::setGeometry(www.Picture_www[0], r.www0);
    Twips::setGeometry(www.WWW_Command_CLOSE, r.wwwCloseLeft, Twips::top(www.WWW_Command_CLOSE),
                       Twips::width(www.WWW_Command_CLOSE), r.wwwCloseHeight);
    Twips::setGeometry(www.scts[0], Twips::left(www.scts[0]), Twips::top(www.scts[0]), r.sctsWidth, r.sctsHeight);
    Twips::setGeometry(www.WebBrowser_www[0], r.serviceBrowser);
    Twips::setGeometry(www.Picture_www[1], r.www1Left, r.www1Top, Twips::width(www.Picture_www[1]),
                       Twips::height(www.Picture_www[1]));
    m_frame->inResize = false;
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
    g.setColorAt(1, ButtonArt::frameBlue());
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

int Form_Main::pageArrowsRight() const
{
    return m_orders->pageArrowsRight();
}

void Form_Main::placeNoticeLine()
{
    if (!m_frame->built)
        return;
    NoticeLine *line = m_services->panes().Label_tongzhi;
    const int W = isMaximized() ? Twips::fromPx(width()) : Twips::width(this);
    const FrameLayout::Span s = FrameLayout::noticeLine(W, pageArrowsRight());
    Twips::setGeometry(line, s.left, Twips::top(line), s.width, Twips::height(line));
    line->setVisible(s.width > 0);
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
    bool listed = m_orders->holds(over);
    for (int i = 0; i < FrameLayout::Rows && !listed; ++i)
        listed = over == notePages()->Picture_fahuo[i];
    if (!listed)
        return;

    const int lastRow = m_orders->state().Last_row;
    WheelRules::Rows rows;
    rows.mainHeight = m_orders->listAreaTwips().height();
    rows.lastRow = lastRow;
    for (int i = 0; i < FrameLayout::Rows; ++i) {
        rows.top[i] = m_orders->rowTop(i);
        rows.height[i] = m_orders->rowHeight(i);
    }
    int sign = 0;
    if (direction < 0 && WheelRules::canScrollDown(rows))
        sign = -1;
    else if (direction > 0 && WheelRules::canScrollUp(rows))
        sign = 1;
    if (sign == 0)
        return;
    m_orders->scrollRowsBy(sign);
    // The offset panel goes with its row when that row moved.
    const int offsetRow = m_offsetPanel->row();
    if (offsetRow >= 0 && offsetRow <= lastRow && offsetRow < FrameLayout::Rows)
        Twips::setTop(m_offsetPanel, Twips::top(m_offsetPanel) + sign * ListPage::ScrollStepTwips);
}

bool Form_Main::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Paint && m_start->firstPaint) {
        // Runs once this first paint is on the screen.
        QTimer::singleShot(0, this, std::exchange(m_start->firstPaint, nullptr));
        removeEventFilter(this);
        return false;
    }
    if (!m_frame->built)
        return QWidget::eventFilter(watched, event);
    const ListDisplay::Frame &frame = m_orders->display().frame();
    if (watched == frame.Picture_turnpage || watched == frame.Picture_fh_turnpage) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            placeNoticeLine();
            break;
        default:
            break;
        }
        return false;
    }
    QWidget *listArea = frame.Picture_main;
    if (watched == listArea && event->type() == QEvent::Wheel) {
        auto *we = static_cast<QWheelEvent *>(event);
        // A notch counts only without a key or a button held.
        if (we->modifiers() == Qt::NoModifier && we->buttons() == Qt::NoButton) {
            const int notches = m_frame->notches.add(we->angleDelta().y());
            QWidget *over = widgetAtGlobal(we->globalPosition().toPoint());
            for (int n = 0; n < std::abs(notches); ++n)
                Scroll_Notch(notches > 0 ? 1 : -1, over);
        }
        we->accept();
        return true;
    }
    if (watched == listArea && event->type() == QEvent::MouseMove) {
        trap("100", [&] { m_menu->Pic_help->hide(); });
        return false;
    }
    if (watched == Label_ver && event->type() == QEvent::MouseButtonPress) {
        auto *e = static_cast<QMouseEvent *>(event);
        trap("74", [&] { m_frame->drag->press(e->globalPosition().toPoint(), e->button()); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- small utilities -----------------------------------------------------------------------

void Form_Main::Timer_ys_Timer()
{
    trap("160", [&] {
        Timer_ys->setInterval(0);
        if (Prosess_flag == 1) {
            m_progress->hide();
            m_progress->Label_prosess_msg->setText(QStringLiteral("提示："));
        }
    });
}

// ---- online services ---------------------------------------------------------------------

bool Form_Main::Server_Reply_Check(const QString &reply)
{
    return m_services->Server_Reply_Check(reply);
}

void Form_Main::openTemplateDownload()
{
    m_templates->Command_act_mb_Click(1);
}
