#pragma once

#include "ui/widgets/ClickLabel.h"

// The notice line `Label_tongzhi`: a one-line, right-aligned, click-taking label whose space
// the main window gives it. It takes the pointer (clicks, hover, its tooltip) only over the
// text it shows; where it shows nothing, the controls beneath it get the clicks. A text too
// long for its space is cut with "…" on the left (the tooltip is the caller's: the ticker
// keeps the reseller's name there).
class NoticeLine : public ClickLabel
{
    Q_OBJECT
public:
    explicit NoticeLine(QWidget *parent = nullptr);

    // Shows a text ("" shows nothing) and takes the pointer over it from now on.
    void showNotice(const QString &text);
    // The part of the line its text covers, in its own coordinates (empty without a text).
    QRect textArea() const;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // Takes the pointer over the text only; a text set with QLabel::setText (not virtual) is
    // fitted before its paint.
    void fitHitArea();

    QString m_fittedText;
    QSize m_fittedSize;
};
