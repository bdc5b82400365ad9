// The end of every frame of every frame loop, the main loop's and those of
// the dialogs and screens: wait for the cadence, show the screen, and where
// the loop takes keys, read one.
#pragma once

#include <string>

// Waits for the cadence and presents the screen, for a frame that reads no
// key (the opening boxes).
void pace_and_present();
// Paces and presents the frame just drawn, then reads a key without
// waiting: the oldest key text, or "" when none waits.
std::string present_and_read();
