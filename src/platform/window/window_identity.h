// What desktops read to tell which program a window belongs to: task bars
// group windows and find their icon by WM_CLASS; _NET_WM_PID with
// WM_CLIENT_MACHINE names the process. freeglut sets no class, and the
// other two only when an EWMH manager ran as it started.
#pragma once

#include <X11/Xlib.h>

#include <string>

// The class is the program's name ("Orvanta") and its instance name the
// same in lower case ("orvanta"). The changes are queued on the connection
// and leave with its next flush.
void name_window(Display* display, Window window, const std::string& program_name);
