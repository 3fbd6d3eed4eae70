#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QWidget;

// Small helpers for making the system's controls.

// The name of element `index` of a control array, as the system writes it: "Picture_menu(2)".
// It is the element's objectName.
QString arrayName(const char *base, int index);

// A label or a plain panel with its objectName.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text);
QWidget *makePanel(QWidget *parent, const QString &name);

// A text control at least as high as a line of its text, Chinese characters included (their
// fallback font may be taller than its own), so that descenders and underscores
// ("qingmu_demo") are not cut: a lower one grows downwards, and a label's text then sits at its
// top, where a line of the design height had it.
void holdTextLine(QWidget *w);

// A box narrower than its entries (the system's designs are narrow) opens its list wide enough
// to read every entry whole. Call it again after the entries change.
void widenListToEntries(QComboBox *box);

// The width an editable box needs for its edit field to show each of `texts` whole, unscrolled,
// in the box's font (its own width when that is enough).
int widthShowing(QComboBox *box, const QStringList &texts);

// A filled background, and the colour of a control's text.
void setBack(QWidget *w, const QColor &colour);
void setInk(QWidget *w, const QColor &colour);
