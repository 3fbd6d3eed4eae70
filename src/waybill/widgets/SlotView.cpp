#include "waybill/widgets/SlotView.h"

#include "ui/widgets/Controls.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/WaybillPainter.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

const char *const KindProperty = "itemKind";
const char *const ItemProperty = "itemIndex";

// An item's area is a label without text: like the item it stands for, it has no window of
// its own (the wheel over it counts as over the slot).
QLabel *itemArea(QWidget *parent, const char *base, int index, SlotItemMouse::Kind kind, int item)
{
    auto *w = new QLabel(parent);
    w->setObjectName(arrayName(base, index));
    w->setProperty(KindProperty, static_cast<int>(kind));
    w->setProperty(ItemProperty, item);
    // Hovering an item changes its pointer (the corners resize it).
    w->setMouseTracking(true);
    w->hide();
    return w;
}

Qt::CursorShape cursorOf(int pointer)
{
    switch (pointer) {
    case SlotLabel::PointerSizeNWSE:
        return Qt::SizeFDiagCursor;
    case SlotLabel::PointerSizeNESW:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void place(QWidget *area, const SlotLabel &l)
{
    Twips::setGeometry(area, static_cast<int>(std::lround(l.Left)), static_cast<int>(std::lround(l.Top)),
                       static_cast<int>(std::lround(l.Width)), static_cast<int>(std::lround(l.Height)));
    if (area->cursor().shape() != cursorOf(l.MousePointer))
        area->setCursor(cursorOf(l.MousePointer));
    area->setVisible(l.Visible);
}

} // namespace

SlotView::SlotView(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
    setObjectName(arrayName("Print_Picture", index));
    hide();
}

void SlotView::makeAreas()
{
    // Made when the slot is first placed (the waybill view): a list shown as data rows never
    // needs them, and ten rows hold 510 of them.
    if (m_areasMade)
        return;
    m_areasMade = true;
    const int index = m_index;
    for (int k = 0; k < WaybillSlot::Labels; ++k) {
        Print_Label[k] =
            itemArea(this, "Print_Label", index * WaybillSlot::Labels + k, SlotItemMouse::Kind::Template, k);
        Print_Label[k]->installEventFilter(this);
    }
    for (int k = 0; k < WaybillSlot::CustomItems; ++k) {
        Label_zdy[k] =
            itemArea(this, "Label_zdy", index * WaybillSlot::CustomItems + k, SlotItemMouse::Kind::Custom, k);
        Label_zdy[k]->installEventFilter(this);
    }
}

void SlotView::refresh()
{
    makeAreas();
    TwipsRect r = Twips::geometry(this);
    r.width = static_cast<int>(std::lround(m_slot.Width));
    r.height = static_cast<int>(std::lround(m_slot.Height));
    Twips::setGeometry(this, r);
    for (int k = 0; k < WaybillSlot::Labels; ++k)
        place(Print_Label[k], m_slot.Print_Label[k]);
    for (int k = 0; k < WaybillSlot::CustomItems; ++k)
        place(Label_zdy[k], m_slot.Label_zdy[k]);
    update();
}

void SlotView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(1.0 / Twips::PerPixel, 1.0 / Twips::PerPixel);
    paintWaybillSlot(p, m_slot);
}

void SlotView::mousePressEvent(QMouseEvent *event)
{
    // The picture takes its presses, so that their releases come back to it.
    event->accept();
}

void SlotView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit pictureMouseUp(m_index, event->button(), event->globalPosition().toPoint());
}

bool SlotView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    const QVariant kind = watched->property(KindProperty);
    if (!kind.isValid())
        return QWidget::eventFilter(watched, event);
    auto *me = static_cast<QMouseEvent *>(event);
    SlotItemMouse m;
    m.kind = static_cast<SlotItemMouse::Kind>(kind.toInt());
    m.item = watched->property(ItemProperty).toInt();
    m.type = event->type();
    m.button = me->button();
    m.twips = me->position() * Twips::PerPixel;
    // An item's events are the item's: none reaches the picture under it.
    event->accept();
    emit itemMouse(m_index, m);
    return true;
}
