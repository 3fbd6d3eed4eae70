#pragma once

#include <QPixmap>
#include <QWidget>

// A picture button that shows one state of a vertical strip of images: the state shown is
// chosen by the strip's Top inside the button's frame, in twips (0 for the first image,
// -480 for the second, and so on). The Tag carries the button's tip.
class StripButton : public QWidget
{
    Q_OBJECT
public:
    explicit StripButton(QWidget *parent = nullptr);

    void setStrip(const QPixmap &strip);
    const QPixmap &strip() const { return m_strip; }

    int stripTop() const { return m_stripTop; }
    void setStripTop(int twips);

    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

signals:
    void clicked();
    // The pointer's position inside the button, in twips.
    void mouseMoved(int xTwips, int yTwips);
    // The pointer left the button, however it went: slowly or at once, onto another control,
    // another window or off the window.
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    QPixmap m_strip;
    int m_stripTop = 0;
    QString m_tag;
    bool m_pressed = false;
};
