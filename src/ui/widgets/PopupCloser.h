#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class QAbstractButton;
class QWidget;

// Closes a pop-up panel of a window (a child panel, not a window of its own) as the desktop's
// own pop-ups close: on Esc pressed anywhere in its window, and, for the kinds that are only
// looked at, on a press of the mouse anywhere else in its window (the press then goes on to
// what was pressed). Panels that hold work (a pane with a save) close on Esc only, through
// their own cancel.
//
// While several are open in one window, Esc closes the one shown last. The closer lives as long
// as its panel; it watches the application's events only while the panel is visible.
class PopupCloser : public QObject
{
    Q_OBJECT
public:
    enum Closes { OnEscape = 1, OnClickElsewhere = 2 };

    PopupCloser(QWidget *popup, std::function<void()> close, int closes = OnEscape | OnClickElsewhere);
    // Esc presses the panel's own cancel (its "X", 放弃, 关闭窗口), so that closing does what
    // that button does.
    PopupCloser(QWidget *popup, QAbstractButton *cancel);

    // Presses on these count as inside the panel: its openers, which open or close it
    // themselves, and lists that belong to it.
    void addInside(QWidget *w);
    // The same for a panel made later, known by its objectName.
    void addInside(const QString &objectName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(bool on);
    bool inside(const QWidget *target) const;

    QWidget *m_popup;
    std::function<void()> m_close;
    int m_closes;
    QList<QPointer<QWidget>> m_inside;
    QStringList m_insideNames;
    bool m_watching = false;
    // The press that closed the panel last (its time and place on the screen).
    struct Press
    {
        quint64 time = 0;
        QPoint at;
        bool operator==(const Press &) const = default;
    };
    std::optional<Press> m_closedBy;
    // A press outside was seen: the panel closes after its release.
    bool m_closeAtRelease = false;
};
