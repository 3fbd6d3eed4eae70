#include "printing/widgets/PrintProgress.h"

#include "ui/BgrColor.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <limits>

namespace {

constexpr int kLine = 240;   // one line of text, twips
constexpr int kBorder = 15;  // above the first and below the last line
constexpr int kInset = 60;   // left and right of the texts

// A text line of the panel. A printer's or a job's name may be one long word without a place to
// wrap at (HP_LaserJet_Pro_MFP_M227fdw): it wraps inside such a word rather than run past the
// panel and be cut.
class PanelLine : public QLabel
{
public:
    PanelLine(QWidget *parent, const QString &name)
        : QLabel(parent)
    {
        setObjectName(name);
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }

    int heightForWidth(int width) const override
    {
        QTextLayout layout;
        return static_cast<int>(std::ceil(layOut(layout, width)));
    }
    QSize sizeHint() const override
    {
        QTextLayout layout;
        const qreal height = layOut(layout, std::numeric_limits<int>::max() / 4);
        return QSize(static_cast<int>(std::ceil(layout.maximumWidth())), static_cast<int>(std::ceil(height)));
    }
    QSize minimumSizeHint() const override { return QSize(0, heightForWidth(width())); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        QTextLayout layout;
        layOut(layout, contentsRect().width());
        layout.draw(&p, contentsRect().topLeft());
    }

private:
    // The text laid out at a width, at word boundaries where it can be and anywhere where it
    // cannot; its height.
    qreal layOut(QTextLayout &layout, int width) const
    {
        layout.setText(text());
        layout.setFont(font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, width));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        return y;
    }
};

} // namespace

PrintProgress::PrintProgress(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("Picture_Print_Progress"));
    setStyleSheet(QStringLiteral("QWidget#Picture_Print_Progress { background: white; border: 1px solid #9ab0c8; }"));
    setAttribute(Qt::WA_StyledBackground);
    // Nothing here takes a click: one meant for the preview under a grown panel reaches it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    Twips::setGeometry(this, 10980, 705, 3850, kLine + 2 * kBorder);
    Shape_BAR = new QFrame(this);
    Shape_BAR->setObjectName(QStringLiteral("Shape_BAR"));
    Shape_BAR->setStyleSheet(QStringLiteral("background: #dbf6cc;"));
    Twips::setGeometry(Shape_BAR, 0, 0, 0, kLine + 2 * kBorder);
    Label_print_state = new PanelLine(this, QStringLiteral("Label_print_state"));
    Label_print_wait = new PanelLine(this, QStringLiteral("Label_print_wait"));
    Label_print_wait->setStyleSheet(QStringLiteral("color: #c00000;"));
    Label_print_wait->hide();
    fitTexts();
    hide();
}

void PrintProgress::showEmpty(quint32 barColour)
{
    show();
    Shape_BAR->setStyleSheet(QStringLiteral("background: %1;").arg(colorFromBgr(barColour).name()));
    Twips::setWidth(Shape_BAR, 0);
    Label_print_state->clear();
    Label_print_wait->clear();
    Label_print_wait->hide();
    fitTexts();
}

void PrintProgress::setStateText(const QString &text)
{
    if (Label_print_state->text() == text)
        return;
    Label_print_state->setText(text);
    fitTexts();
}

void PrintProgress::setWaitText(const QString &text)
{
    if (Label_print_wait->text() == text && Label_print_wait->isHidden() == text.isEmpty())
        return;
    const bool changed = Label_print_wait->text() != text;
    Label_print_wait->setText(text);
    Label_print_wait->setVisible(!text.isEmpty());
    fitTexts();
    if (changed)
        emit waitTextChanged(text);
}

void PrintProgress::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_fitting)
        fitTexts();
}

void PrintProgress::fitTexts()
{
    m_fitting = true;
    const int textWidth = Twips::width(this) - 2 * kInset;
    const int px = std::max(1, Twips::toPx(textWidth));
    auto heightOf = [&](QLabel *l) {
        const int h = l->text().isEmpty() ? 0 : l->heightForWidth(px);
        return std::max(kLine, Twips::fromPx(std::max(h, 0)));
    };
    int top = kBorder;
    const int stateHeight = heightOf(Label_print_state);
    Twips::setGeometry(Label_print_state, kInset, top, textWidth, stateHeight);
    top += stateHeight;
    if (!Label_print_wait->isHidden()) {
        const int waitHeight = heightOf(Label_print_wait);
        Twips::setGeometry(Label_print_wait, kInset, top, textWidth, waitHeight);
        top += waitHeight;
    }
    const int height = top + kBorder;
    Twips::setHeight(this, height);
    Twips::setHeight(Shape_BAR, height);
    raise();
    m_fitting = false;
}
