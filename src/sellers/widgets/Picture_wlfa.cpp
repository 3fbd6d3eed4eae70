/*
 * Builds the courier plan pane. It holds two radio buttons for whether couriers are read from
 * buyer messages and seller notes, 34 region labels in four columns, four command buttons, a close
 * button and one shared courier list that pops up beside whatever opened it. Combo_wl_kdgs_Tag
 * remembers the opener: a region index, or "-1" or "-3" for the two set-many buttons. A pick in
 * the list goes through PlanCaptions with that tag, and the resulting captions are written back to
 * the labels. The pane is dragged by its own surface, and a release on it, or Esc in the list,
 * hides the list and clears the tag.
 */
#include "sellers/widgets/Picture_wlfa.h"

#include "common/ErrLog.h"
#include "sellers/PlanCaptions.h"
#include "ui/BgrColor.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PopupCloser.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QListWidget>
#include <algorithm>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {

// Regions by column, top to bottom.
const std::array<std::vector<int>, 4> kColumns{{
    {0, 1, 2, 3, 4, 5, 6, 7, 8},
    {16, 15, 14, 17, 13, 12, 11, 10, 9},
    {25, 24, 23, 26, 22, 21, 20, 19, 18},
    {30, 33, 32, 31, 29, 28, 27},
}};
// Column lefts in twips. A label's top is kFirstRowTop + row * kRowStep, so the ninth row sits at
// 840 + 2160 = 3000.
const std::array<int, 4> kColumnLeft{510, 3060, 5550, 8100};
constexpr int kFirstRowTop = 840;
constexpr int kRowStep = 270;
constexpr int ListWidth = 1800;

} // namespace

