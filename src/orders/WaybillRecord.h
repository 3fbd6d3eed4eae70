#pragma once

#include <QString>
#include <QVector>
#include <optional>

// One waybill of an opened waybill data file, as decoded: parts joined by "[Item]", part 0 the
// template (courier) name, each further part one printed item with its fields joined by "{|}":
// font name, font size in points, alignment (0 left, 1 right, 2 centre), left, top (twips
// within the preview), text. Further fields are not read.
struct WaybillItem
{
    QString fontName;
    std::optional<double> fontSize; // empty when the field is missing or not a number
    std::optional<int> alignment;
    std::optional<int> left;
    std::optional<int> top;
    QString text;
};

struct WaybillRecord
{
    QString templateName;
    QVector<WaybillItem> items;

    static WaybillRecord parse(const QString &record);
};
