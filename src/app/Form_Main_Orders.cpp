// The order list and the command entry in the main window: the window's side of their hosts,
// the row panels in the list area, and the command socket.
#include "app/Form_Main.h"
#include "command/CommandEntry.h"
#include "command/CommandServer.h"
#include "common/Delay.h"
#include "common/ErrLog.h"
#include "orders/OrderList.h"
#include "orders/OrderListHost.h"
#include "ui/BgrColor.h"
#include "ui/Form_wait.h"
#include "ui/MsgBox.h"
#include "ui/StripButton.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

namespace {

// The title of the advice boxes CommandSide shows.
const QString Title = QStringLiteral("Velto打单");

// The view strip and the three tab labels over it.
void setView(Form_Main &f, int top)
{
    // The strip and the labels move by opposite amounts: a top of -480 puts the strip at -480 and
    // every label at 480.
    Twips::setTop(f.Picture_Mode, top);
    for (QLabel *l : f.Label_mode)
        Twips::setTop(l, -top);
}

// Showing sets the bar's colour from a BGR-ordered value, its width to 0 and clears the state
// text; hiding changes nothing else.
void showPrintProgress(Form_Main &f, bool show, quint32 colour)
{
    f.Picture_Print_Progress->setVisible(show);
    if (!show)
        return;
    f.Shape_BAR->setStyleSheet(QStringLiteral("background: %1;").arg(colorFromBgr(colour).name()));
    Twips::setWidth(f.Shape_BAR, 0);
    f.Label_print_state->clear();
}

// A matching item is selected when there is one; an editable box also gets the text even with no
// match, while a fixed box with no match keeps its current item.
void setComboText(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    if (i >= 0)
        box->setCurrentIndex(i);
    if (box->isEditable())
        box->setEditText(text);
}

// The window side the order list reaches through OrderListHost: the view strip, the wait window,
// message boxes, the three filter boxes, the print button's look and the delivery-note pages.
class ListHost : public OrderListHost
{
public:
    explicit ListHost(Form_Main &f)
        : m_f(f)
    {}

    int viewTop() const override { return Twips::top(m_f.Picture_Mode); }
    void setViewTop(int top) override { setView(m_f, top); }
    void showWait(bool show) override
    {
        // With no wait window nothing is shown or hidden.
        if (Form_wait *w = m_f.waitWindow())
            w->setVisible(show);
    }
    void message(const QString &text, QMessageBox::Icon icon, const QString &title) override
    {
        // Each Qt icon maps to the box style with the same meaning; any other icon, such as
        // NoIcon, gives a plain OK box.
        const int style = icon == QMessageBox::Information ? MsgBoxStyle::Information
                          : icon == QMessageBox::Warning   ? MsgBoxStyle::Exclamation
                          : icon == QMessageBox::Critical  ? MsgBoxStyle::Critical
                          : icon == QMessageBox::Question  ? MsgBoxStyle::Question
                                                           : MsgBoxStyle::OKOnly;
        MsgBox(&m_f, text, style, title);
    }
    // The search row counts as showing only when its top is exactly 0.
    bool searchRowShowing() const override { return Twips::top(m_f.Picture_select) == 0; }
    QStringList filterTexts() const override
    {
        // The order is fixed as Combo_my_id, Combo_kdgs, Combo_dy_state; callers pick the texts by
        // position.
        return {m_f.Combo_my_id->currentText(), m_f.Combo_kdgs->currentText(), m_f.Combo_dy_state->currentText()};
    }
    void setPrintStateText(const QString &text) override { setComboText(m_f.Combo_dy_state, text); }
    void setCourierFilterText(const QString &text) override { setComboText(m_f.Combo_kdgs, text); }
    // An index past the end gives an empty string rather than failing.
    QString softSetFlag(int i) const override { return m_f.SoftSet_flags.value(i); }
    // -960 is the disabled strip and -480 the normal one; the menu bar's own mouse-move handlers
    // change only strips at -480 or 0, so the disabled look stays until this is called again.
    void setPrintMenuDisabledLook(bool disabled) override { m_f.Picture_menu[2]->setStripTop(disabled ? -960 : -480); }
    void showPrintProgress(bool show, quint32 colour) override { ::showPrintProgress(m_f, show, colour); }
    void hideDeliveryNotePages() override
    {
        for (QWidget *page : m_f.Picture_fahuo)
            page->hide();
    }
    void KDFA_All() override { m_f.KDFA_All(); }
    void focusList() override { m_f.Picture_main->setFocus(); }

private:
    Form_Main &m_f;
};

// The window side of the command entry: list state, the print bar, the settings flags, the guide
// step, advice boxes, server pages and the capture timer.
class CommandSide : public CommandHost
{
public:
    explicit CommandSide(Form_Main &f)
        : m_f(f)
    {}

