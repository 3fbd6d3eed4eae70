#include "sellers/widgets/SellerIdPopup.h"

#include "common/ErrLog.h"
#include "common/Vb.h"
#include "sellers/SellerHost.h"
#include "sellers/widgets/SellerSetup.h"
#include "sellers/SenderKey.h"
#include "ui/BgrColor.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>

namespace {
// The property that marks a widget as a list line; eventFilter passes on events of widgets without
// it.
const char *kIndex = "userLine";
const QColor kGreen(0, 192, 0);
// The list's width when it opens; a sender line is as wide, and a key too long for it ends in "…".
constexpr int SenderListWidth = 4065;

// The cast holds because makeLine creates each line as an ElidedLabel; the four spaces indent a
// key under the header's "□".
void showKey(QLabel *line, const QString &key)
{
    static_cast<ElidedLabel *>(line)->setElidedText(QStringLiteral("    ") + key);
}
} // namespace

QString SellerIdPopup::editorHeader()
{
    return QStringLiteral(" □ 增加新的发件人 ...");
}

QString SellerIdPopup::clearHeader()
{
    return QStringLiteral(" □ 点击下面的用户名，清空重新提取限制...");
}

QString SellerIdPopup::formatHeader()
{
    return QStringLiteral(" □ 点击下面的用户名设置发货单...");
}

SellerIdPopup::SellerIdPopup(MainShell &shell, SellerHost &host, SellerSetup &setup, QWidget *window)
    : QWidget(window)
    , m_shell(shell)
    , m_host(host)
    , m_setup(setup)
{
    setObjectName(QStringLiteral("Picture_user_list"));
    setBack(this, QColor(203, 230, 188));
    // Only a starting geometry: User_List_Show sets left, top and width again, and each added line
    // sets the height.
    Twips::setGeometry(this, 7680, 1440, 1995, 1755);
    QLabel *header = makeLine(0);
    header->setText(editorHeader());
    Twips::setGeometry(header, 0, 120, 4800, 180);
    holdTextLine(header);
    hide();
}

QLabel *SellerIdPopup::makeLine(int index)
{
    auto *l = new ElidedLabel(QString(), this);
    l->setObjectName(arrayName("Label_set_user", index));
    // Read back in eventFilter to tell which line an event belongs to.
    l->setProperty(kIndex, index);
    l->setMouseTracking(true);
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
    // Lines start unfilled; only the hovered one gets the green fill.
    setOpaque(l, false);
    Label_set_user.push_back(l);
    return l;
}

void SellerIdPopup::setOpaque(QLabel *line, bool opaque)
{
    line->setProperty("opaque", opaque);
    line->setAutoFillBackground(opaque);
    if (opaque)
        setBack(line, kGreen);
}

void SellerIdPopup::User_List_Show(const QString &header, int top)
{
    // The header text and missing lines change only when HasRedim holds for the sender table;
    // otherwise the popup opens with the lines and header it already has.
    if (HasRedim(m_setup.senderTable())) {
        Label_set_user[0]->setText(header);
        appendMissingLines();
    }
    Twips::setTop(this, top);
    Twips::setLeft(this, 7680);
    Twips::setWidth(this, SenderListWidth);
    show();
    raise();
}

void SellerIdPopup::appendMissingLines()
{
    const SenderTable &table = m_setup.senderTable();
    for (int i = static_cast<int>(Label_set_user.size()) - 1; i <= table.lastRow(); ++i) {
        QLabel *line = makeLine(i + 1);
        // Each line sits 270 twips below the one before; the popup's height becomes that line's
        // top plus 315, the 180-high line and a margin.
        Twips::setGeometry(line, 0, Twips::top(Label_set_user[i]) + 270, SenderListWidth, 180);
        holdTextLine(line);
        showKey(line, table.rows.at(i)[0]);
        line->show();
        Twips::setHeight(this, Twips::top(line) + 315);
    }
}

