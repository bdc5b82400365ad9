// Full screen without a window manager that does it: the window's place
// and size are kept, the window covers the screen, and it is put back
// exactly where it was. freeglut's own way, for want of such a manager,
// moves the window by the mirror of its place and never moves it back.
#pragma once

#include <X11/Xlib.h>

#include <optional>

struct WindowPlace {
  // Where XMoveWindow puts the window back: the position of its top-level
  // ancestor, which is the frame a reparenting manager keeps it in, or the
  // window itself when it has none.
  int x = 0;
  int y = 0;
  // The window's own size, without a frame.
  int width = 0;
  int height = 0;
};

// Nothing when the window cannot be read (it is gone).
std::optional<WindowPlace> read_window_place(Display* display, Window window);

// Moves the window to the screen's top-left corner, where its frame, if
// any, lies off the screen, sizes it to the screen and raises it.
void cover_screen(Display* display, Window window);

void put_window_back(Display* display, Window window, const WindowPlace& place);
