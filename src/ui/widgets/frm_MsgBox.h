#pragma once

#include "ui/widgets/WindowDrag.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The fixed notice window: a picture and an OK button, above all other windows, dragged by
// any point of its inner area.
class frm_MsgBox : public QWidget
{
    Q_OBJECT
public:
    explicit frm_MsgBox(QWidget *mainWindow);

    QLabel *Picture1 = nullptr;
    QPushButton *cmdOK = nullptr;

    void cmdOK_Click();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_main;
    WindowDrag *m_drag;
};
