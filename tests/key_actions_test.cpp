// What one key read on the main screen does, case by case. Each case starts
// from the state start-up leaves, changes what it needs, dispatches its key
// and answers any dialog that the key opens; the run ends when the script of
// answers is used up, so a dialog that should not open fails the case.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "main_screen_fixture.h"
#include "tracker/key_actions.h"

namespace {

// One main-screen key with its set-up, its dialog answers and its expected result.
struct Case {
  const char* name;
  // Runs after start-up has set the state and before the key is dispatched.
  std::function<void()> prepare;
  std::string key;
  // Each one becomes its own script step. Once they are used up the run ends, so an unexpected
  // dialog fails the case.
  std::vector<std::string> answers;  // keys read by the dialog the key opens
  // Runs after the run returns and reads the state it left.
  std::function<void()> check;
};

// Returns references, so set-up lambdas can assign through them.
int8_t& learned(int c, int d) { return progress.move_learned(c, d); }
int16_t& exp(int c, int m) { return progress.category_exp(c, m); }

// The wanted values are for categories 1 to 7, in order.
void expect_exp(int c, std::vector<int> want) {
  for (int m = 1; m <= 7; ++m) EXPECT_EQ(exp(c, m), want[static_cast<size_t>(m - 1)]) << "category " << m;
}
void expect_panel_flashes(std::vector<int> want) {
  for (int m = 1; m <= 7; ++m)
    EXPECT_EQ(anim.panel_flash(m), want[static_cast<size_t>(m - 1)]) << "panel " << m;
}
void expect_learned(int c, std::vector<int> want) {  // slots 1..13
  for (int d = 1; d <= 13; ++d) EXPECT_EQ(learned(c, d), want[static_cast<size_t>(d - 1)]) << "slot " << d;
}
void select(int c) { progress.current_character = static_cast<int8_t>(c); }
// Control keys are stored as floats, so the key index is converted.
void bind(int control, int key_index) { controls.control_key(control) = static_cast<float>(key_index); }

// The key indices that Z and Q have in the control table, used to rebind other controls to them.
constexpr int kKeyZ = 36, kKeyQ = 27;

// Built once on the first call. The lambdas capture nothing and act on the shared tracker state.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"one use", [] {}, "z", {},
       [] {
         // On character 1 one Z adds 1 to category 1 and starts panel 1's flash at 5.
         expect_exp(1, {1, 0, 0, 0, 0, 0, 0});
         expect_panel_flashes({5, 0, 0, 0, 0, 0, 0});
       }},
      {"a key bound to two use controls adds to the higher one only", [] { bind(5, kKeyZ); }, "z", {},
       [] {
         // With Z also bound to control 5, only category 5 gets the use.
         expect_exp(1, {0, 0, 0, 0, 1, 0, 0});
         expect_panel_flashes({0, 0, 0, 0, 5, 0, 0});
       }},
      {"a use and the ring in one key: the use at the old ring", [] { bind(13, kKeyZ); }, "z", {},
       [] {
         // The use counts 1, as without the ring, and the ring then turns on with its icon at
         // frame 0.
         expect_exp(1, {1, 0, 0, 0, 0, 0, 0});
         EXPECT_EQ(progress.ring_bonus(1), 2);
         EXPECT_EQ(anim.panel_flash(8), 0);
       }},
      {"a key bound to both character controls selects the previous one",
       [] {
         // Q now drives both character controls and the previous one wins: 3 goes to 2, with the
         // portrait sliding back from position 8.
         select(3);
         bind(12, kKeyQ);
       },
       "q", {},
       [] {
         EXPECT_EQ(progress.current_character, 2);
         EXPECT_EQ(anim.portrait_slide_dir, -1);
         EXPECT_EQ(anim.portrait_slide_pos, 8);
       }},
      {"previous character wraps from 1 to 7, shows its ring, ends the hidden mode",
       [] {
         // Character 7 has its ring on, so its icon shows at frame 5, and the typed position goes
         // back to 0.
         progress.ring_bonus(7) = 2;
         anim.typed_sequence_pos = 5;
       },
       "q", {},
       [] {
         EXPECT_EQ(progress.current_character, 7);
         EXPECT_EQ(anim.panel_flash(8), 5);
         EXPECT_EQ(anim.typed_sequence_pos, 0);
       }},
      {"next character wraps from 7 to 1",
       [] {
         // Character 1 has no ring, so the icon frame becomes 0. Only the previous-character key
         // clears the typed position, so 3 stays.
         select(7);
         progress.ring_bonus(7) = 2;
         anim.panel_flash(8) = 5;
         anim.typed_sequence_pos = 3;
       },
       "a", {},
       [] {
         EXPECT_EQ(progress.current_character, 1);
         EXPECT_EQ(anim.panel_flash(8), 0);
         EXPECT_EQ(anim.portrait_slide_dir, 1);
         EXPECT_EQ(anim.portrait_slide_pos, 0);
         EXPECT_EQ(anim.typed_sequence_pos, 3);
       }},
      {"previous character again restarts the slide",
       [] {
         // A slide back already at 3 starts again from 8.
         anim.portrait_slide_dir = -1;
         anim.portrait_slide_pos = 3;
       },
       "q", {}, [] { EXPECT_EQ(anim.portrait_slide_pos, 8); }},
      {"next character during a slide back turns it where it is",
       [] {
         // Reversing keeps the position at 3 and only flips the direction.
         anim.portrait_slide_dir = -1;
         anim.portrait_slide_pos = 3;
       },
       "a", {},
       [] {
         EXPECT_EQ(anim.portrait_slide_dir, 1);
         EXPECT_EQ(anim.portrait_slide_pos, 3);
       }},
      {"ring switched on starts its icon at frame 0", [] { anim.panel_flash(8) = 3; }, "w", {},
       [] {
         // Switching the ring on resets the icon from 3 to frame 0.
         EXPECT_EQ(progress.ring_bonus(1), 2);
         EXPECT_EQ(anim.panel_flash(8), 0);
       }},
      {"ring switched off starts its icon at frame 5", [] { progress.ring_bonus(1) = 2; }, "w", {},
       [] {
         // Switching the ring off starts the icon at frame 5.
         EXPECT_EQ(progress.ring_bonus(1), 0);
         EXPECT_EQ(anim.panel_flash(8), 5);
       }},
      {"repeat without a last turn flashes only the slots", [] {}, "e", {},
       [] {
         // All stored counts are 0, so no category gains and only the seven slot flashes start.
         expect_exp(1, {0, 0, 0, 0, 0, 0, 0});
         expect_panel_flashes({0, 0, 0, 0, 0, 0, 0});
         for (int s = 1; s <= 7; ++s) EXPECT_EQ(anim.slot_flash(s), 5);
       }},
      {"repeat adds the stored counts at the ringed EXP per use",
       [] {
         select(6);  // 4 EXP per use, 6 with the ring
         progress.ring_bonus(6) = 2;
         const int counts[8] = {0, 2, 1, 1, 1, 0, 0, 0};
         for (int m = 1; m <= 7; ++m) progress.last_turn_counts(6, m) = static_cast<int8_t>(counts[m]);
       },
       "e", {},
       [] {
         // Traced: counts 2, 1, 1, 1 at 6 per use give 12, 6, 6, 6, and each category that gained
         // flashes.
         expect_exp(6, {12, 6, 6, 6, 0, 0, 0});
         expect_panel_flashes({5, 5, 5, 5, 0, 0, 0});
       }},
      {"previous move: the nearest unlearned one below",
       [] {
         // Slot 4 is learned, so the search from 5 downward lands on 3.
         progress.next_move(1) = 5;
         learned(1, 4) = -1;
       },
       support::kPgUp, {}, [] { EXPECT_EQ(progress.next_move(1), 3); }},
      {"previous move at move 1 changes nothing", [] {}, support::kPgUp, {},
       [] { EXPECT_EQ(progress.next_move(1), 1); }},
      {"previous move at all learned changes nothing", [] { progress.next_move(1) = 0; },
       support::kPgUp, {}, [] { EXPECT_EQ(progress.next_move(1), 0); }},
      {"next move skips learned moves",
       [] {
         // From 4 the search passes learned slots 5 and 6 and lands on 7.
         progress.next_move(1) = 4;
         learned(1, 5) = -1;
         learned(1, 6) = -1;
       },
       support::kPgDn, {}, [] { EXPECT_EQ(progress.next_move(1), 7); }},
      {"next move with none unlearned above changes nothing",
       [] {
         // Character 7 has 10 moves, so from 9 the only slot above is 10, which is learned.
         select(7);
         progress.next_move(7) = 9;
         learned(7, 10) = -1;
       },
       support::kPgDn, {}, [] { EXPECT_EQ(progress.next_move(7), 9); }},
      {"next move from all learned searches from move 1",
       [] {
         // Next move 0 means all learned. The search restarts at slot 1, which is learned, and
         // lands on 2.
         progress.next_move(1) = 0;
         learned(1, 1) = -1;
       },
       support::kPgDn, {}, [] { EXPECT_EQ(progress.next_move(1), 2); }},
      {"counted uses: Shift and a count, not a single use",
       [] { select(2); },  // 3 EXP per use
       "Z", {"1", "2", "\r"},
       [] {
         // A count of 12 at 3 per use gives 36 in one step, not 3 for a single use.
         expect_exp(2, {36, 0, 0, 0, 0, 0, 0});
         expect_panel_flashes({5, 0, 0, 0, 0, 0, 0});
       }},
      {"a cancelled count changes nothing", [] {}, "D", {"5", "\x1b"},
       [] {
         // Esc after typing 5 leaves EXP and flashes as they were.
         expect_exp(1, {0, 0, 0, 0, 0, 0, 0});
         expect_panel_flashes({0, 0, 0, 0, 0, 0, 0});
       }},
      {"a negative count re-derives every learned mark, next move kept",
       [] {
         // Slots 1 to 3 start learned, with next move 4.
         const int e[8] = {0, 40, 0, 0, 0, 20, 0, 175};
         for (int m = 1; m <= 7; ++m) exp(1, m) = static_cast<int16_t>(e[m]);
         for (int d = 1; d <= 3; ++d) learned(1, d) = -1;
         progress.next_move(1) = 4;
       },
       "Z", {"-", "1", "0", "\r"},
       [] {
         // The count of -10 at 1 per use takes category 1 from 40 to 30. The marks are then set
         // again from the new EXP: slots 1, 3 and 7 learned and slot 2 cleared, while next move
         // stays 4.
         expect_exp(1, {30, 0, 0, 0, 20, 0, 175});
         expect_learned(1, {-1, 0, -1, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0});
         EXPECT_EQ(progress.next_move(1), 4);
       }},
      {"a negative count below 0 un-learns all, slots above the move count kept",
       [] {
         select(5);  // 3 EXP per use, 10 moves
         // Character 5 gets 3 per use, so -2 takes category 1 from 5 to -1.
         exp(5, 1) = 5;
         exp(5, 5) = 20;
         exp(5, 7) = 30;
         learned(5, 3) = -1;
         learned(5, 11) = -1;
       },
       "Z", {"-", "2", "\r"},
       [] {
         // Every move up to the count of 10 loses its mark, while slot 11 keeps its -1.
         EXPECT_EQ(exp(5, 1), -1);
         expect_learned(5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0});
       }},
      {"a turn replaces the last turn and adds its uses",
       [] {
         // The old turn is slots 1 to 3 all set to 2, with a count in category 5.
         for (int s = 1; s <= 3; ++s) progress.last_turn_buttons(1, s) = 2;
         progress.last_turn_counts(1, 5) = 3;
       },
       "1", {"3", "\r"},
       [] {
         // Buttons 1 then 3 replace the whole old turn. They count categories 1 and 7 once each,
         // and each gets 1 EXP.
         const int buttons[8] = {0, 1, 3, 0, 0, 0, 0, 0};
         for (int s = 1; s <= 7; ++s) EXPECT_EQ(progress.last_turn_buttons(1, s), buttons[s]) << "slot " << s;
         for (int m = 1; m <= 7; ++m)
           EXPECT_EQ(progress.last_turn_counts(1, m), m == 1 || m == 7 ? 1 : 0) << "category " << m;
         expect_exp(1, {1, 0, 0, 0, 0, 0, 1});
         expect_panel_flashes({5, 0, 0, 0, 0, 0, 5});
       }},
      {"a turn left with Esc changes nothing", [] { progress.last_turn_buttons(1, 1) = 2; }, "3", {"\x1b"},
       [] {
         // Esc keeps slot 1 at 2 and stores no new buttons.
         EXPECT_EQ(progress.last_turn_buttons(1, 1), 2);
         EXPECT_EQ(progress.last_turn_buttons(1, 2), 0);
         expect_exp(1, {0, 0, 0, 0, 0, 0, 0});
       }},
      {"F1 opens the controls screen", [] {}, kKeyF1, {"\r", "k", "\x1b"},
       [] {
         // Enter picks control 1 and K binds it. Key index 21 is stored for it and 77 for control
         // -7.
         EXPECT_EQ(controls.control_key(1), 21.0f);   // K
         EXPECT_EQ(controls.control_key(-7), 77.0f);  // its Shift twin
       }},
      {"F12 resets after Y then N",
       [] {
         // Character 3 with 9 EXP in category 2 must come back as character 1 with that value 0.
         select(3);
         exp(3, 2) = 9;
       },
       kKeyF12, {"y", "n"},
       [] {
         EXPECT_EQ(progress.current_character, 1);
         EXPECT_EQ(exp(3, 2), 0);
       }},
  };
  return all;
}

TEST(MainKeyDispatch, ActsOnEachKeyAsBound) {
  // All cases share one fixture folder, since the controls screen writes tracker.dat there.
  support::TempDir dir;
  support::write_fixture_data(dir.path);
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    HeadlessConfig config;
    config.keep_frames = false;
    // One key per step, in the order the dialog reads them.
    for (const std::string& key : c.answers) config.script.push_back(ScriptStep{0, {key}});
    // In the fixture folder: the controls screen writes tracker.dat.
    const HeadlessResult result = support::run_set_up(dir.path, config, [&c] {
      c.prepare();
      main_key_dispatch(c.key);
    });
    EXPECT_FALSE(result.script_done) << "a dialog kept reading keys";
    // Every reported error fails the case and shows its text.
    for (const ReportedError& e : result.errors) ADD_FAILURE() << e.text;
    c.check();
  }
}

}  // namespace
