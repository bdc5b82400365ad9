// Frame pacing on a virtual clock, the key queue, and the headless run that
// the tracker's tests drive the program with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/controls.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/rt.h"
#include "support.h"

namespace {

// A clock that moves only by the sleeps, which it records.
class SleepLog final : public Backend {
 public:
  double now_ms() override { return now; }
  // The clock moves only here or when a test sets now directly, so the recorded sleeps are all the
  // time that passes.
  void sleep_ms(int ms) override {
    sleeps.push_back(ms);
    now += ms;
  }
  void present(const uint32_t*, int, int) override {}
  void set_title(const std::string&) override {}
  void set_icon(const uint32_t*, int, int) override {}
  void before_read_key() override { ++key_reads; }
  ErrorAnswer error_box(const std::string&, bool) override { return ErrorAnswer::Continue; }
  // Aborting makes any call that tries to end the program stop the test run loudly.
  [[noreturn]] void end_program(int) override { std::abort(); }

  // The virtual clock starts at 1000 ms; the tests below count from there.
  double now = 1000;
  std::vector<int> sleeps;
  int key_reads = 0;
};

class RuntimePacing : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_begin();
    // The backend is swapped after headless_begin, so pacing reads this clock for the rest of the
    // test.
    rt_set_backend(&clock);
  }
  // Starts the runtime afresh before clock, a member of the fixture, is destroyed with it.
  void TearDown() override { headless_begin(); }
  SleepLog clock;
};

TEST_F(RuntimePacing, FirstFrameIsImmediateThenWholeMillisecondSleepsOfAtLeastOne) {
  // The first call only starts the schedule, at T = 1000, and returns without sleeping.
  rt_frame_limit(30);
  EXPECT_TRUE(clock.sleeps.empty());
  EXPECT_EQ(clock.now, 1000);
  rt_frame_limit(30);  // 33 ms, then 0.33 ms left: a sleep of 1
  EXPECT_EQ(clock.sleeps, (std::vector<int>{33, 1}));
  rt_frame_limit(30);  // the next frame is due at 1066.67; now is 1034
  EXPECT_EQ(clock.sleeps, (std::vector<int>{33, 1, 32, 1}));
  EXPECT_EQ(clock.now, 1067);
}

TEST_F(RuntimePacing, SteadyCadenceAveragesThePeriod) {
  rt_frame_limit(30);
  // 300 frames at 30 per second take 10000 virtual ms, so the clock should end near 11000.
  for (int i = 0; i < 300; ++i) rt_frame_limit(30);
  EXPECT_NEAR(clock.now, 1000 + 300 * 1000.0 / 30, 1.5);
  // No sleep is ever shorter than 1 ms.
  for (int s : clock.sleeps) EXPECT_GE(s, 1);
}

TEST_F(RuntimePacing, LateFrameRestartsTheCadenceAndSlightlyLateOneCatchesUp) {
  rt_frame_limit(30);  // T = 1000
  clock.now += 100;    // a slow pass: more than a period and 32 ms late
  rt_frame_limit(30);  // returns at once and restarts from now
  EXPECT_TRUE(clock.sleeps.empty());
  rt_frame_limit(30);
  // The restarted schedule makes the next frame due one period after 1100, about 1133.3.
  EXPECT_NEAR(clock.now, 1100 + 1000.0 / 30, 1.0);

  const double before = clock.now;
  clock.now += 50;  // late, but within the 32 ms allowance
  rt_frame_limit(30);
  rt_frame_limit(30);  // due at the old schedule: only ~16.7 ms after
  // The extra 50 ms was absorbed: the next two frames took less than 20 ms beyond it instead of
  // two full periods.
  EXPECT_LT(clock.now - before - 50, 20);
}

TEST_F(RuntimePacing, ClockBehindTheNextFrameTimeRestartsIt) {
  rt_frame_limit(30);
  rt_frame_limit(30);  // T = 1033.33
  clock.now = 500;     // a clock that went back
  rt_frame_limit(30);
  // A clock earlier than the schedule makes the call return without sleeping and restart from 500.
  EXPECT_EQ(clock.sleeps.size(), 2u);  // returned at once
  rt_frame_limit(30);
  // The next frame comes one period later: 33 ms plus the 1 ms minimum, 534.
  EXPECT_NEAR(clock.now, 534, 1);
}

