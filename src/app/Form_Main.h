#pragma once

#include "capture/AreaTable.h"
#include "common/Shared.h"
#include "common/VbTimer.h"
#include "ui/FontResolver.h"
#include "ui/MainShell.h"
#include "waybill/WaybillRenderer.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class BrowserPanes;
class Capture;
class CommandEntry;
class CommandServer;
class DeliveryNotes;
class ExcelImport;
class Form_wait;
class HelpMenu;
class ManualEntry;
class MainMenu;
class NotePages;
class Form_PrintSet;
class OffsetPanel;
class OrderList;
class PrintItemPanel;
class PrintProgress;
class PreviewMenus;
class PrintOptions;
class PrintRun;
class ProgressLine;
class QFrame;
class QLabel;
class Recordset;
class SellerSetup;
class Services;
class SettingsMenu;
class TemplateDownload;
class TemplateList;
class TitleButtons;
class WaybillOrder;
class WaybillTemplates;
class ViewTabs;
class frm_MsgBox;

// The main window and hub of the program: a frameless window that owns the shared state the
// system names as the main window's, one object per subsystem and one pointer per panel it
// places (FrameLayout), and whose public methods are the operations the system names as the
// main window's. Subsystems reach it as MainShell, and through their own host interfaces
// (Main<X>Host adapters) for what only they need.
class Form_Main : public QWidget, public MainShell
{
    Q_OBJECT
public:
    // Options for the start-up (tests and benchmarks steer what the environment gives).
    struct Options
    {
        QStringList arguments;     // the command line, without the program name
        int screenWidthTwips = -1; // -1: the screen the window opens on
        int screenHeightTwips = -1;
        bool browsers = true; // the web views (service tab, adverts, user tabs)
        // The first-use guide, the reseller notices and the start-up request with the advert
        // page (tests of other parts leave them out: they show messages and reach the server).
        bool services = true;
        // The page asked for a new server address ("": the built-in one).
        QString fallbackAddress;
        // Told the name of each start-up stage as it ends (the start-up benchmark).
        std::function<void(const char *stage)> stageDone;
    };

    Form_Main();
    explicit Form_Main(const Options &options, QWidget *parent = nullptr);
    ~Form_Main() override;

    // The start-up (the load handler). Returns false when the program must end (the screen
    // check): the caller quits without showing anything.
    bool Form_Load();

    // ---- shared state ------------------------------------------------------------------
    bool Server_ok = false; // g_online: a page of the vendor's server loaded in this run
    QString g_url;
    QStringList UpdMsg;
    QString Msg_title;
    FontResolver::FontNames Font_name;
    QStringList SoftSet_flags;
    QString g_cmd;
    QString Kdgs_loaded = QStringLiteral("0");
    qint16 Guide_step = 0;
    // The home Left of the print-offset panel (the layout's), from which the offset adjustment
    // slides it in.
    qint16 Set_print_Left = 0;
    int Prosess_flag = 0;
    SenderTable Sender_table;
    // The area table the address split reads (loaded at start-up).
    AreaTable Area_table;
    std::unique_ptr<Recordset> Fjr_rs;  // sender recordset, open for the program's life
    std::unique_ptr<Recordset> Kdgs_rs; // courier recordset, open for the program's life

    VbTimer *Timer_ys = nullptr;
    VbTimer *Timer_SoftSet = nullptr;
    VbTimer *Timer_tq = nullptr;

