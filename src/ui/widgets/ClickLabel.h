#pragma once

#include "ui/widgets/ElidedLabel.h"

// A label that acts as a button: clicked on release of the left button over it.
class ClickLabel : public ElidedLabel
{
    Q_OBJECT
public:
    explicit ClickLabel(const QString &text, QWidget *parent = nullptr);


signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool m_pressed = false;

};
