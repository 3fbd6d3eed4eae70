/*
 * A floating frame of widgets, laid out in twips, in which the contents name of one list row is
 * composed from the seller's candidate names. open reads the seller's line through
 * ContentsNameFile, sets the options, the candidate lines and the working contents, records the
 * row, order and seller, and arms the frame with Tag "V". The event filter turns moves and
 * left-button releases on the panels and labels into pointer positions and calls to the *_Click
 * handlers. A move over the panel disarms the frame, and a later move over the frame's own band
 * runs close, which emits closed and then rewrites the seller's head when it changed.
 */
#include "orders/widgets/ContentsNamePicker.h"

#include "common/ErrLog.h"
#include "common/Vb.h"
#include "orders/ContentsNames.h"
#include "ui/BgrColor.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/DiskFullBox.h"
#include "ui/TextMeasurer.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

namespace {

// Passed to every trap call of the picker.
const char *const Tag = "njpm";

// Frame and panel places in twips when the help is closed.
constexpr int FrameLeft = 6900, FrameWidth = 7605, FrameHeight = 1665;
constexpr int PanelLeft = 90;

// Every label of the picker is plain text placed in twips; the ones made with width 0 are widened
// later by fitLabel to fit the text they get.
QLabel *pickerLabel(QWidget *parent, const QString &name, const QString &text, int left, int top, int width, int height)
{
    QLabel *l = makeLabel(parent, name, text);
    l->setTextFormat(Qt::PlainText);
    Twips::setGeometry(l, left, top, width, height);
    holdTextLine(l);
    return l;
}

// Mouse tracking lets moves reach the event filter with no button held, which both the pointer
// position and the band close rely on.
void setClickable(QLabel *l)
{
    l->setCursor(Qt::PointingHandCursor);
    l->setMouseTracking(true);
}

} // namespace

