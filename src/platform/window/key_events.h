// Shift+Tab. With Shift held, X types the Tab key as ISO_Left_Tab, which
// has no character and is not one of freeglut's special keys, so freeglut
// drops the press. As its connection reads each press of Tab with Shift,
// the press is turned into a plain Tab with a mark in place of the pointer
// position; the keyboard callback knows Shift+Tab by that mark. The press
// keeps its place among the other keys.
#pragma once

#include <X11/Xlib.h>

// Watches the connection's key presses from now on (freeglut's own).
void watch_back_tab(Display* display);

// Whether a keyboard callback's pointer position is the mark of Shift+Tab.
bool is_back_tab(int x, int y);
