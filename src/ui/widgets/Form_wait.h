#pragma once

#include <QWidget>

class QLabel;
class QMovie;

// The wait window: a small frameless window with "正在操作..." and the program's animation
// ad/ss.gif, shown (not modal) while a long operation runs.
class Form_wait : public QWidget
{
    Q_OBJECT
public:
    explicit Form_wait(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *WebBrowser1 = nullptr; // shows the animation

    // Writes the program's own animation into the program folder when it is missing.
    static void ensureAnimation();

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void Form_wait_Load();
    QMovie *m_movie = nullptr;
};
