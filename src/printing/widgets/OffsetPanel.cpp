/*
 * Builds the offset adjustment panel and carries out its buttons. Each arrow click changes a
 * movement label by 15 twips, and each spacing click changes the percent by 1; after each such
 * step, rescale moves the template items of the host's preview slot for the panel's row and
 * repaints that slot. The items are kept so that each Top times 100 over the spacing equals the
 * item's starting Top plus the vertical label (up to float rounding), which is what lets reset put
 * them back. Save adds the labels to the host's adjust base to get printer offsets and a height
 * scale, writes both files together, and only then stores them in the print options and resets.
 * besideForm is a pure placement calculation.
 */
#include "printing/widgets/OffsetPanel.h"

#include "common/ProgramFolder.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/WholeFile.h"
#include "printing/OffsetPanelHost.h"
#include "printing/OffsetsFile.h"
#include "printing/PrintOptions.h"
#include "printing/PrinterSettings.h"
#include "ui/widgets/Controls.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/PopupCloser.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/WaybillSlot.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {

const QString kOffsetTitle = QStringLiteral("Velto打单");
const QString kOffsetCrLf = QStringLiteral("\r\n");
constexpr int kStep = 15;

// The label's number through Vb::Val, cut to a whole number by the int cast.
int labelValue(const QLabel *l)
{
    return int(Vb::Val(l->text()));
}

} // namespace

OffsetPanel::OffsetPanel(MainShell &shell, OffsetPanelHost &host, PrintOptions &options, QWidget *listArea)
    : QWidget(listArea)
    , m_shell(shell)
    , m_host(host)
    , m_options(options)
{
    setObjectName(QStringLiteral("Picture_set_print"));
    // An empty Tag makes row() return -1, so rescale leaves every slot alone until the host names
    // a row.
    setProperty("Tag", QString());
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#Picture_set_print { background: #fff8e0; border: 1px solid #d0a040; }"));
    Twips::setGeometry(this, 10000, 150, 5460, 2760);

    auto *title = makeLabel(this, QStringLiteral("Label_print_set_title"), QStringLiteral("打印偏移调整"));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Twips::setGeometry(title, 120, 60, 2400, 300);

    struct Place
    {
        const char *caption;
        int left, top, width;
    };
    // The array's order is the button index that Command_print_set_Click switches on: 0 上, 1 下, 2
    // 左, 3 右, 4 保存, 5 放弃, 6 and 7 spacing, 8 and 9 the host's help.
    const std::array<Place, 10> places{{{"上", 1200, 420, 600},
                                        {"下", 1200, 1140, 600},
                                        {"左", 540, 780, 600},
                                        {"右", 1860, 780, 600},
                                        {"保存", 120, 1980, 1050},
                                        {"放弃", 1260, 1980, 1050},
                                        {"增大行距", 120, 1560, 1350},
                                        {"减小行距", 1560, 1560, 1350},
                                        {"看看视频帮助", 2400, 1980, 1950},
                                        {"调成什么样？", 2400, 2370, 1950}}};
    for (int i = 0; i < 10; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(places[i].caption), this);
        b->setObjectName(arrayName("Command_print_set", i));
        Twips::setGeometry(b, places[i].left, places[i].top, places[i].width, 345);
        connect(b, &QPushButton::clicked, this, [this, i] { Command_print_set_Click(i); });
        Command_print_set[i] = b;
    }
    // Esc gives the adjustment up, as 放弃 does.
    new PopupCloser(this, Command_print_set[5]);
    const std::array<const char *, 3> names{"上下:", "左右:", "行距:"};
    // No movement and 100 percent spacing, the same texts reset() writes back.
    const std::array<const char *, 3> rest{"0", "0", "100"};
    for (int i = 0; i < 3; ++i) {
        auto *c = new QLabel(QString::fromUtf8(names[i]), this);
        Twips::setGeometry(c, 2640, 420 + i * 360, 600, 300);
        Label_print_set[i] = makeLabel(this, arrayName("Label_print_set", i), QString::fromUtf8(rest[i]));
        Label_print_set[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Twips::setGeometry(Label_print_set[i], 3240, 420 + i * 360, 540, 300);
    }
    // The unit beside each value: twips mean nothing to a seller, millimetres do.
    for (int i = 0; i < 2; ++i) {
        Label_print_set_mm[i] = makeLabel(this, arrayName("Label_print_set_mm", i), QString());
        Twips::setGeometry(Label_print_set_mm[i], 3840, 420 + i * 360, 1560, 300);
    }
    auto *percent = new QLabel(QStringLiteral("%"), this);
    Twips::setGeometry(percent, 3840, 420 + 2 * 360, 600, 300);
    // Fills the millimetre labels for the starting zeros before the panel is first shown.
    showMillimetres();
    hide();
}

