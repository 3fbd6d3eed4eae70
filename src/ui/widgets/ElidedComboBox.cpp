/*
 * A combo box that is not editable and whose current text is wider than its field paints that text
 * cut with an ellipsis and offers the whole text as its tooltip. The tooltip is refreshed on every
 * text change and resize. The popup list opens as wide as its widest entry, but no wider than the
 * screen.
 */
#include "ui/widgets/ElidedComboBox.h"

#include <QAbstractItemView>
#include <algorithm>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>

ElidedComboBox::ElidedComboBox(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::currentTextChanged, this, &ElidedComboBox::updateTip);
}

QRect ElidedComboBox::textRect() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
}

bool ElidedComboBox::isElided() const
{
    // The style draws the text a pixel in from each side of its field.
    return !isEditable() && fontMetrics().horizontalAdvance(currentText()) > textRect().width() - 2;
}

void ElidedComboBox::updateTip()
{
    setToolTip(isElided() ? currentText() : QString());
}

void ElidedComboBox::resizeEvent(QResizeEvent *e)
{
    QComboBox::resizeEvent(e);
    updateTip();
}

void ElidedComboBox::paintEvent(QPaintEvent *e)
{
    if (!isElided()) {
        QComboBox::paintEvent(e);
        return;
    }
    QStylePainter p(this);
    p.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    // The frame and arrow come from the untouched option; only the label is drawn with its text
    // shortened to the field width less 2 pixels.
    opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideRight, textRect().width() - 2);
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void ElidedComboBox::showPopup()
{
    QAbstractItemView *list = view();
    int wide = list->sizeHintForColumn(0) + 2 * list->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    if (const QScreen *s = screen())
        wide = std::min(wide, s->availableGeometry().width());
    // Never narrower than the box itself, however short its entries.
    list->setMinimumWidth(std::max(wide, width()));
    QComboBox::showPopup();
}
