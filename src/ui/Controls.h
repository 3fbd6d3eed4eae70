#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// Small helpers for making the system's controls.

// The name of element `index` of a control array, as the system writes it: "Picture_menu(2)".
// It is the element's objectName.
QString arrayName(const char *base, int index);

// A label or a plain panel with its objectName.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text);
QWidget *makePanel(QWidget *parent, const QString &name);

// A filled background, and the colour of a control's text.
void setBack(QWidget *w, const QColor &colour);
void setInk(QWidget *w, const QColor &colour);
