// The desktop the window opens on, looked at once, before the window is
// made, through the window backend's own connection to the display.
#pragma once

#include <X11/Xlib.h>

struct Desktop {
  bool reachable = false;  // the display could be opened
  // A window manager runs: it places new windows, and it may keep the
  // window in a frame of its own.
  bool manager = false;
  // The manager makes windows full screen on request (EWMH's
  // _NET_WM_STATE_FULLSCREEN) and restores their place afterwards; freeglut
  // then asks it through glutFullScreen.
  bool manager_full_screen = false;
  int screen_width = 0;
  int screen_height = 0;
};

// The display named by the arguments freeglut takes ("-display NAME"), or
// null for the DISPLAY environment variable's. Read before glutInit, which
// takes the pair out of the arguments.
const char* display_argument(int argc, char** argv);

// Looks at the display through a connection; nothing when there is none.
Desktop look_at_desktop(Display* display);
