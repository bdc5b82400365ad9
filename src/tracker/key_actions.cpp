// What a key read on the main screen does: add single uses, counted uses or
// a whole turn, then at most one of F1, the character, ring, repeat and move
// selection controls, and F12.
#include "tracker/key_actions.h"

#include "game/controls.h"
#include "game/exp_rules.h"
#include "game/game_tables.h"
#include "platform/rt_table.h"
#include "screens/controls_screen.h"
#include "screens/count_dialog.h"
#include "screens/turn_dialog.h"
#include "text/numbers.h"
#include "tracker/reset_prompts.h"
#include "tracker/state.h"

namespace {

int cur() { return progress.current_character; }

bool bound_to(const std::string& key, int control) { return key == bound_key_text(control); }

// The highest of categories 1..7 whose control (category + offset) the key
// is bound to; 0 when none is.
int matched_category(const std::string& key, int offset) {
  int matched = 0;
  for (int m = 1; m <= 7; ++m)
    if (bound_to(key, m + offset)) matched = m;
  return matched;
}

// Adds uses of one category at the EXP per use of this moment.
void add_uses(int category, double uses) {
  int16_t& exp = progress.category_exp(cur(), category);
  exp = rt_to_i16(exp + static_cast<double>(current_use_exp()) * uses);
}

// Adds the current character's last turn, flashing the panels it touches.
void add_last_turn() {
  for (int m = 1; m <= 7; ++m) {
    const int uses = progress.last_turn_counts(cur(), m);
    add_uses(m, uses);
    if (uses > 0) anim.panel_flash(m) = 5;
  }
}

// After uses were taken away: each move is learned exactly when the EXP
// meets all its requirements. next_move stays as it is.
void rederive_learned() {
  const int c = cur();
  for (int d = 1; d <= game.move_count(c); ++d) {
    int8_t learned = -1;
    for (int m = 1; m <= 7; ++m)
      if (progress.category_exp(c, m) < game.move_requirement(d, m)) learned = 0;
    progress.move_learned(c, d) = learned;
  }
}

void select_character(int step) {
  progress.current_character = rt_to_i8(wrap_range(static_cast<float>(cur() + step), 1, 7));
  anim.panel_flash(8) = progress.ring_bonus(cur()) == 0 ? 0 : 5;
  if (anim.typed_sequence_pos == 5) anim.typed_sequence_pos = 0;
}

void toggle_ring() {
  int8_t& ring = progress.ring_bonus(cur());
  if (ring == 0) {
    ring = 2;
    anim.panel_flash(8) = 0;
  } else {
    ring = 0;
    anim.panel_flash(8) = 5;
  }
}

// Makes the nearest unlearned move from next_move + step onward, in the
// step's direction, the next move; none found changes nothing.
void select_move(int step) {
  const int c = cur();
  const int last = step < 0 ? 1 : game.move_count(c);
  for (int d = progress.next_move(c) + step; step < 0 ? d >= last : d <= last; d += step) {
    if (progress.move_learned(c, d) == 0) {
      progress.next_move(c) = static_cast<int8_t>(d);
      return;
    }
  }
}

}  // namespace

void main_key_dispatch(const std::string& key) {
  // One use.
  if (const int m = matched_category(key, 0); m != 0) {
    add_uses(m, 1);
    anim.panel_flash(m) = 5;
  }

  // Counted uses, through the Shift twins -7..-1.
  if (const int m = matched_category(key, -8); m != 0) {
    const float count = ask_use_count(static_cast<float>(m));
    if (count != 0) {
      add_uses(m, count);
      anim.panel_flash(m) = 5;
    }
    if (count < 0) rederive_learned();
  }

  // A whole turn, starting with the button of control 8, 9 or 10.
  int turn_control = 0;
  for (int k = 8; k <= 10; ++k)
    if (bound_to(key, k)) turn_control = k;
  if (turn_control != 0 && input_turn(static_cast<float>(turn_control - 7)) == -1) {
    for (int s = 1; s <= 7; ++s) progress.last_turn_buttons(cur(), s) = turn_dialog.turn_buttons(s);
    count_turn_categories();
    add_last_turn();
  }

  if (key == kKeyF1) {
    controls_screen();
  } else if (bound_to(key, 11)) {
    select_character(-1);
    if (anim.portrait_slide_dir != 1) anim.portrait_slide_pos = 8;
    anim.portrait_slide_dir = -1;
  } else if (bound_to(key, 12)) {
    select_character(1);
    if (anim.portrait_slide_dir != -1) anim.portrait_slide_pos = 0;
    anim.portrait_slide_dir = 1;
  } else if (bound_to(key, 13)) {
    toggle_ring();
  } else if (bound_to(key, 14)) {
    add_last_turn();
    for (int s = 1; s <= 7; ++s) anim.slot_flash(s) = 5;
  } else if (bound_to(key, 15)) {
    select_move(-1);
  } else if (bound_to(key, 16)) {
    select_move(1);
  } else if (key == kKeyF12) {
    reset_progress();
  }
}