ContentsNamePicker::ContentsNamePicker(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("Picture_njpm_b"));
    // An empty Tag is the disarmed state; only open and keepOpen set it to "V".
    setProperty("Tag", QString());
    setBack(this, QColor(203, 230, 188));
    // Tracking on the frame itself sends its own moves to mouseMoveEvent, which is how crossing
    // the band closes the picker.
    setMouseTracking(true);
    QFont f = font();
    f.setPointSizeF(9);
    setFont(f);
    Twips::setGeometry(this, 6960, 5340, FrameWidth, FrameHeight);

    // Both panels are filtered so that moves over them disarm the frame and are consumed there
    // instead of reaching the frame.
    for (int k = 0; k < 2; ++k) {
        Picture_njpm[k] = makePanel(this, arrayName("Picture_njpm", k));
        Picture_njpm[k]->setMouseTracking(true);
        Picture_njpm[k]->installEventFilter(this);
    }
    QWidget *panel = Picture_njpm[0];
    panel->setProperty("Tag", QString());
    setBack(panel, QColor(234, 241, 227));
    // The panel leaves a band of the frame uncovered: 120 twips on the left, 7605 - 120 - 7395 =
    // 90 on the right, 90 on top and 1665 - 90 - 1455 = 120 below.
    Twips::setGeometry(panel, 120, 90, 7395, 1455);
    QWidget *help = Picture_njpm[1];
    setBack(help, QColor(255, 255, 240));
    // The help pane overlaps most of the panel and stays hidden until Label_nj_help_Click opens
    // it.
    Twips::setGeometry(help, 870, 90, 6705, 1455);
    Label_help_text =
        pickerLabel(help, QStringLiteral("Label_help_text"),
                    QStringLiteral("1. 第一次使用请点击[编辑]添加备选件名，以后也在这里修改。\n"
                                   "2. 点击备选件名即加入内件名；点击内件名中的件名即删除它。\n"
                                   "3. 下面两项自动填写内件名：自动填——从商品名称中找出包含的备选件名；"
                                   "使用默认——填入默认值，[设为默认]把当前订单的内件名设为此用户的默认值。"),
                    90, 60, 6525, 1335);
    Label_help_text->setWordWrap(true);
    Label_help_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    help->hide();

    pickerLabel(panel, QStringLiteral("Label_njpm_caption"), QStringLiteral("内件名[点击删除]："), 300, 90, 1620, 180);
    // The working contents, in red; setWorking keeps its width matched to its text.
    Text_buy_njpm_edit = pickerLabel(panel, QStringLiteral("Text_buy_njpm_edit"), QString(), 1920, 90, 0, 180);
    Text_buy_njpm_edit->setStyleSheet(QStringLiteral("color: #c00000"));
    Label_njpm_set_mr =
        pickerLabel(panel, QStringLiteral("Label_njpm_set_mr"), QStringLiteral("[设为默认]"), 6420, 60, 1020, 225);
    Label_nj_help = pickerLabel(panel, QStringLiteral("Label_nj_help"), QStringLiteral("看看帮助"), 60, 330, 195, 1020);
    Label_nj_help->setWordWrap(true);
    // The title with the seller key is sized in open, which then places [编辑] after it.
    Label29 = pickerLabel(panel, QStringLiteral("Label29"), QString(), 300, 360, 0, 180);
    Label_njpm_edit =
        pickerLabel(panel, QStringLiteral("Label_njpm_edit"), QStringLiteral("[编辑]"), 2400, 360, 540, 180);
    Label_njpm_edit->setToolTip(QStringLiteral("点击此处添加或编辑备选件名"));
    for (int k = 0; k < 2; ++k) {
        // The 810 given here to the second line is replaced just below by a top taken from the
        // first line's height.
        Text_buy_njpm_bx1[k] =
            pickerLabel(panel, arrayName("Text_buy_njpm_bx1", k), QString(), 300, k == 0 ? 600 : 810, 0, 180);
        Text_buy_njpm_bx1[k]->setStyleSheet(QStringLiteral("color: #0000c0"));
    }
    // The second line one line of the face below the first (the design's 210 twips are less
    // than a line of the faces here).
    Twips::setTop(Text_buy_njpm_bx1[1], Twips::top(Text_buy_njpm_bx1[0]) + Twips::height(Text_buy_njpm_bx1[0]));
    // The list editor covers both candidate lines (600 to 1095 twips) and stays hidden until [编辑]
    // is clicked.
    Picture_njpm_edit = makePanel(panel, QStringLiteral("Picture_njpm_edit"));
    setBack(Picture_njpm_edit, QColor(234, 241, 227));
    Twips::setGeometry(Picture_njpm_edit, 300, 600, 6870, 495);
    Text_njpm_edit = new QLineEdit(Picture_njpm_edit);
    Text_njpm_edit->setObjectName(QStringLiteral("Text_njpm_edit"));
    Twips::setGeometry(Text_njpm_edit, 0, 0, 6840, 270);
    pickerLabel(Picture_njpm_edit, QStringLiteral("Label_njpm_edit_hint"), QStringLiteral("备选件名之间使用空格分开。"),
                150, 270, 2340, 180);
    Label_njpm_edit_save = pickerLabel(Picture_njpm_edit, QStringLiteral("Label_njpm_edit_save"),
                                       QStringLiteral("[保存]"), 5850, 270, 540, 180);
    Picture_njpm_edit->hide();
    Option_njpm[0] = new QRadioButton(QStringLiteral("自动填"), panel);
    Option_njpm[1] = new QRadioButton(QStringLiteral("使用默认:"), panel);
    for (int k = 0; k < 2; ++k) {
        Option_njpm[k]->setObjectName(arrayName("Option_njpm", k));
        // clicked fires only on a user's click, so setChecked calls from code do not reach this
        // handler.
        connect(Option_njpm[k], &QRadioButton::clicked, this, [this, k] { Option_njpm_Click(k); });
    }
    Twips::setGeometry(Option_njpm[0], 300, 1200, 915, 180);
    Twips::setGeometry(Option_njpm[1], 1200, 1200, 1185, 180);
    holdTextLine(Option_njpm[0]);
    holdTextLine(Option_njpm[1]);
    // Option 0 checked, with the default label and [设为默认] hidden, is the same state that
    // Option_njpm_Click(0) would leave.
    Option_njpm[0]->setChecked(true);
    Label_njpm_mr =
        pickerLabel(panel, QStringLiteral("Label_njpm_mr"), ContentsNames::defaultPrompt(), 2400, 1200, 4965, 165);
    Label_njpm_mr->hide();
    Label_njpm_set_mr->hide();

    // These labels act on a left click; Label_njpm_mr is among them, and a click on it does what
    // [设为默认] does.
    for (QLabel *l : {Text_buy_njpm_edit, Label_njpm_set_mr, Label_nj_help, Label_njpm_edit, Text_buy_njpm_bx1[0],
                      Text_buy_njpm_bx1[1], Label_njpm_edit_save, Label_njpm_mr}) {
        setClickable(l);
        l->installEventFilter(this);
    }
    // The picker stays hidden until open is called.
    hide();
}

