#pragma once

#include "app/FrameLayout.h"
#include "app/StartupRules.h"
#include "app/WheelRules.h"
#include "capture/AreaTable.h"
#include "common/Shared.h"
#include "common/StartupFiles.h"
#include "common/VbTimer.h"
#include "orders/ListState.h"
#include "ui/FontResolver.h"
#include "ui/StripButton.h"
#include "ui/WindowDrag.h"

#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QScrollBar;
class CourierPlan;
class Recordset;
class OrderList;
class OrderListHost;
class CommandEntry;
class CommandHost;
class CommandServer;
class Form_wait;
class MainSellerHost;
class SellerSetup;
class frm_MsgBox;

// The main window and hub of the program: a frameless window that owns the shared state and
// the controls every subsystem reads and writes, and whose public methods are the operations
// the subsystems call under their own names.
//
// A subsystem not built yet offers here the least its callers need (see Form_Main_Least.cpp);
// each subsystem module takes its part over by attaching its object and its commands.
class Form_Main : public QWidget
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
    bool Server_ok = false;
    QString g_url;
    QStringList UpdMsg;
    QString Msg_title;
    FontResolver::FontNames Font_name;
    QStringList SoftSet_flags;
    // The parsed courier plan (SelectKD).
    QString Kd_plan_text;
    QStringList Kd_keywords;
    QString Kd_keywords_ubound;
    QStringList Kd_plan;
    qint16 Kd_plan_ubound = -1;
    QString Fh_font_step;
    QStringList Fh_paper; // the delivery-note paper array kept by FHPAPER
    QString g_cmd;
    QString Kdgs_loaded = QStringLiteral("0");
    qint16 Guide_step = 0;
    // The list state, shared with the order list (which fills the rows from it).
    ListState List_state;
    int &Page_now = List_state.Page_now;
    int &Page_count = List_state.Page_count;
    int &File_count = List_state.File_count;
    ListCondition &List_where = List_state.List_where;
    QString &List_caption = List_state.List_caption;
    QString &Open_mode = List_state.Open_mode;
    QStringList &File_records = List_state.File_records;
    QString &Select_ids = List_state.Select_ids;
    int &Last_row = List_state.Last_row;
    int Prosess_flag = 0;
    bool Panel_drag = false;
    SenderTable Sender_table;
    // The area table the address split reads (loaded by Area_Load).
    AreaTable Area_table;
    // The default waybill printer caption of the printer dialog, set at start-up when no
    // printer was chosen yet (the dialog shows it when it is built).
    QString Print_kd_Default_Text;

    std::unique_ptr<Recordset> List_rs;
    // The order list (its row panels fill Picture_edit, Print_Picture, Check_select and the
    // row strips) and the command entry with its socket.
    std::unique_ptr<OrderList> Order_list;
    std::unique_ptr<CommandEntry> Command_entry;
    std::unique_ptr<CommandServer> Command_server;
    std::unique_ptr<Recordset> Fjr_rs;  // sender recordset, open for the program's life
    std::unique_ptr<Recordset> Kdgs_rs; // courier recordset, open for the program's life
    // The settings files as the start-up read them.
    std::unique_ptr<StartupFiles> Startup_files;

    // ---- controls ------------------------------------------------------------------------
    QFrame *Shape_frame = nullptr;
    QLabel *Label_ver = nullptr;
    QWidget *Picture_close_min_father = nullptr;
    std::array<StripButton *, 3> Picture_close_min{};

    QWidget *Picture_menu_bar = nullptr;
    std::array<StripButton *, 10> Picture_menu{};
    std::array<StripButton *, 2> Picture_select_lr{};
    QFrame *Shape_select_lr = nullptr;
    QWidget *Pic_help = nullptr;
    QLabel *Label_help = nullptr;

    QWidget *Picture_select_border = nullptr;
    QWidget *Picture_select = nullptr;
    std::array<QLabel *, 2> Label_sosuo{};
    std::array<QLabel *, 3> Label_sxbq{};
    std::array<QLabel *, 2> Label_shaixuan{};
    QComboBox *Combo_my_id = nullptr;
    QListWidget *List_my_id = nullptr; // the seller keys, hidden
    QComboBox *Combo_kdgs = nullptr;
    QComboBox *Combo_dy_state = nullptr;
    QComboBox *Combo_type = nullptr;
    QLineEdit *Text_key = nullptr;
    QLabel *Lab_sousuo = nullptr;

    QWidget *Picture_Mode_border = nullptr;
    StripButton *Picture_Mode = nullptr; // the view: its strip Top is 0, -405 or -810
    std::array<QLabel *, 3> Label_mode{};

    QWidget *Picture_Print_Progress = nullptr;
    QFrame *Shape_BAR = nullptr;
    QLabel *Label_print_state = nullptr;

    QWidget *Picture_main = nullptr;
    QScrollBar *VScroll = nullptr;
    std::array<QWidget *, 11> Picture_edit{};        // rows 0..9 and the edit panel 10
    std::array<QWidget *, 10> Picture_item_menu_p{}; // row button strips
    std::array<QWidget *, 10> Print_Picture{};       // waybill view of a row
    std::array<QWidget *, 10> Picture_fahuo{};       // delivery-note view of a row
    std::array<QCheckBox *, 10> Check_select{};      // row tick box; its "Tag" property holds the order id
    QWidget *Picture_set_print = nullptr;
    QLineEdit *Text_scroll = nullptr;

    QLabel *Lblinfo = nullptr;
    QWidget *Picture_turnpage = nullptr;
    QLabel *Lab_prepage = nullptr;
    QLabel *Lab_nextpage = nullptr;
    QLabel *Label_tongzhi = nullptr;

    QWidget *Picture_ad = nullptr;
    QWidget *Picture_ad_pre = nullptr;
    QWidget *WebBrowser_AD = nullptr;
    QWidget *WebBrowser_prosess = nullptr;
    QWidget *WebBrowser_tongzhi = nullptr;
    QWidget *Picture_prosess = nullptr;
    QLabel *Label_prosess_msg = nullptr;

    // Browser panels: 0 service panel, 1 its picture, 2 user browser panel, 3 page list,
    // 4..20 tab headers (2i + 2 for tab i), 22 the tab bar's right end.
    std::array<QWidget *, 23> Picture_www{};
    std::array<QWidget *, 10> WebBrowser_www{};
    QWidget *WWW_Command_CLOSE = nullptr;
    std::array<QWidget *, 1> scts{};
    std::array<QLabel *, 10> Label_ie{};

    std::array<QWidget *, 1> Picture_SoftSet_tx{};

    // Print-item panel (its save belongs to printing).
    QWidget *Picture_set_printitem = nullptr;
    std::array<QCheckBox *, 22> Check_Print_YN{};
    QLineEdit *Text_SYS_Day = nullptr;
    QComboBox *Combo_Font_Type = nullptr;
    QComboBox *Combo_Font_size = nullptr;
    QComboBox *Combo_fh_font = nullptr;
    QLineEdit *Text_print_height_bs = nullptr;
    std::array<QCheckBox *, 12> Check_Menu_set{};
    std::array<QLineEdit *, 2> Text_jgf{};
    std::array<QRadioButton *, 2> Option_jgf{};
    QCheckBox *Check_hb = nullptr;

    // Courier-plan pane (seller setup).
    QWidget *Picture_wlfa = nullptr;
    std::array<QRadioButton *, 2> Option_wl_ly{};
    std::array<QLabel *, 34> Label_wl_sheng{};
    QListWidget *Combo_wl_kdgs = nullptr;

    // Courier picker of one order (seller setup).
    QWidget *Kdgs_Picture = nullptr;
    QListWidget *Kdgs_List = nullptr;
    QCheckBox *Check_mrdj = nullptr;

    // Template-editor choices (waybill templates).
    QWidget *Picture_Z_edit = nullptr;
    QComboBox *Combo_Z_edit_fontsize = nullptr;
    QComboBox *Combo_Z_edit_fonttype = nullptr;
    QComboBox *Combo_Z_edit_dqfs = nullptr;
    QComboBox *Combo_Z_edit_dw = nullptr;
    QComboBox *Combo_Z_edit_hh = nullptr;
    QComboBox *Check_Z_edit_sfdy = nullptr;
    QComboBox *Combo_fontname = nullptr;

    VbTimer *Timer_ys = nullptr;
    VbTimer *Timer_SoftSet = nullptr;
    VbTimer *Timer_tq = nullptr;

    Form_wait *waitWindow();
    frm_MsgBox *noticeWindow();

    // ---- operations (others call these) --------------------------------------------------
    void showinfo(int page);
    void Label_mode_Click(int index);
    void FHPAPER(const QString &paper);
    void Fjr_List_Load();
    // Seller setup: one cell of the sender table by seller key, the courier of an order, and
    // a courier for every order without one.
    QString Delivery(QString &Key, int Col, const QString &Value);
    QString KDFA(QString &message, const QString &address);
    void KDFA_All();
    SellerSetup *sellers() const { return Seller_setup.get(); }
    void Area_Load();
    void IE_F_ZDY();
    void Tj_Ad_Show();
    void SoftSet_Save();
    void Open_Command(const QString &cmd);

    // The commands of the main-menu buttons belong to the modules that own them; a module
    // sets its command here. An empty command does nothing. The spreadsheet offer (1) and
    // tick all / clear (4) are set from the start.
    std::array<std::function<void()>, 10> Menu_commands;
    void Menu_spreadsheet_offer();
    void Menu_select_all();
    // Opens the template download page (the template list attaches here).
    std::function<void()> Template_download;
    // Called on closing before the window goes (the spreadsheet clean-up attaches here).
    std::function<void()> Spreadsheet_cleanup;

    // ---- frame -----------------------------------------------------------------------------
    void Picture_close_min_Click(int index);
    void Picture_close_min_father_MouseMove();
    void Picture_close_min_MouseMove(int index, int xTwips);
    void Form_Resize();
    // One wheel notch over the list (+1 away from the user, -1 towards), as the list area's
    // wheel rule reads it; `over` is the widget under the pointer.
    void Scroll_Notch(int direction, QWidget *over);
    // The widget under a point of the screen, within this window.
    QWidget *widgetAtGlobal(const QPoint &global) const;

    // ---- menu bar --------------------------------------------------------------------------
    void Picture_menu_Click(int index);
    void Picture_menu_MouseMove(int index);
    void Picture_menu_bar_MouseMove();
    void Picture_select_lr_Click(int index);
    void Picture_select_lr_MouseMove(int index, int xTwips, int yTwips);
    void Picture_Mode_Click();
    // The press animation of a picture button: sideways shake with short waits.
    static void pressAnimation(QWidget *button);

    // ---- utilities -------------------------------------------------------------------------
    void Timer_ys_Timer();
    void Text_SYS_Day_Change();

    // The current view: 0 data, 1 waybill, 2 delivery note (from the view strip's Top).
    int currentView() const;
    int screenWidthTwips() const;
    int screenHeightTwips() const;

    static QString arrayName(const char *base, int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    friend class MainSellerHost;

    void buildFrame();
    void buildMenuBar();
    void buildSelectBar();
    void buildList();
    void buildBottom();
    void buildOrderList();
    void startCommandServer();
    void buildBrowsers();
    void buildPanels();
    void layoutFilterBar();
    // The tip bubble at a menu-bar button's Left, with the button's Tag; its Top stays.
    void showTip(StripButton *button);
    void applyMenuVisibility();
    void fillFontLists();
    void fillEditorChoices();

    // Start-up steps on the database and the settings files.
    void readServerUrl();
    void readUpdateRecord();
    void openDatabase();
    void readSettingsRow();
    // The parsed courier plan kept in the shared state (Kd_plan and its companions).
    void keepCourierPlan(const CourierPlan &plan);
    void readFhFont();
    void readFhPaper();
    void openSenders();
    void openCouriers();
    void firstList();
    bool hasDefaultWaybillPrinterFile();
    void readSeparators();
    void navigateServiceTab();
    static void navigate(QWidget *browser, const QString &url);
    static QString defaultPrinterName();

    Options m_options;
    std::unique_ptr<OrderListHost> m_listHost;
    std::unique_ptr<CommandHost> m_commandHost;
    std::unique_ptr<MainSellerHost> m_sellerHost;
    std::unique_ptr<SellerSetup> Seller_setup;
    WheelRules::NotchAccumulator m_notches;
    WindowDrag m_drag;
    QPointer<Form_wait> m_wait;
    QPointer<frm_MsgBox> m_notice;
    bool m_inResize = false;
};
