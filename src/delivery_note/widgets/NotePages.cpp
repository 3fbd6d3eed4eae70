/*
 * Draws the delivery-note sheets and their paging controls. NotePages creates ten NotePage sheets,
 * each in the matching row widget and each built from the matching NoteSlot. It also creates a
 * hidden horizontal scroll bar and, when a page bar is given, its previous and next labels. A
 * sheet paints its slot with NotePainter in twips. It carries a SubPageButton whose two halves
 * stand for the previous and next sub-page, and it reports right-button releases as menuRequested.
 * showSubPageState copies the slot's caption, page info and sender key into the widgets' text and
 * Tag properties.
 */
#include "delivery_note/widgets/NotePages.h"

#include "delivery_note/NotePainter.h"
#include "delivery_note/NoteSlot.h"
#include "ui/BgrColor.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

SubPageButton::SubPageButton(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
    setObjectName(arrayName("Picture_fahuo_dan_page", index));
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // Sits near the top left of its sheet, at 360 by 240 twips.
    Twips::setGeometry(this, 360, 240, WidthTwips, HeightTwips);
}

// A divider at mid-width splits the button. The two arrows sit at one and three quarters of the
// width, point outward and scale with the height.
void SubPageButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QColor(0x9a, 0xb3, 0xd5));
    p.setBrush(QColor(0xee, 0xf3, 0xfa));
    p.drawRoundedRect(r, 4, 4);
    p.drawLine(QPointF(r.center().x(), r.top() + 3), QPointF(r.center().x(), r.bottom() - 3));
    p.setPen(Qt::NoPen);
    p.setBrush(colorFromBgr(0x8B4513));
    const qreal h = r.height();
    const qreal cy = r.center().y();
    const qreal q = r.width() / 4;
    QPainterPath left;
    left.moveTo(q - h / 4, cy);
    left.lineTo(q + h / 6, cy - h / 4);
    left.lineTo(q + h / 6, cy + h / 4);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(3 * q + h / 4, cy);
    right.lineTo(3 * q - h / 6, cy - h / 4);
    right.lineTo(3 * q - h / 6, cy + h / 4);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
}

void SubPageButton::mouseMoveEvent(QMouseEvent *e)
{
    // Positions up to HalfTwips count as the previous half.
    setToolTip(Twips::fromPx(e->position().x()) <= HalfTwips ? QStringLiteral("上一页") : QStringLiteral("下一页"));
    QWidget::mouseMoveEvent(e);
}

void SubPageButton::mouseReleaseEvent(QMouseEvent *e)
{
    // Only a left-button release still inside the button clicks; dragging off before release
    // cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked(m_index);
}

NotePage::NotePage(int index, const NoteSlot &slot, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_slot(slot)
{
    setObjectName(arrayName("Picture_fahuo", index));
    setMouseTracking(true);
    setProperty("Tag", QString());
    // The sheet size is set in twips, 11904 by 16840. The caption starts as "1/0" until
    // showSubPageState runs, and sits 60 twips right of the button.
    Twips::setGeometry(this, 0, 0, 11904, 16840);
    Picture_fahuo_dan_page = new SubPageButton(index, this);
    Label_fahuo_dan_page = makeLabel(this, arrayName("Label_fahuo_dan_page", index), QStringLiteral("1/0"));
    setInk(Label_fahuo_dan_page, colorFromBgr(0x8B4513));
    Label_fahuo_dan_page->setProperty("Tag", QString());
    Twips::setGeometry(Label_fahuo_dan_page, 360 + SubPageButton::WidthTwips + 60, 300, 900, 255);
}

int NotePage::labelAt(const QPointF &twips) const
{
    // Scans from the last label down, so where labels overlap the later one wins. The result is
    // numbered across all sheets: label 5 of sheet 2 gives 2 * NoteSlot::Labels + 5, and -1 means
    // no visible label.
    for (int k = NoteSlot::Labels - 1; k >= 0; --k) {
        const NoteLabel &l = m_slot.labels[k];
        if (l.visible && QRectF(l.left, l.top, l.width, l.height).contains(twips))
            return m_index * NoteSlot::Labels + k;
    }
    return -1;
}

void NotePage::showSubPageState()
{
    Label_fahuo_dan_page->setText(m_slot.pageCaption);
    Label_fahuo_dan_page->setProperty("Tag", m_slot.pageInfo);
    setProperty("Tag", m_slot.senderKey);
    update();
}

void NotePage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0xc0, 0xc8, 0xd4));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The painter is scaled to twips, so NotePainter draws with the slot's twip coordinates.
    p.scale(1.0 / Twips::PerPixel, 1.0 / Twips::PerPixel);
    NotePainter::paint(p, m_slot);
}

void NotePage::mouseMoveEvent(QMouseEvent *e)
{
    // Mouse pixels are turned into twips before the hit test. The tooltip shows the label's number
    // across all sheets, or nothing.
    const QPointF at(e->position().x() * Twips::PerPixel, e->position().y() * Twips::PerPixel);
    const int index = labelAt(at);
    setToolTip(index >= 0 ? QString::number(index) : QString());
    QWidget::mouseMoveEvent(e);
}

void NotePage::mousePressEvent(QMouseEvent *e)
{
    // The sheet takes its right-button presses, so that their releases come back to it.
    if (e->button() == Qt::RightButton)
        e->accept();
    else
        QWidget::mousePressEvent(e);
}

void NotePage::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::RightButton)
        emit menuRequested(m_index, e->globalPosition().toPoint());
    else
        QWidget::mouseReleaseEvent(e);
}

// Each of the ten slot pointers is dereferenced, so none may be null. Sheets start hidden. A page
// bar keeps its position but is resized to 1620 by 375 twips; without one, the previous and next
// labels are not created.
NotePages::NotePages(const std::array<QWidget *, 10> &rows, const std::array<const NoteSlot *, 10> &noteSlots,
                     QWidget *listArea, QWidget *pageBar)
{
    for (int i = 0; i < 10; ++i) {
        Picture_fahuo[i] = new NotePage(i, *noteSlots[i], rows[i]);
        Picture_fahuo[i]->hide();
    }
    HScroll_fahuo = new QScrollBar(Qt::Horizontal, listArea);
    HScroll_fahuo->setObjectName(QStringLiteral("HScroll_fahuo"));
    HScroll_fahuo->hide();
    if (pageBar) {
        Twips::setGeometry(pageBar, Twips::left(pageBar), Twips::top(pageBar), 1620, 375);
        Label_fh_pre = new ClickLabel(QStringLiteral("上一页"), pageBar);
        Label_fh_pre->setObjectName(QStringLiteral("Label_fh_pre"));
        Label_fh_next = new ClickLabel(QStringLiteral("下一页"), pageBar);
        Label_fh_next->setObjectName(QStringLiteral("Label_fh_next"));
        for (QLabel *l : {static_cast<QLabel *>(Label_fh_pre), static_cast<QLabel *>(Label_fh_next)}) {
            l->setCursor(Qt::PointingHandCursor);
            setInk(l, colorFromBgr(0x8000));
        }
        Twips::setGeometry(Label_fh_pre, 60, 60, 720, 255);
        Twips::setGeometry(Label_fh_next, 840, 60, 720, 255);
    }
}

void NotePages::hideAll()
{
    for (QWidget *page : Picture_fahuo)
        page->hide();
}
