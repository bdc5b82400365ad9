// "tracker.dat" that cannot be written: a read-only file, a read-only
// folder, a folder in place of the file. Each failing save is reported and
// the tracker goes on with every key acting; what was on disk stays as it
// was; once the fault is gone, the next save writes the whole state, so
// nothing entered meanwhile is lost.
//
// Root ignores file modes, so as root the file or folder is made immutable
// instead (chattr +i); where that is refused too, the case is skipped.
//
// A full disk, on a small tmpfs where one may be mounted: no save leaves an
// empty or short "tracker.dat", and the first save after space is freed
// writes it whole.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "game/controls.h"
#include "platform/headless/headless.h"
#include "platform/rt.h"
#include "progress_layout.h"
#include "support.h"
#include "tracker/state.h"

namespace {

namespace fs = std::filesystem;
namespace L = layout;
using support::ReadOnly;
using support::TempDir;

struct Case {
  const char* name;
  // Lays out the fault in the folder; returns a reason to skip, or "".
  std::function<std::string(const TempDir&, ReadOnly&)> make;
  std::function<void(const TempDir&, ReadOnly&)> lift;
  std::set<int> errors;  // the numbers reported while the fault lasts
  int16_t loaded_exp = 0;  // character 1's category 1 as start-up read it
};

TEST(FileFaults, SavesThatFailAreReportedAndNothingIsLost) {
  const std::vector<Case> cases = {
      {"read-only file",
       [](const TempDir& dir, ReadOnly& ro) {
         std::vector<uint8_t> file = L::first_start_file();
         L::put_i16(file, L::category_exp(1, 1), 5);
         support::write_bytes(dir.file("tracker.dat"), file);
         return ro.make(dir.file("tracker.dat"));
       },
       [](const TempDir&, ReadOnly& ro) { ro.undo(); },
       {RT_ERR_PATH_ACCESS},
       5},
      {"read-only folder",
       [](const TempDir& dir, ReadOnly& ro) { return ro.make(dir.path); },
       [](const TempDir&, ReadOnly& ro) { ro.undo(); },
       {RT_ERR_PERMISSION, RT_ERR_BAD_FILE},
       0},
      {"folder named tracker.dat",
       [](const TempDir& dir, ReadOnly&) {
         fs::create_directory(dir.file("tracker.dat"));
         support::write_bytes(dir.file("tracker.dat/kept"), {1, 2, 3});
         return std::string();
       },
       [](const TempDir& dir, ReadOnly&) { fs::remove_all(dir.file("tracker.dat")); },
       {RT_ERR_PATH_ACCESS, RT_ERR_BAD_FILE},
       0},
  };
  // Uses on character 1, then character 2 with 5 counted uses, control 3
  // rebound to K on the controls screen, the ring on; the fault is lifted
  // there, and one more use (3 EXP and 2 for the ring) makes a pass.
  const std::vector<ScriptStep> script =
      support::keys({"z", "z", "x", "a", "Z", "5", kKeyEnter, kKeyF1, kKeyDown,
                     kKeyDown, kKeyEnter, "k", kKeyEsc, "w", "z"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    support::write_fixture_data(dir.path);
    ReadOnly ro;
    if (const std::string why = c.make(dir, ro); !why.empty()) {
      std::cout << "[  SKIPPED ] " << c.name << ": " << why << "\n";
      continue;
    }
    const std::string dat = dir.file("tracker.dat");
    const bool file_before = fs::is_regular_file(dat);
    const std::vector<uint8_t> bytes_before = file_before ? support::read_bytes(dat) : std::vector<uint8_t>{};

    bool lifted = false, loaded = false, untouched = true;
    HeadlessConfig config;
    config.keep_frames = false;
    config.error_answer = ErrorAnswer::Continue;
    config.on_present = [&] {
      if (!loaded) loaded = progress.category_exp(1, 1) == c.loaded_exp;
      if (lifted) return;
      // While the fault lasts, what is on disk stays as it was.
      if (fs::is_regular_file(dat) != file_before ||
          (file_before && support::read_bytes(dat) != bytes_before) ||
          (fs::is_directory(dat) && support::read_bytes(dir.file("tracker.dat/kept")) != std::vector<uint8_t>{1, 2, 3}))
        untouched = false;
      if (progress.ring_bonus(2) == 2) {
        c.lift(dir, ro);
        lifted = true;
      }
    };
    const HeadlessResult r = support::run_tracker(dir, script, config);
    ro.undo();

    EXPECT_TRUE(r.script_done) << "the tracker did not go on to the end of its keys";
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(untouched);
    ASSERT_TRUE(lifted);
    std::set<int> numbers;
    for (const ReportedError& e : r.errors) numbers.insert(e.number);
    EXPECT_EQ(numbers, c.errors);

    std::vector<uint8_t> expected = L::first_start_file();
    L::put_i8(expected, L::kCurrentCharacter, 2);
    L::put_i16(expected, L::category_exp(1, 1), static_cast<int16_t>(c.loaded_exp + 2));
    L::put_i16(expected, L::category_exp(1, 2), 1);
    L::put_i16(expected, L::category_exp(2, 1), 5 * 3 + 3 + 2);
    L::put_i8(expected, L::ring_bonus(2), 2);
    L::put_f32(expected, L::control_key(3), 21);       // K
    L::put_f32(expected, L::control_key(3 - 8), 77);   // Shift+K
    EXPECT_EQ(support::read_bytes(dat), expected) << "the first save after the fault lost something";
  }
}

// A small tmpfs mounted over a folder, unmounted however the test ends.
class SmallTmpfs {
 public:
  // Empty when mounted, else why not.
  std::string mount(const std::string& folder) {
    if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700") != 0)
      return "cannot mount a tmpfs here (" + std::string(std::strerror(errno)) + ")";
    folder_ = folder;
    return "";
  }
  ~SmallTmpfs() {
    if (!folder_.empty()) umount2(folder_.c_str(), MNT_DETACH);
  }

 private:
  std::string folder_;
};

// Writes a file until the file system is full; false if it never fills.
bool fill(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::vector<char> block(4096, 'x');
  ssize_t n = 0;
  for (int i = 0; i < 4096 && (n = write(fd, block.data(), block.size())) > 0; ++i) {
  }
  const bool full = n < 0 && errno == ENOSPC;
  close(fd);
  return full;
}

TEST(FileFaults, AFullDiskLeavesNoFileAndTheNextSaveWritesItWhole) {
  // Character 1: two uses of category 1 while the disk is full; then the
  // filler is removed and a use of category 2 makes the next pass save.
  const std::vector<ScriptStep> script = support::keys({"z", "z", "x"});
  for (const support::Publish way : support::kPublishWays) {
    SCOPED_TRACE(support::publish_name(way));
    TempDir dir;
    SmallTmpfs tmpfs;
    if (const std::string why = tmpfs.mount(dir.path); !why.empty()) GTEST_SKIP() << why;
    support::write_fixture_data(dir.path);
    const std::string filler = dir.file("filler");
    ASSERT_TRUE(fill(filler));
    support::PublishBy publish(way);

    bool freed = false, stray = false;
    HeadlessConfig config;
    config.keep_frames = false;
    config.on_present = [&] {
      if (freed) return;
      if (support::folder_names(dir.path) != std::vector<std::string>{"data", "filler"}) stray = true;
      if (progress.category_exp(1, 1) == 2) {
        fs::remove(filler);
        freed = true;
      }
    };
    const HeadlessResult r = support::run_tracker(dir, script, config);

    EXPECT_TRUE(r.script_done);
    ASSERT_TRUE(freed);
    EXPECT_FALSE(stray) << "a save on the full disk left a file behind";
    std::vector<int> numbers;
    for (const ReportedError& e : r.errors) numbers.push_back(e.number);
    EXPECT_EQ(numbers, std::vector<int>(3, RT_ERR_DISK_FULL));  // the three saves before the space came back
    EXPECT_EQ(support::folder_names(dir.path), (std::vector<std::string>{"data", "tracker.dat"}));
    std::vector<uint8_t> expected = L::first_start_file();
    L::put_i16(expected, L::category_exp(1, 1), 2);
    L::put_i16(expected, L::category_exp(1, 2), 1);
    EXPECT_EQ(support::read_bytes(dir.file("tracker.dat")), expected);
  }
}

}  // namespace
