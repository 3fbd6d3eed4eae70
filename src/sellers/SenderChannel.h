#pragma once

#include "sellers/SenderFields.h"

#include <QString>

// What the sender editor asks of the program: the save and delete of the sender it shows, and
// the few things of the main window it touches.
class SenderChannel
{
public:
    virtual ~SenderChannel() = default;

    // One request. command "SAVE" saves the fields under the seller key that prefix (shop type
    // and ":", or "") and the ID give; "DEL" deletes the sender prefix & ID; any other word only
    // marks the sender step of the first-use guide as done and reloads the senders. Returns true
    // when the request was carried out and the editor may close. May change fields.my_idh (the
    // default sender's ID).
    virtual bool Text_my_save(const QString &command, const QString &prefix, SenderFields &fields) = 0;

    virtual void showMainWindow() = 0;
    virtual void setGuideStep(int step) = 0;
    // A message box with the system's style number; returns the button pressed.
    virtual int msgBox(const QString &prompt, int style, const QString &title) = 0;
};
