#pragma once

#include <functional>

class QWidget;

// The press animation of the system's picture buttons and marks: the control moves sideways by
// -30, +60, -60, +60 and -30 twips and ends where it started, waiting `pause` seconds after
// each of the first four moves (through `wait`, which lets window events run).
void shakeSideways(QWidget *control, const std::function<void(double seconds)> &wait, double pause = 0.03);