    // ---- subsystems and panels -----------------------------------------------------------
    OrderList *orders() const { return m_orders.get(); }
    SellerSetup *sellers() const { return m_sellers.get(); }
    CommandServer *commandServer() const { return m_commandServer.get(); }
    BrowserPanes *browsers() const;
    Capture *capture() const { return m_capture.get(); }
    Services *services() const { return m_services.get(); }
    DeliveryNotes *notes() const { return m_notes.get(); }
    NotePages *notePages() const;
    WaybillTemplates *waybills() const { return m_waybills.get(); }
    PrintRun *printRun() const { return m_printRun.get(); }
    // The print settings the dialogs edit and the print run reads.
    PrintOptions &printOptions() const { return *m_printOptions; }
    ManualEntry *manualEntry() const { return m_manualEntry.get(); }
    // The right-click menus of the waybill and delivery-note previews (with the copies box).
    PreviewMenus *previewMenus() const { return m_previewMenus.get(); }
    ExcelImport *excelImport() const { return m_import.get(); }
    TitleButtons *titleButtons() const { return m_titleButtons; }
    MainMenu *mainMenu() const { return m_menu; }
    ViewTabs *viewTabs() const { return m_viewTabs; }
    ProgressLine *progressLine() const { return m_progress; }
    PrintProgress *printProgress() const { return m_printProgress; }
    PrintItemPanel *printItems() const { return m_printItems; }
    OffsetPanel *offsetPanel() const { return m_offsetPanel; }
    // Puts the offset panel beside row s's waybill (its top, and its home Left in
    // Set_print_Left), never over the form it adjusts.
    void placeOffsetPanel(int s);
    // The printer dialog, loaded (hidden) on first use and again after its close box.
    Form_PrintSet *printSet();
    // The settings and help drop-downs of the main menu (items 6 and 7), the template list.
    SettingsMenu *settingsMenu() const { return m_settingsMenu; }
    HelpMenu *helpMenu() const { return m_helpMenu; }
    TemplateList *templates() const { return m_templates.get(); }
    TemplateDownload *templateDownload() const { return m_templateDownload.get(); }
    // The frame's own windows, made on first use.
    Form_wait *waitWindow();
    frm_MsgBox *noticeWindow();

    // ---- operations the system names as the main window's --------------------------------
    void showinfo(int page) override;
    void showinfo_fh(int page);
    // Renders list row `slot`'s waybill for the order (a snapshot of the row); an empty
    // senderKey takes the last sender's.
    WaybillRenderer::Result WriteDj(const QString &templateName, const QString &senderKey, int slot,
                                    const WaybillOrder &order);
    // Custom item N of the preview (slot N div 10) from the courier's custom-item file.
    void Zdy_Load(const QString &courier, int N);
    // Seller setup: one cell of the sender table by seller key, and the courier of an order.
    QString Delivery(QString &Key, int Col, const QString &Value);
    QString KDFA(QString &message, const QString &address);
    // Installs the delivery-note paper string; false (paper unchanged) when it is not a valid one.
    bool FHPAPER(const QString &paper);
    // Rebuilds the browser's right-click menu files (settings item 3, the first-use guide's
    // step 1); no trap of its own: a failure goes to the caller as VbError.
    void IE_Menu_Create();
    // Fills the courier lists (the filter's Combo_kdgs and the courier picker) from
    // Delivery_list: at start-up without "未填"; after a template download (Kdgs_loaded "0")
    // with "未填" before the names, or the message that none is installed.
    void fillCourierLists(bool afterDownload);
    // The favourites of the built-in browser, loaded from data/code/IE.txt.
    void IE_F_ZDY();
    // Seller setup: a sender from one text of ten blank-separated fields.
    void Fjr_Add_Api(const QString &record);
    // Openers of the windows and panels the settings drop-down reaches: the printer window
    // Form_PrintSet (hides the main window while it shows) and the print-item panel.
    void openPrinterSettings();
    void openPrintItemPanel();
    // The printer window on its delivery-note page (`fh`), from the delivery-note preview.
    void openNotePrinterSettings();
    // The vendor's demand to upgrade in a server reply: true when it fired (the window is
    // closing); the caller then stops at once.
    bool Server_Reply_Check(const QString &reply);
    // The template download page in the service tab (Command_act_mb_Click(1)).
    void openTemplateDownload();

    // ---- MainShell -----------------------------------------------------------------------
    QWidget *mainWindow() override { return this; }
    void showMainWindow() override;
    void hideMainWindow() override;
    int msgBox(const QString &prompt, int style, const QString &title) override;
    void showWait(bool show) override;
    void wait(double seconds) override;
    QStringList &softSetFlags() override { return SoftSet_flags; }
    void SoftSet_Save() override;
    void setGuideStep(int step) override { Guide_step = static_cast<qint16>(step); }
    int viewTop() const override;
    void setViewTop(int top) override;
    void switchView(int index) override;
    void showPrintProgress(bool show, quint32 barColour = 0xCCF6DB) override;
    void refreshList() override;

