/*
 * Gives the host's wait through Delay and its message as a modal box with one OK button.
 */
#include "orders/OrderListHost.h"

#include "common/Delay.h"

void OrderListHost::wait(double seconds)
{
    Delay(seconds);
}

void OrderListHost::message(const QString &text, QMessageBox::Icon icon, const QString &title)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.exec();
}
