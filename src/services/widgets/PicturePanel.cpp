/*
 * Paints its picture by calling the painter with the picture's own pixel size, clipped to the
 * panel's rectangle. It turns pointer moves into the mouseMoved signal and accepts them, so that
 * the parent does not also handle them.
 */
#include "services/widgets/PicturePanel.h"

#include "ui/Twips.h"

#include <QMouseEvent>
#include <QPainter>

PicturePanel::PicturePanel(QWidget *parent, const QString &name, QSize pictureTwips, Painter painter)
    : ClickLabel(QString(), parent)
    , m_pictureTwips(pictureTwips)
    , m_painter(std::move(painter))
{
    setObjectName(name);
    setMouseTracking(true);
}

void PicturePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setClipRect(rect());
    m_painter(p, QSize(Twips::toPx(m_pictureTwips.width()), Twips::toPx(m_pictureTwips.height())));
}

void PicturePanel::mouseMoveEvent(QMouseEvent *e)
{
    e->accept();
    emit mouseMoved();
}
