#pragma once

#include <QWidget>

// One picture of a title-bar strip of two buttons (minimise left, close right): `lit` is the
// button drawn lit, 0 none, 1 minimise, 2 close.
class TitleStrip : public QWidget
{
    Q_OBJECT
public:
    TitleStrip(int lit, QWidget *parent);

signals:
    void clicked();
    // The pointer moved over the strip, x in twips from its left edge.
    void hovered(int xTwips);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    int m_lit;
    bool m_pressed = false;
};
