// tracker.dat: every field at its offset, load and save round trip, short
// and long files, values a damaged file brings, and a file that cannot be
// written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/controls.h"
#include "progress_layout.h"
#include "support.h"
#include "tracker/progress_file.h"
#include "tracker/state.h"

namespace {

using support::TempDir;
namespace L = layout;

// A distinct value for each field, made from its offset.
int8_t v8(size_t at) { return static_cast<int8_t>((at * 7 + 3) & 0xFF); }
// Values differ per offset and v16 goes negative at low offsets, so sign handling shows: offset
// 112 gives 14672 - 20000 = -5328. The largest offset, 397, gives 32007, which still fits in
// int16. v8 keeps the low byte of at*7 + 3, and vf's quarter stays exact in a float.
int16_t v16(size_t at) { return static_cast<int16_t>(static_cast<int>(at) * 131 - 20000); }
float vf(size_t at) { return static_cast<float>(at) + 0.25f; }

// The 24 bindings, -7 to 16, take 96 bytes from offset 1. Seven 43-byte character blocks follow
// from 97, and 97 + 7*43 = 398 is the file size.
void fill_state_by_offset() {
  progress.current_character = v8(L::kCurrentCharacter);
  for (int k = -7; k <= 16; ++k) controls.control_key(k) = vf(L::control_key(k));
  for (int c = 1; c <= 7; ++c) {
    progress.ring_bonus(c) = v8(L::ring_bonus(c));
    progress.next_move(c) = v8(L::next_move(c));
    for (int d = 1; d <= 13; ++d) progress.move_learned(c, d) = v8(L::move_learned(c, d));
    for (int m = 1; m <= 7; ++m) {
      progress.category_exp(c, m) = v16(L::category_exp(c, m));
      progress.last_turn_buttons(c, m) = v8(L::last_turn_buttons(c, m));
      progress.last_turn_counts(c, m) = v8(L::last_turn_counts(c, m));
    }
  }
}

// Builds the file save_progress should write from the layout helpers alone, so the code under test
// is measured against an independent map.
std::vector<uint8_t> bytes_by_offset() {
  std::vector<uint8_t> b(L::kFileSize, 0);
  L::put_i8(b, L::kCurrentCharacter, v8(L::kCurrentCharacter));
  for (int k = -7; k <= 16; ++k) L::put_f32(b, L::control_key(k), vf(L::control_key(k)));
  for (int c = 1; c <= 7; ++c) {
    L::put_i8(b, L::ring_bonus(c), v8(L::ring_bonus(c)));
    L::put_i8(b, L::next_move(c), v8(L::next_move(c)));
    for (int d = 1; d <= 13; ++d) L::put_i8(b, L::move_learned(c, d), v8(L::move_learned(c, d)));
    for (int m = 1; m <= 7; ++m) {
      L::put_i16(b, L::category_exp(c, m), v16(L::category_exp(c, m)));
      L::put_i8(b, L::last_turn_buttons(c, m), v8(L::last_turn_buttons(c, m)));
      L::put_i8(b, L::last_turn_counts(c, m), v8(L::last_turn_counts(c, m)));
    }
  }
  return b;
}

// The state in memory holds exactly what the bytes say.
void expect_state_is(const std::vector<uint8_t>& b) {
  // Every field is compared by exact equality, the float bindings included.
  EXPECT_EQ(progress.current_character, L::get_i8(b, L::kCurrentCharacter));
  for (int k = -7; k <= 16; ++k)
    EXPECT_EQ(controls.control_key(k), L::get_f32(b, L::control_key(k))) << "control " << k;
  for (int c = 1; c <= 7; ++c) {
    SCOPED_TRACE("character " + std::to_string(c));
    EXPECT_EQ(progress.ring_bonus(c), L::get_i8(b, L::ring_bonus(c)));
    EXPECT_EQ(progress.next_move(c), L::get_i8(b, L::next_move(c)));
    for (int d = 1; d <= 13; ++d)
      EXPECT_EQ(progress.move_learned(c, d), L::get_i8(b, L::move_learned(c, d))) << "slot " << d;
    for (int m = 1; m <= 7; ++m) {
      EXPECT_EQ(progress.category_exp(c, m), L::get_i16(b, L::category_exp(c, m))) << "m " << m;
      EXPECT_EQ(progress.last_turn_buttons(c, m), L::get_i8(b, L::last_turn_buttons(c, m)));
      EXPECT_EQ(progress.last_turn_counts(c, m), L::get_i8(b, L::last_turn_counts(c, m)));
    }
  }
}

// load_progress and save_progress called on their own, in a headless
// runtime, in the temporary folder.
class ProgressFileDirect : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests read tracker.dat from the temporary folder while calling load and save with no
    // path, so the current folder is switched there. TearDown restores it and clears the state so
    // later tests start clean.
    old_dir = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    headless_begin();
    reset_tracker_state();
  }
  void TearDown() override {
    reset_tracker_state();
    std::filesystem::current_path(old_dir);
  }
  std::string dat() const { return dir.file("tracker.dat"); }
  TempDir dir;
  std::filesystem::path old_dir;
};

