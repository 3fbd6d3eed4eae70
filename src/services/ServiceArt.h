#pragma once

class QPainter;
class QSize;

// The pictures of the online services, drawn by the program itself like the rest of its
// button art: each draws the whole picture in pixels of the given size.
namespace ServiceArt {

// The advert strip's banner, shown until the vendor's advert page is there.
void advertBanner(QPainter &p, const QSize &s);
// The first-use guide panel: its band (message line and buttons of the bar layout) and the
// template download (settings menu, then ticking templates and pressing the download button).
void templateGuide(QPainter &p, const QSize &s);
// The same band over the courier plan (settings menu, then the plan pane and its save button).
void planGuide(QPainter &p, const QSize &s);
// The print-offset guide: the waybill as shown, as printed askew and as corrected on screen.
void offsetGuide(QPainter &p, const QSize &s);
// The new-user panel: the two working steps and the tab 新手入门 at its right edge.
void newUserGuide(QPainter &p, const QSize &s);
// The suggestions panel: a blank page with the tab 改进建议.
void suggestionsPage(QPainter &p, const QSize &s);
// The sliding service pane: a page with the tab 在线客服 under the left third of its bottom
// edge, which shows at the window's top while the pane is up (`open`: the tab says 收起客服).
void contactPane(QPainter &p, const QSize &s, bool open);
// The tip of an empty filtered list, with its close box.
void emptyListTip(QPainter &p, const QSize &s);
// A scanned blank courier form with its four edges kept (the information window).
void scannedForm(QPainter &p, const QSize &s);

} // namespace ServiceArt
