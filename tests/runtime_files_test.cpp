// The runtime's raw-byte files: missing, short and long files, one write at
// the close, a new file that appears whole or not at all by either way of
// naming it and locked up to that moment, links in the file's place (to
// long names too), the temporary files of a killed run and of a run still
// writing, refused opens and the errors of every later operation, named
// through links.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sched.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/rt.h"
#include "support.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<int> error_numbers() {
  std::vector<int> numbers;
  for (const ReportedError& e : headless_errors()) numbers.push_back(e.number);
  return numbers;
}

// A child that opens path, making a new file, puts into it and is killed
// before the close; gives its process number, or 0 when it did not get
// that far.
pid_t killed_before_the_close(const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    rt_open_file(path, 1);
    for (int i = 0; i < 100; ++i) rt_put_record(1, 1.0f);
    if (!headless_errors().empty()) _exit(1);
    raise(SIGKILL);
    _exit(2);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return 0;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? child : 0;
}

class RuntimeFiles : public ::testing::Test {
 protected:
  void SetUp() override { headless_begin(); }
  support::TempDir dir;
  std::string path = dir.file("tracker.dat");
};

TEST_F(RuntimeFiles, MissingFileReadsAsZeroIsMadeAtTheCloseAndGetsWhatWasPut) {
  EXPECT_EQ(rt_file_exists(path), 0);
  rt_open_file(path, 1);
  EXPECT_EQ(rt_file_exists(path), 0);  // named only at the close
  int8_t a = 5;
  int16_t b = 5;
  float c = 5;
  rt_get_record(1, a);
  rt_get_record(1, b);
  rt_get_record(1, c);
  rt_close_file(1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0.0f);
  EXPECT_EQ(rt_file_exists(path), -1);
  EXPECT_TRUE(support::read_bytes(path).empty());  // nothing put, nothing written

  rt_open_file(path, 1);
  rt_put_record(1, int8_t{-1});
  rt_put_record(1, int16_t{-2});
  rt_put_record(1, 1.5f);
  rt_close_file(1);
  EXPECT_EQ(support::read_bytes(path), (Bytes{0xFF, 0xFE, 0xFF, 0x00, 0x00, 0xC0, 0x3F}));

  rt_open_file(path, 1);
  rt_get_record(1, a);
  rt_get_record(1, b);
  rt_get_record(1, c);
  rt_close_file(1);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, -2);
  EXPECT_EQ(c, 1.5f);
  EXPECT_TRUE(headless_errors().empty());
}

TEST_F(RuntimeFiles, ShortFileKeepsTheLowBytesOfACutField) {
  support::write_bytes(path, {0x34, 0x12, 0x78, 0x00, 0x00, 0x80});
  rt_open_file(path, 1);
  int16_t whole = 0, cut = 0;
  float cut_float = 1;
  int8_t past = 1;
  rt_get_record(1, whole);      // bytes 0-1
  rt_get_record(1, cut_float);  // bytes 2-5, a float's bits
  rt_get_record(1, cut);        // bytes 6-7: past the end
  rt_get_record(1, past);
  rt_close_file(1);
  EXPECT_EQ(whole, 0x1234);
  uint32_t bits;
  std::memcpy(&bits, &cut_float, 4);
  EXPECT_EQ(bits, 0x80000078u);
  EXPECT_EQ(cut, 0);
  EXPECT_EQ(past, 0);

  support::write_bytes(path, {0x78});
  rt_open_file(path, 1);
  rt_get_record(1, cut);
  rt_close_file(1);
  EXPECT_EQ(cut, 0x0078);
  EXPECT_TRUE(headless_errors().empty());
}

TEST_F(RuntimeFiles, AnExistingFileIsWrittenInPlaceAndKeepsItsTail) {
  Bytes old(500);
  for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i * 7);
  support::write_bytes(path, old);
  struct stat before {}, after {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  rt_open_file(path, 1);
  for (int i = 0; i < 199; ++i) rt_put_record(1, static_cast<int16_t>(0x0101 * (i % 100)));
  rt_close_file(1);
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, not a new one in its place
  EXPECT_EQ(support::folder_names(dir.path), std::vector<std::string>{"tracker.dat"});
  const Bytes now = support::read_bytes(path);
  ASSERT_EQ(now.size(), 500u);
  for (int i = 0; i < 199; ++i) {
    EXPECT_EQ(now[2 * i], static_cast<uint8_t>(i % 100));
    EXPECT_EQ(now[2 * i + 1], static_cast<uint8_t>(i % 100));
  }
  EXPECT_EQ(Bytes(now.begin() + 398, now.end()), Bytes(old.begin() + 398, old.end()));
  EXPECT_TRUE(headless_errors().empty());
}

