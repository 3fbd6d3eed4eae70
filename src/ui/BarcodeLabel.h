#pragma once

#include <QFont>
#include <QString>

// What the barcode drawing needs of the preview item that carries the barcode: the item shows the
// normalised text and measures it in its own font. The waybill preview implements it on its label.
class BarcodeLabel
{
public:
    virtual ~BarcodeLabel() = default;

    // Sets the caption with automatic sizing on, reads the height it takes, switches automatic sizing
    // off and gives the item its width and height back; returns that height in twips.
    virtual int showCaption(const QString &caption) = 0;

    // The item's font (name, size in points, bold, italic, underline).
    virtual QFont font() const = 0;
};
