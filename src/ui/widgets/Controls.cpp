#include "ui/widgets/Controls.h"

#include "ui/widgets/TwipsGeometry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

QString arrayName(const char *base, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    // Labels show names, messages and values from outside: markup in them is text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QWidget *makePanel(QWidget *parent, const QString &name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

void holdTextLine(QWidget *w)
{
    // A line is as high as its text lays out: Chinese characters come from a fallback font,
    // often taller than the control's own, and the line grows with it.
    QString text = QStringLiteral("国Qg_");
    if (const auto *label = qobject_cast<const QLabel *>(w))
        text += label->text();
    QTextLayout layout(text, w->font());
    layout.beginLayout();
    const QTextLine laid = layout.createLine();
    layout.endLayout();
    const int px = static_cast<int>(std::ceil(laid.height())) + std::max(0, w->fontMetrics().leading());
    const int line = Twips::fromPx(std::max(px, w->fontMetrics().height()));
    if (Twips::height(w) >= line)
        return;
    Twips::setHeight(w, line);
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
}

void widenListToEntries(QComboBox *box)
{
    QAbstractItemView *view = box->view();
    const int entries = view->sizeHintForColumn(0) + 2 * view->frameWidth() +
                        box->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    view->setMinimumWidth(entries);
}

int widthShowing(QComboBox *box, const QStringList &texts)
{
    box->ensurePolished();
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const QFontMetrics metrics(box->lineEdit() ? box->lineEdit()->font() : box->font());
    // The edit field's own margins (2 pixels each side), its cursor and the glyphs' overhang.
    const int around = 4 + 1 + std::max(0, -metrics.minLeftBearing()) + std::max(0, -metrics.minRightBearing());
    int width = box->width();
    for (const QString &text : texts)
        width = std::max(width, box->width() - field.width() + metrics.horizontalAdvance(text) + around);
    return width;
}

void setBack(QWidget *w, const QColor &colour)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

void setInk(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}
