#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// The program's own button pictures, drawn at run time: vertical strips of states.
namespace ButtonArt {

// What a main-menu picture shows.
enum class Glyph { Pen, Sheet, Waybill, Merge, Tick, Delete, Gear, Help, Note, Globe, Chooser };

// A main-menu strip of three 480-twip states: highlighted (Top 0), normal (Top -480),
// disabled (Top -960). widthTwips is the button's width.
QPixmap menuStrip(Glyph glyph, const QString &caption, int widthTwips, qreal dpr = 1.0);

// A list row's small button: two 240-twip states with the caption, normal at Top 0 and
// highlighted at Top -240.
QPixmap rowStrip(const QString &caption, int widthTwips, qreal dpr = 1.0);

// A title-bar strip of two 488-twip images: the highlighted one at Top 0, the resting one at
// Top -488. kind: 0 maximise/restore, 1 minimise, 2 close.
QPixmap titleStrip(int kind, int sizeTwips, qreal dpr = 1.0);

// A small window's title picture of two buttons, minimise left and close right: `lit` is the
// button drawn lit, 0 none, 1 minimise, 2 close.
QPixmap titlePair(int lit, int widthTwips, int heightTwips, qreal dpr = 1.0);

// The three tab rows of the view indicator, 405 twips each, row i highlighting tab i.
QPixmap modeStrip(int widthTwips, qreal dpr = 1.0);

// The chooser list of the first menu place: three rows 375 twips apart.
QPixmap chooserList(int widthTwips, int heightTwips, qreal dpr = 1.0);

// The fixed notice picture of the notice window (387 x 70 pixels).
QPixmap noticePicture(qreal dpr = 1.0);

// Colours of the frame.
QColor frameBlue();
QColor panelBack();

} // namespace ButtonArt