TEST_F(RuntimeFiles, TheFileChangesOnlyAtTheClose) {
  support::write_bytes(path, {1, 2, 3, 4});
  rt_open_file(path, 1);
  rt_put_record(1, int8_t{9});
  rt_put_record(1, int8_t{9});
  int8_t back = 0;
  rt_get_record(1, back);  // a get after puts reads the record as it stands
  EXPECT_EQ(back, 3);
  rt_put_record(1, 2.0f);  // grows the record past the file's end
  EXPECT_EQ(support::read_bytes(path), (Bytes{1, 2, 3, 4}));
  rt_close_file(1);
  EXPECT_EQ(support::read_bytes(path), (Bytes{9, 9, 3, 0, 0, 0, 0x40}));
  EXPECT_TRUE(headless_errors().empty());
}

// The calls that name a new file, renameat2 and link, are wrapped at the
// link of the tests (-Wl,--wrap, CMakeLists.txt). While a NamingWatch lives
// each asks, before it goes on, whether the lock that the first open of a
// run takes on a hidden file to remove it (a read lock of its own open of
// the file) would be refused. An open-file-description lock that another
// open of the file holds refuses it; so would a POSIX lock, even this
// process's own, were one still held.
struct Naming {
  std::string call, from;
  std::string lock;  // "held", "free", or why it could not be asked
};
std::vector<Naming>* g_namings = nullptr;

void look_at_naming(const char* call, int folder, const char* from) {
  if (g_namings == nullptr) return;
  Naming seen{call, from, ""};
  const int fd = ::openat(folder, from, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct flock probe {};
  probe.l_type = F_RDLCK;
  probe.l_whence = SEEK_SET;  // the whole file
  if (fd < 0)
    seen.lock = std::string("cannot open it: ") + std::strerror(errno);
  else if (::fcntl(fd, F_OFD_GETLK, &probe) != 0)
    seen.lock = std::string("cannot ask: ") + std::strerror(errno);
  else
    seen.lock = probe.l_type == F_UNLCK ? "free" : "held";
  if (fd >= 0) ::close(fd);
  g_namings->push_back(seen);
}

class NamingWatch {
 public:
  NamingWatch() { g_namings = &seen_; }
  ~NamingWatch() { g_namings = nullptr; }
  NamingWatch(const NamingWatch&) = delete;
  NamingWatch& operator=(const NamingWatch&) = delete;
  const std::vector<Naming>& seen() const { return seen_; }

 private:
  std::vector<Naming> seen_;
};

}  // namespace

extern "C" {
int __real_renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned flags);
int __real_link(const char* from, const char* to);

int __wrap_renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned flags) {
  look_at_naming("renameat2", from_folder, from);
  return __real_renameat2(from_folder, from, to_folder, to, flags);
}
int __wrap_link(const char* from, const char* to) {
  look_at_naming("link", AT_FDCWD, from);
  return __real_link(from, to);
}
}

