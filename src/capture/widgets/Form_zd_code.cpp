/*
 * Lets the user build the decoding file of a page key by hand. open shows the page text on the
 * left, and each field box on the right accepts only text that appears unbroken in that page. On
 * confirm, DecodingFileBuilder::build turns the page and the field samples into a script, which is
 * written as one line to data/code/<key>.dat. The page is then copied to the clipboard, the
 * capture restart callback runs and the window hides. open must come before any save, because the
 * key and page it stores are what the checks and the file use; closing the window by its frame
 * destroys the form.
 */
#include "capture/widgets/Form_zd_code.h"

#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "common/WholeFile.h"
#include "ui/BgrColor.h"
#include "ui/widgets/Controls.h"
#include "ui/DiskFull.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// One caption per field index, matching the indices of DecodingFileBuilder's samples.
const char *const Captions[DecodingFileBuilder::Fields] = {
    "我的id",     "订单标志", "买家id",       "买家姓名", "买家电话1", "买家电话2", "买家邮编", "7-快递公司",
    "8-收货地址-省（全）", "9-收址-市（地区）", "10-收址-区（县）", "收货地址", "商品内容", "留言",
};

// Fields 7 to 10 get boxes that stay hidden, so the user cannot fill them, yet their contents are
// still passed to build.
bool hiddenField(int k)
{
    return k >= 7 && k <= 10;
}

} // namespace

QString Form_zd_code::caption(int field)
{
    // Out-of-range indices give an empty caption.
    return field >= 0 && field < DecodingFileBuilder::Fields ? QString::fromUtf8(Captions[field]) : QString();
}

Form_zd_code::Form_zd_code(MainShell &shell, std::function<void()> restartCapture, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_shell(shell)
    , m_restartCapture(std::move(restartCapture))
{
    setObjectName(QStringLiteral("Form_zd_code"));
    setWindowTitle(title());
    Twips::setGeometry(this, 0, 0, 11265, 6240);
    setFixedSize(size());
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);

    QLabel *pageHeading = makeLabel(this, QStringLiteral("Label_page"), QStringLiteral("【提取网页内容】"));
    Twips::setGeometry(pageHeading, 120, 90, 3000, 270);
    Text_s = new QPlainTextEdit(this);
    Text_s->setObjectName(QStringLiteral("Text_s"));
    // The page is only read from: the user copies the field texts out of it.
    Text_s->setReadOnly(true);
    Text_s->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Twips::setGeometry(Text_s, 120, 390, 5280, 5730);

    QLabel *fieldsHeading = makeLabel(this, QStringLiteral("Label_fields"), QStringLiteral("【订单内容】"));
    Twips::setGeometry(fieldsHeading, 5580, 90, 3000, 270);
    int top = 390;
    // Visible boxes stack down from 390 twips, each taking its height plus 45 twips, so field 0
    // sits at 390 and field 1 at 720.
    for (int k = 0; k < DecodingFileBuilder::Fields; ++k) {
        // Field 12 (goods) is the only multi-line box; every other box is a single line, and
        // eventFilter drops its Enter key.
        const bool goods = k == 12;
        const int height = goods ? 900 : 285;
        QLabel *label = makeLabel(this, arrayName("Label_msg", k), caption(k));
        auto *box = new QPlainTextEdit(this);
        box->setObjectName(arrayName("Text_msg", k));
        box->setTabChangesFocus(true);
        if (!goods) {
            box->setLineWrapMode(QPlainTextEdit::NoWrap);
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            box->installEventFilter(this);
        } else {
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        }
        box->document()->setDocumentMargin(1);
        Text_msg[k] = box;
        if (hiddenField(k)) {
            label->hide();
            box->hide();
        } else {
            Twips::setGeometry(label, 5580, top + 30, 1110, 255);
            Twips::setGeometry(box, 6720, top, 4410, height);
            top += height + 45;
        }
        // Every box, hidden or not, is checked against the page on each change.
        connect(box, &QPlainTextEdit::textChanged, this, [this, k] { Text_msg_Change(k); });
    }
    Twips::setGeometry(Text_msg[11], Twips::left(Text_msg[11]), Twips::top(Text_msg[11]), 4410, 285);

    QLabel *red = makeLabel(this, QStringLiteral("Label_note"),
                            QStringLiteral("如果您自己不会编辑解码文件，请联系客服为您编制解码文件。"));
    setInk(red, colorFromBgr(0x0000FF));
    red->setWordWrap(true);
    // The notes below are placed relative to where the last visible box ended.
    Twips::setGeometry(red, 5580, top + 45, 5550, 255);
    QLabel *tips = makeLabel(this, QStringLiteral("Label_tips"),
                             QStringLiteral("<b>操作提示：</b>在左侧的【提取网页内容】中找到订单的相关信息，粘贴到右侧的【订单内容】"
                                            "中对应的方框中，能填的都填上，而后确认。"));
    tips->setTextFormat(Qt::RichText);
    tips->setWordWrap(true);
    tips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Twips::setGeometry(tips, 5580, top + 330, 5550, 510);
    QLabel *sign = makeLabel(this, QStringLiteral("Label_sign"),
                             QStringLiteral("订单标志是订单的唯一标识，最好使用订单号，如果没有订单号，可以使用订单时间。"));
    setInk(sign, colorFromBgr(0x000080));
    sign->setWordWrap(true);
    sign->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Twips::setGeometry(sign, 5580, top + 870, 5550, 510);

    Command_save = new QPushButton(QStringLiteral("确认生成解码文件"), this);
    Command_save->setObjectName(QStringLiteral("Command_save"));
    Twips::setGeometry(Command_save, 8730, 5700, 2400, 420);
    connect(Command_save, &QPushButton::clicked, this, &Form_zd_code::Command_save_Click);
}

