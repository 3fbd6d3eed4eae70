#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWindow>

// While a long step runs on the window thread: the windows may paint (pump() lets pending
// events through at most every 50 ms) but the user's input is dropped, so nothing starts while
// the step holds the import state and the list. A box that the step opens meanwhile (a message,
// a question) takes the user's input: its modality keeps it from the other windows.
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
    // The modal window that was open when the hold began (its input stays held).
    QPointer<QWindow> m_modalBefore;
};
