#include "platform/window/window_place.h"

namespace {

// The child of the root that holds the window: a reparenting manager's
// frame, or the window itself.
Window top_level(Display* display, Window window) {
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return window;
    if (children != nullptr) XFree(children);
    if (parent == 0 || parent == root) return window;
    window = parent;
  }
}

}  // namespace

std::optional<WindowPlace> read_window_place(Display* display, Window window) {
  XWindowAttributes own, top;
  if (XGetWindowAttributes(display, window, &own) == 0 ||
      XGetWindowAttributes(display, top_level(display, window), &top) == 0)
    return std::nullopt;
  return WindowPlace{top.x, top.y, own.width, own.height};
}

void cover_screen(Display* display, Window window) {
  XWindowAttributes own, top;
  const Window frame = top_level(display, window);
  if (XGetWindowAttributes(display, window, &own) == 0 ||
      XGetWindowAttributes(display, frame, &top) == 0)
    return;
  // A move is a place for the frame (the manager keeps the window's offset
  // in it), so the frame goes that far up and left of the corner.
  int inside_x = 0, inside_y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, frame, 0, 0, &inside_x, &inside_y, &child);
  XMoveResizeWindow(display, window, -(inside_x + top.border_width), -(inside_y + top.border_width),
                    static_cast<unsigned>(WidthOfScreen(own.screen)),
                    static_cast<unsigned>(HeightOfScreen(own.screen)));
  XRaiseWindow(display, window);
  XFlush(display);
}

void put_window_back(Display* display, Window window, const WindowPlace& place) {
  if (place.width <= 0 || place.height <= 0) return;
  XMoveResizeWindow(display, window, place.x, place.y, static_cast<unsigned>(place.width),
                    static_cast<unsigned>(place.height));
  XFlush(display);
}
