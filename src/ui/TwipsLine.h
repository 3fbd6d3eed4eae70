#pragma once

// A line drawn on a preview and printed alike (a line of a waybill form, a rule of a delivery
// note): its ends in single-precision twips from the top-left corner of what it is drawn on, with
// the properties the system gives a line.
struct TwipsLine
{
    bool Visible = false;
    float X1 = 0;
    float Y1 = 0;
    float X2 = 0;
    float Y2 = 0;
};
