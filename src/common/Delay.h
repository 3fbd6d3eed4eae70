#pragma once

#include <functional>

// The cooperative wait: processes window events for the given seconds, sleeping in the event
// loop between them (never spinning a core). The clock is in milliseconds; the default one is
// monotonic. A clock that restarts from 0 (a time of day at midnight) is followed across the
// restart, as the wait always did.
using DelayClock = std::function<double()>;

void Delay(double seconds);
void Delay(double seconds, const DelayClock &clockMs);

// True while a Delay runs (at any depth): window events, and so outside requests, can be
// delivered inside it, and whoever starts work on such a request waits until it has returned.
bool insideDelay();

// Replaces the clock of Delay(seconds) (tests); an empty clock restores the monotonic one.
void setDelayClock(DelayClock clockMs);
