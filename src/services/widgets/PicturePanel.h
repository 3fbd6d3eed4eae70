#pragma once

#include "ui/widgets/ClickLabel.h"

#include <QSize>
#include <functional>

// A picture box of the system: a panel showing a drawn picture from its top left corner (a
// panel smaller than its picture shows part of it), clicked and tracked by the mouse. The
// picture is drawn on every paint, in pixels of the picture's own size.
class PicturePanel : public ClickLabel
{
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter &, const QSize &pictureSize)>;

    PicturePanel(QWidget *parent, const QString &name, QSize pictureTwips, Painter painter);

signals:
    // The pointer moved over the panel itself (not over a child control).
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    QSize m_pictureTwips;
    Painter m_painter;
};
