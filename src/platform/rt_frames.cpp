// The window's title and icon, presenting frames, and frame pacing.
#include <cmath>
#include <string>

#include "backend.h"
#include "rt.h"
#include "runtime_internal.h"

namespace {
double next_frame_ms = 0;  // the one next-frame time of the program, 0 at start
}  // namespace

void rt_reset_pacing() { next_frame_ms = 0; }

void rt_set_title(const std::string& title) { rt_backend().set_title(title); }

void rt_set_icon(Image image) {
  RtImage* icon = rt_image_checked(image);
  if (!icon) return;
  rt_backend().set_icon(icon->pixels.data(), icon->width, icon->height);
}

void rt_present() {
  RtImage* screen = rt_image_checked(rt_screen());
  if (!screen) return;
  rt_backend().present(screen->pixels.data(), screen->width, screen->height);
}

// Sleeps the whole milliseconds left, at least 1, until one period has passed since the stored
// time: at 60 a second, next 1000 and now 1005 sleep 11 ms, then 1 ms at a time.
void rt_frame_limit(int frames_per_second) {
  if (frames_per_second <= 0) return;
  Backend& backend = rt_backend();
  const double period = 1000.0 / frames_per_second;
  double now = backend.now_ms();
  // The first call, or a clock that reads earlier than the stored time, only records now and does
  // not wait.
  if (next_frame_ms == 0 || next_frame_ms > now) {
    next_frame_ms = now;
    return;
  }
  while (now - next_frame_ms < period) {
    const double wait = std::floor(period - (now - next_frame_ms));
    backend.sleep_ms(wait < 1 ? 1 : static_cast<int>(wait));
    now = backend.now_ms();
  }
  // Falling behind by more than a period plus 32 ms restarts from now, so the frames after it do
  // not run without waiting; otherwise the time steps one period, keeping the rate.
  if (now - next_frame_ms > period + 32) {
    next_frame_ms = now;
  } else {
    next_frame_ms += period;
  }
}
