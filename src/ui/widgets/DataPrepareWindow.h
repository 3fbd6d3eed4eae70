#pragma once

#include <QWidget>

#include <atomic>

class QLabel;
class QProgressBar;

// The window a start shows, before the main window, while the database of an earlier version
// is prepared for this one (Database::upgrade on a thread of its own): what is happening, and
// how much of it is done. It cannot be closed; it goes when the work has ended.
class DataPrepareWindow : public QWidget
{
    Q_OBJECT
public:
    DataPrepareWindow();

    QLabel *Label_prepare = nullptr;
    QProgressBar *Bar_prepare = nullptr;

    // Shows the window at once, in the middle of the screen, and keeps it drawn (its bar set
    // from `permille`) until `ended`; the program's other windows and events go on meanwhile.
    static void waitFor(const std::atomic<int> &permille, const std::atomic<bool> &ended);

protected:
    void closeEvent(QCloseEvent *e) override;
};
