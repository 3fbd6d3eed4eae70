#include "command/CommandEntry.h"

#include "common/ErrLog.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "orders/ListState.h"
#include "waybill/Scrambler.h"

namespace {
constexpr quint32 WaybillBar = 0xCCF6DB;
constexpr quint32 DeliveryNoteBar = 0xC0E0FF;
} // namespace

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
        m_host.showMainWindow();
        ListState &state = m_host.listState();
        switch (Command::kindOf(command)) {
        case Command::Kind::None:
            return;
        case Command::Kind::WaybillFile:
            m_host.showPrintProgress(WaybillBar);
            m_host.setViewTop(viewTop(ListView::Waybill));
            m_host.wait(0.1);
            state.Open_mode = OpenMode::KdFile;
            state.List_caption = command;
            KdFile_open(command);
            return;
        case Command::Kind::DeliveryNoteFile:
            m_host.showPrintProgress(DeliveryNoteBar);
            m_host.setViewTop(viewTop(ListView::DeliveryNote));
            m_host.hideRowPanels();
            m_host.wait(0.1);
            state.Open_mode = OpenMode::FhFile;
            state.List_caption = command;
            FhFile_open(command);
            return;
        case Command::Kind::PageAddress:
            m_host.setPageCommand(command);
            m_host.setViewTop(viewTop(ListView::Data));
            if (Command::takeHandOverAdvice(m_host.softSetFlags())) {
                m_host.showAdvice(Command::AdviceText);
                m_host.SoftSet_Save();
                m_host.setGuideStep(0);
                m_host.openServerPage(Command::AdvicePage);
            }
            m_host.setCaptureTimerInterval(10);
            return;
        }
    });
}

void CommandEntry::KdFile_open(const QString &path)
{
    trap("122", [&] {
        const DataFiles::Contents c = DataFiles::readWaybillFile(path, Str_Decode);
        if (!c.found)
            return;
        ListState &state = m_host.listState();
        state.File_records = c.records;
        state.File_count = c.count;
        state.Page_count = c.pageCount;
        state.Page_now = 1;
        m_host.showinfo(1);
    });
}

void CommandEntry::FhFile_open(const QString &path)
{
    trap("123", [&] {
        const DataFiles::Contents c = DataFiles::readDeliveryNoteFile(path);
        if (!c.found)
            return;
        ListState &state = m_host.listState();
        state.File_records = c.records;
        state.File_count = c.count;
        if (c.count == 0)
            return; // no note in the file: nothing to show
        state.Page_now = 1;
        m_host.showinfo_fh(1);
    });
}
