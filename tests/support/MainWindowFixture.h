#pragma once

// The main window as its tests start it (the tests that include this link vqpo_app): a fresh
// program folder with the area table, the messages shown recorded and answered, the rows a test
// seeds, and the window started and settled, that is with the work its start-up leaves running
// in the background ended: the first list drawn, the integrity check of the database done when
// the start runs one (after a run that did not end cleanly; the start decides before it returns),
// and, with web views, the service tab's first page handled. A test that checks that something does
// not happen after the start can check it at once.
//
// Make one per test function (in init(), reset in cleanup()); the window returned by start()
// must go before the fixture.
#include "app/Form_Main.h"
#include "capture/AreaTable.h"
#include "capture/widgets/Capture.h"
#include "capture/widgets/ServiceTab.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "import/widgets/ExcelImport.h"
#include "orders/widgets/OrderList.h"
#include "support/Ceiling.h"
#include "support/OrderRows.h"
#include "support/TestFolder.h"
#include "ui/widgets/MsgBox.h"
#include "ui/Twips.h"
#include "waybill/TemplateFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

struct ShownMessage
{
    QString prompt;
    int style = 0;
    QString title;
};

class MainWindowFixture
{
public:
    // How `shown` writes each message.
    enum class Shown { PromptStyleTitle, TitlePrompt, TitleStylePrompt };

    // The start-up's options.
    struct Start
    {
        QStringList arguments; // the command line, without the program name
        int screenW = 1280;    // the screen in pixels
        int screenH = 1024;
        bool browsers = false; // the web views
        // The first-use guide, the reseller notices and the start-up request with the advert
        // page (their own tests turn them on: they show messages and reach for the server).
        bool services = false;
        QString fallbackAddress;
        // Runs on the new window before its start-up (probes, signal spies), and right after
        // it, before any event (what the start-up itself leaves).
        std::function<void(Form_Main &)> beforeLoad;
        std::function<void(Form_Main &)> afterLoad;
    };

    // Whether the program folder gets the area table the program ships.
    enum class Areas { Installed, Missing };

    // The generous ceiling of every wait for the start-up's work (the machine may be loaded).
    static constexpr int SettleMs = 60000;

    explicit MainWindowFixture(Shown written = Shown::PromptStyleTitle, Areas areas = Areas::Installed)
        : m_format(written)
    {
        useOwnRuntimeFolder();
        m_home = std::make_unique<TestFolder>(TestFolder::WithoutDatabase);
        if (areas == Areas::Installed && !AreaTable::installDefault())
            qWarning("the area table was not installed");
        recordMessages();
    }
    // The messages shown are recorded and answered (again, after a test showed real boxes).
    void recordMessages()
    {
        setMsgBoxHandler([this](const QString &prompt, int style, const QString &title) {
            const ShownMessage m{prompt, style, title};
            messages << m;
            shown << format(m);
            return answerWith ? answerWith(m) : answer;
        });
    }
    ~MainWindowFixture()
    {
        setMsgBoxHandler({});
        if (Database::isOpen())
            Database::close();
    }
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    // Every message box shown, as `Shown` says, and the same as they came.
    QStringList shown;
    QList<ShownMessage> messages;
    // The answer to every box; answerWith, when set, answers instead.
    int answer = MsgBoxAnswer::OK;
    std::function<int(const ShownMessage &)> answerWith;

    TestFolder &home() { return *m_home; }
    QString path() const { return m_home->path(); }

