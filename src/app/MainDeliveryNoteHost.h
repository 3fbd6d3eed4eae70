#pragma once

#include "delivery_note/DeliveryNoteHost.h"

class Form_Main;

// The main window as the delivery notes see it beyond MainShell: the sender table's formats.
class MainDeliveryNoteHost : public DeliveryNoteHost
{
public:
    explicit MainDeliveryNoteHost(Form_Main &main)
        : m(main)
    {}

    QString senderFormat(const QString &key) override;
    void setSenderFormat(const QString &key, const QString &format) override;

private:
    Form_Main &m;
};
