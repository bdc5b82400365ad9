// The darkened picture behind every dialog and screen opened from the main
// screen: taken once when it opens, drawn first in each of its frames.
#include "screens/backdrop.h"

#include "platform/rt.h"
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