int OffsetPanel::row() const
{
    bool ok = false;
    // A Tag that is not a whole number, including "", gives -1.
    const int r = property("Tag").toString().toInt(&ok);
    return ok ? r : -1;
}

bool OffsetPanel::Command_print_set_Click(int index)
{
    int dy = 0, dx = 0, k = 0;
    QLabel *up = Label_print_set[0], *left = Label_print_set[1], *spacing = Label_print_set[2];
    switch (index) {
    case 0:
    case 1:
        // Up is negative because the label counts downward movement as positive: 上 gives dy -15, 下
        // gives +15.
        dy = index == 0 ? -kStep : kStep;
        up->setText(QString::number(labelValue(up) + dy));
        break;
    case 2:
    case 3:
        dx = index == 2 ? -kStep : kStep;
        left->setText(QString::number(labelValue(left) + dx));
        break;
    case 4:
        // Save returns before the rescaling pass, so a refused or failed save leaves the items
        // where the user moved them and the panel open.
        if (!save())
            return false;
        return true;
    case 5:
        // hide() then reset() moves the items back to where they started.
        hide();
        reset();
        return true;
    case 6:
        // k is the change just made to the spacing; rescale reads p - k as the spacing before the
        // click.
        k = 1;
        spacing->setText(QString::number(labelValue(spacing) + 1));
        break;
    case 7:
        // At 1 percent the items would collapse onto the slot's top and the save divide by 0.
        if (labelValue(spacing) <= 1)
            return true;
        k = -1;
        spacing->setText(QString::number(labelValue(spacing) - 1));
        break;
    // Cases 8 to 10 reach rescale with dy, dx and k all 0; Top*100/p/100*p gives back Top, so this
    // only repaints.
    case 8:
        m_host.openHelpVideo();
        break;
    case 9:
        m_host.showOffsetExample();
        break;
    case 10:
        m_host.startFromExample();
        break;
    // Any other index changes nothing and skips the repaint.
    default:
        return true;
    }
    rescale(dy, dx, k);
    showMillimetres();
    return true;
}

void OffsetPanel::showMillimetres()
{
    for (int i = 0; i < 2; ++i) {
        const QString mm = PrinterSettings::twipsToMmText(labelValue(Label_print_set[i]));
        Label_print_set_mm[i]->setText(QStringLiteral("缇，约 %1 毫米").arg(mm));
    }
}

TwipsRect OffsetPanel::besideForm(const TwipsRect &row, const TwipsRect &form, int width, int height, int areaHeight)
{
    constexpr int gap = 60;
    // Keeps the panel inside the visible area: with row.top 500, height 2760 and areaHeight 8000,
    // the clamp range is 0 to 5240, so top stays 500.
    const int top = std::clamp(row.top, 0, std::max(0, areaHeight - height));
    // With form.right() at 6000 and a width of 5460, the panel fits right of the form when 6000 +
    // 60 + 5460 = 11520 is no more than row.right(); it is then placed at left 6060.
    if (form.right() + gap + width <= row.right())
        return {form.right() + gap, top, width, height};
    if (form.left - gap - width >= row.left)
        return {form.left - gap - width, top, width, height};
    // Puts the panel's right edge at the form's right edge, held inside the row's width.
    const int left = std::clamp(form.right() - width, row.left, std::max(row.left, row.right() - width));
    if (row.bottom() + gap + height <= areaHeight)
        return {left, row.bottom() + gap, width, height};
    if (row.top - gap - height >= 0)
        return {left, row.top - gap - height, width, height};
    return {row.right() - width, top, width, height};
}

// Every template item of the row's slot: Top scaled from the slot's top by the spacing change
// and moved by dy at the current spacing, Left moved by dx.
void OffsetPanel::rescale(int dy, int dx, int k)
{
    const int s = row();
    WaybillSlot *slot = s >= 0 ? m_host.previewSlot(s) : nullptr;
    if (!slot)
        return;
    const double p = labelValue(Label_print_set[2]);
    // p - k is the spacing before the change; if it were 0, the division below would be undefined.
    if (p - k == 0)
        return;
    for (SlotLabel &l : slot->Print_Label) {
        // For Top 1000, spacing 100 raised to 101 (p 101, k 1, dy 0): 1000*100/100 = 1000, then
        // /100*101 = 1010. A dy made at p 110 moves the item by dy*110/100.
        l.Top = float((double(l.Top) * 100 / (p - k) + dy) / 100 * p);
        l.Left = l.Left + float(dx);
    }
    m_host.repaintSlot(s);
}

