/*
 * Shows a fixed-size window that cannot be closed while another thread works, reading two atomics
 * that the worker writes. waitFor builds the window on its own stack, centres it on the primary
 * screen and runs a nested event loop. A 50 ms timer drives that loop: each tick copies the
 * clamped permille into the bar and quits the loop once ended is set.
 */
#include "ui/widgets/DataPrepareWindow.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

DataPrepareWindow::DataPrepareWindow()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("DataPrepareWindow"));
    setWindowTitle(QStringLiteral("Velto打单"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    Label_prepare = new QLabel(QStringLiteral("正在为新版本整理数据，请稍候……\n"
                                              "订单多的时候要一会儿，整理完软件会自己打开，请不要关掉它。"),
                               this);
    Label_prepare->setObjectName(QStringLiteral("Label_prepare"));
    layout->addWidget(Label_prepare);
    Bar_prepare = new QProgressBar(this);
    Bar_prepare->setObjectName(QStringLiteral("Bar_prepare"));
    // The range matches permille, so a value of 250 shows as 25%.
    Bar_prepare->setRange(0, 1000);
    Bar_prepare->setFormat(QStringLiteral("%p%"));
    Bar_prepare->setMinimumWidth(420);
    layout->addWidget(Bar_prepare);
}

void DataPrepareWindow::closeEvent(QCloseEvent *e)
{
    // The work runs on: the window goes with it.
    e->ignore();
}

void DataPrepareWindow::waitFor(const std::atomic<int> &permille, const std::atomic<bool> &ended)
{
    // Work already over: no window is built or shown at all.
    if (ended)
        return;
    DataPrepareWindow w;
    w.adjustSize();
    // Fixed at its laid-out size, so the user cannot resize it.
    w.setFixedSize(w.size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        w.move(screen->availableGeometry().center() - w.rect().center());
    w.show();
    w.raise();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        w.Bar_prepare->setValue(std::clamp(permille.load(), 0, 1000));
        if (ended)
            loop.quit();
    });
    tick.start(50);
    // Painted before the first tick: the window is there at once.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Checked again in case the work ended during that first paint. User input stays excluded in
    // the loop, so clicks and keys wait until it returns.
    if (!ended)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    w.hide();
}