    // ---- frame -----------------------------------------------------------------------------
    // The layout of every panel, on every resize.
    void Form_Resize();
    // The current view: 0 data, 1 waybill, 2 delivery note (from the view strip's Top).
    int currentView() const;
    // The integrity check of the database is running: after a start that follows a run that
    // did not end cleanly, or once a statement has met damage.
    bool isCheckingDatabase() const;

signals:
    // The window is closing (the spreadsheet clean-up attaches here).
    void closing();
    // The integrity check ended (after its message, when it found damage); `found` is what the
    // check reported ("ok" for a sound file, "" when the file could not be checked). A start
    // after a clean end runs no check and sends nothing.
    void databaseChecked(const QString &found);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void buildFrame();
    void noteNormalPlace();
    int screenWidthTwips() const;
    int screenHeightTwips() const;
    void Timer_ys_Timer();
    void connectMenu();
    // One wheel notch over the list (+1 away from the user, -1 towards), as the list area's
    // wheel rule reads it; `over` is the widget under the pointer.
    void Scroll_Notch(int direction, QWidget *over);
    // The widget under a point of the screen, within this window.
    QWidget *widgetAtGlobal(const QPoint &global) const;
    // The notice line in the room right of the page arrows (on every move of the arrows).
    void placeNoticeLine();
    int pageArrowsRight() const;

    // Start-up steps (Form_Main_Startup.cpp, Form_Main_Data.cpp).
    void readServerUrl();
    void navigateServiceTab();
    void fillFontLists();
    void openDatabase();
    // Lays the run marker and, when the last run left its own, starts the integrity check.
    void checkDatabaseLater();
    void removeSaveLeftovers();
    // The integrity check on a thread of its own (once a run).
    void startDatabaseCheck();
    void readSettingsRow();
    void readFhFont();
    void readFhPaper();
    void openSenders();
    void openCouriers();
    void firstList();
    void startCommandServer();
    // Step 30: the online services start once the event loop runs, after the first paint.
    // Starts the web side (the service tab's page, the start-up request and the advert page)
    // once the window has painted its first page.
    void afterFirstPaint();
    // Makes the service tab's page, and with it the web engine (the start-up's first web step).
    void startEngine();
    // Runs the first step now and each further one in a later turn of the event loop.
    void runInTurns(QList<std::function<void()>> steps);

    // The window's own state (Form_MainParts.h): the adapters the subsystems are given, the
    // frame's state while the program runs, and what the start-up keeps.
    struct Hosts;
    struct FrameState;
    struct StartState;

    Options m_options;
    std::unique_ptr<Hosts> m_hosts;
    std::unique_ptr<FrameState> m_frame;
    std::unique_ptr<StartState> m_start;
    std::unique_ptr<PrintOptions> m_printOptions;
    std::unique_ptr<OrderList> m_orders;
    std::unique_ptr<SellerSetup> m_sellers;
    std::unique_ptr<CommandEntry> m_commandEntry;
    std::unique_ptr<CommandServer> m_commandServer;
    std::unique_ptr<Capture> m_capture;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<DeliveryNotes> m_notes;
    std::unique_ptr<WaybillTemplates> m_waybills;
    std::unique_ptr<PrintRun> m_printRun;
    std::unique_ptr<ManualEntry> m_manualEntry;
    std::unique_ptr<PreviewMenus> m_previewMenus;
    std::unique_ptr<TemplateList> m_templates;
    std::unique_ptr<TemplateDownload> m_templateDownload;
    SettingsMenu *m_settingsMenu = nullptr;
    HelpMenu *m_helpMenu = nullptr;
    std::unique_ptr<ExcelImport> m_import;
    // The frame's own controls and the panels of its menu, views and progress line.
    QFrame *Shape_frame = nullptr;
    QLabel *Label_ver = nullptr;
    TitleButtons *m_titleButtons = nullptr;
    MainMenu *m_menu = nullptr;
    ViewTabs *m_viewTabs = nullptr;
    ProgressLine *m_progress = nullptr;
    PrintProgress *m_printProgress = nullptr;
    PrintItemPanel *m_printItems = nullptr;
    OffsetPanel *m_offsetPanel = nullptr;
    std::unique_ptr<Form_PrintSet> m_printSet;
    // Puts the window in the middle of the screen's free area (never above its top), once,
    // before it first shows.
    void placeOnScreen();
};