TEST_F(ProgressFileDirect, SaveWritesEveryFieldAtItsOffsetAndLoadGivesItBack) {
  fill_state_by_offset();
  // Index 0 is outside the file; after reset and load it must read 0, not 1234.
  progress.category_exp(0, 0) = 1234;  // element 0 is never saved
  save_progress();
  const std::vector<uint8_t> expected = bytes_by_offset();
  EXPECT_EQ(support::read_bytes(dat()), expected);

  reset_tracker_state();
  load_progress();
  expect_state_is(expected);
  EXPECT_EQ(progress.category_exp(0, 0), 0);
  EXPECT_TRUE(headless_errors().empty());
}

TEST_F(ProgressFileDirect, ShortFilesReadMissingBytesAsZeroAndTheSaveWritesAll398) {
  const std::vector<uint8_t> full = bytes_by_offset();
  // 0: nothing; 97: cut after the bindings; 199: cut inside a 2-byte EXP
  // (its low byte stays); 200: cut between fields; 397: the last byte missing.
  for (size_t size : {size_t{0}, size_t{97}, size_t{199}, size_t{200}, size_t{397}}) {
    SCOPED_TRACE("size " + std::to_string(size));
    // The iterator offset is cast to a signed type for the arithmetic.
    std::vector<uint8_t> padded(full.begin(), full.begin() + static_cast<long>(size));
    support::write_bytes(dat(), padded);
    // The state expected after load is the cut file padded with zero bytes.
    padded.resize(L::kFileSize, 0);

    fill_state_by_offset();  // every field must be replaced, zeros included
    // next move 99 is set in every block, so a field the short file lacks must become zero and not
    // keep the old value.
    for (int c = 1; c <= 7; ++c) progress.next_move(c) = 99;
    load_progress();
    expect_state_is(padded);

    // The save writes all 398 bytes, so the file comes back as the padded image.
    save_progress();
    EXPECT_EQ(support::read_bytes(dat()), padded);
  }
  EXPECT_TRUE(headless_errors().empty());
}

// The real tracker in a folder with the fixture pictures.
class ProgressFileRun : public ::testing::Test {
 protected:
  // run_tracker needs the fixture pictures in the folder before it starts.
  void SetUp() override { support::write_fixture_data(dir.path); }
  std::string dat() const { return dir.file("tracker.dat"); }
  // True when any reported error carries that number.
  static bool reported(const HeadlessResult& r, int number) {
    return std::any_of(r.errors.begin(), r.errors.end(),
                       [&](const ReportedError& e) { return e.number == number; });
  }
  TempDir dir;
};

TEST_F(ProgressFileRun, ALongerFileKeepsItsTail) {
  std::vector<uint8_t> file = L::first_start_file();
  L::put_i16(file, L::category_exp(7, 6), 80);  // the pass clamps this to 40
  for (int i = 0; i < 102; ++i) file.push_back(static_cast<uint8_t>(0xA0 + i));
  support::write_bytes(dat(), file);

  // The first 398 bytes come back as the first-start file with 80 clamped to 40, and the 102 extra
  // bytes at 398 to 499 stay: the save neither drops nor truncates the tail.
  support::run_tracker(dir, {});
  std::vector<uint8_t> expected = L::first_start_file();
  expected.insert(expected.end(), file.begin() + 398, file.end());
  EXPECT_EQ(support::read_bytes(dat()), expected);
}

