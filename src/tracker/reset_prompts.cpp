// F12's two prompts and the reset of all progress, and the matcher of the
// hidden five-letter sequence that swaps in the alternative portrait.
#include "tracker/reset_prompts.h"

#include "game/game_tables.h"
#include "platform/rt.h"
#include "screens/backdrop.h"
#include "text/font.h"
#include "text/numbers.h"
#include "tracker/frame_tail.h"
#include "tracker/main_screen.h"
#include "tracker/state.h"

namespace {

const std::string kHiddenSequence = "plomb";

// One prompt over the backdrop, frame by frame, with the main screen's
// animations going on behind it, until Y or N arrives (either case).
// Returns the answer lower-cased.
std::string ask_yes_no(const std::string& text) {
  std::string answer;
  do {
    draw_backdrop();
    rt_draw_line(56, 79, 263, 120, images.background_color);
    draw_text(text, 0, images.screen_image, text_column_x(1) + 56, text_row_y(0) + 93);
    tick_animations();
    answer = rt_lower_case(present_and_read());
  } while (answer != "y" && answer != "n");
  return answer;
}

// Every character's progress back to nothing, character 1 selected, then
// character 7's starting preset. Bindings and animations stay.
void clear_all_progress() {
  progress.current_character = 1;
  for (int c = 1; c <= 7; ++c) {
    progress.ring_bonus(c) = 0;
    progress.next_move(c) = 1;
    const int count = game.move_count(c);
    for (int d = 1; d <= count; ++d) progress.move_learned(c, d) = 0;
    for (int m = 1; m <= 7; ++m) {
      progress.category_exp(c, m) = 0;
      progress.last_turn_buttons(c, m) = 0;
      progress.last_turn_counts(c, m) = 0;
    }
  }
  preset_late_character();
}

}  // namespace

void reset_progress() {
  capture_backdrop();  // once: both prompts draw over the same picture
  const std::string reset_answer = ask_yes_no("Reset all progress?  Y/N");
  if (reset_answer == "n") return;
  const std::string cancel_answer = ask_yes_no("   Cancel reset?  Y/N");
  if (cancel_answer == "y") return;
  clear_all_progress();
}

void match_typed_sequence(const std::string& key) {
  const int pos = anim.typed_sequence_pos;
  // The letter after the pos typed so far; nothing follows the fifth, so any
  // key after it starts over at 0.
  const std::string expected =
      (pos >= 0 && pos < static_cast<int>(kHiddenSequence.size())) ? kHiddenSequence.substr(pos, 1)
                                                                    : std::string{};
  if (!expected.empty() && rt_lower_case(key) == expected) {
    anim.typed_sequence_pos = static_cast<int8_t>(pos + 1);
  } else {
    anim.typed_sequence_pos = 0;
  }
}
