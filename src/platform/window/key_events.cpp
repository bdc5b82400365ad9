#include "platform/window/back_tab.h"

// Xlibint.h: the hook on the conversion of events as they are read.
#include <X11/Xlibint.h>
#include <X11/keysym.h>

#include <climits>

namespace {

// X coordinates are 16-bit, so no pointer position is ever this.
constexpr int kMark = INT_MIN;

KeyCode tab_code = 0;
KeyCode left_tab_code = 0;
Bool (*read_key_press)(Display*, XEvent*, xEvent*) = nullptr;

Bool on_key_press_read(Display* display, XEvent* event, xEvent* wire) {
  const Bool keep = read_key_press(display, event, wire);
  if (keep && event->type == KeyPress && (event->xkey.state & ShiftMask) != 0 &&
      (event->xkey.keycode == tab_code || event->xkey.keycode == left_tab_code)) {
    event->xkey.state &= ~static_cast<unsigned>(ShiftMask);  // read as Tab
    event->xkey.x = kMark;
    event->xkey.y = kMark;
  }
  return keep;
}

}  // namespace

void watch_back_tab(Display* display) {
  if (display == nullptr || read_key_press != nullptr) return;
  tab_code = XKeysymToKeycode(display, XK_Tab);
  left_tab_code = XKeysymToKeycode(display, XK_ISO_Left_Tab);
  if (tab_code == 0 && left_tab_code == 0) return;
  read_key_press = XESetWireToEvent(display, KeyPress, on_key_press_read);
  if (read_key_press == nullptr) read_key_press = _XWireToEvent;
}

bool is_back_tab(int x, int y) { return x == kMark && y == kMark; }
