#pragma once

#include <QWidget>

class QLabel;

// The main window's progress line (`Picture_prosess`): the capture's and other long steps'
// text `Label_prosess_msg`, and the page `WebBrowser_prosess`.
class ProgressLine : public QWidget
{
    Q_OBJECT
public:
    ProgressLine(QWidget *window, bool webViews);

    QLabel *Label_prosess_msg = nullptr;
    QWidget *WebBrowser_prosess = nullptr;
};
