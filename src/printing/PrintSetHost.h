#pragma once

#include <QString>

// What the printer dialog needs of the hub beyond MainShell: the first-use guide's step (read;
// MainShell writes it) and installing a delivery-note paper string (`FHPAPER`).
class PrintSetHost
{
public:
    virtual ~PrintSetHost() = default;
    virtual int guideStep() = 0;
    // False, nothing changed, when the string is not a valid paper.
    virtual bool FHPAPER(const QString &paper) = 0;
};
