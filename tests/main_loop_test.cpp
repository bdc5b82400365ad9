// The main loop's pass: clamp, learning, save, and at least one frame per key.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "progress_layout.h"
#include "support.h"
#include "tracker/state.h"

namespace {

using support::TempDir;

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { support::write_fixture_data(dir.path); }
  std::string dat() const { return dir.file("tracker.dat"); }
  TempDir dir;
};

TEST_F(MainLoopTest, FirstStartSavesTheStartingStateWithThePresetClamped) {
  const HeadlessResult r = support::run_tracker(dir, {});
  EXPECT_TRUE(r.errors.empty()) << r.errors.front().text;
  EXPECT_EQ(support::read_bytes(dat()), layout::first_start_file());
}

// A file goes in, the first pass settles it, and its save comes out.
struct SettleCase {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> before;
  std::function<void(std::vector<uint8_t>&)> after;  // applied to the input for the expected file
  bool flashes;                                       // the pass learned something
};

void set_exp(std::vector<uint8_t>& b, int c, std::initializer_list<int> exp) {
  int m = 1;
  for (int e : exp) layout::put_i16(b, layout::category_exp(c, m++), static_cast<int16_t>(e));
}
void set_learned(std::vector<uint8_t>& b, int c, std::initializer_list<int> slots, int8_t v = -1) {
  for (int d : slots) layout::put_i8(b, layout::move_learned(c, d), v);
}

TEST_F(MainLoopTest, SettleClampsEveryCharacterAndLearnsForTheSelectedOne) {
  using layout::next_move;
  const std::vector<SettleCase> cases = {
      {"three moves in one pass, requirements met exactly",
       [](auto& b) { set_exp(b, 1, {40, 0, 0, 0, 20, 0, 30}); },
       [](auto& b) {
         set_learned(b, 1, {1, 2, 3});
         layout::put_i8(b, next_move(1), 4);
       },
       true},
      {"one short of a requirement learns nothing",
       [](auto& b) { set_exp(b, 1, {29, 0, 0, 0, 0, 0, 10}); }, [](auto&) {}, false},
      {"only the selected character learns",
       [](auto& b) { set_exp(b, 2, {30, 0, 0, 0, 0, 0, 10}); }, [](auto&) {}, false},
      {"all learned gets an un-learned move back",
       [](auto& b) {
         set_learned(b, 1, {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13});
         layout::put_i8(b, next_move(1), 0);
       },
       [](auto& b) { layout::put_i8(b, next_move(1), 5); }, true},
      {"all learned relearns at once when the EXP still meets it",
       [](auto& b) {
         set_learned(b, 1, {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13});
         layout::put_i8(b, next_move(1), 0);
         set_exp(b, 1, {440, 340, 100, 50, 310, 90, 430});
       },
       [](auto& b) {
         set_learned(b, 1, {5});
         layout::put_i8(b, next_move(1), 0);
       },
       true},
      {"an already learned next move that is met is marked again, the lowest unlearned follows",
       [](auto& b) {
         set_learned(b, 1, {2});
         layout::put_i8(b, next_move(1), 2);
         set_exp(b, 1, {40, 0, 0, 0, 0, 0, 11});
       },
       [](auto& b) {
         set_learned(b, 1, {1});
         layout::put_i8(b, next_move(1), 3);
       },
       true},
      {"an already learned next move that is not met stays",
       [](auto& b) {
         set_learned(b, 1, {2});
         layout::put_i8(b, next_move(1), 2);
       },
       [](auto&) {}, false},
      {"EXP below 0 and above the cap is clamped for all seven characters",
       [](auto& b) {
         set_exp(b, 3, {0, -5, 0, 0, 0, 0, 0});
         set_exp(b, 6, {1000, 290, 0, 0, 0, 0, 0});
         set_exp(b, 4, {0, 0, 0, 0, 0, 0, -32768});
         set_exp(b, 2, {390, 341, 100, 50, 260, 40, 295});
       },
       [](auto& b) {
         set_exp(b, 3, {0, 0, 0, 0, 0, 0, 0});
         set_exp(b, 6, {340, 290, 0, 0, 0, 0, 0});
         set_exp(b, 4, {0, 0, 0, 0, 0, 0, 0});
         set_exp(b, 2, {390, 340, 100, 50, 260, 40, 295});
       },
       false},
  };
  for (const SettleCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> input = layout::first_start_file();
    c.before(input);
    std::vector<uint8_t> expected = input;
    c.after(expected);
    support::write_bytes(dat(), input);

    const HeadlessResult r = support::run_tracker(dir, {});
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(support::read_bytes(dat()), expected);
    // Learning sets every panel to 5; one frame has been drawn and ticked since.
    const int flash = c.flashes ? 4 : 0;
    for (int m = 1; m <= 7; ++m) EXPECT_EQ(anim.panel_flash(m), flash) << "panel " << m;
  }
}

TEST_F(MainLoopTest, AKeyBoundToNothingStillMakesAFullPass) {
  // The first save is spoiled while the first frame waits for a key; the
  // pass after the unbound key must write the settled state again.
  int presented = 0;
  HeadlessConfig config;
  config.on_present = [&] {
    if (++presented == 1) {
      std::vector<uint8_t> spoiled = layout::first_start_file();
      layout::put_i16(spoiled, layout::category_exp(7, 6), 80);
      support::write_bytes(dat(), spoiled);
    }
  };
  const HeadlessResult r = support::run_tracker(dir, support::keys({"j"}), config);
  EXPECT_TRUE(r.script_done);
  EXPECT_EQ(support::read_bytes(dat()), layout::first_start_file());
}

TEST_F(MainLoopTest, EveryPassShowsAFrameEvenWhenKeysWait) {
  // Three keys already queued at the first read: each still gets its own
  // pass with a frame, then a frame waits for the next key.
  const HeadlessResult r = support::run_tracker(dir, {ScriptStep{0, {"j", "j", "z"}}});
  EXPECT_TRUE(r.script_done);
  EXPECT_EQ(r.frames_presented, 4);
  EXPECT_EQ(progress.category_exp(1, 1), 1);
}

}  // namespace
