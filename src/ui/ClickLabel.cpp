/*
 * Turns a QLabel into a clickable, optionally elided caption. The press and release handlers
 * together make a click: a left press arms m_pressed, and a left release inside the label fires
 * clicked(). Once setElidedText is used, isElided compares the text's width with the label's, and
 * both paintEvent and the tooltip follow that answer. resizeEvent re-runs the tooltip choice
 * because a width change can flip it.
 */
#include "ui/ClickLabel.h"

#include <QMouseEvent>
#include <QPainter>

ClickLabel::ClickLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // Plain text only, so the text painted here matches what paintEvent measures and draws itself.
    setTextFormat(Qt::PlainText);
}

void ClickLabel::mousePressEvent(QMouseEvent *e)
{
    // A press by any other button disarms, so a release after a right press never clicks.
    // Accepting keeps the press from reaching the parent.
    m_pressed = e->button() == Qt::LeftButton;
    e->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *e)
{
    // Releasing outside the label cancels the click, as a push button does; m_pressed is cleared
    // whatever the outcome.
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    e->accept();
    if (click)
        emit clicked();
}

void ClickLabel::setElidedText(const QString &text, const QString &tipWhenWhole)
{
    m_elide = true;
    m_tipWhenWhole = tipWhenWhole;
    setText(text);
    updateTip();
}

bool ClickLabel::isElided() const
{
    // Always false until setElidedText has been called, so a plain ClickLabel paints and tips as
    // an ordinary label.
    return m_elide && fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

void ClickLabel::updateTip()
{
    setToolTip(isElided() ? text() : m_tipWhenWhole);
}

void ClickLabel::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    if (m_elide)
        updateTip();
}

void ClickLabel::paintEvent(QPaintEvent *e)
{
    if (!isElided()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    const QRect r = contentsRect();
    p.setPen(palette().color(foregroundRole()));
    // Only an elided text is drawn here: cut at the right to the contents width, in the label's
    // own alignment and foreground colour.
    p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
}
