#pragma once

#include <QWidget>
#include <array>

class StripButton;

// The title-bar buttons of the main window (`Picture_close_min_father`), left to right:
// minimise (1), maximise or restore (0), close (2), each lit while the pointer is over it.
class TitleButtons : public QWidget
{
    Q_OBJECT
public:
    explicit TitleButtons(QWidget *window);

    std::array<StripButton *, 3> Picture_close_min{};

    void Picture_close_min_Click(int index);
    void Picture_close_min_father_MouseMove();
    // The pointer at xTwips across the whole strip of three.
    void Picture_close_min_MouseMove(int index, int xTwips);

protected:
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    QWidget *m_window;
};