TEST_F(ProgressFileRun, AnEmptyFileLeavesNoCharacterAndNoBindings) {
  support::write_bytes(dat(), {});
  // With every byte zero no character is selected; the keys z, q and a must raise no error, and
  // the save writes 398 zero bytes.
  const HeadlessResult r = support::run_tracker(dir, support::keys({"z", "q", "a"}));
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(progress.current_character, 0);
  EXPECT_EQ(support::read_bytes(dat()), std::vector<uint8_t>(L::kFileSize, 0));
}

TEST_F(ProgressFileRun, AFileCutAfterTheBindingsGivesTheSelectedCharacterMove1) {
  std::vector<uint8_t> file = L::first_start_file();
  L::put_i8(file, L::kCurrentCharacter, 3);
  // 97 bytes keep the selected character and all bindings, so everything from the character blocks
  // on reads as zero.
  file.resize(97);
  support::write_bytes(dat(), file);

  support::run_tracker(dir, {});
  std::vector<uint8_t> expected = file;
  expected.resize(L::kFileSize, 0);
  // The only change the run makes is character 3's next move, set to 1.
  L::put_i8(expected, L::next_move(3), 1);
  EXPECT_EQ(support::read_bytes(dat()), expected);
}

TEST_F(ProgressFileRun, LearnedMarksOf1CountAsLearnedAndAreWrittenBackAs1) {
  std::vector<uint8_t> file = L::first_start_file();
  // Marks of 1 on slots 1 to 3 stay 1, and next move 0 becomes 4, the lowest slot without a mark.
  for (int d = 1; d <= 3; ++d) L::put_i8(file, L::move_learned(1, d), 1);
  L::put_i8(file, L::next_move(1), 0);
  support::write_bytes(dat(), file);

  support::run_tracker(dir, {});
  std::vector<uint8_t> expected = file;
  L::put_i8(expected, L::next_move(1), 4);  // the lowest move not marked
  EXPECT_EQ(support::read_bytes(dat()), expected);
}

TEST_F(ProgressFileRun, DamagedIndicesAreReportedAndTheProgramGoesOn) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    std::function<void(std::vector<uint8_t>&)> settled;  // what the pass rewrites
    // The first report's detail; every later one differs at most in the table.
    std::string report;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::string character = " is outside 0 to 7, from the selected character in tracker.dat";
  const std::string binding = " is outside 0 to 103, from a key binding in tracker.dat";
  // Each case damages one field of a first-start file and runs z then j. The script must finish
  // without ending, every report must be error 9, three frames must be presented, and the values
  // must be saved as read.
  const std::vector<Case> cases = {
      {"current character 100", [](auto& b) { L::put_i8(b, L::kCurrentCharacter, 100); },
       [](auto&) {}, "category_exp: 100" + character},
      {"current character -128", [](auto& b) { L::put_i8(b, L::kCurrentCharacter, -128); },
       [](auto&) {}, "category_exp: -128" + character},
      {"binding 1e9", [](auto& b) { L::put_f32(b, L::control_key(1), 1e9f); }, [](auto&) {},
       "key_text: 1e+09" + binding},
      {"binding NaN", [nan](auto& b) { L::put_f32(b, L::control_key(1), nan); }, [](auto&) {},
       "key_text: nan" + binding},
      {"binding NaN with its sign bit set",
       [nan](auto& b) { L::put_f32(b, L::control_key(1), std::copysign(nan, -1.0f)); }, [](auto&) {},
       "key_text: nan" + binding},
      {"binding 104", [](auto& b) { L::put_f32(b, L::control_key(1), 104.0f); }, [](auto&) {},
       "key_text: 104" + binding},
      {"next move 100", [](auto& b) { L::put_i8(b, L::next_move(1), 100); },
       [](auto& b) {
         // The out-of-range next move is saved as 1.
         L::put_i8(b, L::next_move(1), 1);
         L::put_i16(b, L::category_exp(1, 1), 1);  // "z" worked
       },
       "move_requirement: 100 is outside 0 to 13, from a next move in tracker.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = L::first_start_file();
    c.damage(file);
    support::write_bytes(dat(), file);

    const HeadlessResult r = support::run_tracker(dir, support::keys({"z", "j"}));
    EXPECT_TRUE(r.script_done);
    EXPECT_FALSE(r.ended);
    ASSERT_FALSE(r.errors.empty());
    // Only the first report is matched in full: "Error 9: Subscript out of range (", the detail,
    // then ")".
    EXPECT_EQ(r.errors[0].text, "Error 9: Subscript out of range (" + c.report + ")");
    // tail runs from the first colon, e.g. ": 100 is outside 0 to 7, from the selected character
    // in tracker.dat)", so later reports may name another table but must carry the same value and
    // source.
    const std::string tail = c.report.substr(c.report.find(':')) + ")";
    for (const ReportedError& e : r.errors) {
      EXPECT_EQ(e.number, RT_ERR_SUBSCRIPT);
      EXPECT_TRUE(e.text.ends_with(tail)) << e.text;
    }
    EXPECT_EQ(r.frames_presented, 3);
    // Nothing read is corrected: the damaged values are written back as read.
    std::vector<uint8_t> expected = file;
    c.settled(expected);
    EXPECT_EQ(support::read_bytes(dat()), expected);
  }
}

