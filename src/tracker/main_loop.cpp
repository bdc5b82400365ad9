// The main loop: settle the progress, save it, show the main screen until a
// key arrives, act on the key, follow the hidden sequence.
#include "tracker/main_loop.h"

#include "game/game_tables.h"
#include "tracker/frame_tail.h"
#include "tracker/key_actions.h"
#include "tracker/main_screen.h"
#include "tracker/progress_file.h"
#include "tracker/reset_prompts.h"
#include "tracker/state.h"

std::string main_key;

namespace {

// Every character's EXP into 0 up to its cap, category by category.
void clamp_all_exp() {
  for (int c = 1; c <= 7; ++c) {
    for (int m = 1; m <= 7; ++m) {
      int16_t& exp = progress.category_exp(c, m);
      if (exp < 0) exp = 0;
      const int16_t cap = game.category_exp_cap(c, m);
      if (exp > cap) exp = cap;
    }
  }
}

// The selected character learns every next move whose requirements its EXP
// meets, one after another. With no next move (0) the all-zero row 0 is met,
// which hands back the lowest unlearned move after uses were taken away.
// Every index goes through the checked tables: a selected character or next
// move that a damaged file brought is reported there.
void learn_next_moves() {
  const int cur = progress.current_character;
  for (;;) {
    for (int m = 1; m <= 7; ++m) {
      if (progress.category_exp(cur, m) < game.move_requirement(progress.next_move(cur), m)) return;
    }
    progress.move_learned(cur, progress.next_move(cur)) = -1;
    for (int m = 1; m <= 7; ++m) anim.panel_flash(m) = 5;

    // Each round marks one more move learned, so this ends within the
    // character's move count.
    progress.next_move(cur) = 0;
    const int count = game.move_count(cur);
    for (int d = 1; d <= count; ++d) {
      if (progress.move_learned(cur, d) == 0) {
        progress.next_move(cur) = static_cast<int8_t>(d);
        break;
      }
    }
    if (progress.next_move(cur) == 0) return;
  }
}

}  // namespace

void settle_progress() {
  clamp_all_exp();
  learn_next_moves();
}

void main_loop() {
  for (;;) {
    settle_progress();
    save_progress();

    // At least one frame per pass, even when a key already waits.
    do {
      draw_main_screen();
      tick_animations();
      main_key = present_and_read();
    } while (main_key.empty());

    main_key_dispatch(main_key);
    match_typed_sequence(main_key);
  }
}
