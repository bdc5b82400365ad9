#include "platform/window/desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

// The values of a window's property of 32-bit items (windows, atoms), empty
// when it is missing or of another type.
std::vector<unsigned long> read_property(Display* display, Window window, const char* name,
                                         Atom type) {
  const Atom property = XInternAtom(display, name, False);
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, property, 0, LONG_MAX, False, type, &actual_type,
                         &format, &count, &left, &data) == Success &&
      actual_type == type && format == 32 && data != nullptr) {
    // Xlib hands 32-bit items over as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

// An EWMH manager names a window of its own on the root, which names
// itself in turn; a window left behind by a manager that has gone does not.
bool ewmh_manager_runs(Display* display, Window root) {
  const char* const name = "_NET_SUPPORTING_WM_CHECK";
  const std::vector<unsigned long> check = read_property(display, root, name, XA_WINDOW);
  if (check.size() != 1) return false;
  const std::vector<unsigned long> again =
      read_property(display, static_cast<Window>(check[0]), name, XA_WINDOW);
  return again.size() == 1 && again[0] == check[0];
}

bool ewmh_supports(const std::vector<unsigned long>& supported, Display* display,
                   const char* name) {
  const Atom atom = XInternAtom(display, name, False);
  for (unsigned long item : supported)
    if (item == atom) return true;
  return false;
}

int ignore_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

const char* display_argument(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-display") == 0) return argv[i + 1];
  return nullptr;
}

Desktop look_at_desktop(Display* display) {
  Desktop desktop;
  if (display == nullptr) return desktop;
  desktop.reachable = true;
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  desktop.screen_width = DisplayWidth(display, screen);
  desktop.screen_height = DisplayHeight(display, screen);
  // Only a window manager redirects the root's children's requests to
  // itself, and only one client at a time can.
  XWindowAttributes root_attributes;
  desktop.manager = XGetWindowAttributes(display, root, &root_attributes) != 0 &&
                    (root_attributes.all_event_masks & SubstructureRedirectMask) != 0;
  // The test freeglut makes before it sends _NET_WM_STATE requests. A
  // manager that has gone may leave the root naming a window that is gone
  // too: reading it is an error, which Xlib's own handler would end the
  // process for. Only this thread runs yet.
  if (desktop.manager) {
    const XErrorHandler previous = XSetErrorHandler(ignore_error);
    if (ewmh_manager_runs(display, root)) {
      const std::vector<unsigned long> supported =
          read_property(display, root, "_NET_SUPPORTED", XA_ATOM);
      desktop.manager_full_screen =
          ewmh_supports(supported, display, "_NET_WM_STATE") &&
          ewmh_supports(supported, display, "_NET_WM_STATE_FULLSCREEN");
    }
    XSync(display, False);
    XSetErrorHandler(previous);
  }
  return desktop;
}
