/*
 * Labels measure themselves from their caption and font, the picture fixes the slot's size in
 * twips, and the order, template and finished flag set by beginOrder and clearOrder decide,
 * through isRenderedFor, whether the slot holds a finished rendering for an order.
 */
#include "waybill/WaybillSlot.h"

#include "ui/FontResolver.h"
#include "ui/TextMeasurer.h"
#include "ui/Twips.h"

#include <cmath>

QFont SlotLabel::font() const
{
    return FontResolver::font(FontName, FontSize, FontBold, FontItalic, FontUnderline);
}

QSizeF SlotLabel::textSize() const
{
    return TextMeasurer::of(font()).size(Caption);
}

void SlotLabel::fit()
{
    if (!AutoSize)
        return;
    const QSizeF s = textSize();
    Width = static_cast<float>(s.width());
    Height = static_cast<float>(s.height());
}

void WaybillSlot::setPicture(const QImage &image)
{
    Picture = image;
    // A picture read scaled down keeps the size of its file (its device pixel ratio).
    const QSizeF size = image.deviceIndependentSize();
    // Rounding before scaling keeps the size on whole pixels: 100.4 × 50 pixels at 15 twips each
    // give 1500 × 750 twips.
    Width = image.isNull() ? 0.0f : static_cast<float>(std::round(size.width()) * Twips::PerPixel);
    Height = image.isNull() ? 0.0f : static_cast<float>(std::round(size.height()) * Twips::PerPixel);
}

void WaybillSlot::beginOrder(const QString &id, const QString &name)
{
    orderId = id;
    templateName = name;
    finished = false;
}

void WaybillSlot::clearOrder()
{
    beginOrder(QString(), QString());
}

bool WaybillSlot::isRenderedFor(const QString &id, const QString &name) const
{
    // An empty id never matches, so a cleared slot never counts as rendered; a null name skips the
    // template check, while an empty non-null name must match.
    return finished && !id.isEmpty() && orderId == id && (name.isNull() || templateName == name);
}

void WaybillSlot::resetLabels()
{
    Print_Label.fill(SlotLabel{});
}

void WaybillSlot::resetFramesAndLines()
{
    shapeTag = QStringLiteral("-1");
    lineTag = QStringLiteral("-1");
    for (SlotShape &s : Print_Shape)
        s.Visible = false;
    for (SlotLine &l : Print_Line)
        l.Visible = false;
}