// ---- keys ------------------------------------------------------------------------------

TEST(RuntimeKeys, FifteenWaitAndTheSixteenthIsDropped) {
  headless_begin();
  // The queue accepts 15 keys and reports each as taken.
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(rt_queue_key({static_cast<uint8_t>('a' + i), 0}));
  // A sixteenth key is refused while 15 are waiting.
  EXPECT_FALSE(rt_queue_key({'z', 0}));
  headless_type("y");  // dropped as well
  // Keys come out in the order they were queued.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(rt_read_key(), std::string(1, static_cast<char>('a' + i)));
  // An empty queue reads as the empty string.
  EXPECT_EQ(rt_read_key(), "");
  EXPECT_TRUE(rt_queue_key({'q', 0}));  // room again
  EXPECT_EQ(rt_read_key(), "q");
}

TEST(RuntimeKeys, KeyTextsOfOrdinaryAndExtendedKeys) {
  headless_begin();
  // The second field is a scan code; with no character, the key reads as NUL followed by that
  // code.
  rt_queue_key({0, 59});   // F1
  rt_queue_key({13, 0});   // Enter
  rt_queue_key({0, 134});  // F12
  rt_queue_key({'A', 72}); // the character wins over a scan code
  const std::string f1 = rt_read_key();
  ASSERT_EQ(f1.size(), 2u);
  EXPECT_EQ(f1[0], '\0');
  EXPECT_EQ(static_cast<unsigned char>(f1[1]), 59);
  EXPECT_EQ(rt_read_key(), "\r");
  // F12's scan code 134 is 0x86.
  EXPECT_EQ(rt_read_key(), std::string("\0\x86", 2));
  EXPECT_EQ(rt_read_key(), "A");
  rt_clear_keys();
  EXPECT_EQ(rt_read_key(), "");
}

TEST(RuntimeKeys, ReadingAskTheBackendFirst) {
  headless_begin();
  SleepLog backend;
  rt_set_backend(&backend);
  rt_read_key();
  rt_read_key();
  // before_read_key runs once for each read, even when no key is waiting.
  EXPECT_EQ(backend.key_reads, 2);
  // Restores the runtime before the local backend goes out of scope.
  headless_begin();
}

TEST(RuntimeKeys, LowerCaseTouchesOnlyAToZ) {
  // Only A to Z change; the neighbours @, [, backtick and { are untouched.
  EXPECT_EQ(rt_lower_case("AZaz@[`{09 Y"), "azaz@[`{09 y");
  // A NUL inside the text and a byte above 127 pass through unchanged.
  EXPECT_EQ(rt_lower_case(std::string("\0H\xC4", 3)), std::string("\0h\xC4", 3));
  EXPECT_EQ(rt_lower_case(""), "");
}

// ---- the headless run --------------------------------------------------------------------

std::vector<std::string> g_keys;

void read_keys_for_ever() {
  // Never returns by itself; the headless run ends it once the script and idle reads are used up.
  for (;;) g_keys.push_back(rt_read_key());
}

TEST(RuntimeHeadless, ScriptStepsIdleReadsAndTheEnd) {
  g_keys.clear();
  HeadlessConfig config;
  config.script = {{2, {"a", "b"}}, {0, {}}, {1, {kKeyF1}}};
  config.idle_reads_at_end = 3;
  const HeadlessResult r = headless_run(config, read_keys_for_ever);
  EXPECT_TRUE(r.script_done);
  EXPECT_FALSE(r.ended);
  // Each step's number is the count of empty reads before its keys arrive. Two empty reads come
  // first, then a and b, one per read; the empty step adds nothing; then one empty read before F1,
  // and three idle reads at the end.
  EXPECT_EQ(g_keys, (std::vector<std::string>{"", "", "a", "b", "", kKeyF1, "", "", ""}));
}

TEST(RuntimeHeadless, AStepOfSixteenKeysLosesTheLast) {
  g_keys.clear();
  HeadlessConfig config;
  config.script.push_back({0, {}});
  // 16 keys in one step meet the queue limit of 15.
  for (int i = 0; i < 16; ++i) config.script[0].keys.push_back(std::string(1, static_cast<char>('a' + i)));
  headless_run(config, read_keys_for_ever);
  ASSERT_EQ(g_keys.size(), 15u);
  // The sixteenth key, p, was dropped, so the last read was o.
  EXPECT_EQ(g_keys.back(), "o");
}

