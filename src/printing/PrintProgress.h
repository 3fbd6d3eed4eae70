#pragma once

#include <QWidget>

class QFrame;
class QLabel;

// The print-progress line (`Picture_Print_Progress`): a bar `Shape_BAR` growing across it and
// the state text `Label_print_state`. Shown in the print views.
class PrintProgress : public QWidget
{
    Q_OBJECT
public:
    explicit PrintProgress(QWidget *window);

    QFrame *Shape_BAR = nullptr;
    QLabel *Label_print_state = nullptr;

    // Shown with an empty bar of the given colour (&HBBGGRR&) and an empty state text.
    void showEmpty(quint32 barColour);
};
