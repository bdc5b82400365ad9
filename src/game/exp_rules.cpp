// How entered uses and turns turn into EXP.
#include "game/exp_rules.h"

#include "game/game_tables.h"
#include "tracker/state.h"

float current_use_exp() {
  const int c = progress.current_character;
  return static_cast<float>(game.exp_per_use(c) + progress.ring_bonus(c));
}

void count_turn_categories() {
  const int c = progress.current_character;
  for (int cat = 1; cat <= 7; ++cat) progress.last_turn_counts(c, cat) = 0;
  int state = 7;  // a turn starts as if after category 7
  for (int slot = 1; slot <= 7; ++slot) {
    const int button = progress.last_turn_buttons(c, slot);
    if (button == 0) break;  // the turn ends at its first empty slot
    state = game.category_transition(state, button);
    int8_t& count = progress.last_turn_counts(c, state);
    count = rt_to_i8(count + 1.0);
  }
}
