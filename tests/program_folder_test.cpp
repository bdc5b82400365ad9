// Where the program finds its own folder when /proc does not tell: from how
// it was started, a path or a name found through PATH, as the shell found it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/program_folder.h"
#include "support.h"

namespace {

void make_program(const std::string& path, mode_t mode = 0755) {
  support::write_bytes(path, {'#', '!'});
  ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

TEST(ProgramFolder, IsFoundFromHowTheProgramWasStarted) {
  support::TempDir dir;
  const std::string& d = dir.path;
  ASSERT_EQ(mkdir(dir.file("bin").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.file("app").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.file("empty").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.file("bin/orvanta-folder").c_str(), 0755), 0);
  make_program(dir.file("app/orvanta"));
  make_program(dir.file("bin/orvanta-plain"), 0644);  // not a program
  ASSERT_EQ(symlink("../app/orvanta", dir.file("bin/orvanta").c_str()), 0);
  const std::string program = dir.file("app/orvanta");

  struct Case {
    const char* what;
    std::string argv0;
    std::string path_list;  // the PATH variable
    std::string found;
  };
  const std::vector<Case> cases = {
      {"an absolute path", program, "", program},
      {"a path from the starting folder", "app/orvanta", "", program},
      {"a path through ..", "empty/../app/./orvanta", "", program},
      {"a link to the program, resolved", "bin/orvanta", "", program},
      {"a name in PATH, after a folder without it", "orvanta", d + "/empty:" + d + "/bin", program},
      {"a name in PATH's empty entry, the starting folder", "orvanta", d + "/empty::/nowhere", ""},
      {"a name whose first match is not a program", "orvanta-plain", d + "/bin:" + d + "/app", ""},
      {"a name that is a folder in PATH", "orvanta-folder", d + "/bin", ""},
      {"a name found nowhere", "orvanta", d + "/empty", ""},
      {"a path to nothing", "app/gone", d + "/app", ""},
      {"an empty name", "", d + "/app", ""},
  };
  WorkingFolder folder(d);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(started_program(c.argv0.c_str(), c.path_list.c_str()), c.found);
  }
  // A program in the starting folder, found through PATH's empty entry.
  WorkingFolder in_app(dir.file("app"));
  EXPECT_EQ(started_program("orvanta", (d + "/empty::/nowhere").c_str()), program);
  EXPECT_EQ(started_program("orvanta", (d + "/empty:").c_str()), program);
}

TEST(ProgramFolder, IsTheFolderPartOfTheProgramFile) {
  EXPECT_EQ(folder_of("/opt/orvanta/orvanta"), "/opt/orvanta");
  EXPECT_EQ(folder_of("/orvanta"), "/");
}

}  // namespace
