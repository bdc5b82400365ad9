// The turn dialog: one turn entered as a sequence of attack buttons. Button b
// costs b points; a turn holds at most 7 points and 7 buttons.
#include "screens/turn_dialog.h"

#include <string>

#include "game/controls.h"
#include "screens/backdrop.h"
#include "tracker/frame_tail.h"
#include "tracker/main_screen.h"
#include "tracker/state.h"

TurnDialogState turn_dialog;

namespace {

constexpr int kMaxPoints = 7;
constexpr int kSlots = 7;

void flash_filled_slots() {
  for (int k = 1; k <= kSlots; ++k) {
    if (turn_dialog.turn_buttons(k) != 0) anim.slot_flash(k) = 5;
  }
}

}  // namespace

float input_turn(float first_button) {
  for (int k = 1; k <= kSlots; ++k) turn_dialog.turn_buttons(k) = 0;
  turn_dialog.turn_buttons(1) = rt_to_i8(first_button);
  int points_used = turn_dialog.turn_buttons(1);
  int next_slot = 2;
  anim.slot_flash(1) = 5;

  capture_backdrop();

  for (;;) {
    std::string key;
    do {
      draw_turn_dialog(static_cast<float>(points_used));
      tick_animations();
      key = present_and_read();
    } while (key.empty());

    if (key == kKeyEsc) return 0;
    if (key == kKeyEnter) {
      flash_filled_slots();
      return -1;
    }
    // Turn controls 8, 9 and 10 add buttons 1, 2 and 3; the lower-numbered
    // control decides when a key is bound to several.
    for (int button = 1; button <= 3; ++button) {
      if (key != bound_key_text(7 + button)) continue;
      if (points_used + button <= kMaxPoints && next_slot <= kSlots) {
        anim.slot_flash(next_slot) = 5;
        turn_dialog.turn_buttons(next_slot) = static_cast<int8_t>(button);
        points_used += button;
        next_slot += 1;
      }
      break;
    }

    // The turn ends by itself once it is full; its last frame is not drawn.
    if (points_used >= kMaxPoints || next_slot > kSlots) {
      flash_filled_slots();
      return -1;
    }
  }
}

void draw_turn_dialog(float points_used) {
  draw_backdrop();

  // The frame cell of the sprite sheet, 140x50 at (0, 648).
  rt_set_source(images.graphics_image);
  rt_put_image(0, 648, 139, 697, 3, 105, 142, 154);

  // Red bar: 16 pixels for every point still free.
  const float w = (kMaxPoints - points_used) * 16 - 1;
  rt_draw_line(17, 119, 17 + w, 122, rt_rgb(191, 0, 0));

  // Icons of the buttons entered so far, at their flash steps.
  for (int k = 1; k <= kSlots; ++k) {
    const int button = turn_dialog.turn_buttons(k);
    if (button == 0) break;
    const float sx = 12.0f * anim.slot_flash(k);
    const float sy = 163.0f + 12.0f * (button - 1);
    const float dx = 19.0f + 16.0f * (k - 1);
    rt_put_image(sx, sy, sx + 11, sy + 11, dx, 131, dx + 11, 142);
  }
}
