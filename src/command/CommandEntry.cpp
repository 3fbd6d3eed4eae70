/*
 * Routes each incoming command by its kind: data files are read on another thread and loaded into
 * the shared ListState, and page addresses go to the capture. Each body runs inside trap with its
 * own code. Form_LinkExecute cuts the command and clears the caption before Open_Command, which
 * switches the view, shows the progress bar and sets Open_mode and List_caption before KdFile_open
 * or FhFile_open fill the records.
 */
#include "command/CommandEntry.h"

#include "command/Command.h"
#include "command/CommandHost.h"
#include "command/DataFiles.h"
#include "common/ErrLog.h"
#include "orders/ListState.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "waybill/Scrambler.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <chrono>
#include <future>

namespace {
// Colours given to the print progress bar for waybill and delivery-note files.
constexpr quint32 WaybillBar = 0xCCF6DB;
constexpr quint32 DeliveryNoteBar = 0xC0E0FF;

// Reads a data file on a thread of its own: a file of tens of megabytes takes seconds, and the
// window keeps painting and its timers keep running meanwhile. Input and the command socket
// wait until the file is read, as they would for a read on this thread.
bool s_reading = false;

DataFiles::Contents readAside(std::function<DataFiles::Contents()> read)
{
    // std::launch::async runs the read on another thread; polling every 10 ms keeps painting and
    // timers going, while user input and socket notifiers are held back so no click or second
    // command starts during the read.
    std::future<DataFiles::Contents> done = std::async(std::launch::async, std::move(read));
    s_reading = true;
    // The guard clears the flag even when done.get() throws the read's failure.
    const auto over = qScopeGuard([] { s_reading = false; });
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    return done.get(); // a failure of the read is thrown here
}
} // namespace

bool CommandEntry::readingAFile()
{
    return s_reading;
}

void CommandEntry::Form_LinkExecute(const QString &command)
{
    trap("166", [&] {
        const QString cmd = Command::cut(command);
        m_host.listState().List_caption.clear();
        Open_Command(cmd);
    });
}

void CommandEntry::Open_Command(const QString &command)
{
    trap("167", [&] {
        m_shell.showMainWindow();
        ListState &state = m_host.listState();
        switch (Command::kindOf(command)) {
        case Command::Kind::None:
            return;
        case Command::Kind::WaybillFile:
            // A file refused as too large is not opened: the view and the list stay as they are.
            if (refuseLarge(DataFiles::tooLarge(command), command))
                return;
            m_shell.showPrintProgress(true, WaybillBar);
            m_shell.setViewTop(viewTop(ListView::Waybill));
            m_shell.wait(0.1);
            state.Open_mode = OpenMode::KdFile;
            state.List_caption = command;
            KdFile_open(command);
            return;
        case Command::Kind::DeliveryNoteFile:
            if (refuseLarge(DataFiles::tooLarge(command), command))
                return;
            m_shell.showPrintProgress(true, DeliveryNoteBar);
            m_shell.setViewTop(viewTop(ListView::DeliveryNote));
            m_host.hideRowPanels();
            m_shell.wait(0.1);
            state.Open_mode = OpenMode::FhFile;
            state.List_caption = command;
            FhFile_open(command);
            return;
        case Command::Kind::PageAddress:
            m_host.setPageCommand(command);
            m_shell.setViewTop(viewTop(ListView::Data));
            // The count rises and the flags are saved only on the first three hand-overs; a short
            // or non-numeric flags list throws here, before the capture timer is armed.
            if (Command::takeHandOverAdvice(m_shell.softSetFlags())) {
                m_shell.msgBox(Command::AdviceText, MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation,
                               QStringLiteral("Velto打单"));
                m_shell.SoftSet_Save();
                m_shell.setGuideStep(0);
                m_host.openServerPage(Command::AdvicePage);
            }
            // Armed last, after any advice page has been opened.
            m_host.setCaptureTimerInterval(10);
            return;
        }
    });
}

bool CommandEntry::refuseLarge(bool tooLarge, const QString &path)
{
    if (!tooLarge)
        return false;
    m_shell.msgBox(QStringLiteral("文件超过%1MB，不是Velto打单的单据文件，没有打开：\r\n").arg(DataFiles::MaxFileBytes >> 20) + path,
                   MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation, QStringLiteral("Velto打单"));
    return true;
}

void CommandEntry::KdFile_open(const QString &path)
{
    trap("122", [&] {
        const DataFiles::Contents c = readAside([path] { return DataFiles::readWaybillFile(path, Str_Decode); });
        if (!c.found || refuseLarge(c.tooLarge, path))
            return;
        ListState &state = m_host.listState();
        state.File_records = c.records;
        state.File_count = c.count;
        state.Page_count = c.pageCount;
        state.Page_now = 1;
        m_shell.showinfo(1);
    });
}

void CommandEntry::FhFile_open(const QString &path)
{
    trap("123", [&] {
        const DataFiles::Contents c = readAside([path] { return DataFiles::readDeliveryNoteFile(path); });
        if (!c.found || refuseLarge(c.tooLarge, path))
            return;
        ListState &state = m_host.listState();
        state.File_records = c.records;
        state.File_count = c.count;
        // An empty delivery-note file still replaces the records and count, but no page is set or
        // shown; the waybill path shows page 1 whatever its count.
        if (c.count == 0)
            return; // no note in the file: nothing to show
        state.Page_now = 1;
        m_host.showinfo_fh(1);
    });
}
