// The start-up sequence.
#include "app/Form_Main.h"
#include "app/Form_MainParts.h"

#include "app/FrameLayout.h"
#include "app/MainMenu.h"
#include "app/StartupRules.h"
#include "capture/widgets/BrowserPanes.h"
#include "command/Command.h"
#include "command/CommandEntry.h"
#include "command/CommandServer.h"
#include "common/DbError.h"
#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/RunMarker.h"
#include "common/SetWithRow.h"
#include "common/StartupFiles.h"
#include "common/Vb.h"
#include "common/WholeFile.h"
#include "orders/widgets/OrderList.h"
#include "printing/Cups.h"
#include "printing/PrintOptions.h"
#include "printing/SpoolerThread.h"
#include "printing/widgets/PrintRun.h"
#include "printing/widgets/PrintItemPanel.h"
#include "services/widgets/PicturePanel.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "ui/widgets/DataPrepareWindow.h"
#include "ui/widgets/MsgBox.h"
#include "ui/widgets/TwipsGeometry.h"
#include "ui/widgets/WebView.h"
#include "waybill/widgets/TemplateEditor.h"
#include "waybill/widgets/WaybillTemplates.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTime>
#include <QTimer>

void Form_Main::navigateServiceTab()
{
    // The seconds since midnight in single precision, fraction included.
    const float seconds = static_cast<float>(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
    WebView::navigate(browsers()->WebBrowser_www[0],
                      g_url + QStringLiteral("/vqpo/code/refreshcode.html?t=") + QString::number(seconds, 'g', 7));
}

bool Form_Main::Form_Load()
{
    const auto stage = [this](const char *name) {
        if (m_options.stageDone)
            m_options.stageDone(name);
    };
    // What saves of a program that was killed at work left beside the files goes, and a set of
    // files it left half in place is put back, before anything is read or written.
    quietTrap([&] { removeSaveLeftovers(); });

    // 1. Base URL.
    Server_ok = false;
    g_url.clear();
    readServerUrl();

    // 2. Browsers. Web views show no script-error dialogs, so "silent" needs nothing more. The
    // service tab's page (and with it the web engine) is made in the first list's wait or after
    // the first paint, and loads once the window has painted its first page (afterFirstPaint).
    WebView::navigate(m_services->panes().WebBrowser_tongzhi, QStringLiteral("about:blank"));

    // From here on a failing statement is skipped and the start-up goes on.
    auto step = [](auto &&body) { quietTrap(body); };

    step([&] { Msg_title = QStringLiteral("Velto打单-提醒"); });

    // 4. The screen must be at least 1024 device-independent pixels wide.
    if (screenWidthTwips() < FrameLayout::MinScreenWidth) {
        MsgBox(this, QStringLiteral("显示器分辩率宽度低于1024，软件不能运行！"), MsgBoxStyle::Exclamation,
               QStringLiteral("Velto打单"));
        return false;
    }

    step([&] { Twips::setLeft(m_orders->display().editPanel(), -19840); });

    // 6. Update record and version label.
    step([&] { UpdMsg = m_start->files->UpdMsg; });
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
        QComboBox *steps = m_printItems->Combo_fh_font;
        steps->clear();
        steps->addItems(StartupRules::fhFontSteps());
        steps->setCurrentIndex(StartupRules::fhFontStepIndex(m_start->files->Fh_font_step));
    });

    // 12. The command.
    step([&] { g_cmd = Command::cut(m_options.arguments.join(u' ')); });

    step([&] {
        Kdgs_loaded = QStringLiteral("0");
        m_orders->state().Page_now = 1;
    });

    // 14. Delivery-note paper.
    step([&] { readFhPaper(); });

    // 15. The list area's wheel handling starts from the top.
    step([&] { m_orders->resetScrollStep(); });

    // 16. Layout.
    step([&] {
        Form_Resize();
        const int W = Twips::width(this);
        const int H = Twips::height(this);
        Twips::setGeometry(m_services->panes().Picture_SoftSet_tx[0], (W - 13530) / 2, (H - 6780) / 4, 13530, 6780);
    });

    stage("layout");
    // 17. Browser tabs.
    step([&] { browsers()->openUserTabs(); });

    // 18-21. Senders, couriers, print-state filter, first list.
    stage("browser tabs");
    step([&] { openSenders(); });
    stage("senders");
    step([&] { openCouriers(); });
    stage("couriers");
    step([&] { m_orders->setPrintStateChoices(StartupRules::printStateChoices()); });
    if (g_cmd.isEmpty())
        step([&] { firstList(); });
    else
        step([&] { m_commandEntry->Open_Command(g_cmd); });

    stage("first list");
    // 22. Template-editor choices.
    step([&] { m_waybills->editor()->fillChoices(); });

    // 23. The waybill printer, when none was chosen: the default printer, read off the window's
    // thread (a print server that does not answer never holds the start); one chosen meanwhile
    // stays.
    step([&] {
        if (!m_start->files->kdDefaultExists) {
            const QString before = m_printOptions->waybillPrinter();
            m_printRun->spooler().call(
                this, [] { return Cups::defaultPrinter(); },
                [this, before](const QString &name) {
                    if (m_printOptions->waybillPrinter() == before)
                        m_printOptions->setWaybillPrinter(name);
                });
        }
    });

    // The documents a run of the last program sent and did not book: booked when the queue says
    // they printed (off the window's thread, as every call of the print service).
    step([&] { m_printRun->settleSentAtStart(); });

    // 24. Show the window.
    stage("printer and choices");
    step([&] {
        placeOnScreen();
        show();
    });
    stage("show");

    // 25. Area table and favourites.
    step([&] { Area_table.Area_Load(); });
    step([&] { IE_F_ZDY(); });

    // 26. Main-menu buttons.
    step([&] {
        std::array<bool, 12> ticks{};
        for (int i = 0; i < 12; ++i)
            ticks[i] = m_printItems->Check_Menu_set[i]->isChecked();
        m_menu->applyVisibility(ticks, SoftSet_flags.value(0));
    });

    // 27. The captions of the page-list labels 4 to 6.
    step([&] {
        const auto &pages = browsers()->Label_ie;
        const QString source = pages.at(Vb::CInt(Vb::Val(SoftSet_flags.value(0))))->text();
        pages[4]->setText(Vb::Mid(source, 1, 1) + QStringLiteral("\n") + Vb::Mid(source, 2, 1));
        pages[5]->setText(pages[4]->text());
        pages[6]->setText(pages[4]->text());
    });

    // 28. First-use guide timer.
    step([&] {
        Timer_SoftSet->setInterval(200);
        Guide_step = 0;
    });

    // 29. Separator settings.
    step([&] { m_printItems->showSeparators(*m_start->files); });

    stage("menus and the rest");
    // The window now takes commands from the launcher.
    step([&] { startCommandServer(); });
    step([&] { checkDatabaseLater(); });

    // 30. The start-up request and the advert page, with the service tab's page, after the
    // first paint.
    step([&] { afterFirstPaint(); });
    return true;
}