TEST_F(ProgressFileRun, AFolderNamedTrackerDatIsReportedAndTheProgramGoesOn) {
  std::filesystem::create_directory(dat());
  // Errors are reported, none of them a subscript error, both z presses still add to
  // category_exp(1, 1), and the folder is left in place.
  const HeadlessResult r = support::run_tracker(dir, support::keys({"z", "z"}));
  EXPECT_TRUE(r.script_done);
  EXPECT_FALSE(r.errors.empty());
  EXPECT_FALSE(reported(r, RT_ERR_SUBSCRIPT));
  EXPECT_EQ(r.frames_presented, 3);
  EXPECT_EQ(progress.category_exp(1, 1), 2);  // both keys acted
  EXPECT_TRUE(std::filesystem::is_directory(dat()));
}

TEST_F(ProgressFileRun, AReadOnlyFileIsReadAndItsWriteReported) {
  std::vector<uint8_t> file = L::first_start_file();
  L::put_i8(file, L::kCurrentCharacter, 4);
  L::put_i16(file, L::category_exp(7, 6), 80);
  support::write_bytes(dat(), file);
  support::ReadOnly read_only;
  // make returns an empty string when it succeeds; any message skips the test.
  if (const std::string why = read_only.make(dat()); !why.empty()) GTEST_SKIP() << why;

  const HeadlessResult r = support::run_tracker(dir, support::keys({"z"}));
  EXPECT_TRUE(r.script_done);
  // The load reads character 4, the save reports a path-access error, and the file stays byte for
  // byte as written, 80 unclamped included.
  EXPECT_TRUE(reported(r, RT_ERR_PATH_ACCESS));
  EXPECT_EQ(progress.current_character, 4);  // the load worked
  EXPECT_EQ(support::read_bytes(dat()), file);
}

// A file that exists but will not open: the load runs and fails, and so
// does every save. Each reports its open once and then each of its 277
// fields, and nothing more (the close has nothing to close).
TEST_F(ProgressFileRun, AFailingOpenIsReportedOnceAndThenEachField) {
  // The file is a FIFO, so it exists; each of the three runs expects 1 open error and then 277
  // field errors. The 277 are 1 character, 24 bindings and 7 blocks of 2 + 13 + 7*3 = 36.
  ASSERT_EQ(mkfifo(dat().c_str(), 0644), 0);
  const HeadlessResult r = support::run_tracker(dir, support::keys({"z"}));
  EXPECT_TRUE(r.script_done);

  std::vector<int> one(1, RT_ERR_PATH_ACCESS);
  one.insert(one.end(), 277, RT_ERR_BAD_FILE);
  std::vector<int> expected;
  for (int run = 0; run < 3; ++run)  // the load, the first pass's save, the save after "z"
    expected.insert(expected.end(), one.begin(), one.end());
  std::vector<int> numbers;
  for (const ReportedError& e : r.errors) numbers.push_back(e.number);
  EXPECT_EQ(numbers, expected);
  // One z still acted although every load and save failed.
  EXPECT_EQ(progress.category_exp(1, 1), 1);
}

}  // namespace
