#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;
class QWindow;

// Where a window of the program opens: over its owner (the main window, its parent) and centred
// on it, or centred on the screen while the owner is hidden, with its frame wholly inside the
// screen's available area (the top-left corner first, where the frame is larger). Every opening
// places it anew.
//
// The frame the desktop draws round a window is known only once the window is on the screen:
// until then the last frame seen on any window stands for it, and the window is placed again,
// once, when its own frame is known.
//
// It also comes up in front, with the keyboard. The window manager keeps a window above the
// window it belongs to (WM_TRANSIENT_FOR) and lets it take the keyboard from it; while the owner
// is hidden (the openers hide the main window while theirs show) that link would name a window
// that is not on the screen, so the window is tied to the program's window the user is in. Once
// on the screen it asks to be raised and activated; and while it is the modal window of the
// program, a window it blocks that takes the keyboard (a click on it) gives it back to it, in
// front: a modal window is never left under a window that cannot take a click.
class DialogPlace : public QObject
{
    Q_OBJECT
public:
    // Places `dialog`, a window of its own (a dialog of its parent), whenever it opens.
    static void attach(QWidget *dialog);

    // The top-left corner of a frame of this size centred on `centre` and kept inside `area`.
    static QPoint frameTopLeft(const QSize &frame, const QPoint &centre, const QRect &area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DialogPlace(QWidget *dialog);

    void place();
    void placeFrame(const QMargins &frame);
    // Ties the window to a window of the program on the screen.
    void tieToFront();
    // In front of the program's other windows, with the keyboard.
    void bringForward();
    void focusMoved(QWindow *now);

    QWidget *m_dialog;
    // Chosen when the window opens: the owner may hide right after (the openers hide the main
    // window once its dialog shows).
    QPoint m_centre;
    QPointer<QScreen> m_screen;
    bool m_frameUnknown = false;
    // Between its opening and its first paint: a window that sizes itself as it opens (a
    // message box) is placed again with its size.
    bool m_opening = false;
    bool m_watchingFocus = false;
};
