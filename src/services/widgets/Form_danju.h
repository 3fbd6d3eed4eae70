#pragma once

#include <QWidget>

class MainShell;

// The information window "Velto打单-快递单扫描标准": how to have a courier form made that the
// template download lacks. Closing it shows the main window again.
class Form_danju : public QWidget
{
    Q_OBJECT
public:
    explicit Form_danju(MainShell &shell, QWidget *parent = nullptr);

    // Where the scans go: an e-mail address and an instant-messaging contact of the vendor.
    static const QString ScanMailbox;
    static const QString ScanContact;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    MainShell &m_shell;
};