void OffsetPanel::reset()
{
    // Undoes every step at once. After two 下 clicks and two spacing clicks, a Top is
    // (T0+30)*102/100; with dy -30 and k -2 at p 100, (Top*100/102 - 30)/100*100 gives T0 again.
    const int dy = -labelValue(Label_print_set[0]);
    const int dx = -labelValue(Label_print_set[1]);
    const int k = 100 - labelValue(Label_print_set[2]);
    Label_print_set[0]->setText(QStringLiteral("0"));
    Label_print_set[1]->setText(QStringLiteral("0"));
    Label_print_set[2]->setText(QStringLiteral("100"));
    rescale(dy, dx, k);
    showMillimetres();
}

bool OffsetPanel::save()
{
    // Offsets belong to a printer: without one named nothing is written (the file of the empty
    // name would serve no printer).
    const QString printer = m_options.waybillPrinter();
    if (Vb::Trim(printer).isEmpty()) {
        m_shell.msgBox(QStringLiteral("还没有设置快递单打印机，偏移没有保存！") + kOffsetCrLf +
                           QStringLiteral("请先在[设置打印机]中选择快递单打印机。"),
                       MsgBoxStyle::Critical, kOffsetTitle);
        return false;
    }
    const OffsetPanelHost::Base base = m_host.adjustBase();
    const int p = Vb::CInt(Label_print_set[2]->text());
    // Rounds to two decimals: for base.scale 1.2 and p 102, 1.2*100/102*100 = 117.647, which
    // rounds to 118, giving 1.18.
    QString scale = Vb::CStr(std::nearbyint(base.scale * 100 / p * 100) / 100);
    // A result below 1 that comes out as ".98" is written as "0.98".
    if (scale.startsWith(u'.'))
        scale.prepend(u'0');

    const QString fontFile = ProgramFolder::file(StartupFiles::FhFontFile);
    // The file's line also holds the delivery-note font step, so the first character of its first
    // line is kept and only the scale changes; without the file or its line, the step is "0".
    QString step = QStringLiteral("0");
    if (QFile::exists(fontFile)) {
        const QString line = TextFile::readFirstLine(fontFile);
        if (!line.isEmpty())
            step = line.left(1);
    }
    // The saved offset is the base offset plus the movement: a base up of 120 and a label of -30
    // give 90.
    const double upTwips = labelValue(Label_print_set[0]) + base.up;
    const double leftTwips = labelValue(Label_print_set[1]) + base.left;
    const QString up = Vb::CStr(upTwips);
    const QString left = Vb::CStr(leftTwips);

    // The scale and the offsets go in together, or neither does: the panel stays open then.
    FileSet files;
    files.add(fontFile, TextFile::bytesOf(StartupFiles::fhFontLine(step, scale) + kOffsetCrLf));
    files.add(OffsetsFile::path(printer), TextFile::bytesOf(OffsetsFile::line(up, left) + kOffsetCrLf));
    if (WriteFailure why; !files.write(&why)) {
        m_shell.msgBox(why.diskFull() ? WriteFailure::diskFullMessage(why.path)
                                      : QStringLiteral("设置文件写不进去，没有保存：") + kOffsetCrLf + why.path,
                       MsgBoxStyle::Critical, kOffsetTitle);
        if (why.diskFull())
            DiskFullNotice::told();
        return false;
    }
    // The options change only after both files are written, so a failure leaves the options and
    // the files in agreement.
    m_options.setHeightScale(scale);
    m_options.setOffsets(up, left);
    hide();
    // The offsets now carry the movement, so the items go back to their template places and the
    // labels back to 0, 0 and 100.
    reset();
    m_shell.msgBox(QStringLiteral("打印机偏移设置完成。") + kOffsetCrLf + QStringLiteral("下一次您打印的时候，快递面单上的位置就可以了。"),
                   MsgBoxStyle::Exclamation, kOffsetTitle);
    m_shell.msgBox(QStringLiteral("设置完成。") + kOffsetCrLf + QStringLiteral("快递面单上的项目将恢复原位。"),
                   MsgBoxStyle::Exclamation, kOffsetTitle);
    return true;
}