double ContentsNamePicker::measure(const QString &text) const
{
    // Every width, of the candidate lines and of the working contents alike, is measured in the
    // first candidate line's font, so pointer positions map back to names on the same scale.
    return TextMeasurer::of(Text_buy_njpm_bx1[0]->font()).width(text);
}

void ContentsNamePicker::fitLabel(QLabel *label)
{
    // Rounded up so the text is never clipped: a measured 1234.2 twips gives a width of 1235.
    const int width = static_cast<int>(std::ceil(measure(label->text())));
    Twips::setWidth(label, width);
}

// The working contents label is set only here, so it always stays as wide as its text and all of
// it can be clicked.
void ContentsNamePicker::setWorking(const QString &text)
{
    Text_buy_njpm_edit->setText(text);
    fitLabel(Text_buy_njpm_edit);
}

void ContentsNamePicker::Njpm_FillLines(const QString &list)
{
    // ContentsNames::fillLines splits the list over the two lines and uses measure to judge
    // widths.
    const auto [one, two] = ContentsNames::fillLines(list, [this](const QString &s) { return measure(s); });
    Text_buy_njpm_bx1[0]->setText(one);
    Text_buy_njpm_bx1[1]->setText(two);
    fitLabel(Text_buy_njpm_bx1[0]);
    fitLabel(Text_buy_njpm_bx1[1]);
}

void ContentsNamePicker::open(int row, const QString &orderId, const QString &sellerKey, const QString &contents,
                              int topTwips, int rowLeft, int rowWidth)
{
    trap(Tag, [&] {
        m_rowLeft = rowLeft;
        m_rowWidth = rowWidth;
        Twips::setTop(this, topTwips);
        const ContentsNameLine line = ContentsNameLine::parse(ContentsNameFile::readLine(sellerKey));
        // Without the marker, the options keep whatever the last opening left them at.
        if (line.hasMarker) {
            // A head without a mode digit (a file edited by hand) changes neither option.
            const int mode = line.mode();
            if (mode == 0 || mode == 1) {
                Option_njpm[mode]->setChecked(true);
                // Called directly because setChecked does not emit clicked; it shows or hides the
                // default label to match the mode that was read.
                Option_njpm_Click(mode);
                Label_njpm_mr->setText(line.defaultName());
            }
        }
        Njpm_FillLines(line.list);
        Label29->setText(QStringLiteral("[") + sellerKey + QStringLiteral("]的备选件名(点击件名选择)"));
        fitLabel(Label29);
        // [编辑] goes 150 twips after the fitted title: a title at 300 twips that measures 2000 puts
        // it at 2450.
        Twips::setLeft(Label_njpm_edit, Twips::left(Label29) + Twips::width(Label29) + 150);
        // Under a low row it opens as low as the window lets it.
        Twips::keepInsideParent(this);
        show();
        raise();
        // While armed, band moves are ignored; the first move over a panel disarms the frame, and
        // only a band move after that closes it.
        setProperty("Tag", QStringLiteral("V"));
        m_row = row;
        // Kept for close and keepOpen, which act for this order and seller even if the list has
        // moved on.
        m_orderId = orderId;
        m_sellerKey = sellerKey;
        setWorking(contents);
    });
}

void ContentsNamePicker::Picture_njpm_MouseMove()
{
    setProperty("Tag", QString());
}

void ContentsNamePicker::Picture_njpm_b_MouseMove()
{
    // Only a visible, disarmed frame closes, so further band moves after a close do nothing.
    if (isVisible() && !isArmed())
        close();
}