    ListState &listState() override { return m_f.List_state; }
    void showMainWindow() override
    {
        // A minimised window is first restored to its normal size, and only then shown.
        if (m_f.isMinimized())
            m_f.showNormal();
        m_f.show();
    }
    void showPrintProgress(quint32 colour) override { ::showPrintProgress(m_f, true, colour); }
    void setViewTop(int top) override { setView(m_f, top); }
    void hideRowPanels() override
    {
        for (QWidget *row : m_f.Picture_edit)
            row->hide();
    }
    void showinfo(int page) override { m_f.showinfo(page); }
    void showinfo_fh(int) override {}
    void setPageCommand(const QString &command) override { m_f.g_cmd = command; }
    QStringList &softSetFlags() override { return m_f.SoftSet_flags; }
    void SoftSet_Save() override { m_f.SoftSet_Save(); }
    // The step is narrowed to 16 bits to fit Guide_step.
    void setGuideStep(int step) override { m_f.Guide_step = static_cast<qint16>(step); }
    void showAdvice(const QString &text) override
    {
        MsgBox(&m_f, text, MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation, Title);
    }
    void openServerPage(const QString &path) override
    {
        // Only web addresses go to the desktop's browser.
        const QUrl url(m_f.g_url + path);
        // The address is g_url with the path appended; any other scheme, including none when g_url
        // is empty, opens nothing.
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    }
    void setCaptureTimerInterval(int ms) override { m_f.Timer_tq->setInterval(ms); }
    void wait(double seconds) override { Delay(seconds); }

private:
    Form_Main &m_f;
};

} // namespace

void Form_Main::showinfo(int page)
{
    Order_list->showinfo(page);
}

void Form_Main::Label_mode_Click(int index)
{
    Order_list->Label_mode_Click(index);
}

void Form_Main::Open_Command(const QString &cmd)
{
    Command_entry->Open_Command(cmd);
}

void Form_Main::buildOrderList()
{
    // Gathers the window's own list widgets, so the order list's display draws into them instead
    // of making its own.
    ListDisplay::Frame frame;
    frame.Picture_main = Picture_main;
    frame.VScroll = VScroll;
    frame.Text_scroll = Text_scroll;
    frame.Lblinfo = Lblinfo;
    frame.Picture_turnpage = Picture_turnpage;
    frame.Lab_prepage = Lab_prepage;
    frame.Lab_nextpage = Lab_nextpage;
    // The host is made first and handed to OrderList as a reference, so it must exist before the
    // list and for as long as the list does.
    m_listHost = std::make_unique<ListHost>(*this);
    Order_list = std::make_unique<OrderList>(*m_listHost, List_state, List_rs, frame, this);
    ListDisplay &list = Order_list->display();
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        OrderRowPanel *row = list.row(i);
        // Rows are 1500 twips apart and 1350 high: row 0 at top 150, row 3 at 4650.
        Twips::setGeometry(row, 0, 150 + i * 1500, 14655, 1350);
        Picture_edit[i] = row;
        Check_select[i] = row->Check_select;
        Print_Picture[i] = row->Print_Picture;
        Picture_item_menu_p[i] = row->Picture_item_menu_p;
        // The delivery-note page of the row, drawn by the delivery notes.
        Picture_fahuo[i] = new QWidget(row);
        Picture_fahuo[i]->setObjectName(arrayName("Picture_fahuo", i));
        Twips::setGeometry(Picture_fahuo[i], 0, 0, 14655, 1350);
        Picture_fahuo[i]->hide();
    }
    // The edit panel takes slot 10, after the rows, on the same step: top 150+15000 = 15150.
    Picture_edit[10] = list.editPanel();
    Twips::setGeometry(Picture_edit[10], 0, 150 + 10 * 1500, 14655, 1350);
    Twips::setLeft(Picture_edit[10], -19840); // parked off screen until an edit places it
    // Raised so the print-settings picture and the scroll bar stay above the row panels just made.
    Picture_set_print->raise();
    VScroll->raise();

    // As with the list, the host exists before the command entry that is given it.
    m_commandHost = std::make_unique<CommandSide>(*this);
    Command_entry = std::make_unique<CommandEntry>(*m_commandHost);
    // Until the capture is built, the capture timer only stops itself.
    connect(Timer_tq, &VbTimer::Timer, this, [this] { Timer_tq->setInterval(0); });
}

void Form_Main::startCommandServer()
{
    // The launcher hands commands over through the socket; a second program of the same user
    // finds it taken and goes without.
    Command_server = std::make_unique<CommandServer>();
    if (!Command_server->listen())
        return;
    // Each command the socket delivers runs through Form_LinkExecute, as a link command would.
    connect(Command_server.get(), &CommandServer::commandReceived, this,
            [this](const QString &command) { Command_entry->Form_LinkExecute(command); });
}
