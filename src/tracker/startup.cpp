// Start-up: the window, the images, the tables, the starting state and the
// progress file, then the main loop.
#include "tracker/startup.h"

#include "game/controls.h"
#include "game/game_tables.h"
#include "platform/rt.h"
#include "text/font.h"
#include "tracker/main_loop.h"
#include "tracker/progress_file.h"
#include "tracker/state.h"

namespace {

// Top-left corners of the seven category panels: 1-4 along the bottom row,
// 5 and 6 above on the right half, 7 above those at the right edge.
constexpr PointXY kPanelPos[8] = {
    {0, 0}, {0, 145}, {80, 145}, {160, 145}, {240, 145}, {160, 90}, {240, 90}, {240, 35},
};

}  // namespace

void set_up_tracker() {
  // 1. The window's title.
  rt_set_title("Orvanta");

  // 2. The screen and the loaded images.
  images.screen_size = PointXY{320, 200};
  images.screen_image = rt_new_image(images.screen_size.x, images.screen_size.y);
  rt_set_screen(images.screen_image);
  images.icon_image = rt_load_image("data\\icon.png");
  rt_set_icon(images.icon_image);
  images.graphics_image = rt_load_image("data\\graphics.png");
  images.background_color = rt_rgb(0, 0, 0);

  // 3. The constant game tables.
  init_move_tables();

  // 4. Work images and panel corners.
  images.portrait_strip_image = rt_new_image(640, 480);
  images.backdrop_image = rt_new_image(images.screen_size.x, images.screen_size.y);
  for (int m = 1; m <= 7; ++m) images.category_panel_pos(m) = kPanelPos[m];

  // 5. Controls, key tables and the font.
  init_controls();
  load_font(0, "data\\font.png");

  // 6. The starting state; a progress file read next overrides all of it.
  progress.current_character = 1;
  for (int c = 1; c <= 7; ++c) progress.next_move(c) = 1;
  preset_late_character();
  for (int k = -7; k <= 16; ++k) controls.control_key(k) = controls.default_control_key(k);
}

void tracker_main() {
  set_up_tracker();

  // 7. The saved progress, when there is a file of that name.
  if (rt_file_exists("tracker.dat") == -1) load_progress();

  // 8. The endless main loop; its first pass runs before any key.
  main_loop();
}
