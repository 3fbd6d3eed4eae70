#pragma once

#include <QWidget>

class QFrame;
class QLabel;

// The print-progress panel (`Picture_Print_Progress`): a bar `Shape_BAR` growing across it, the
// state text `Label_print_state` and, on a line of its own under it, why the run waits
// (`Label_print_wait`, shown only while there is something to say). Shown in the print views.
// The panel grows downwards to hold its texts whole; it never cuts a job name.
class PrintProgress : public QWidget
{
    Q_OBJECT
public:
    explicit PrintProgress(QWidget *window);

    QFrame *Shape_BAR = nullptr;
    QLabel *Label_print_state = nullptr;
    QLabel *Label_print_wait = nullptr;

    // Shown with an empty bar of the given colour (&HBBGGRR&) and empty texts.
    void showEmpty(quint32 barColour);
    void setStateText(const QString &text);
    // "" hides the waiting line.
    void setWaitText(const QString &text);

signals:
    // The waiting line changed ("": it went).
    void waitTextChanged(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Heights to the texts, for the panel's width.
    void fitTexts();
    bool m_fitting = false;
};