void Form_zd_code::open(const QString &pageKey, const QString &pageText)
{
    m_key = pageKey;
    // The page is kept with CRLF line ends, and Text_msg_Change converts each sample the same way,
    // so multi-line samples still match.
    m_page = TextFile::toCrLf(pageText);
    Text_s->setPlainText(m_page);
    show();
    raise();
    activateWindow();
}

void Form_zd_code::Text_msg_Change(int field)
{
    // Guard against re-entry, because setPlainText and clear below emit textChanged again.
    if (m_changing)
        return;
    QPlainTextEdit *box = Text_msg[field];
    const QString text = Vb::Trim(box->toPlainText());
    m_changing = true;
    // The box is rewritten only when trimming removed something.
    if (text != box->toPlainText())
        box->setPlainText(text);
    // A sample "abc" is accepted only if the page contains "abc" as one run; otherwise the message
    // is shown and the box is emptied, which re-enters here and is stopped by the guard.
    if (!text.isEmpty() && !m_page.contains(TextFile::toCrLf(text))) {
        m_shell.msgBox(QStringLiteral("请在左边复制连续的字符串[") + caption(field) + QStringLiteral("]，粘贴到这里！"),
                       MsgBoxStyle::OKOnly + MsgBoxStyle::Critical, title());
        box->clear();
    }
    m_changing = false;
}

void Form_zd_code::Command_save_Click()
{
    // Made before trap, so it is in place for the whole write below.
    const DiskFullNotice diskFull = diskFullNotice(m_shell);
    trap("", [&] {
        DecodingFileBuilder::Samples samples;
        for (int k = 0; k < DecodingFileBuilder::Fields; ++k)
            samples[k] = Text_msg[k]->toPlainText();
        // build receives every field, the hidden ones included.
        const DecodingFileBuilder::Result r = DecodingFileBuilder::build(m_page, samples);
        if (r.status == DecodingFileBuilder::Result::NoAddress) {
            m_shell.msgBox(QStringLiteral("收货地址不能空！"), MsgBoxStyle::OKOnly + MsgBoxStyle::Critical,
                           QStringLiteral("Velto打单"));
            return;
        }
        if (r.status == DecodingFileBuilder::Result::NoMarker) {
            // The fields run together here: nothing before or after this one marks it off.
            m_shell.msgBox(QStringLiteral("无法从网页中确定[") + caption(r.failedField) +
                               QStringLiteral("]的位置，解码文件没有生成！\r\n请换一个字段内容或者联系客服。"),
                           MsgBoxStyle::OKOnly + MsgBoxStyle::Critical, title());
            return;
        }
        const QString file = ProgramFolder::child(QStringLiteral("data/code"), m_key + QStringLiteral(".dat"));
        // A failed write throws inside trap, which skips the clipboard, the restart and the hide,
        // so the form stays open with its fields.
        if (WriteFailure why; !TextFile::writeOneLine(file, r.script, &why))
            throw why.error();
        // The clipboard is cleared first and then holds only the page text.
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setText(m_page);
        // The callback is optional, and an empty function is skipped.
        if (m_restartCapture)
            m_restartCapture();
        hide();
        m_shell.showMainWindow();
    });
}

bool Form_zd_code::eventFilter(QObject *watched, QEvent *e)
{
    // A field box other than the goods holds one line.
    if (e->type() == QEvent::KeyPress && watched != Text_s) {
        // Only the single-line boxes install this filter, so Text_s never reaches here; returning
        // true swallows Return and Enter, so no line break is typed.
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(watched, e);
}

void Form_zd_code::closeEvent(QCloseEvent *e)
{
    e->accept();
    m_shell.showMainWindow();
    // deleteLater destroys the form once control returns to the event loop, so any later use needs
    // a new Form_zd_code.
    deleteLater();
}