void Form_Main::removeSaveLeftovers()
{
    SetWithRow::removeLeftovers();
}

void Form_Main::afterFirstPaint()
{
    // Once the window has painted (a window never painted, as under a platform without a
    // screen, starts it all the same from the event loop). The web side starts in steps, each a
    // turn of the event loop of its own, so that the window answers a click between them: the
    // web engine with the service tab's page once its module is loaded (on a thread of its own
    // meanwhile), the page's address, the notices, the advert.
    auto start = [this] {
        if (m_start->webStarted)
            return;
        m_start->webStarted = true;
        const auto stage = [this](const char *name) {
            if (m_options.stageDone)
                m_options.stageDone(name);
        };
        const auto turns = [this, stage] { runInTurns({
            [this] { startEngine(); },
            [this, stage] {
                quietTrap([&] { navigateServiceTab(); });
                stage("service page sent");
            },
            [this, stage] {
                if (m_options.services)
                    quietTrap([&] { m_services->startNotices(); });
                stage("notices");
            },
            [this, stage] {
                if (m_options.services)
                    quietTrap([&] { m_services->startAdverts(); });
                stage("advert");
            },
        }); };
        // A start without web views loads no module.
        if (qobject_cast<WebFrame *>(browsers()->WebBrowser_www[0]))
            WebView::loadEngine(this, turns);
        else
            turns();
    };
    if (!isVisible() || QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QTimer::singleShot(0, this, start);
        return;
    }
    m_start->firstPaint = start;
    installEventFilter(this);
}

void Form_Main::startEngine()
{
    quietTrap([&] { WebView::preparePage(browsers()->WebBrowser_www[0]); });
    if (m_options.stageDone)
        m_options.stageDone("web engine");
}

