/*
 * Makes the program's named controls and colours them: labels and panels are created under a
 * parent with an objectName (elements of a control array are named by arrayName), and two palette
 * helpers set a widget's background or its text colour.
 */
#include "ui/Controls.h"

#include <QLabel>
#include <QWidget>

QString arrayName(const char *base, int index)
{
    // For example, base "Picture_menu" with index 2 gives "Picture_menu(2)".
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

void setBack(QWidget *w, const QColor &colour)
{
    // Without auto-fill, the Window colour set below would not be painted behind the widget.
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
