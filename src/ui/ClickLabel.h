#pragma once

#include <QLabel>

// A label that acts as a button: clicked on release of the left button over it.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickLabel(const QString &text, QWidget *parent = nullptr);

    // Sets the text; a text wider than the label is drawn cut with "…" and is then the
    // tooltip as a whole, while a text that fits shows tipWhenWhole.
    void setElidedText(const QString &text, const QString &tipWhenWhole);
    bool isElided() const;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void updateTip();

    bool m_pressed = false;
    bool m_elide = false;
    QString m_tipWhenWhole;
};
