// The darkened picture behind every dialog and screen opened from the main
// screen, taken once when it opens and drawn first in each of its frames;
// and the growing box of the openings.
#include "screens/backdrop.h"

#include "platform/rt.h"
#include "tracker/frame_tail.h"
#include "tracker/state.h"

void capture_backdrop() {
  rt_set_source(images.screen_image);
  rt_set_dest(images.backdrop_image);
  rt_put_image();
  rt_draw_line(0, 0, 319, 199, rt_rgba(0, 0, 0, 127));
}

void draw_backdrop() {
  rt_set_dest(images.screen_image);
  rt_clear_image(images.background_color);
  rt_set_source(images.backdrop_image);
  rt_put_image();
}

void draw_opening(int left, int top, int right, int bottom, int grow_x, int grow_y) {
  rt_set_dest(images.screen_image);
  for (int i = 0; i <= 3; ++i) {
    rt_draw_line(static_cast<float>(left - grow_x * i), static_cast<float>(top - grow_y * i),
                 static_cast<float>(right + grow_x * i), static_cast<float>(bottom + grow_y * i),
                 images.background_color);
    pace_and_present();
  }
}
