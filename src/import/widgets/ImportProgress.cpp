/*
 * Draws an import progress panel over its window, hidden when made. It holds a title, a white
 * track with a green fill frame Shape_tq laid over it at zero width, and four caption/counter
 * pairs whose red value labels callers write directly. setBar resizes the fill in proportion to
 * done over total, and showCentred centres the panel on its parent and raises it.
 */
#include "import/widgets/ImportProgress.h"

#include "ui/widgets/Controls.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QFrame>
#include <QLabel>

namespace {
constexpr int ProgressWidth = 9795;
constexpr int ProgressHeight = 1215;
} // namespace

ImportProgress::ImportProgress(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("Picture_td"));
    // A plain QWidget paints no style-sheet background or border without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#Picture_td { background: #fffbe8; border: 1px solid #d09a20; }"));
    Twips::setGeometry(this, 0, 0, ProgressWidth, ProgressHeight);

    auto *title = new QLabel(QStringLiteral("正在提取Excel订单，请稍候... ..."), this);
    Twips::setGeometry(title, 180, 90, ProgressWidth - 360, 285);

    auto *track = new QFrame(this);
    track->setStyleSheet(QStringLiteral("background: white; border: 1px solid #b8c4d4;"));
    // The track and the fill share the same origin and height, so widening the fill covers the
    // track from its left edge.
    Twips::setGeometry(track, 180, 435, BarWidth, 240);
    Shape_tq = new QFrame(this);
    Shape_tq->setObjectName(QStringLiteral("Shape_tq"));
    Shape_tq->setStyleSheet(QStringLiteral("background: #2d9c4a;"));
    Twips::setGeometry(Shape_tq, 180, 435, 0, 240);

    const struct
    {
        const char *caption;
        QLabel **label;
        const char *name;
    } counters[] = {{"Excel中订单：", &Label_yt_zs, "Label_yt_zs"},
                    {"实提订单：", &Label_st_zs, "Label_st_zs"},
                    {"丢失订单：", &Label_dd_zs, "Label_dd_zs"},
                    {"合并订单：", &Label_hb_zs, "Label_hb_zs"}};
    int left = 180;
    for (const auto &c : counters) {
        auto *caption = new QLabel(QString::fromUtf8(c.caption), this);
        Twips::setGeometry(caption, left, 810, 1350, 285);
        *c.label = makeLabel(this, QString::fromLatin1(c.name), QStringLiteral("0"));
        setInk(*c.label, QColor(255, 0, 0));
        Twips::setGeometry(*c.label, left + 1350, 810, 900, 285);
        // Each pair takes 1350 + 900 = 2250 twips; stepping 2400 leaves a 150 gap.
        left += 2400;
    }
    hide();
}

void ImportProgress::setBar(int done, int total)
{
    // For example, 50 of 200 gives 0.25 × 9435 = 2358 twips after truncation. The clamp keeps
    // negative or over-total counts inside the track.
    const int width = total > 0 ? static_cast<int>(double(done) / total * BarWidth) : 0;
    Twips::setWidth(Shape_tq, std::clamp(width, 0, BarWidth));
}

void ImportProgress::showCentred()
{
    if (QWidget *w = parentWidget())
        move((w->width() - width()) / 2, (w->height() - height()) / 2);
    show();
    raise();
}
