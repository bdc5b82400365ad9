// The tracker's lasting state: progress (saved in tracker.dat), the main
// screen's animation counters, and the images with the panel corners.
#pragma once

#include <cstdint>

#include "game/index_origins.h"
#include "game/point.h"
#include "platform/rt.h"
#include "platform/rt_table.h"

struct ProgressState {
  int8_t current_character = 0;
  // character, category
  RtArray2<int16_t, 0, 7, 0, 7> category_exp{"category_exp", kFromSelectedCharacter};
  // character; 0 = all learned
  RtArray<int8_t, 0, 7> next_move{"next_move", kFromSelectedCharacter};
  // character, move slot; -1 learned
  RtArray2<int8_t, 0, 7, 0, 13> move_learned{"move_learned", kFromSelectedCharacter, kFromNextMove};
  // character; 0 or 2
  RtArray<int8_t, 0, 7> ring_bonus{"ring_bonus", kFromSelectedCharacter};
  // character, turn slot
  RtArray2<int8_t, 0, 7, 0, 7> last_turn_buttons{"last_turn_buttons", kFromSelectedCharacter};
  // character, category
  RtArray2<int8_t, 0, 7, 0, 7> last_turn_counts{"last_turn_counts", kFromSelectedCharacter};
};

struct AnimationState {
  RtArray<int8_t, 0, 8> panel_flash{"panel_flash"};  // 1-7 panels, 8 ring icon frame
  RtArray<int8_t, 0, 7> slot_flash{"slot_flash"};     // turn slots
  int8_t portrait_slide_dir = 0;
  int16_t portrait_slide_pos = 0;
  int8_t typed_sequence_pos = 0;
};

struct ScreenImages {
  PointXY screen_size;
  Image screen_image = 0;
  Image icon_image = 0;
  Image graphics_image = 0;
  Image portrait_strip_image = 0;
  Image backdrop_image = 0;
  Color background_color = 0;
  RtArray<PointXY, 0, 7> category_panel_pos{"category_panel_pos"};
};

extern ProgressState progress;
extern AnimationState anim;
extern ScreenImages images;

// Puts every global table of the tracker back to its zero-filled state, as
// at process start. Used where one process runs the tracker more than once.
void reset_tracker_state();
