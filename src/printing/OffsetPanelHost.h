#pragma once

#include <QString>

struct WaybillSlot;

// What the offset adjustment on the waybill preview needs of the hub beyond MainShell and the
// print options: the preview slot it moves and its redraw, the offsets and scale the last waybill
// was printed with, and the help video and example picture.
class OffsetPanelHost
{
public:
    virtual ~OffsetPanelHost() = default;

    // The waybill preview slot of list row s (null when none) and its redraw.
    virtual WaybillSlot *previewSlot(int s) = 0;
    virtual void repaintSlot(int s) = 0;

    // `Adjust_DJ`, `Adjust_BJ`, `Adjust_scale` of the print run.
    struct Base
    {
        double up = 0;
        double left = 0;
        double scale = 0;
    };
    virtual Base adjustBase() = 0;

    // The help video page in the user's browser; the example picture and its start button.
    virtual void openHelpVideo() = 0;
    virtual void showOffsetExample() = 0;
    virtual void startFromExample() = 0;
};
