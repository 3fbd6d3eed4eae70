#pragma once

#include <QObject>
#include <QPoint>
#include <Qt>

class QWidget;

// Moving a window by a drag from one of its own areas, as by a title bar. A press arms the drag;
// the window moves only once the pointer has moved with the pressed button held, so a click never
// moves it. The drag ends at the next release of a button, wherever the release is delivered
// (a control, another window of the program), and at a move without that button (a release the
// program never saw).
//
// The window follows the pointer itself; only where a program cannot place its windows
// (Wayland) is the move handed to the window system once the pointer moves.
class WindowDrag : public QObject
{
public:
    explicit WindowDrag(QWidget *window);

    // A press of a mouse button on the window's own area, at this point of the screen. The
    // caller decides what counts as that area: a press that a control passed on does not.
    void press(const QPoint &global, Qt::MouseButton button);
    // Between a press and the release that ends it.
    bool isActive() const { return m_state != State::Idle; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State { Idle, Armed, Moving };

    void move(const QPoint &global);
    void end();

    QWidget *m_window;
    State m_state = State::Idle;
    Qt::MouseButton m_button = Qt::LeftButton;
    QPoint m_pressGlobal;
    QPoint m_startPos;
};