void Form_Main::runInTurns(QList<std::function<void()>> steps)
{
    if (steps.isEmpty())
        return;
    const std::function<void()> first = steps.takeFirst();
    first();
    // A timer, not a posted call: the event loop runs its due timers and input between the steps
    // (a chain of posted calls keeps timers waiting till it ends).
    if (!steps.isEmpty())
        QTimer::singleShot(1, this, [this, steps] { runInTurns(steps); });
}

void Form_Main::openDatabase()
{
    // A database of an earlier version that needs long work before this version can use it is
    // prepared beside a window that says so.
    Database::setUpgradeWait(&DataPrepareWindow::waitFor);
    // A database held by another program is waited for a while, with the wait window, in
    // short attempts so that the window stays drawn.
    constexpr int BusyWaitMs = 30000;
    if (!Database::open({}, 250) && Database::openProblem() == Database::OpenProblem::Busy) {
        showWait(true);
        QElapsedTimer waited;
        waited.start();
        while (Database::openProblem() == Database::OpenProblem::Busy && waited.elapsed() < BusyWaitMs) {
            wait(0.25);
            if (Database::open({}, 250))
                break;
        }
        showWait(false);
    }
    const Database::OpenProblem problem = Database::openProblem();
    if (problem == Database::OpenProblem::None)
        return;
    Err_Log(QStringLiteral("conn"), static_cast<int>(problem),
            Database::openFile() + QStringLiteral(": ") + Database::openDetail());
    msgBox(StartupRules::databaseProblemText(static_cast<int>(problem), Database::openFile(), Database::openDetail()),
           MsgBoxStyle::OKOnly + MsgBoxStyle::Critical, QStringLiteral("Velto打单"));
}

void Form_Main::checkDatabaseLater()
{
    // The check reads the whole file: it runs only when the last run did not end cleanly (its
    // marker is still there), or later when a statement meets damage.
    if (!Database::isOpen())
        return;
    m_start->runMarker = std::make_unique<RunMarker>();
    const bool unclean = m_start->runMarker->present();
    m_start->runMarker->lay();
    QPointer<Form_Main> self(this);
    DbError::setDamageHandler([self] {
        if (self)
            self->startDatabaseCheck();
    });
    if (unclean)
        startDatabaseCheck();
}

void Form_Main::startDatabaseCheck()
{
    // On a thread of its own once the first page is up, on a read-only connection; it speaks
    // only when it finds damage.
    if (m_start->databaseCheckStarted || !Database::isOpen())
        return;
    m_start->databaseCheckStarted = true;
    const QString file = Database::openFile();
    QPointer<Form_Main> self(this);
    QThread *check = QThread::create([self, file] {
        const QString found = Database::quickCheck(file);
        QMetaObject::invokeMethod(qApp, [self, file, found] {
            if (!self)
                return; // the program is ending
            if (!found.isEmpty() && found != u"ok") {
                Err_Log(QStringLiteral("conn"), 11, file + QStringLiteral(": ") + found);
                self->msgBox(StartupRules::databaseDamageText(file, found),
                             MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation, QStringLiteral("Velto打单"));
            }
            if (!self)
                return;
            self->m_start->checkingDatabase = false;
            emit self->databaseChecked(found);
        });
    });
    connect(check, &QThread::finished, check, &QObject::deleteLater);
    m_start->checkingDatabase = true;
    check->start(QThread::LowPriority);
}

void Form_Main::fillFontLists()
{
    Font_name = {};
    // The names templates and formats store (楷体, 黑体, 宋体, 隶书), drawn with the installed faces.
    Font_name = FontResolver::offeredKinds();
    m_printItems->setFontNames(Font_name);
    m_waybills->editor()->setFontNames(Font_name);
}

void Form_Main::startCommandServer()
{
    // The launcher hands commands over through the socket. A second program on this folder
    // never gets here (main's lock); one on another folder of the same user finds the socket
    // taken and goes without.
    m_commandServer = std::make_unique<CommandServer>();
    if (!m_commandServer->listen()) {
        // Commands still reach a program when another one of this user serves the socket.
        if (m_commandServer->servedElsewhere())
            return;
        const QString path = CommandServer::socketPath();
        Err_Log(QStringLiteral("Form_Main"), 282,
                QStringLiteral("The command socket cannot be served: ") +
                    (path.isEmpty() ? QStringLiteral("no private folder for it") : path));
        return;
    }
    connect(m_commandServer.get(), &CommandServer::commandReceived, this,
            [this](const QString &command) { m_commandEntry->Form_LinkExecute(command); });
    // The installer that replaces the program asks it to end, as closing the window does.
    connect(m_commandServer.get(), &CommandServer::quitRequested, this, &QWidget::close);
}