void ContentsNamePicker::dismiss()
{
    // The visibility check keeps a closed picker from emitting closed a second time.
    if (isVisible())
        close();
}

void ContentsNamePicker::keepOpen()
{
    // An empty order id means the picker was never opened, so there is nothing to show again.
    if (m_orderId.isEmpty())
        return;
    show();
    raise();
    // Armed as at its opening: the pointer that closed it over the band does not close it again.
    setProperty("Tag", QStringLiteral("V"));
}

void ContentsNamePicker::close()
{
    // The notice object is held across the whole close, including the seller file write.
    const DiskFullNotice diskFull = diskFullNotice(this);
    trap(Tag, [&] {
        hide();
        // Emitted before the seller file is read, so the caller gets the composed name even when
        // that file does not exist.
        emit closed(m_row, m_orderId, Text_buy_njpm_edit->text());
        // The seller's mode and default are kept only once the seller has a file.
        bool exists = false;
        const QString text = ContentsNameFile::readLine(m_sellerKey, &exists);
        if (!exists)
            return;
        const ContentsNameLine line = ContentsNameLine::parse(text);
        // The head is built from what the options and the default label show now.
        const QString head = ContentsNames::headFor(Option_njpm[1]->isChecked(), Label_njpm_mr->text());
        // Rewritten only when the line has no marker or its head changed; the candidate list after
        // the marker is kept as it was read.
        if (!line.hasMarker || head != line.head)
            ContentsNameFile::writeLine(m_sellerKey, head + ContentsNameLine::Marker + line.list);
    });
}

void ContentsNamePicker::Text_buy_njpm_bx1_Click(int line)
{
    trap(Tag, [&] {
        const QString caption = Text_buy_njpm_bx1.at(line)->text();
        // nameAt maps the pointer's x in twips to the index of a blank-separated name in the
        // caption, and returns a negative value when the pointer is on none. That index then picks
        // the same word from a split on single blanks: in the caption "a bb", a hit on bb gives 1.
        const int k = ContentsNames::nameAt(caption, m_pointerX, [this](const QString &s) { return measure(s); });
        if (k < 0)
            return;
        setWorking(
            ContentsNames::appendName(Text_buy_njpm_edit->text(), Vb::Split(caption, QStringLiteral(" ")).at(k)));
    });
}

void ContentsNamePicker::Text_buy_njpm_edit_Click()
{
    trap(Tag, [&] {
        // The name under the pointer is removed from the working contents; the pointer's x was
        // taken from the release on that label.
        setWorking(ContentsNames::removeNameAt(Text_buy_njpm_edit->text(), m_pointerX,
                                               [this](const QString &s) { return measure(s); }));
    });
}

void ContentsNamePicker::Label_njpm_set_mr_Click()
{
    // Only the label changes here; close later writes it into the seller's head.
    Label_njpm_mr->setText(Text_buy_njpm_edit->text());
}

void ContentsNamePicker::Option_njpm_Click(int index)
{
    // index 1 alone is not enough: the default label shows only while option 1 is the checked one,
    // so a click on option 0 hides it.
    const bool useDefault = index == 1 && Option_njpm[1]->isChecked();
    Label_njpm_mr->setVisible(useDefault);
    Label_njpm_set_mr->setVisible(useDefault);
}

void ContentsNamePicker::Label_nj_help_Click()
{
    trap(Tag, [&] {
        // The link's own text tells which state the help is in.
        if (Label_nj_help->text() == u"看看帮助") {
            Label_nj_help->setText(QStringLiteral("关闭帮助"));
            // Opening: the frame spans the row area from 75 twips past its left, the panel keeps
            // its 120-twip margin from the frame's right edge, and the help pane fills the left
            // side. With a row width of 15000, the panel's left is 15000 - 7605 + 90 = 7485, the
            // pane is 15000 - 7590 = 7410 wide and its text 7230.
            Twips::setWidth(this, m_rowWidth);
            Twips::setLeft(this, m_rowLeft + 75);
            Twips::setLeft(Picture_njpm[0], m_rowWidth - FrameWidth + PanelLeft);
            Twips::setGeometry(Picture_njpm[1], PanelLeft, Twips::top(Picture_njpm[1]), m_rowWidth - 6900 - 690,
                               Twips::height(Picture_njpm[1]));
            Twips::setWidth(Label_help_text, Twips::width(Picture_njpm[1]) - 180);
            Picture_njpm[1]->show();
        } else {
            Label_nj_help->setText(QStringLiteral("看看帮助"));
            Picture_njpm[1]->hide();
            Twips::setLeft(this, FrameLeft);
            Twips::setWidth(this, FrameWidth);
            Twips::setLeft(Picture_njpm[0], PanelLeft);
        }
    });
}

