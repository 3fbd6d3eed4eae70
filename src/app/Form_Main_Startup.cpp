#include "app/Form_Main.h"

#include "command/Command.h"
#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/Vb.h"
#include "ui/MsgBox.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTime>
#include <QUrl>

#include <QWebEngineView>

void Form_Main::navigate(QWidget *browser, const QString &url)
{
    if (auto *view = qobject_cast<QWebEngineView *>(browser))
        view->setUrl(QUrl(url));
}

void Form_Main::navigateServiceTab()
{
    // The seconds since midnight in single precision, fraction included.
    const float seconds = static_cast<float>(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
    navigate(WebBrowser_www[0],
             g_url + QStringLiteral("/vqpo/code/refreshcode.html?t=") + QString::number(seconds, 'g', 7));
}

bool Form_Main::Form_Load()
{
    const auto stage = [this](const char *name) {
        if (m_options.stageDone)
            m_options.stageDone(name);
    };
    // 1. Base URL.
    Server_ok = false;
    g_url.clear();
    readServerUrl();

    // 2. Browsers. Web views show no script-error dialogs, so "silent" needs nothing more.
    navigateServiceTab();
    navigate(WebBrowser_tongzhi, QStringLiteral("about:blank"));

    // From here on a failing statement is skipped and the start-up goes on.
    auto step = [](auto &&body) { quietTrap(body); };

    step([&] { Msg_title = QStringLiteral("Velto打单-提醒"); });

    // 4. The screen must be at least 1024 device-independent pixels wide.
    if (screenWidthTwips() < FrameLayout::MinScreenWidth) {
        MsgBox(this, QStringLiteral("显示器分辩率宽度低于1024，软件不能运行！"), MsgBoxStyle::Exclamation,
               QStringLiteral("Velto打单"));
        return false;
    }

    step([&] { Twips::setLeft(Picture_edit[10], -19840); });

    // 6. Update record and version label.
    step([&] { readUpdateRecord(); });
    step([&] {
        while (UpdMsg.size() < 4)
            UpdMsg << QString();
        UpdMsg[0] = QStringLiteral("4.18");
        UpdMsg[3] = g_url;
    });
    step([&] { Label_ver->setText(QStringLiteral("V ") + UpdMsg.value(0)); });

    stage("files and browsers");
    // 7. Fonts.
    step([&] { fillFontLists(); });
    stage("fonts");

    // 8-10. Database, settings row, courier plan.
    step([&] { openDatabase(); });
    stage("database");
    step([&] { readSettingsRow(); });
    stage("settings row");

    // 11. Delivery-note font step and height scale.
    step([&] { readFhFont(); });
    step([&] {
        Combo_fh_font->clear();
        Combo_fh_font->addItems(StartupRules::fhFontSteps());
        Combo_fh_font->setCurrentIndex(StartupRules::fhFontStepIndex(Fh_font_step));
    });

    // 12. The command.
    step([&] { g_cmd = Command::cut(m_options.arguments.join(u' ')); });

    step([&] {
        Kdgs_loaded = QStringLiteral("0");
        Page_now = 1;
    });

    // 14. Delivery-note paper.
    step([&] { readFhPaper(); });

    // 15. The list area's wheel handling starts from the top.
    step([&] { Text_scroll->setText(QStringLiteral("0")); });

    // 16. Layout.
    step([&] {
        Form_Resize();
        const int W = Twips::width(this);
        const int H = Twips::height(this);
        Twips::setGeometry(Picture_SoftSet_tx[0], (W - 13530) / 2, (H - 6780) / 4, 13530, 6780);
    });

    stage("layout");
    // 17. Browser tabs.
    step([&] {
        const int W = Twips::width(this);
        const int H = Twips::height(this);
        Twips::setGeometry(Picture_www[2], 30, 480, W - 60, H - 1800);
        Picture_www[2]->setProperty("Tag", QStringLiteral("1"));
        for (int i = 1; i <= 9; ++i) {
            navigate(WebBrowser_www[i], QStringLiteral("about:blank"));
            Twips::setGeometry(WebBrowser_www[i], 30, 870, Twips::width(Picture_www[2]) - 105,
                            Twips::height(Picture_www[2]) - 990);
            WebBrowser_www[i]->hide();
        }
        WebBrowser_www[1]->show();
        Picture_www[4]->show();
        for (int i = 1; i <= 9; ++i)
            Twips::setTop(Picture_www[2 * i + 2], 840);
    });

    // 18-21. Senders, couriers, print-state filter, first list.
    stage("browser tabs");
    step([&] { openSenders(); });
    stage("senders");
    step([&] { openCouriers(); });
    stage("couriers");
    step([&] {
        Combo_dy_state->clear();
        Combo_dy_state->addItems(StartupRules::printStateChoices());
        Combo_dy_state->setEditText(QStringLiteral("所有"));
    });
    if (g_cmd.isEmpty())
        step([&] { firstList(); });
    else
        step([&] { Open_Command(g_cmd); });

    stage("first list");
    // 22. Template-editor choices.
    step([&] { fillEditorChoices(); });

    // 23. The printer dialog's default waybill printer.
    step([&] {
        if (!hasDefaultWaybillPrinterFile())
            Print_kd_Default_Text = defaultPrinterName();
    });

    // 24. Show the window.
    stage("printer and choices");
    step([&] {
        // Opens in the middle of the screen's free area, never above its top.
        if (const QScreen *sc = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QRect free = sc->availableGeometry();
            move(free.left() + std::max(0, (free.width() - width()) / 2),
                 free.top() + std::max(0, (free.height() - height()) / 2));
        }
        show();
    });
    stage("show");

    // 25. Area table and favourites.
    step([&] { Area_Load(); });
    step([&] { IE_F_ZDY(); });

    // 26. Main-menu buttons.
    step([&] { applyMenuVisibility(); });

    // 27. The captions of the page-list labels 4 to 6.
    step([&] {
        const QString source = Label_ie.at(Vb::CInt(Vb::Val(SoftSet_flags.value(0))))->text();
        Label_ie[4]->setText(Vb::Mid(source, 1, 1) + QStringLiteral("\n") + Vb::Mid(source, 2, 1));
        Label_ie[5]->setText(Label_ie[4]->text());
        Label_ie[6]->setText(Label_ie[4]->text());
    });

    // 28. First-use guide timer.
    step([&] {
        Timer_SoftSet->setInterval(200);
        Guide_step = 0;
    });

    // 29. Separator settings.
    step([&] { readSeparators(); });

    stage("menus and the rest");
    // 30. The start-up request and the advert page come with the online services.

    // The window now takes commands from the launcher.
    step([&] { startCommandServer(); });
    return true;
}

void Form_Main::fillFontLists()
{
    Font_name = {};
    Font_name = FontResolver::chooseFontNames(QFontDatabase::families());
    for (QComboBox *c : {Combo_Font_Type, Combo_Z_edit_fonttype, Combo_fontname}) {
        c->clear();
        for (const QString &n : Font_name)
            c->addItem(n);
    }
}

void Form_Main::fillEditorChoices()
{
    auto fill = [](QComboBox *c, const QStringList &items, const QString &text) {
        c->clear();
        c->addItems(items);
        if (!text.isNull())
            c->setEditText(text);
    };
    fill(Combo_Z_edit_fontsize,
         {QStringLiteral("5"),  QStringLiteral("5.5"), QStringLiteral("6.5"), QStringLiteral("7.5"),
          QStringLiteral("8"),  QStringLiteral("9"),   QStringLiteral("10"),  QStringLiteral("10.5"),
          QStringLiteral("11"), QStringLiteral("12"),  QStringLiteral("14"),  QStringLiteral("16"),
          QStringLiteral("18"), QStringLiteral("20"),  QStringLiteral("22"),  QStringLiteral("24"),
          QStringLiteral("26"), QStringLiteral("28"),  QStringLiteral("36"),  QStringLiteral("48"),
          QStringLiteral("60"), QStringLiteral("72"),  QStringLiteral("86")},
         QStringLiteral("字体大小"));
    Combo_Z_edit_fonttype->setEditText(QStringLiteral("字体类型"));
    fill(Combo_Z_edit_dqfs, {QStringLiteral("居左"), QStringLiteral("居中"), QStringLiteral("居右")},
         QStringLiteral("对齐"));
    fill(Combo_Z_edit_dw,
         {QStringLiteral("LT -左上角对齐"), QStringLiteral("LB -左下角对齐"), QStringLiteral("LCH -左侧边居中"),
          QStringLiteral("CC -中间居中"), QStringLiteral("RT -右上角对齐"), QStringLiteral("RB -右下角对齐"),
          QStringLiteral("RCH -右侧边居中")},
         QString());
    fill(Combo_Z_edit_hh, {QStringLiteral("不换行"), QStringLiteral("长度换行"), QStringLiteral("字数换行")},
         QString());
    fill(Check_Z_edit_sfdy, {QStringLiteral("打印"), QStringLiteral("隐藏"), QStringLiteral("不打印")},
         QStringLiteral("打印"));
}

void Form_Main::applyMenuVisibility()
{
    std::array<bool, 12> ticks{};
    for (int i = 0; i < 12; ++i)
        ticks[i] = Check_Menu_set[i]->isChecked();
    const auto m = StartupRules::menuVisibility(ticks, SoftSet_flags.value(0));
    for (int i = 0; i < 10; ++i) {
        if (m.steered[i])
            Picture_menu[i]->setVisible(m.visible[i]);
    }
}
