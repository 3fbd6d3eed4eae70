/*
 * The offsets sum to zero, so the control ends where it started. wait runs between moves but not
 * after the last one, and is skipped when empty.
 */
#include "ui/widgets/Shake.h"

#include "ui/widgets/TwipsGeometry.h"

#include <array>

void shakeSideways(QWidget *control, const std::function<void(double seconds)> &wait, double pause)
{
    static constexpr std::array<int, 5> moves{-30, 60, -60, 60, -30};
    for (size_t i = 0; i < moves.size(); ++i) {
        Twips::setLeft(control, Twips::left(control) + moves[i]);
        if (i < moves.size() - 1 && wait)
            wait(pause);
    }
}
