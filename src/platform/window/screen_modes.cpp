#include "platform/window/screen_modes.h"

bool window_framed(SDL_Window* window) {
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
  return top != 0 || left != 0 || bottom != 0 || right != 0;
}

void ScreenModes::next(SDL_Window* window) {
  switch (mode_) {
    case ScreenMode::Window:
      enter_full_screen(window);
      mode_ = ScreenMode::FullScreen;
      break;
    case ScreenMode::FullScreen:
      mode_ = ScreenMode::FullScreenFill;
      break;
    case ScreenMode::FullScreenFill:
      leave_full_screen(window);
      mode_ = ScreenMode::Window;
      break;
  }
}

// Full screen is a window manager's work, asked for through SDL; a manager
// that frames the window gives it its place and size back afterwards. A
// desktop without a manager, or with one that does not take the request,
// leaves the window as it is, so a window without a frame first covers the
// display by its own place and size, and takes its own back on leaving.
void ScreenModes::enter_full_screen(SDL_Window* window) {
  SDL_GetWindowPosition(window, &kept_.x, &kept_.y);
  SDL_GetWindowSize(window, &kept_.w, &kept_.h);
  by_hand_ = !window_framed(window);
  SDL_Rect display{};
  if (by_hand_ && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) == 0) {
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
  }
  SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_RaiseWindow(window);
}

void ScreenModes::leave_full_screen(SDL_Window* window) {
  SDL_SetWindowFullscreen(window, 0);
  if (by_hand_ && kept_.w > 0 && kept_.h > 0) {
    SDL_SetWindowSize(window, kept_.w, kept_.h);
    SDL_SetWindowPosition(window, kept_.x, kept_.y);
  }
}