Picture_wlfa::Picture_wlfa(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture_wlfa"));
    setBack(this, colorFromBgr(0xFFFFFF));
    Twips::setGeometry(this, 0, 0, 10575, 4485);

    Option_wl_ly[0] = new QRadioButton(QStringLiteral("在买家留言和卖家备注中提取"), this);
    Option_wl_ly[1] = new QRadioButton(QStringLiteral("不在买家留言和卖家备注中提取"), this);
    for (int i = 0; i < 2; ++i) {
        Option_wl_ly[i]->setObjectName(arrayName("Option_wl_ly", i));
        Twips::setGeometry(Option_wl_ly[i], 510 + i * 4050, 300, 3900, 300);
    }
    Option_wl_ly[0]->setChecked(true);

    QFont small = font();
    small.setPixelSize(11);
    for (int col = 0; col < 4; ++col) {
        int row = 0;
        for (int i : kColumns[col]) {
            auto *label = new ClickLabel(QString(), this);
            label->setObjectName(arrayName("Label_wl_sheng", i));
            label->setFont(small);
            label->setCursor(Qt::PointingHandCursor);
            Twips::setGeometry(label, kColumnLeft[col], kFirstRowTop + row * kRowStep, i == 8 ? 1710 : 1530, 180);
            // Each label starts from CourierPlan's initial caption for its region, passed through
            // PlanCaptions::regionKept, with the unset mark appended.
            label->setElidedText(
                PlanCaptions::regionKept(CourierPlan::initialRegionCaption(i)) + PlanCaptions::unsetMark(),
                PlanCaptions::unsetMark());
            connect(label, &ClickLabel::clicked, this, [this, i] { Label_wl_sheng_Click(i); });
            Label_wl_sheng[i] = label;
            ++row;
        }
    }

    static const char *const captions[] = {"保存", "设置所有省份为...", "所有省份重置", "设置其他省份为..."};
    // lefts is indexed like captions, so the buttons run left to right as set-all at 510,
    // set-others at 3060, reset at 5550 and save at 8400.
    static const int lefts[] = {8400, 510, 5550, 3060};
    for (int i = 0; i < 4; ++i) {
        Command_wl_fa[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Command_wl_fa[i]->setObjectName(arrayName("Command_wl_fa", i));
        Twips::setGeometry(Command_wl_fa[i], lefts[i], 3600, i == 0 ? 1500 : 2100, 390);
        connect(Command_wl_fa[i], &QPushButton::clicked, this, [this, i] { Command_wl_fa_Click(i); });
    }

    Kdgs_close_Command = new QPushButton(QStringLiteral("X"), this);
    Kdgs_close_Command->setObjectName(arrayName("Kdgs_close_Command", 1));
    Twips::setGeometry(Kdgs_close_Command, 10575 - 420, 60, 330, 300);
    connect(Kdgs_close_Command, &QPushButton::clicked, this, [this] { Kdgs_close_Command_Click(1); });

    Combo_wl_kdgs = new QListWidget(this);
    Combo_wl_kdgs->setObjectName(QStringLiteral("Combo_wl_kdgs"));
    Twips::setGeometry(Combo_wl_kdgs, 510, 1200, ListWidth, 1560);
    Combo_wl_kdgs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Combo_wl_kdgs->hide();
    // Esc closes the open list only, as a click on the pane does; the choices made so far stay.
    // (The pane's own Esc, its "X", is asked after the list's while the list shows.)
    new PopupCloser(Combo_wl_kdgs, [this] { Picture_wlfa_Click(); }, PopupCloser::OnEscape);
    // A list box reports a click only when its selection changes.
    connect(Combo_wl_kdgs, &QListWidget::itemSelectionChanged, this, [this] {
        // setCouriers raises m_filling, so clearing and refilling the list does not count as a
        // pick.
        if (!m_filling)
            Combo_wl_kdgs_Click();
    });
}

void Picture_wlfa::showPlan(const CourierPlan &plan)
{
    // A planUBound of -1 leaves the pane as it stands, radios and captions untouched.
    if (plan.planUBound == -1)
        return;
    // A choice the plan does not hold falls back to option 1, not searching messages.
    Option_wl_ly[plan.searchMessagesFirst().value_or(false) ? 0 : 1]->setChecked(true);
    // Only regions the plan has a caption for are rewritten; the others keep what they show.
    for (int i = 0; i < PlanCaptions::Count; ++i)
        if (const auto caption = plan.regionCaption(i))
            Label_wl_sheng[i]->setElidedText(*caption, PlanCaptions::unsetMark());
}

void Picture_wlfa::setCouriers(const QStringList &names)
{
    m_filling = true;
    Combo_wl_kdgs->clear();
    for (const QString &n : names)
        if (!n.isEmpty())
            Combo_wl_kdgs->addItem(n);
    m_filling = false;
}

QStringList Picture_wlfa::captions() const
{
    QStringList out;
    for (const ClickLabel *l : Label_wl_sheng)
        out << l->text();
    return out;
}

bool Picture_wlfa::searchMessagesFirst() const
{
    return Option_wl_ly[0]->isChecked();
}

void Picture_wlfa::setCaptions(const QStringList &captions)
{
    // A shorter list updates only the leading labels; entries past Count are ignored.
    for (int i = 0; i < PlanCaptions::Count && i < captions.size(); ++i)
        Label_wl_sheng[i]->setElidedText(captions[i], PlanCaptions::unsetMark());
}

void Picture_wlfa::showListAt(int leftTwips, int topTwips, int aboveTwips)
{
    // The list opens where it is asked to when it fits inside the pane; one that would run past
    // the pane's bottom opens above what opened it, and is kept inside the pane in any case.
    TwipsRect g = Twips::geometry(Combo_wl_kdgs);
    const TwipsRect pane = Twips::geometry(this);
    // Wide enough for the longest courier name beside the scroll bar.
    const int names = Combo_wl_kdgs->sizeHintForColumn(0) + 2 * Combo_wl_kdgs->frameWidth() +
                      Combo_wl_kdgs->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    // A list whose names fit in 1800 twips keeps ListWidth; longer names widen it, but never past
    // the pane's width.
    g.width = std::min(std::max(ListWidth, Twips::fromPx(names)), pane.width);
    // Example: the label at top 3000 asks for 2940, and 2940 + 1560 passes the pane's 4485. The
    // list is therefore placed at 3180 - 1560 = 1620, which the clamp below keeps.
    if (topTwips + g.height > pane.height)
        topTwips = aboveTwips - g.height;
    g.top = std::clamp(topTwips, 0, std::max(0, pane.height - g.height));
    g.left = std::clamp(leftTwips, 0, std::max(0, pane.width - g.width));
    Twips::setGeometry(Combo_wl_kdgs, g);
    Combo_wl_kdgs->show();
    // raise puts the list above the labels and buttons it overlaps.
    Combo_wl_kdgs->raise();
}

void Picture_wlfa::Label_wl_sheng_Click(int index)
{
    trap("A14", [&] {
        const QWidget *label = Label_wl_sheng.at(static_cast<size_t>(index));
        showListAt(Twips::left(label) + 400, Twips::top(label) - 60, Twips::top(label) + Twips::height(label));
        // The pick reads this tag later to know which region the courier is for.
        Combo_wl_kdgs_Tag = QString::number(index);
    });
}

void Picture_wlfa::Combo_wl_kdgs_Click()
{
    trap("A4", [&] {
        const QListWidgetItem *item = Combo_wl_kdgs->currentItem();
        // A current item that is not selected counts as no courier and is passed on as an empty
        // name.
        const QString courier = item && item->isSelected() ? item->text() : QString();
        QStringList c = captions();
        PlanCaptions::apply(c, Combo_wl_kdgs_Tag, courier);
        setCaptions(c);
        Combo_wl_kdgs->hide();
    });
}

void Picture_wlfa::Picture_wlfa_Click()
{
    Combo_wl_kdgs_Tag.clear();
    Combo_wl_kdgs->hide();
}

void Picture_wlfa::Command_wl_fa_Click(int index)
{
    trap("A8", [&] {
        // A courier picked in the list but not reported (it was already selected) still counts.
        const QListWidgetItem *item = Combo_wl_kdgs->currentItem();
        QStringList pending = captions();
        PlanCaptions::applyPending(pending, Combo_wl_kdgs_Tag, item && item->isSelected() ? item->text() : QString());
        setCaptions(pending);
        // The pending pick is applied before any command, so the reset and the save both see it.
        switch (index) {
        case 1:
        case 3: {
            const QWidget *button = Command_wl_fa[static_cast<size_t>(index)];
            showListAt(Twips::left(button), Twips::top(button) + 260, Twips::top(button));
            // The tags are the button indexes negated, so a later pick from these buttons can be
            // told apart from a region index.
            Combo_wl_kdgs_Tag = index == 1 ? QStringLiteral("-1") : QStringLiteral("-3");
            break;
        }
        case 2: {
            QStringList c = captions();
            PlanCaptions::reset(c);
            setCaptions(c);
            break;
        }
        case 0:
            emit saveClicked();
            break;
        }
    });
}

void Picture_wlfa::Kdgs_close_Command_Click(int index)
{
    trap("49", [&] {
        // Only index 1, this pane's own close button, acts; any other index does nothing.
        if (index != 1)
            return;
        hide();
        emit closed();
    });
}

void Picture_wlfa::mousePressEvent(QMouseEvent *e)
{
    m_drag = true;
    // The press point is in the pane's own coordinates; moving the pane by each delta keeps that
    // point under the pointer.
    m_dragStart = e->position().toPoint();
    e->accept();
}

void Picture_wlfa::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_drag)
        return;
    const QPoint delta = e->position().toPoint() - m_dragStart;
    if (!delta.isNull())
        move(pos() + delta);
    e->accept();
}

void Picture_wlfa::mouseReleaseEvent(QMouseEvent *e)
{
    m_drag = false;
    e->accept();
    // A release inside the pane also hides an open list and clears the tag, even when it ends a
    // drag.
    if (rect().contains(e->position().toPoint()))
        Picture_wlfa_Click();
}

void Picture_wlfa::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    QPainter p(this);
    p.setPen(colorFromBgr(0xC0C0C0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