void ContentsNamePicker::Label_njpm_edit_Click()
{
    Picture_njpm_edit->show();
    Picture_njpm_edit->raise();
    // The editor starts from the two candidate lines as they are shown, joined by
    // ContentsNames::editorText.
    Text_njpm_edit->setText(ContentsNames::editorText(Text_buy_njpm_bx1[0]->text(), Text_buy_njpm_bx1[1]->text()));
}

void ContentsNamePicker::Label_njpm_edit_save_Click()
{
    const DiskFullNotice diskFull = diskFullNotice(this);
    trap(Tag, [&] {
        // The tidied list goes back into the editor; trimmed, it also replaces the seller's whole
        // file line after the current head and refills the candidate lines.
        const QString tidy = ContentsNames::normaliseList(Text_njpm_edit->text());
        Text_njpm_edit->setText(tidy);
        const QString list = Vb::Trim(tidy);
        // The head comes from what the options show for this seller now, never from a file read
        // earlier (another seller's, or none).
        const QString head = ContentsNames::headFor(Option_njpm[1]->isChecked(), Label_njpm_mr->text());
        ContentsNameFile::writeLine(m_sellerKey, head + ContentsNameLine::Marker + list);
        Njpm_FillLines(list);
        Picture_njpm_edit->hide();
    });
}

void ContentsNamePicker::mouseMoveEvent(QMouseEvent *event)
{
    // Only moves over the frame's own area arrive here, because the panels' filter consumes
    // theirs; each one is therefore a move over the band.
    Picture_njpm_b_MouseMove();
    QWidget::mouseMoveEvent(event);
}

bool ContentsNamePicker::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Every filtered move disarms the frame, including moves over the clickable labels.
    if (type == QEvent::MouseMove) {
        Picture_njpm_MouseMove();
        // The x is kept on every move as well as on release, in twips from the label's left edge.
        if (watched == Text_buy_njpm_bx1[0] || watched == Text_buy_njpm_bx1[1] || watched == Text_buy_njpm_edit)
            setPointerX(Twips::fromPx(static_cast<QMouseEvent *>(event)->position().x()));
        // The panels keep the moves over them (and over their controls) from the frame, whose
        // own moves close the picker.
        return watched == Picture_njpm[0] || watched == Picture_njpm[1];
    }
    // Only a left-button release counts as a click; presses and other buttons go on to the base
    // filter.
    if (type != QEvent::MouseButtonRelease || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    if (watched == Text_buy_njpm_bx1[0] || watched == Text_buy_njpm_bx1[1]) {
        setPointerX(Twips::fromPx(static_cast<QMouseEvent *>(event)->position().x()));
        Text_buy_njpm_bx1_Click(watched == Text_buy_njpm_bx1[0] ? 0 : 1);
    } else if (watched == Text_buy_njpm_edit) {
        setPointerX(Twips::fromPx(static_cast<QMouseEvent *>(event)->position().x()));
        Text_buy_njpm_edit_Click();
    } else if (watched == Label_njpm_set_mr || watched == Label_njpm_mr) {
        Label_njpm_set_mr_Click();
    } else if (watched == Label_nj_help) {
        Label_nj_help_Click();
    } else if (watched == Label_njpm_edit) {
        Label_njpm_edit_Click();
    } else if (watched == Label_njpm_edit_save) {
        Label_njpm_edit_save_Click();
    } else {
        return QWidget::eventFilter(watched, event);
    }
    // A handled release is consumed so that the label itself does not see it.
    return true;
}
