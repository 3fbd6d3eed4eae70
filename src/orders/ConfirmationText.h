#pragma once

#include <QString>

// The text for the buyer to confirm an order (the row button "复制"), built from the row's
// cells as the list shows them; lines joined by CR LF.
struct ConfirmationText
{
    QString buyerId;
    QString name;
    QString phone1;
    QString phone2;
    QString zipcode;
    QString province;
    QString city;
    QString county;
    QString address;
    QString courier;
    QString goods;

    // Whether the courier cell, blanks removed, is empty: the text is then not made.
    bool lacksCourier() const;
    // The vendor's web address of the second line.
    static QString vendorSite();
    // The message shown instead when the courier is missing.
    static QString noCourierMessage();

    QString text() const;
};
