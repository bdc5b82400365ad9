// The controls screen's keys: rebinding with the displaced control moved to a
// free key, the reset question, and which keys write tracker.dat.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/controls.h"
#include "platform/headless/headless.h"
#include "platform/rt.h"
#include "screens/controls_screen.h"
#include "support.h"
#include "text/font.h"
#include "tracker/state.h"

namespace {

using support::kPgUp;

std::vector<ScriptStep> operator+(std::vector<ScriptStep> a, const std::vector<ScriptStep>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A tracker.dat with character 1 selected, the given 24 bindings (controls
// -7..16) and every character's progress zero.
std::vector<uint8_t> file_with_bindings(const std::vector<float>& keys) {
  std::vector<uint8_t> bytes(398, 0);
  bytes[0] = 1;
  for (size_t i = 0; i < keys.size(); ++i) std::memcpy(&bytes[1 + 4 * i], &keys[i], 4);
  return bytes;
}

struct TrackerRun {
  support::SavedProgress saved;
  HeadlessResult result;
};

// Runs the tracker from start-up with the keys, optionally over a given
// tracker.dat, and decodes the file it leaves.
TrackerRun run(const std::vector<ScriptStep>& script, const std::vector<uint8_t>* file = nullptr) {
  support::TempDir dir;
  support::write_fixture_data(dir.path);
  if (file) support::write_bytes(dir.file("tracker.dat"), *file);
  TrackerRun r;
  r.result = support::run_tracker(dir, script);
  r.saved = support::decode_progress(support::read_bytes(dir.file("tracker.dat")));
  return r;
}

// The 24 saved bindings, as (control, key index) for comparison.
std::map<int, float> bindings_of(const support::SavedProgress& p) {
  std::map<int, float> out;
  for (int c = -7; c <= 16; ++c) out[c] = p.control_key[c + 7];
  return out;
}

std::map<int, float> defaults_with(const std::map<int, float>& changes) {
  std::map<int, float> out;
  for (int c = -7; c <= 16; ++c) out[c] = controls.default_control_key(c);
  for (auto [c, k] : changes) out[c] = k;
  return out;
}

TEST(ControlsScreen, Rebinding) {
  struct Case {
    const char* what;
    std::vector<ScriptStep> script;
    std::map<int, float> changed;  // from the defaults
  };
  const std::vector<Case> cases = {
      {"control 1 to X: control 2 moves to the first free key, 4, and its twin to $",
       support::keys({kKeyF1, kKeyEnter, "x", kKeyEsc}),
       {{1, 34}, {-7, 90}, {2, 4}, {-6, 60}}},
      {"Up then Down wraps round to control 1",
       support::keys({kKeyF1, kKeyUp, kKeyDown, kKeyEnter, "x", kKeyEsc}),
       {{1, 34}, {-7, 90}, {2, 4}, {-6, 60}}},
      {"control 8 to PgUp: control 15 gets the key just given up",
       support::keys({kKeyF1, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter,
                      kPgUp, kKeyEsc}),
       {{8, 55}, {15, 1}}},
      {"control 7 to 1: its twin to !, control 8 to 4",
       support::keys({kKeyF1, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, "1", kKeyEsc}),
       {{7, 1}, {-1, 57}, {8, 4}}},
      {"Space refused for control 1", support::keys({kKeyF1, kKeyEnter, " ", kKeyEsc}), {}},
      {"Space accepted for control 16", support::keys({kKeyF1, kKeyUp, kKeyEnter, " ", kKeyEsc}), {{16, 50}}},
      {"an upper-case letter is refused", support::keys({kKeyF1, kKeyEnter, "X", kKeyEsc}), {}},
      {"a shifted symbol is refused", support::keys({kKeyF1, kKeyUp, kKeyEnter, "$", kKeyEsc}), {}},
      {"the key a control already holds changes nothing", support::keys({kKeyF1, kKeyEnter, "z", kKeyEsc}), {}},
      {"a key typed during the opening frames waits for the screen",
       std::vector<ScriptStep>{ScriptStep{0, {kKeyF1, kKeyDown}}} + support::keys({kKeyEnter, "b", kKeyEsc}),
       {{2, 12}, {-6, 68}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TrackerRun r = run(c.script);
    EXPECT_TRUE(r.result.script_done);
    EXPECT_TRUE(r.result.errors.empty());
    EXPECT_EQ(bindings_of(r.saved), defaults_with(c.changed));
  }
}

// Bindings read from a file are compared as they are: a value that is not a
// whole number is never the holder of a key, and of several holders only the
// highest-numbered control is moved.
TEST(ControlsScreen, BindingsFromAFileAreTakenAsTheyAre) {
  init_controls();
  struct Case {
    const char* what;
    std::map<int, float> in_file;  // over the defaults
    std::map<int, float> after;    // over the defaults
  };
  const std::vector<Case> cases = {
      {"control 2 at 34.5 shows X but does not hold it",
       {{2, 34.5f}},
       {{1, 34}, {-7, 90}, {2, 34.5f}}},
      {"controls 2 and 3 both on X: only 3 moves",
       {{3, 34}, {-5, 90}},
       {{1, 34}, {-7, 90}, {3, 4}, {-5, 60}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> keys;
    for (auto [control, key] : defaults_with(c.in_file)) keys.push_back(key);
    const std::vector<uint8_t> file = file_with_bindings(keys);
    const TrackerRun r = run(support::keys({kKeyF1, kKeyEnter, "x", kKeyEsc}), &file);
    EXPECT_EQ(bindings_of(r.saved), defaults_with(c.after));
  }
}

// Whatever key ends edit mode, the next Esc leaves the screen, so the z after
// it adds a use on the main screen.
TEST(ControlsScreen, AnyKeyWhileChoosingOnlyEndsEditMode) {
  for (const std::string& key : std::vector<std::string>{kKeyEsc, kKeyEnter, kKeyF1, kKeyF12, "\t"}) {
    SCOPED_TRACE(testing::PrintToString(key));
    const TrackerRun r = run(support::keys({kKeyF1, kKeyEnter, key, kKeyEsc, "z"}));
    EXPECT_EQ(bindings_of(r.saved), defaults_with({}));
    EXPECT_GT(r.saved.character[1].category_exp[1], 0) << "z did not reach the main screen";
  }
}

TEST(ControlsScreen, ResetQuestion) {
  init_controls();
  const std::vector<uint8_t> file = file_with_bindings(std::vector<float>(24, 10.0f));
  struct Case {
    std::vector<std::string> keys;
    bool reset;
  };
  const std::vector<Case> cases = {
      {{kKeyF1, kKeyF12, "y", kKeyEsc}, true},
      {{kKeyF1, kKeyF12, "Y", kKeyEsc}, true},
      {{kKeyF1, kKeyF12, "n", kKeyEsc}, false},
      {{kKeyF1, kKeyF12, "N", kKeyEsc}, false},
      // Esc, Enter, other letters and F1 leave the question open until the y.
      {{kKeyF1, kKeyF12, kKeyEsc, kKeyEnter, "q", kKeyF1, kKeyF12, "y", kKeyEsc}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    std::vector<ScriptStep> script;
    for (const std::string& k : c.keys) script.push_back(ScriptStep{0, {k}});
    const TrackerRun r = run(script, &file);
    std::map<int, float> expected;
    for (int k = -7; k <= 16; ++k) expected[k] = c.reset ? controls.default_control_key(k) : 10.0f;
    EXPECT_EQ(bindings_of(r.saved), expected);
  }
}

TEST(ControlsScreen, OpeningBoxesGrowOverTheUndarkenedMainScreen) {
  const TrackerRun r = run(support::keys({kKeyF1, kKeyEsc}));
  const std::vector<Frame>& f = r.result.frames;
  ASSERT_EQ(f.size(), 7u) << "main screen, four opening frames, the screen, main screen";
  const Frame& main = f[0];
  auto darkened = [](uint32_t p) {
    return 0xFF000000u | ((p >> 1) & 0x7F7F7Fu);
  };
  struct Box {
    int x1, y1, x2, y2;
  };
  const Box boxes[4] = {{125, 79, 195, 121}, {90, 58, 230, 142}, {55, 37, 265, 163}, {20, 16, 300, 184}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Box& b = boxes[i];
    const Frame& frame = f[1 + i];
    EXPECT_EQ(frame.at(b.x1, b.y1), 0xFF000000u);
    EXPECT_EQ(frame.at(b.x2, b.y2), 0xFF000000u);
    EXPECT_EQ(frame.at(b.x1 - 1, b.y1), main.at(b.x1 - 1, b.y1));
    EXPECT_EQ(frame.at(b.x2 + 1, b.y2), main.at(b.x2 + 1, b.y2));
    EXPECT_EQ(frame.at(5, 5), main.at(5, 5));
  }
  EXPECT_NE(main.at(5, 5), 0xFF000000u) << "the fixture portrait is not black";
  EXPECT_EQ(f[5].at(5, 5), darkened(main.at(5, 5)));
  EXPECT_EQ(f[5].at(19, 16), darkened(main.at(19, 16)));
}

// ---- which keys write tracker.dat -----------------------------------------------

// The controls screen run on its own over a marker file: at every presented
// frame the file is compared with the marker and the marker put back, so each
// write shows at the first frame after it.
const std::vector<uint8_t> kMarker(398, 0xEE);
std::string marker_path;
std::vector<bool> written_by_frame;
bool written_at_end = false;

bool take_write() {
  const bool changed = support::read_bytes(marker_path) != kMarker;
  if (changed) support::write_bytes(marker_path, kMarker);
  return changed;
}

TEST(ControlsScreen, WritesAfterEveryKeyButTheEscThatLeaves) {
  struct Case {
    std::vector<std::string> keys;
    std::string writes;  // per key: W when the file was written after it
  };
  const std::vector<Case> cases = {
      {{kKeyEsc}, "-"},
      {{kKeyDown, kKeyUp, "q", kKeyEsc}, "WWW-"},
      {{kKeyEnter, kKeyEsc, kKeyEsc}, "WW-"},
      {{kKeyEnter, "x", kKeyEsc}, "WW-"},
      {{kKeyF1, "a", "b", kKeyEsc}, "--W-"},           // once the help pages have closed
      {{kKeyF12, kKeyEsc, kKeyEnter, "q", "N", kKeyEsc}, "----W-"},  // not while the question is open
      {{kKeyF12, "y", kKeyEsc}, "-W-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    support::TempDir dir;
    support::write_fixture_data(dir.path);
    marker_path = dir.file("tracker.dat");
    support::write_bytes(marker_path, kMarker);
    written_by_frame.clear();
    written_at_end = false;

    HeadlessConfig config;
    config.keep_frames = false;
    for (const std::string& k : c.keys) config.script.push_back(ScriptStep{0, {k}});
    config.on_present = [] { written_by_frame.push_back(take_write()); };
    const HeadlessResult result = support::run_set_up(dir.path, config, [] {
      controls_screen();
      written_at_end = take_write();
    });
    EXPECT_FALSE(result.script_done) << "the screen did not return at the last Esc";
    EXPECT_TRUE(result.errors.empty());

    // Four opening frames, then one frame before each key is read.
    ASSERT_EQ(written_by_frame.size(), 4 + c.keys.size());
    std::string writes;
    for (size_t j = 0; j + 1 < c.keys.size(); ++j) writes += written_by_frame[5 + j] ? 'W' : '-';
    writes += written_at_end ? 'W' : '-';
    EXPECT_EQ(writes, c.writes);
    for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(written_by_frame[i]) << "frame " << i;
  }
}

}  // namespace
