#pragma once

#include <QElapsedTimer>
#include <QObject>

// While a long step runs on the window thread: the windows may paint (pump() lets pending
// events through at most every 50 ms) but the user's input is dropped, so nothing starts while
// the step holds the import state and the list.
class InputHold : public QObject
{
public:
    InputHold();
    ~InputHold() override;
    void pump();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QElapsedTimer m_since;
};
