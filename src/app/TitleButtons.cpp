/*
 * Builds the title-bar strip of three StripButtons that minimise, maximise or restore, and close
 * the window passed in. Each button's clicks go to Picture_close_min_Click with its index. Pointer
 * moves over a button are turned into an x across the whole strip, which decides the one button
 * shown lit: strip Top 0 is lit and -488 is at rest. Moving over the strip's background lights
 * button 0, and leaving the strip puts all three at rest.
 */
#include "app/TitleButtons.h"

#include "common/ErrLog.h"
#include "ui/ButtonArt.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QGuiApplication>

TitleButtons::TitleButtons(QWidget *window)
    : QWidget(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("Picture_close_min_father"));
    setMouseTracking(true);
    // The strip is right-aligned on a 15360-twip design width, at left 14055, and holds three
    // 335-twip buttons (3 × 335 = 1005).
    Twips::setGeometry(this, 15360 - 1305, 45, 1005, 335);
    // Left to right: minimise (1), maximise/restore (0), close (2).
    const std::array<int, 3> lefts{335, 0, 670};
    for (int i = 0; i < 3; ++i) {
        auto *b = new StripButton(this);
        b->setObjectName(arrayName("Picture_close_min", i));
        // Each button's art is drawn for the screen's device pixel ratio.
        b->setStrip(ButtonArt::titleStrip(i, 335, qApp->devicePixelRatio()));
        b->setStripTop(-488);
        Twips::setGeometry(b, lefts[i], 0, 335, 335);
        connect(b, &StripButton::clicked, this, [this, i] { Picture_close_min_Click(i); });
        connect(b, &StripButton::mouseMoved, this,
                [this, i, b](int x, int) { Picture_close_min_MouseMove(i, Twips::left(b) + x); });
        Picture_close_min[i] = b;
    }
}

void TitleButtons::Picture_close_min_Click(int index)
{
    trap("78", [&] {
        // Index 1 minimises, index 0 toggles between maximised and normal, and index 2 closes the
        // window.
        if (index == 1)
            m_window->showMinimized();
        if (index == 0) {
            if (m_window->isMaximized())
                m_window->showNormal();
            else
                m_window->showMaximized();
        }
        if (index == 2)
            m_window->close();
    });
}

void TitleButtons::Picture_close_min_father_MouseMove()
{
    trap("79", [&] {
        Picture_close_min[0]->setStripTop(0);
        Picture_close_min[1]->setStripTop(-488);
        Picture_close_min[2]->setStripTop(-488);
    });
}

void TitleButtons::Picture_close_min_MouseMove(int, int x)
{
    trap("80", [&] {
        std::array<int, 3> tops{-488, -488, -488};
        // The leftmost third (up to 335) lights button 1, the middle (up to 670) lights button 0,
        // and beyond that lights button 2; x = 770 gives tops {-488, -488, 0}.
        if (x <= 335)
            tops = {-488, 0, -488};
        else if (x <= 670)
            tops = {0, -488, -488};
        else
            tops = {-488, -488, 0};
        for (int i = 0; i < 3; ++i)
            Picture_close_min[i]->setStripTop(tops[i]);
    });
}

void TitleButtons::mouseMoveEvent(QMouseEvent *e)
{
    QWidget::mouseMoveEvent(e);
    Picture_close_min_father_MouseMove();
}

void TitleButtons::leaveEvent(QEvent *e)
{
    // Leaving the buttons puts all three at rest (none stays lit).
    QWidget::leaveEvent(e);
    for (StripButton *b : Picture_close_min)
        b->setStripTop(-488);
}
