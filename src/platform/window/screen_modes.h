// The screen modes that Alt+Enter steps through: the window, full screen
// with the picture's shape kept, full screen filled, and the window again,
// where it was and as large as it was.
#pragma once

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_video.h>

enum class ScreenMode {
  Window,          // the picture in the window, its shape kept
  FullScreen,      // full screen, its shape kept, black bars beside it
  FullScreenFill,  // full screen, the picture stretched over all of it
};

// Whether a window manager frames the window (it then says how wide the
// frame is). A desktop without a manager leaves a window unframed.
bool window_framed(SDL_Window* window);

class ScreenModes {
 public:
  // Alt+Enter: the next mode.
  void next(SDL_Window* window);
  bool fills() const { return mode_ == ScreenMode::FullScreenFill; }

 private:
  void enter_full_screen(SDL_Window* window);
  void leave_full_screen(SDL_Window* window);

  ScreenMode mode_ = ScreenMode::Window;
  SDL_Rect kept_{};  // the window's place and size before full screen
  bool by_hand_ = false;  // full screen covers the display by the window's own place and size
};
