#pragma once

#include <QDate>
#include <QString>
#include <array>

class WaybillOrder;

// What the print-item panel says at the moment of a rendering: which fields print, the send
// date's day offset, the user's default font and size step.
struct RenderSettings
{
    static constexpr int Switches = 22;
    std::array<bool, Switches> printSwitches{}; // Check_Print_YN(k) ticked (value 1)
    QString dayOffset;                          // the text of Text_SYS_Day
    QString userFont;                           // the text of Combo_Font_Type
    QString sizeStep;                           // the text of Combo_Font_size
    QDate today = QDate::currentDate();
};

// The sender table as the renderer reaches it: the seller setup's one access `Delivery`
// (an empty key becomes the last sender's key, in the caller's variable).
class SenderLookup
{
public:
    virtual ~SenderLookup() = default;
    virtual QString Delivery(QString &key, int col, const QString &value) = 0;
};

// Everything one part's value reads: the order (a snapshot), its sender, the panel's choices.
struct ValueSources
{
    const WaybillOrder &order;
    SenderLookup &senders;
    QString &senderKey;
    const RenderSettings &settings;
    int senderRow = -1; // the sender's row in the sender table, -1 when it is not there
};