void SellerIdPopup::refreshLines()
{
    const SenderTable &table = m_setup.senderTable();
    // Existing lines are moved and relabelled up to the table's last row only; lines past it keep
    // what they showed.
    for (int j = 0; j + 1 < Label_set_user.size() && j <= table.lastRow(); ++j) {
        QLabel *line = Label_set_user[j + 1];
        Twips::setTop(line, Twips::top(Label_set_user[j]) + 270);
        showKey(line, table.rows.at(j)[0]);
        line->show();
        Twips::setHeight(this, Twips::top(line) + 315);
    }
}

void SellerIdPopup::hideWithMenu()
{
    hide();
    m_host.hideSettingsMenu();
}

void SellerIdPopup::Label_set_user_Click(int index)
{
    trap("65", [&] {
        if (index < 0 || index >= Label_set_user.size())
            return;
        // The header's current text selects the action; trimming removes the indent showKey added.
        const QString mode = Label_set_user[0]->text();
        const QString key = Vb::Trim(Label_set_user[index]->text());
        if (mode == clearHeader()) {
            // The header names no seller.
            if (index == 0)
                return;
            // A missing history file ends the click silently; a removal that fails is raised as a
            // path error for trap.
            const QString file = SenderKey::historyFile(key);
            if (!QFile::exists(file))
                return;
            if (!QFile::remove(file))
                throw VbError::pathAccess(file);
            m_shell.msgBox(key + QStringLiteral(" 重新提取限制已经清除！"), MsgBoxStyle::Exclamation,
                           QStringLiteral("Velto打单"));
            return;
        }
        if (mode == formatHeader()) {
            if (index == 0)
                return;
            // The wait cursor shows while the popup and drop-down close and the format is fetched.
            // Delivery takes the key by non-const reference, so a copy is passed. The main window
            // hides only when the host reports the format opened.
            m_shell.showWait(true);
            hideWithMenu();
            m_shell.wait(0.1);
            QString k = key;
            const QString format = m_setup.Delivery(k, 14, QString());
            const bool opened = m_host.openDeliveryNoteFormat(key, format);
            m_shell.showWait(false);
            if (opened)
                m_shell.hideMainWindow();
            return;
        }
        // The sender editor: the header adds a new sender, a line opens that sender.
        hideWithMenu();
        // A header click first adds lines for any new sender rows; an empty key then opens the
        // editor for a new sender.
        if (index == 0 && HasRedim(m_setup.senderTable()))
            appendMissingLines();
        m_setup.openSenderEditor(index == 0 ? QString() : key);
    });
}

void SellerIdPopup::Label_set_user_MouseMove(int index)
{
    trap("66", [&] {
        // A move over the line already green does nothing; otherwise every sender line from 1 is
        // cleared before the hovered one turns green.
        if (index < 0 || index >= Label_set_user.size() || Label_set_user[index]->property("opaque").toBool())
            return;
        for (int i = 1; i < Label_set_user.size(); ++i)
            setOpaque(Label_set_user[i], false);
        setOpaque(Label_set_user[index], true);
    });
}

void SellerIdPopup::Label_SET_CLOSE_Click()
{
    trap("62", [&] { hideWithMenu(); });
}

void SellerIdPopup::Label_SET_CLOSE_MouseMove(QLabel *mark)
{
    trap("63", [&] { setInk(mark, QColor(255, 128, 0)); });
}

bool SellerIdPopup::eventFilter(QObject *watched, QEvent *event)
{
    const QVariant v = watched->property(kIndex);
    if (!v.isValid())
        return QWidget::eventFilter(watched, event);
    const int index = v.toInt();
    bool consumed = false;
    // ClickTracker reduces the line's raw events to Move or Click and may mark the event consumed,
    // in which case it goes no further.
    const ClickTracker::Event e = m_clicks.feed(static_cast<QWidget *>(watched), event, index, &consumed);
    if (e == ClickTracker::Event::Move)
        Label_set_user_MouseMove(index);
    else if (e == ClickTracker::Event::Click)
        Label_set_user_Click(index);
    return consumed || QWidget::eventFilter(watched, event);
}
