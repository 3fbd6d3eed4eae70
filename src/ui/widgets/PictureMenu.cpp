/*
 * A hand-painted pop-up menu whose mark follows the pointer row by row and whose body can be
 * dragged. Mouse positions are turned from pixels into twips before they reach markAt, which picks
 * the entry with entryAt and stores its number as the mark's Tag string. The clicked signal
 * carries only the menu's index, so a receiver reads that Tag to learn the entry. openAt shows the
 * menu and gives it the focus, and losing the focus to anything outside the menu emits lostFocus.
 */
#include "ui/widgets/PictureMenu.h"

#include "ui/widgets/Controls.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

PictureMenu::PictureMenu(int index, const Design &design, QWidget *window)
    : QWidget(window)
    , m_index(index)
    , m_design(design)
{
    setObjectName(arrayName("Picture_right_mouse", index));
    setProperty("Tag", QString());
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    Twips::setGeometry(this, 0, 0, design.width, design.height);

    Shape_yjcd = new QFrame(this);
    Shape_yjcd->setObjectName(arrayName("Shape_yjcd", index));
    Shape_yjcd->setProperty("Tag", QString());
    Shape_yjcd->setFrameShape(QFrame::Box);
    Shape_yjcd->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #2d6cb5; background: transparent; }"));
    // The mark lets presses through to the menu, so they start a drag and end in a click.
    Shape_yjcd->setAttribute(Qt::WA_TransparentForMouseEvents);
    Twips::setGeometry(Shape_yjcd, design.markLeft, 90, design.markWidth, design.markHeight);
    hide();
}

QString PictureMenu::tag() const
{
    return property("Tag").toString();
}

void PictureMenu::setTag(const QString &tag)
{
    setProperty("Tag", tag);
}

QString PictureMenu::markTag() const
{
    return Shape_yjcd->property("Tag").toString();
}

void PictureMenu::setMarkTag(const QString &tag)
{
    Shape_yjcd->setProperty("Tag", tag);
}

int PictureMenu::entryAt(double y)
{
    // Example: y = 810 gives (720 / 360) − 0.51 = 1.49, which rounds to 1. y = 1000 gives 2.53 −
    // 0.51 = 2.02, which rounds to 2. y = 90 gives −0.51, which rounds to −1.
    return static_cast<int>(std::nearbyint((y - 90) / 360 - 0.51));
}

void PictureMenu::markAt(const QPointF &at)
{
    if (at.x() < StripWidth) {
        Shape_yjcd->hide();
        setMarkTag(QStringLiteral("-1"));
    } else {
        const int e = entryAt(at.y());
        // Only a change of entry moves the mark, so moving within one row does nothing here.
        if (markTag() != QString::number(e)) {
            setMarkTag(QString::number(e));
            const int top = e * RowPitch + 90;
            // The mark hides for entry −1 and for a row whose bottom, 450 twips below e × 345,
            // would pass the menu's bottom. For a menu 1500 high, e = 3 reaches 1485 and shows,
            // while e = 4 reaches 1830 and hides.
            Shape_yjcd->setVisible(e != -1 && e * RowPitch + 450 <= Twips::height(this));
            const TwipsRect r = Twips::geometry(Shape_yjcd);
            Twips::setGeometry(Shape_yjcd, r.left, top, r.width, r.height);
        }
    }
    if (m_dragging) {
        const TwipsRect r = Twips::geometry(this);
        // The press point is in menu coordinates. Moving the menu by the pointer's offset from
        // that point keeps the pressed spot under the pointer.
        Twips::setGeometry(this, static_cast<int>(std::lround(r.left + at.x() - m_press.x())),
                           static_cast<int>(std::lround(r.top + at.y() - m_press.y())), r.width, r.height);
    }
}

void PictureMenu::openAt(int left, int top)
{
    const TwipsRect r = Twips::geometry(this);
    Twips::setGeometry(this, left, top, r.width, r.height);
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

void PictureMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf7, 0xf9, 0xfc));
    p.fillRect(QRect(0, 0, Twips::toPx(StripWidth), height()), QColor(0xe3, 0xea, 0xf3));
    p.setPen(QColor(0x9a, 0xb0, 0xc8));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QColor(0x1f, 0x2d, 0x3d));
    QFont f = font();
    f.setPixelSize(12);
    p.setFont(f);
    for (int e = 0; e < m_design.captions.size(); ++e) {
        // Each caption centred on its row's middle, 270 + 345 × e twips down.
        const int middle = Twips::toPx(270 + RowPitch * e);
        p.drawText(QRect(Twips::toPx(StripWidth + 120), middle - 10, width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                   m_design.captions.at(e));
    }
}

void PictureMenu::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    m_press = event->position() * Twips::PerPixel;
    event->accept();
}

void PictureMenu::mouseMoveEvent(QMouseEvent *event)
{
    markAt(event->position() * Twips::PerPixel);
}

void PictureMenu::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    event->accept();
    // A release outside the menu, such as after dragging off it, emits no click.
    if (rect().contains(event->position().toPoint()))
        emit clicked(m_index);
}

void PictureMenu::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // A message box over the window takes the focus for a while only; a click into the menu's
    // own controls keeps it open.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (QWidget *now = QApplication::focusWidget(); now && isAncestorOf(now))
        return;
    emit lostFocus(m_index);
}