    // Runs `fill` with the database open (made on first use) and closes it: the rows the
    // window finds at its start.
    void seed(const std::function<void()> &fill)
    {
        if (!Database::open()) {
            QTest::qFail("the database does not open", __FILE__, __LINE__);
            return;
        }
        fill();
        Database::close();
    }
    // `count` orders of a busy shop (OrderRows::fill).
    void seedOrders(int count)
    {
        seed([count] { OrderRows::fill(count); });
    }
    // Couriers of the courier list, by name.
    static void addCouriers(const QStringList &names)
    {
        for (const QString &name : names)
            Database::execute(QStringLiteral("insert into Delivery_list (Delivery_Name) values (?)"), {name});
    }
    // The files of the stand-in server's sample template 103 under a courier's name.
    static void installSampleForm(const QString &courier)
    {
        QDir().mkpath(TemplateFiles::folderPath());
        for (const char *ext : {".vqg", ".vqm"}) {
            const QString e = QString::fromLatin1(ext);
            QVERIFY(QFile::copy(QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content/vqpo/board/103") + e +
                                    QStringLiteral(".txt"),
                                TemplateFiles::filePath(courier, e)));
        }
    }
    // The stand-in server's sample template 103 (it draws every kind of item) installed as
    // `courier`, which every stored order gets. VQPO_SOURCE_DIR is the test's.
    static void installSampleTemplate(const QString &courier)
    {
        installSampleForm(courier);
        addCouriers({courier});
        Database::execute(QStringLiteral("update order_data set delivery = ?"), {courier});
    }
    // A sender row whose key and company are `key`.
    static void addSender(const QString &key)
    {
        Database::execute(QStringLiteral("insert into my_data (my_idh, my_Co) values (?, ?)"), {key, key});
    }

    // Starts the window (shown, unless the start-up ends the program) and waits until it has
    // settled. A start-up that does not settle within SettleMs fails the test.
    std::unique_ptr<Form_Main> start() { return start(Start()); }
    std::unique_ptr<Form_Main> start(const Start &how)
    {
        Form_Main::Options o;
        o.arguments = how.arguments;
        o.screenWidthTwips = Twips::fromPx(how.screenW);
        o.screenHeightTwips = Twips::fromPx(how.screenH);
        o.browsers = how.browsers;
        o.services = how.services;
        o.fallbackAddress = how.fallbackAddress;
        auto f = std::make_unique<Form_Main>(o);
        // No file dialog: the import entry chooses no workbook unless a test says.
        f->excelImport()->chooseFile = [](QWidget *) { return QString(); };
        auto idList = std::make_shared<bool>(false);
        QObject::connect(&f->capture()->serviceTab(), &ServiceTab::pageHandled, f.get(),
                         [idList](const QString &url) {
                             if (url.contains(QStringLiteral("refreshcode")))
                                 *idList = true;
                         });
        if (how.beforeLoad)
            how.beforeLoad(*f);
        m_started = f->Form_Load();
        if (how.afterLoad)
            how.afterLoad(*f);
        if (!m_started)
            return f;
        f->show();
        if (!settle(*f, how, *idList))
            QTest::qFail("the main window's start-up did not settle", __FILE__, __LINE__);
        return f;
    }

    // Whether the last start() ran its start-up to the end (false: the program ends at once).
    bool started() const { return m_started; }

private:
    static bool settle(Form_Main &f, const Start &how, const bool &idList)
    {
        if (!QTest::qWaitForWindowExposed(&f, SettleMs))
            return false;
        // The first list (none when a command decides what shows).
        if (how.arguments.isEmpty() && Database::isOpen() &&
            !QTest::qWaitFor([&] { return f.orders()->List_rs().isOpen(); }, SettleMs))
            return false;
        // The check, when this start runs one (Form_Main::databaseChecked ends it).
        if (!QTest::qWaitFor([&] { return !f.isCheckingDatabase(); }, SettleMs))
            return false;
        if (how.browsers && !QTest::qWaitFor([&] { return idList; }, SettleMs))
            return false;
        return true;
    }

    QString format(const ShownMessage &m) const
    {
        switch (m_format) {
        case Shown::TitlePrompt:
            return m.title + QLatin1Char('|') + m.prompt;
        case Shown::TitleStylePrompt:
            return QStringLiteral("%1|%2|%3").arg(m.title).arg(m.style).arg(m.prompt);
        case Shown::PromptStyleTitle:
            break;
        }
        return QStringLiteral("%1|%2|%3").arg(m.prompt).arg(m.style).arg(m.title);
    }

    // The window's command socket goes into a runtime folder of this test program, so that
    // programs run side by side never meet on one socket.
    static void useOwnRuntimeFolder()
    {
        static QTemporaryDir runtime;
        static bool set = false;
        if (set || !runtime.isValid())
            return;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        set = true;
    }

    Shown m_format;
    std::unique_ptr<TestFolder> m_home;
    bool m_started = false;
};
