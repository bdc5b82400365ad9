// The runtime's raw-byte files: missing, short and long files, one write at
// the close, a new file that appears whole or not at all, refused opens and
// the errors of every later operation.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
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

// A new file is made unnamed, or where the file system cannot, under a
// temporary name; either way it appears only at the close, whole, with the
// mode of any other new file.
TEST_F(RuntimeFiles, ANewFileAppearsWholeAtTheClose) {
  const int reference = ::open(dir.file("reference").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
  ASSERT_GE(reference, 0);
  ::close(reference);
  struct stat normal {};
  ASSERT_EQ(stat(dir.file("reference").c_str(), &normal), 0);
  ASSERT_EQ(unlink(dir.file("reference").c_str()), 0);

  for (const bool named_temp : {false, true}) {
    SCOPED_TRACE(named_temp ? "named temporary file" : "unnamed file");
    support::NamedTempFiles mode(named_temp);
    unlink(path.c_str());
    rt_open_file(path, 1);
    for (int i = 0; i < 100; ++i) rt_put_record(1, static_cast<int16_t>(i));
    EXPECT_EQ(rt_file_exists(path), 0);
    if (!named_temp) {
      EXPECT_TRUE(support::folder_names(dir.path).empty());
    }
    rt_close_file(1);
    EXPECT_EQ(support::folder_names(dir.path), std::vector<std::string>{"tracker.dat"});
    const Bytes now = support::read_bytes(path);
    ASSERT_EQ(now.size(), 200u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(now[2 * i], i);
    struct stat made {};
    ASSERT_EQ(stat(path.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode, normal.st_mode);
  }
  EXPECT_TRUE(headless_errors().empty());
}

// Someone else makes the file while a new one is open: theirs stays, and the
// close says so.
TEST_F(RuntimeFiles, ANameTakenBeforeTheCloseIsNotReplaced) {
  rt_open_file(path, 1);
  rt_put_record(1, int16_t{5});
  support::write_bytes(path, {1, 2, 3});
  rt_close_file(1);
  ASSERT_EQ(error_numbers(), std::vector<int>{75});
  EXPECT_NE(headless_errors()[0].text.find("appeared meanwhile"), std::string::npos)
      << headless_errors()[0].text;
  EXPECT_EQ(support::read_bytes(path), (Bytes{1, 2, 3}));
  EXPECT_EQ(support::folder_names(dir.path), std::vector<std::string>{"tracker.dat"});

  // The next open finds it and writes in place.
  rt_open_file(path, 1);
  rt_put_record(1, int16_t{5});
  rt_close_file(1);
  EXPECT_EQ(support::read_bytes(path), (Bytes{5, 0, 3}));
  EXPECT_EQ(headless_errors().size(), 1u);
}

// A process killed while a new file is open leaves nothing in the folder.
TEST_F(RuntimeFiles, AKillBeforeTheCloseLeavesNoFile) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rt_open_file(path, 1);
    for (int i = 0; i < 100; ++i) rt_put_record(1, 1.0f);
    if (!headless_errors().empty()) _exit(1);
    raise(SIGKILL);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with " << status;
  EXPECT_TRUE(support::folder_names(dir.path).empty());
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
    bool named_temp;
  };
  for (const Case& c : {Case{"new, unnamed", false, false}, Case{"new, named temporary", false, true},
                        Case{"existing", true, false}}) {
    SCOPED_TRACE(c.name);
    headless_begin();
    support::NamedTempFiles mode(c.named_temp);
    unlink(path.c_str());
    if (c.existing) support::write_bytes(path, {1, 2, 3, 4});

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

    EXPECT_EQ(error_numbers(), std::vector<int>{57});
    if (c.existing) {
      EXPECT_EQ(support::read_bytes(path), (Bytes{1, 2, 3, 4}));
      EXPECT_EQ(support::folder_names(dir.path), std::vector<std::string>{"tracker.dat"});
    } else {
      EXPECT_TRUE(support::folder_names(dir.path).empty());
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