namespace {

// A new file is written into a hidden temporary file and named at the
// close, by either way of naming it; each case runs for both.
class NewFiles : public ::testing::TestWithParam<support::Publish> {
 protected:
  void SetUp() override { headless_begin(); }
  support::PublishBy way{GetParam()};
  support::TempDir dir;
  std::string path = dir.file("tracker.dat");
};

INSTANTIATE_TEST_SUITE_P(BothWays, NewFiles, ::testing::ValuesIn(support::kPublishWays),
                         [](const auto& info) { return std::string(support::publish_name(info.param)); });

// Only the hidden temporary file is there until the close; then the file
// is there whole, with the mode of any other new file, and nothing else.
TEST_P(NewFiles, AppearWholeAtTheClose) {
  const int reference = ::open(dir.file("reference").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
  ASSERT_GE(reference, 0);
  ::close(reference);
  struct stat normal {};
  ASSERT_EQ(stat(dir.file("reference").c_str(), &normal), 0);
  ASSERT_EQ(unlink(dir.file("reference").c_str()), 0);

  rt_open_file(path, 1);
  for (int i = 0; i < 100; ++i) rt_put_record(1, static_cast<int16_t>(i));
  EXPECT_EQ(rt_file_exists(path), 0);
  const std::vector<std::string> open_names = support::folder_names(dir.path);
  ASSERT_EQ(open_names.size(), 1u);
  EXPECT_EQ(open_names[0].rfind(".tracker.dat." + std::to_string(getpid()) + ".", 0), 0u) << open_names[0];
  rt_close_file(1);
  EXPECT_EQ(support::folder_names(dir.path), std::vector<std::string>{"tracker.dat"});
  const Bytes now = support::read_bytes(path);
  ASSERT_EQ(now.size(), 200u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(now[2 * i], i);
  struct stat made {};
  ASSERT_EQ(stat(path.c_str(), &made), 0);
  EXPECT_EQ(made.st_mode, normal.st_mode);
  EXPECT_TRUE(headless_errors().empty());
}

// The hidden file keeps its lock through the close of the descriptor it was
// written by, up to the naming, so that the first open of another run in
// that moment leaves it alone: asked at the call that names it (see
// NamingWatch), the lock that the sweep would take is refused.
TEST_P(NewFiles, KeepTheirLockUpToTheNaming) {
  rt_open_file(path, 1);
  rt_put_record(1, int16_t{0x0201});
  {
    NamingWatch watch;
    rt_close_file(1);
    const char* naming = GetParam() == support::Publish::Rename ? "renameat2" : "link";
    ASSERT_EQ(watch.seen().size(), 1u) << "the naming was not seen";
    EXPECT_EQ(watch.seen()[0].call, naming);
    EXPECT_EQ(watch.seen()[0].from.rfind(dir.file(".tracker.dat."), 0), 0u) << watch.seen()[0].from;
    EXPECT_EQ(watch.seen()[0].lock, "held") << "a sweep in that moment would remove the hidden file";
  }
  EXPECT_TRUE(headless_errors().empty());
  EXPECT_EQ(support::folder_names(dir.path), std::vector<std::string>{"tracker.dat"});
  EXPECT_EQ(support::read_bytes(path), (Bytes{1, 2}));
}

// Someone else makes the file while a new one is open: theirs stays, and the
// close says so.
TEST_P(NewFiles, DoNotReplaceANameTakenBeforeTheClose) {
  rt_open_file(path, 1);
  rt_put_record(1, int16_t{5});
  support::write_bytes(path, {1, 2, 3});
  rt_close_file(1);
  ASSERT_EQ(error_numbers(), std::vector<int>{75});
  EXPECT_EQ(headless_errors()[0].text,
            "Error 75: Path/File access error (" + path +
                ": a file of this name appeared meanwhile and was kept; nothing was written)");
  EXPECT_EQ(support::read_bytes(path), (Bytes{1, 2, 3}));
  EXPECT_EQ(support::folder_names(dir.path), std::vector<std::string>{"tracker.dat"});

  // The next open finds it and writes in place.
  rt_open_file(path, 1);
  rt_put_record(1, int16_t{5});
  rt_close_file(1);
  EXPECT_EQ(support::read_bytes(path), (Bytes{5, 0, 3}));
  EXPECT_EQ(headless_errors().size(), 1u);
}

// A process killed while a new file is open leaves no file of the name; the
// temporary file it leaves is gone after the next start, which makes the
// file.
TEST_P(NewFiles, AKillBeforeTheCloseLeavesNoFileAndTheNextStartNoStray) {
  support::write_fixture_data(dir.path);
  const pid_t child = killed_before_the_close(path);
  ASSERT_NE(child, 0);
  const std::vector<std::string> left = support::folder_names(dir.path);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].rfind(".tracker.dat." + std::to_string(child) + ".", 0), 0u) << left[0];
  EXPECT_EQ(left[1], "data");

  const HeadlessResult r = support::run_tracker(dir, {});
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(support::folder_names(dir.path), (std::vector<std::string>{"data", "tracker.dat"}));
  EXPECT_EQ(support::read_bytes(path).size(), 398u);
}

// The hidden file of a new one goes before the close (removed by hand, or
// by a program that tidies the folder): the close says so and names it,
// and no file is made.
TEST_P(NewFiles, WhoseHiddenFileVanishesAreReportedAsSuch) {
  ASSERT_EQ(mkdir(dir.file("sync").c_str(), 0755), 0);
  const std::string link = dir.file("linked.dat");
  ASSERT_EQ(symlink("sync/tracker.dat", link.c_str()), 0);
  struct Case {
    std::string path, folder, shown;  // as opened, where the file goes, as reports name it
  };
  for (const Case& c : {Case{path, dir.path, path},
                        Case{link, dir.file("sync"), link + " -> " + dir.file("sync/tracker.dat")}}) {
    SCOPED_TRACE(c.shown);
    headless_begin();
    rt_open_file(c.path, 1);
    rt_put_record(1, int16_t{5});
    std::vector<std::string> hidden;
    for (const std::string& name : support::folder_names(c.folder))
      if (name[0] == '.') hidden.push_back(c.folder + "/" + name);
    ASSERT_EQ(hidden.size(), 1u);
    ASSERT_EQ(unlink(hidden[0].c_str()), 0);
    rt_close_file(1);
    ASSERT_EQ(headless_errors().size(), 1u);
    EXPECT_EQ(headless_errors()[0].text, "Error 76: Path not found (" + c.shown + ": its hidden file " +
                                             hidden[0] +
                                             " vanished before it got this name; nothing was written)");
    EXPECT_EQ(rt_file_exists(c.path), 0);
  }
}

// A link may lead to a name as long as the system takes (255 bytes): the
// hidden file's name is cut to fit and stays hidden, the stray of a kill
// is still known as one at the next start, and the save makes the file.
TEST_P(NewFiles, ThroughALinkToALongName) {
  struct Case {
    const char* what;
    std::string name;
    size_t character_bytes;
  };
  std::string euros;
  for (int i = 0; i < 83; ++i) euros += "\xE2\x82\xAC";
  const std::vector<Case> cases = {{"250 letters", std::string(250, 'n'), 1},
                                   {"255 letters", std::string(255, 'n'), 1},
                                   {"83 euro signs, 249 bytes", euros, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless_begin();
    support::TempDir d;
    ASSERT_EQ(mkdir(d.file("sync").c_str(), 0755), 0);
    ASSERT_EQ(symlink(("sync/" + c.name).c_str(), d.file("tracker.dat").c_str()), 0);

    ASSERT_NE(killed_before_the_close(d.file("tracker.dat")), 0) << "the first save was refused";
    const std::vector<std::string> left = support::folder_names(d.file("sync"));
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(left[0][0], '.') << left[0];
    const std::string start = left[0].substr(1, left[0].find('.', 1) - 1);
    EXPECT_TRUE(c.name.starts_with(start)) << left[0];
    EXPECT_EQ(start.size() % c.character_bytes, 0u) << "a character cut in two: " << left[0];

    rt_open_file(d.file("tracker.dat"), 1);
    rt_put_record(1, int16_t{0x0201});
    rt_close_file(1);
    EXPECT_TRUE(headless_errors().empty());
    EXPECT_EQ(support::folder_names(d.file("sync")), std::vector<std::string>{c.name});
    EXPECT_EQ(support::read_bytes(d.file("sync/" + c.name)), (Bytes{1, 2}));
  }
}

// Nothing of /proc is needed: in a mount namespace of its own where /proc
// is unmounted, a child makes the file.
TEST_P(NewFiles, AreMadeWithoutProc) {
  constexpr int kNotHere = 77;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        umount2("/proc", MNT_DETACH) != 0 || access("/proc/self", F_OK) == 0)
      _exit(kNotHere);
    rt_open_file(path, 1);
    rt_put_record(1, int16_t{0x0201});
    rt_close_file(1);
    _exit(headless_errors().empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended with " << status;
  if (WEXITSTATUS(status) == kNotHere) GTEST_SKIP() << "cannot unmount /proc in a mount namespace here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save without /proc reported an error";
  EXPECT_EQ(support::read_bytes(path), (Bytes{1, 2}));
  EXPECT_EQ(support::folder_names(dir.path), std::vector<std::string>{"tracker.dat"});
}

// A symbolic link in the file's place is followed, a relative one from its
// own folder: an existing target is written in place, a missing one is made
// whole where the links lead, and the links stay links. A link that leads
// nowhere a file can be made is reported with where it leads.
TEST_P(NewFiles, ThroughALinkInTheFilesPlace) {
  struct Case {
    const char* name;
    std::function<void(const support::TempDir&)> make;
    std::string target;               // the file written, in the case's folder
    std::vector<std::string> links;   // in the case's folder, each still a link after the save
    std::string error;                // the open's report, "" for none; {dir} is the folder
  };
  const std::vector<Case> cases = {
      {"to an existing file",
       [](const support::TempDir& d) {
         ASSERT_EQ(mkdir(d.file("sync").c_str(), 0755), 0);
         support::write_bytes(d.file("sync/tracker.dat"), {9, 9, 9, 9, 9});
         ASSERT_EQ(symlink("sync/tracker.dat", d.file("tracker.dat").c_str()), 0);
       },
       "sync/tracker.dat", {"tracker.dat"}, ""},
      {"to a missing file, through a second link",
       [](const support::TempDir& d) {
         ASSERT_EQ(mkdir(d.file("sync").c_str(), 0755), 0);
         ASSERT_EQ(mkdir(d.file("links").c_str(), 0755), 0);
         ASSERT_EQ(symlink("links/hop", d.file("tracker.dat").c_str()), 0);
         ASSERT_EQ(symlink("../sync/tracker.dat", d.file("links/hop").c_str()), 0);
       },
       "sync/tracker.dat", {"tracker.dat", "links/hop"}, ""},
      {"into a folder that does not exist",
       [](const support::TempDir& d) {
         ASSERT_EQ(symlink(d.file("gone/tracker.dat").c_str(), d.file("tracker.dat").c_str()), 0);
       },
       "", {"tracker.dat"},
       "Error 76: Path not found ({dir}/tracker.dat -> {dir}/gone/tracker.dat: its folder does not exist)"},
      {"in a loop",
       [](const support::TempDir& d) {
         ASSERT_EQ(symlink("loop", d.file("tracker.dat").c_str()), 0);
         ASSERT_EQ(symlink("tracker.dat", d.file("loop").c_str()), 0);
       },
       "", {"tracker.dat", "loop"},
       "Error 75: Path/File access error ({dir}/tracker.dat: its links go round in a loop, or are too "
       "many to follow)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless_begin();
    support::TempDir d;
    c.make(d);
    const auto in_dir = [&d](std::string text) {
      for (size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, d.path);
      return text;
    };
    const std::vector<std::string> names_before = support::folder_names(d.path);
    const Bytes old = c.target.empty() ? Bytes{} : support::read_bytes(d.file(c.target));
    struct stat before {};
    const bool existed = !c.target.empty() && stat(d.file(c.target).c_str(), &before) == 0;

    rt_open_file(d.file("tracker.dat"), 1);
    rt_put_record(1, int16_t{0x0101});
    rt_put_record(1, int8_t{2});
    rt_close_file(1);

    for (const std::string& link : c.links) {
      struct stat info {};
      ASSERT_EQ(lstat(d.file(link).c_str(), &info), 0) << link;
      EXPECT_TRUE(S_ISLNK(info.st_mode)) << link << " is no longer a link";
    }
    if (c.error.empty()) {
      EXPECT_TRUE(headless_errors().empty());
      Bytes expected{1, 1, 2};
      if (old.size() > expected.size()) expected.insert(expected.end(), old.begin() + 3, old.end());
      EXPECT_EQ(support::read_bytes(d.file(c.target)), expected);
      EXPECT_EQ(support::folder_names(d.file("sync")), std::vector<std::string>{"tracker.dat"});
      struct stat after {};
      ASSERT_EQ(stat(d.file(c.target).c_str(), &after), 0);
      if (existed) {
        EXPECT_EQ(after.st_ino, before.st_ino);
      }
    } else {
      // The open, then each put; the close has nothing to close.
      ASSERT_EQ(headless_errors().size(), 3u);
      EXPECT_EQ(headless_errors()[0].text, in_dir(c.error));
      EXPECT_EQ(error_numbers()[1], 52);
      EXPECT_EQ(error_numbers()[2], 52);
    }
    EXPECT_EQ(support::folder_names(d.path), names_before);
  }
}

// The first open of a run removes the temporary files that killed processes
// left, whatever became of the process numbers in their names: ended, in
// use by a live process (as after a restart), this process's. Nothing else
// is touched, and no later open of the run looks again.
TEST_F(RuntimeFiles, TheFirstOpenOfARunRemovesTheStraysWhateverTheirProcessNumbers) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string gone = std::to_string(child), self = std::to_string(getpid());
  const std::vector<std::string> strays = {".tracker.dat." + gone + ".0", ".tracker.dat.1.0",
                                           ".tracker.dat." + self + ".7"};
  std::vector<std::string> kept = {
      ".tracker.dat." + gone,          ".tracker.dat." + gone + ".x", ".tracker.dat." + gone + ".0.bak",
      ".tracker.dat.-5.0",             ".other.dat." + gone + ".0",   "tracker.dat." + gone + ".0",
      "tracker.dat"};
  for (const std::string& name : strays) support::write_bytes(dir.file(name), {});
  for (const std::string& name : kept) support::write_bytes(dir.file(name), {7});
  kept.push_back(".tracker.dat." + gone + ".1");  // named like one, but a FIFO: no file of ours
  ASSERT_EQ(mkfifo(dir.file(kept.back()).c_str(), 0644), 0);
  std::sort(kept.begin(), kept.end());

  rt_open_file(path, 1);
  rt_close_file(1);
  EXPECT_EQ(support::folder_names(dir.path), kept);

  support::write_bytes(dir.file(strays[0]), {});
  rt_open_file(path, 1);
  rt_close_file(1);
  EXPECT_EQ(support::folder_names(dir.path).size(), kept.size() + 1);

  headless_begin();  // the next run
  rt_open_file(path, 1);
  rt_close_file(1);
  EXPECT_EQ(support::folder_names(dir.path), kept);
  EXPECT_TRUE(headless_errors().empty());
}

// A child that makes path a new file with the runtime's own open and puts,
// and holds it open, its hidden file being written, until it is told to
// close it.
class Holder {
 public:
  explicit Holder(const std::string& path) {
    int ready[2], go[2];
    if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(go, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(go[1]);
      rt_open_file(path, 1);
      rt_put_record(1, int16_t{0x0201});
      const char put = headless_errors().empty() ? 'y' : 'n';
      char any = 0;
      if (write(ready[1], &put, 1) != 1 || read(go[0], &any, 1) < 0) _exit(100);
      rt_close_file(1);
      _exit(headless_errors().empty() ? 0 : headless_errors()[0].number);
    }
    close(ready[1]);
    close(go[0]);
    go_ = go[1];
    char put = 0;
    holding_ = pid_ > 0 && read(ready[0], &put, 1) == 1 && put == 'y';
    close(ready[0]);
  }
  ~Holder() { close_file(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  bool holding() const { return holding_; }
  // Lets it close the file and end: 0, or the number of the first error it
  // reported.
  int close_file() {
    if (go_ >= 0) close(go_);  // the end of the pipe wakes it
    go_ = -1;
    int status = -1;
    if (pid_ > 0 && waitpid(pid_, &status, 0) != pid_) status = -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool holding_ = false;
};

constexpr int kNoPidNamespace = 77;

// The first open of a run of path, in a process of a PID namespace of its
// own, as on another machine that shares the folder; it leaves nothing of
// its own. 0, the number of the open's error, or kNoPidNamespace when no
// PID namespace can be made here.
int first_open_in_another_pid_namespace(const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWPID) != 0) _exit(kNoPidNamespace);
    const pid_t first = fork();  // the namespace's first process
    if (first == 0) {
      rt_open_file(path, 1);
      const int number = headless_errors().empty() ? 0 : headless_errors()[0].number;
      headless_begin();  // a reset, which drops the open new file
      _exit(number);
    }
    int status = 0;
    _exit(first > 0 && waitpid(first, &status, 0) == first && WIFEXITED(status) ? WEXITSTATUS(status) : 101);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 102;
  return WEXITSTATUS(status);
}

// The hidden file of a first save that another Orvanta is writing is kept
// by the first open of a run started meanwhile, even from another PID
// namespace, where the process number in its name means nothing; the
// other's save then succeeds.
TEST_F(RuntimeFiles, AHiddenFileThatAnotherRunIsWritingIsKept) {
  Holder other(path);
  ASSERT_TRUE(other.holding());
  const std::vector<std::string> held = support::folder_names(dir.path);
  ASSERT_EQ(held.size(), 1u);
  const int opened = first_open_in_another_pid_namespace(path);
  if (opened == kNoPidNamespace) GTEST_SKIP() << "cannot make a PID namespace here";
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(support::folder_names(dir.path), held);
  EXPECT_EQ(other.close_file(), 0) << "the other's save reported that error";
  EXPECT_EQ(support::folder_names(dir.path), std::vector<std::string>{"tracker.dat"});
  EXPECT_EQ(support::read_bytes(path), (Bytes{1, 2}));
}

// Whatever goes wrong with a file reached through a link, the report names
// the link and where it leads. (A missing target's reports are in
// NewFiles, a failed write's in FailedWriteIsReportedAtTheClose.)
TEST_F(RuntimeFiles, ReportsThroughALinkNameTheLinkAndWhereItLeads) {
  ASSERT_EQ(mkdir(dir.file("sync").c_str(), 0755), 0);
  ASSERT_EQ(symlink("sync/tracker.dat", path.c_str()), 0);
  const std::string target = dir.file("sync/tracker.dat");
  const std::string shown = path + " -> " + target;
  struct Case {
    const char* name;
    std::function<std::string(support::ReadOnly&)> make;  // a reason to skip, or ""
    std::vector<std::string> reports;                      // of an open, a put and a close
  };
  const std::vector<Case> cases = {
      {"to a folder",
       [&target](support::ReadOnly&) { return mkdir(target.c_str(), 0755) == 0 ? "" : "mkdir failed"; },
       {"Error 75: Path/File access error (" + shown + ": Is a directory)",
        "Error 52: Bad file name or number (" + shown + ")"}},
      {"to a read-only file",
       [&target](support::ReadOnly& read_only) {
         support::write_bytes(target, {1, 2});
         return read_only.make(target);
       },
       {"Error 75: Path/File access error (" + shown + ": opened for reading only)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless_begin();
    std::filesystem::remove_all(target);
    support::ReadOnly read_only;
    if (const std::string why = c.make(read_only); !why.empty()) GTEST_SKIP() << why;
    rt_open_file(path, 1);
    rt_put_record(1, int8_t{3});
    rt_close_file(1);
    std::vector<std::string> reports;
    for (const ReportedError& e : headless_errors()) reports.push_back(e.text);
    EXPECT_EQ(reports, c.reports);
  }
}

TEST_F(RuntimeFiles, FolderNamedLikeTheFile) {
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  EXPECT_EQ(rt_file_exists(path), 0);
  rt_open_file(path, 1);
  int16_t value = 77;
  rt_get_record(1, value);
  rt_put_record(1, int8_t{1});
  rt_close_file(1);
  EXPECT_EQ(value, 77);  // a failed get leaves the variable alone
  // The open, then each get and put; the close has nothing to close.
  EXPECT_EQ(error_numbers(), (std::vector<int>{75, 52, 52}));
  EXPECT_EQ(headless_errors()[0].text.rfind("Error 75: Path/File access error (", 0), 0u)
      << headless_errors()[0].text;
  EXPECT_EQ(headless_errors()[1].text.rfind("Error 52: Bad file name or number", 0), 0u);

  // Once closed, the next open starts afresh.
  const std::string other = dir.file("other.dat");
  rt_open_file(other, 1);
  rt_put_record(1, int8_t{4});
  rt_close_file(1);
  EXPECT_EQ(support::read_bytes(other), Bytes{4});
  EXPECT_EQ(headless_errors().size(), 3u);
}

TEST_F(RuntimeFiles, RefusedOpensNameTheirCause) {
  rt_open_file(dir.file("no/such/folder/tracker.dat"), 1);
  rt_open_file(dir.file("x\\y.dat"), 1);  // the system's separator; folder x is missing
  support::write_bytes(dir.file("plain"), {1});
  rt_open_file(dir.file("plain/tracker.dat"), 1);  // a file where a folder should be
  EXPECT_EQ(error_numbers(), (std::vector<int>{76, 76, 76}));
  rt_close_file(1);  // after a failed open: nothing to report
  EXPECT_EQ(error_numbers(), (std::vector<int>{76, 76, 76}));
  rt_close_file(1);  // closed already
  EXPECT_EQ(error_numbers(), (std::vector<int>{76, 76, 76, 52}));
  EXPECT_EQ(support::folder_names(dir.path), std::vector<std::string>{"plain"});
}

TEST_F(RuntimeFiles, OtherFileNumbersAndUnopenedFilesAreBad) {
  const std::vector<std::function<void()>> ops = {
      [&] { rt_open_file(path, 2); },
      [] { int8_t v; rt_get_record(0, v); },
      [] { rt_put_record(3, 1.0f); },
      [] { rt_close_file(2); },
      [] { int16_t v; rt_get_record(1, v); },  // file 1 not open
      [] { rt_put_record(1, int16_t{1}); },
      [] { rt_close_file(1); },
  };
  for (const auto& op : ops) op();
  EXPECT_EQ(error_numbers(), std::vector<int>(ops.size(), 52));
  EXPECT_EQ(rt_file_exists(path), 0);
}

// File modes bind root only while its thread's file-system uid is another
// user's: as root, this makes the thread act as nobody (which drops its
// file capabilities) on the given paths, handed to nobody, while it lives.
class ActAsNobody {
 public:
  static constexpr uid_t kNobody = 65534;
  // Empty when it worked or was not needed, else why not.
  std::string start(const std::vector<std::string>& paths) {
    if (geteuid() != 0) return "";
    for (const std::string& p : paths)
      if (chown(p.c_str(), kNobody, kNobody) != 0) return "cannot hand " + p + " to nobody";
    setfsuid(kNobody);
    if (setfsuid(kNobody) != static_cast<int>(kNobody)) {
      setfsuid(0);
      return "cannot act as nobody (setfsuid) here";
    }
    lowered_ = true;
    return "";
  }
  ~ActAsNobody() {
    if (lowered_) setfsuid(0);
  }

 private:
  bool lowered_ = false;
};

TEST_F(RuntimeFiles, ReadOnlyAndWriteOnlyFiles) {
  support::write_bytes(path, {0x11, 0x22});
  {
    support::ReadOnly read_only;
    if (const std::string why = read_only.make(path); !why.empty()) GTEST_SKIP() << why;
    rt_open_file(path, 1);
    int16_t value = 0;
    rt_get_record(1, value);
    rt_put_record(1, int16_t{5});
    rt_close_file(1);
    EXPECT_EQ(value, 0x2211);
    EXPECT_EQ(error_numbers(), std::vector<int>{75});
    EXPECT_EQ(support::read_bytes(path), (Bytes{0x11, 0x22}));
  }

  // A file that can only be written, and one that cannot be opened at all.
  ActAsNobody nobody;
  if (const std::string why = nobody.start({dir.path, path}); !why.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(chmod(path.c_str(), 0222), 0);
  rt_open_file(path, 1);
  int16_t value = 7;
  rt_get_record(1, value);
  rt_put_record(1, int8_t{0x33});
  rt_close_file(1);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(error_numbers(), (std::vector<int>{75, 75}));
  chmod(path.c_str(), 0644);
  EXPECT_EQ(support::read_bytes(path), (Bytes{0x33, 0x22}));

  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  rt_open_file(path, 1);
  EXPECT_EQ(error_numbers(), (std::vector<int>{75, 75, 70}));
  // The reason would only repeat the error's text, so the file stands alone.
  EXPECT_EQ(headless_errors()[2].text, "Error 70: Permission denied (" + path + ")");
  rt_close_file(1);
  EXPECT_EQ(error_numbers().size(), 3u);
}

// A write that fails at the close (a file-size limit fails it as a full
// disk would) is reported there. A new file is then not made at all; an
// existing one keeps its bytes.
TEST_F(RuntimeFiles, FailedWriteIsReportedAtTheClose) {
  struct Case {
    const char* name;
    bool existing;
    support::Publish way;
    bool through_link;  // tracker.dat a link to sync/tracker.dat
  };
  ASSERT_EQ(mkdir(dir.file("sync").c_str(), 0755), 0);
  for (const Case& c : {Case{"new, renamed", false, support::Publish::Rename, false},
                        Case{"new, linked", false, support::Publish::Link, false},
                        Case{"existing", true, support::Publish::Rename, false},
                        Case{"existing, through a link", true, support::Publish::Rename, true}}) {
    SCOPED_TRACE(c.name);
    headless_begin();
    support::PublishBy way(c.way);
    unlink(path.c_str());
    const std::string file = c.through_link ? dir.file("sync/tracker.dat") : path;
    if (c.through_link) {
      ASSERT_EQ(symlink("sync/tracker.dat", path.c_str()), 0);
    }
    if (c.existing) support::write_bytes(file, {1, 2, 3, 4});

    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);
    rt_open_file(path, 1);
    for (int i = 0; i < 100; ++i) rt_put_record(1, 1.0f);
    struct rlimit small = old;
    small.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    rt_close_file(1);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);

    ASSERT_EQ(error_numbers(), std::vector<int>{57});
    const std::string shown = c.through_link ? path + " -> " + file : path;
    EXPECT_EQ(headless_errors()[0].text, "Error 57: Device I/O error (" + shown + ": File too large)");
    if (c.existing) {
      EXPECT_EQ(support::read_bytes(file), (Bytes{1, 2, 3, 4}));
      EXPECT_EQ(support::folder_names(dir.path), (std::vector<std::string>{"sync", "tracker.dat"}));
    } else {
      EXPECT_EQ(support::folder_names(dir.path), std::vector<std::string>{"sync"});
    }
    // The file is closed all the same.
    rt_close_file(1);
    EXPECT_EQ(error_numbers(), (std::vector<int>{57, 52}));
  }
}

std::string g_folder_path;

TEST(RuntimeFilesEnd, EndingFromTheErrorBoxStopsTheProgram) {
  support::TempDir dir;
  g_folder_path = dir.file("tracker.dat");
  ASSERT_EQ(mkdir(g_folder_path.c_str(), 0755), 0);
  HeadlessConfig config;
  config.error_answer = ErrorAnswer::End;
  const HeadlessResult r = headless_run(config, [] {
    rt_open_file(g_folder_path, 1);
    rt_put_record(1, int8_t{1});  // never reached
  });
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.exit_code, 1);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].number, 75);
}

}  // namespace