int g_presented_seen = 0;

void draw_two_frames() {
  rt_set_title("Orvanta");
  const Image screen = rt_new_image(320, 200);
  rt_set_screen(screen);
  const Image icon = rt_new_image(16, 8);
  rt_set_icon(icon);
  for (int i = 0; i < 2; ++i) {
    rt_clear_image(rt_rgb(i, 0, 0));
    // Paces the two frames on the run's virtual clock; the first frame does not wait.
    rt_frame_limit(30);
    rt_present();
  }
  // The read with an empty script finishes the run.
  rt_read_key();
}

TEST(RuntimeHeadless, FramesTitleIconAndVirtualTime) {
  g_presented_seen = 0;
  HeadlessConfig config;
  config.on_present = [] { ++g_presented_seen; };
  const HeadlessResult r = headless_run(config, draw_two_frames);
  EXPECT_TRUE(r.script_done);
  EXPECT_EQ(r.title, "Orvanta");
  EXPECT_EQ(r.icon_width, 16);
  EXPECT_EQ(r.icon_height, 8);
  EXPECT_EQ(r.frames_presented, 2);
  EXPECT_EQ(g_presented_seen, 2);
  ASSERT_EQ(r.frames.size(), 2u);
  EXPECT_EQ(r.frames[1].width, 320);
  // Frame 0 was cleared with rgb(0,0,0) and frame 1 with rgb(1,0,0).
  EXPECT_EQ(r.frames[0].at(319, 199), 0xFF000000u);
  EXPECT_EQ(r.frames[1].at(0, 0), 0xFF010000u);
  EXPECT_EQ(r.virtual_ms, 1034);  // one period: 33 ms and the 1 ms minimum
  EXPECT_TRUE(r.errors.empty());

  // Frames are still counted but their pixels are not kept.
  config.keep_frames = false;
  const HeadlessResult lean = headless_run(config, draw_two_frames);
  EXPECT_EQ(lean.frames_presented, 2);
  EXPECT_TRUE(lean.frames.empty());
}

std::string g_seen_dir;

TEST(RuntimeHeadless, RunsInTheWorkingFolderAndComesBack) {
  support::TempDir dir;
  char* before = getcwd(nullptr, 0);
  HeadlessConfig config;
  config.working_dir = dir.path;
  headless_run(config, [] {
    char* here = getcwd(nullptr, 0);
    g_seen_dir = here;
    std::free(here);
  });
  char* after = getcwd(nullptr, 0);
  // The run goes back to the folder it started from.
  EXPECT_EQ(std::string(after), std::string(before));
  char* real = realpath(dir.path.c_str(), nullptr);
  // getcwd gives the resolved path, so the temporary folder is compared in its resolved form as
  // well.
  EXPECT_EQ(g_seen_dir, std::string(real));
  std::free(before);
  std::free(after);
  std::free(real);
}

TEST(RuntimeHeadless, ARunStartsFromAFreshRuntime) {
  headless_begin();
  // The queued x and the screen belong to the runtime before the run; the run must not see them.
  rt_queue_key({'x', 0});
  rt_set_screen(rt_new_image(2, 2));
  g_keys.clear();
  const HeadlessResult r = headless_run({}, [] {
    g_keys.push_back(rt_read_key());
    // Never reached: the run ended at the read.
    rt_present();  // no screen in this run
  });
  EXPECT_EQ(g_keys, std::vector<std::string>{});  // the script was used up at the first read
  EXPECT_TRUE(r.script_done);

  HeadlessConfig one_key;
  one_key.script = {{0, {"k"}}};
  const HeadlessResult r2 = headless_run(one_key, [] {
    g_keys.push_back(rt_read_key());
    rt_present();
  });
  EXPECT_EQ(g_keys, std::vector<std::string>{"k"});
  // With no screen carried over from before the run, the present reports 258.
  ASSERT_EQ(r2.errors.size(), 1u);
  EXPECT_EQ(r2.errors[0].number, 258);
  // The run ended when the function returned, not by using up the script.
  EXPECT_FALSE(r2.script_done);
}

}  // namespace
