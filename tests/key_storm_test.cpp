// A long seeded storm of keys through the real tracker, headless: every
// default binding and its Shift twin, the dialogs' and screens' own keys,
// the hidden sequence's letters and random key texts, now and then several
// at once. After every presented frame the state and "tracker.dat" must
// agree and hold only values the tracker can make.
//
// Every presented frame is a sound place for the check: the main loop saves
// right after settling and before its first frame, the dialogs and prompts
// change nothing until they close, and the controls screen saves after every
// key it acts on, before its next frame. So whenever a frame is shown, the
// file holds the state in memory, and that state is a settled one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/controls.h"
#include "game/game_tables.h"
#include "platform/headless/headless.h"
#include "support.h"
#include "tracker/state.h"

namespace {

using support::TempDir;

constexpr size_t kFileSize = 398;

// The keys of the storm with their weights.
struct WeightedKey {
  std::string text;
  int weight;
};

std::vector<WeightedKey> storm_mix() {
  init_controls();  // the default bindings' key texts; each run resets the tables
  std::vector<WeightedKey> mix;
  for (int c = 1; c <= 16; ++c) {
    const std::string& plain = controls.key_text(rt_index(controls.default_control_key(c)));
    mix.push_back({plain, c <= 7 ? 3 : 2});
    if (c <= 7) mix.push_back({controls.key_text(rt_index(controls.default_control_key(c - 8))), 1});
  }
  for (char d = '0'; d <= '9'; ++d) mix.push_back({std::string(1, d), 1});
  for (const std::string& k : {std::string("-"), kKeyBackspace, std::string("y"), std::string("n"),
                               std::string("Y"), std::string("N"), kKeyUp, kKeyDown})
    mix.push_back({k, 2});
  mix.push_back({kKeyEnter, 5});
  mix.push_back({kKeyEsc, 4});
  mix.push_back({kKeyF1, 1});
  mix.push_back({kKeyF12, 1});
  for (char c : std::string("plomb")) mix.push_back({std::string(1, c), 1});
  mix.push_back({"", 3});  // placeholder: a random byte
  mix.push_back({"", 1});  // placeholder: a random extended key
  return mix;
}

// About count keys from the seed. Single keys of the mix come between short
// runs that reach deeper: a Shift twin with digits (a minus and a Backspace
// at times) and Enter or Esc; a turn; a visit to the controls screen that
// moves the cursor, picks a new key and may open the help or the reset
// question; F12 with its prompts; the hidden sequence; a walk through the
// characters; every category filled to its cap at once. Now and then several
// keys are typed at once (the queue drops what does not fit) or a few frames
// pass without a key.
std::vector<ScriptStep> storm_script(uint32_t seed, int count) {
  const std::vector<WeightedKey> mix = storm_mix();
  std::vector<int> weights;
  for (const WeightedKey& k : mix) weights.push_back(k.weight);
  std::mt19937 rng(seed);
  std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
  std::discrete_distribution<int> run_kind({30, 6, 3, 2, 1, 1, 3, 1});
  std::uniform_int_distribution<int> byte(1, 255), percent(0, 99), small(1, 20), digit(0, 9);
  auto chance = [&](int p) { return percent(rng) < p; };

  auto any_key = [&]() -> std::string {
    const size_t i = pick(rng);
    if (i == mix.size() - 2) return std::string(1, static_cast<char>(byte(rng)));
    if (i == mix.size() - 1) return support::ext(byte(rng));
    return mix[i].text;
  };
  auto default_key = [](int control) {
    return controls.key_text(rt_index(controls.default_control_key(control)));
  };
  auto yes_no = [&] { return std::string(chance(50) ? "y" : "n"); };

  std::vector<std::string> keys;
  while (static_cast<int>(keys.size()) < count) {
    switch (run_kind(rng)) {
      case 0:
        keys.push_back(any_key());
        break;
      case 1: {  // counted uses
        keys.push_back(default_key(-1 - small(rng) % 7));
        if (chance(25)) keys.push_back("-");
        for (int n = 1 + small(rng) % 3; n > 0; --n) keys.push_back(std::to_string(digit(rng)));
        if (chance(15)) keys.push_back(kKeyBackspace);
        keys.push_back(chance(85) ? kKeyEnter : kKeyEsc);
        break;
      }
      case 2: {  // a turn
        for (int n = 1 + small(rng) % 5; n > 0; --n) keys.push_back(default_key(8 + small(rng) % 3));
        keys.push_back(chance(80) ? kKeyEnter : kKeyEsc);
        break;
      }
      case 3: {  // the controls screen
        keys.push_back(kKeyF1);
        for (int n = small(rng) % 8; n > 0; --n) keys.push_back(chance(50) ? kKeyUp : kKeyDown);
        keys.push_back(kKeyEnter);
        keys.push_back(any_key());
        if (chance(30)) keys.insert(keys.end(), {kKeyF1, any_key(), any_key()});
        if (chance(20)) keys.insert(keys.end(), {kKeyF12, yes_no()});
        keys.push_back(kKeyEsc);
        break;
      }
      case 4:  // reset, or not
        keys.insert(keys.end(), {kKeyF12, yes_no(), yes_no()});
        break;
      case 5:
        for (char c : std::string("plomb")) keys.push_back(std::string(1, c));
        break;
      case 6:  // a walk through the characters
        for (int n = 1 + small(rng) % 6, control = chance(50) ? 11 : 12; n > 0; --n)
          keys.push_back(default_key(control));
        break;
      default:  // every category of the selected character to its cap
        for (int m = 1; m <= 7; ++m) keys.insert(keys.end(), {default_key(-8 + m), "9", "9", "9", kKeyEnter});
        break;
    }
  }

  std::vector<ScriptStep> steps;
  for (size_t i = 0; i < keys.size();) {
    ScriptStep step;
    const int roll = percent(rng);
    if (roll < 5) step.idle_reads = 1 + small(rng) % 3;
    const size_t burst = roll >= 97 ? static_cast<size_t>(small(rng)) : 1;
    for (size_t k = 0; k < burst && i < keys.size(); ++k) step.keys.push_back(keys[i++]);
    steps.push_back(std::move(step));
  }
  return steps;
}

// What the file and the state may hold; returns a description of the first
// fault, or "" when there is none.
std::string check_state(const std::vector<uint8_t>& file) {
  std::ostringstream fault;
  if (file.size() != kFileSize) {
    fault << "tracker.dat is " << file.size() << " bytes";
    return fault.str();
  }
  const support::SavedProgress saved = support::decode_progress(file);
  if (saved.current_character != progress.current_character)
    fault << "file's character " << int{saved.current_character} << " is not the state's; ";
  if (progress.current_character < 1 || progress.current_character > 7)
    fault << "selected character " << int{progress.current_character} << "; ";
  for (int k = -7; k <= 16; ++k) {
    const float in_memory = controls.control_key(k);
    if (std::memcmp(&saved.control_key[k + 7], &in_memory, sizeof(float)) != 0)
      fault << "binding of control " << k << " differs from the file; ";
  }
  for (int c = 1; c <= 7; ++c) {
    const support::SavedCharacter& s = saved.character[c];
    const int count = game.move_count(c);
    const int next = progress.next_move(c);
    if (s.ring_bonus != progress.ring_bonus(c) || s.next_move != next)
      fault << "character " << c << ": ring or next move differs from the file; ";
    if (progress.ring_bonus(c) != 0 && progress.ring_bonus(c) != 2)
      fault << "character " << c << ": ring " << int{progress.ring_bonus(c)} << "; ";
    bool all_learned = true;
    for (int d = 1; d <= 13; ++d) {
      const int learned = progress.move_learned(c, d);
      if (s.move_learned[d] != learned) fault << "character " << c << " move " << d << " differs; ";
      if (d > count ? learned != 0 : (learned != 0 && learned != -1))
        fault << "character " << c << " move " << d << " marked " << learned << "; ";
      if (d <= count && learned == 0) all_learned = false;
    }
    if (next == 0 ? !all_learned : (next < 1 || next > count || progress.move_learned(c, next) != 0))
      fault << "character " << c << ": next move " << next << " is not its lowest-free kind; ";
    int buttons = 0, points = 0, counted = 0;
    bool ended = false;
    for (int m = 1; m <= 7; ++m) {
      const int exp = progress.category_exp(c, m);
      const int button = progress.last_turn_buttons(c, m);
      const int uses = progress.last_turn_counts(c, m);
      if (s.category_exp[m] != exp || s.last_turn_buttons[m] != button || s.last_turn_counts[m] != uses)
        fault << "character " << c << " category " << m << " differs from the file; ";
      if (exp < 0 || exp > game.category_exp_cap(c, m))
        fault << "character " << c << " category " << m << ": EXP " << exp << " outside 0 to cap "
              << game.category_exp_cap(c, m) << "; ";
      if (button < 0 || button > 3 || (ended && button != 0))
        fault << "character " << c << " turn slot " << m << ": button " << button << "; ";
      if (button == 0) ended = true;
      if (button > 0 && !ended) ++buttons, points += button;
      if (uses < 0 || uses > 7) fault << "character " << c << " category " << m << ": " << uses << " uses; ";
      counted += uses;
    }
    if (points > 7 || counted != buttons)
      fault << "character " << c << ": last turn of " << buttons << " buttons, " << points
            << " points, counted " << counted << " uses; ";
  }
  return fault.str();
}

class KeyStorm : public ::testing::TestWithParam<uint32_t> {};

TEST_P(KeyStorm, StateAndFileStaySoundThroughEveryScreen) {
  TempDir dir;
  support::write_fixture_data(dir.path);
  const std::string dat = dir.file("tracker.dat");

  std::string first_fault;
  int64_t checks = 0;
  // How far the storm reached, so that a storm that never leaves the main
  // screen cannot pass unnoticed.
  bool rebound = false, learned = false, all_learned = false;
  bool selected[8] = {};

  HeadlessConfig config;
  config.keep_frames = false;
  config.error_answer = ErrorAnswer::End;  // any reported error ends the run early
  config.on_present = [&] {
    ++checks;
    if (!first_fault.empty()) return;
    const std::string fault = check_state(support::read_bytes(dat));
    if (!fault.empty()) {
      first_fault = "at frame " + std::to_string(checks) + ": " + fault;
      return;
    }
    for (int k = 1; k <= 16; ++k)
      if (controls.control_key(k) != controls.default_control_key(k)) rebound = true;
    const int cur = progress.current_character;
    selected[cur] = true;
    for (int d = 1; d <= game.move_count(cur); ++d)
      if (progress.move_learned(cur, d) != 0 && !(cur == 7 && d <= 7)) learned = true;
    if (progress.next_move(cur) == 0) all_learned = true;
  };

  const HeadlessResult r = support::run_tracker(dir, storm_script(GetParam(), 1500), config);

  for (const ReportedError& e : r.errors) ADD_FAILURE() << "reported: " << e.text;
  EXPECT_TRUE(r.script_done) << "the run did not end with its script";
  EXPECT_EQ(first_fault, "");
  EXPECT_TRUE(rebound) << "no control was ever rebound";
  EXPECT_TRUE(learned) << "no move was ever learned";
  EXPECT_TRUE(all_learned) << "no character ever had every move learned";
  for (int c = 1; c <= 7; ++c) EXPECT_TRUE(selected[c]) << "character " << c << " never selected";
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeyStorm, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
