// Pictures decoded ahead while the window opens: a load takes them only
// when the file is still the one that was read, and otherwise behaves as a
// plain load (changed, replaced, removed and unreadable files).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/rt.h"
#include "platform/runtime_internal.h"
#include "support.h"

namespace {

std::vector<uint32_t> picture(uint32_t seed, int n) {
  std::vector<uint32_t> p(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) p[static_cast<size_t>(i)] = (seed * 2654435761u) ^ (static_cast<uint32_t>(i) * 40503u);
  return p;
}

TEST(RuntimeDecodeAhead, LoadsGiveTheFilesAsTheyAreWhenLoaded) {
  headless_begin();
  support::TempDir dir;
  ASSERT_EQ(mkdir(dir.file("data").c_str(), 0755), 0);
  const auto kept = picture(1, 12), changed_before = picture(2, 12), changed_after = picture(3, 20);
  const auto replaced_before = picture(4, 12), replaced_after = picture(5, 12);
  support::write_png(dir.file("data/kept.png"), kept, 4, 3);
  support::write_png(dir.file("data/changed.png"), changed_before, 4, 3);
  support::write_png(dir.file("data/replaced.png"), replaced_before, 4, 3);
  support::write_png(dir.file("data/removed.png"), kept, 4, 3);

  rt_decode_ahead(dir.path + "/data");
  // Changes right after the start: whether they come before or after the
  // files were read ahead, the loads must see them.
  support::write_png(dir.file("data/changed.png"), changed_after, 5, 4);  // in place, another size
  support::write_png(dir.file("replacement.png"), replaced_after, 4, 3);
  ASSERT_EQ(std::rename(dir.file("replacement.png").c_str(), dir.file("data/replaced.png").c_str()), 0);
  ASSERT_EQ(unlink(dir.file("data/removed.png").c_str()), 0);

  auto load = [&](const char* name) { return rt_load_image(dir.path + "\\data\\" + name); };
  const Image first = load("kept.png");
  ASSERT_GT(first, 0);
  EXPECT_EQ(headless_image(first).pixels, kept);
  const Image again = load("kept.png");  // taken once; the second load reads the file
  ASSERT_GT(again, 0);
  EXPECT_NE(again, first);
  EXPECT_EQ(headless_image(again).pixels, kept);

  const Image changed = load("changed.png");
  ASSERT_GT(changed, 0);
  EXPECT_EQ(headless_image(changed).width, 5);
  EXPECT_EQ(headless_image(changed).pixels, changed_after);
  const Image replaced = load("replaced.png");
  ASSERT_GT(replaced, 0);
  EXPECT_EQ(headless_image(replaced).pixels, replaced_after);
  EXPECT_EQ(load("removed.png"), 0);
  EXPECT_TRUE(headless_errors().empty());
}

TEST(RuntimeDecodeAhead, FilesThatAreNoPicturesLoadAsInvalidWithoutWaiting) {
  headless_begin();
  support::TempDir dir;
  support::write_bytes(dir.file("notes.txt"), {'h', 'i'});
  ASSERT_EQ(mkfifo(dir.file("pipe.png").c_str(), 0644), 0);  // opening it must not wait for a writer
  ASSERT_EQ(mkdir(dir.file("folder.png").c_str(), 0755), 0);
  rt_decode_ahead(dir.path);
  for (const char* name : {"notes.txt", "pipe.png", "folder.png"})
    EXPECT_EQ(rt_load_image(dir.file(name)), 0) << name;
  EXPECT_TRUE(headless_errors().empty());
}

TEST(RuntimeDecodeAhead, AMissingFolderChangesNothing) {
  headless_begin();
  support::TempDir dir;
  rt_decode_ahead(dir.file("none"));
  support::write_png(dir.file("p.png"), picture(6, 4), 2, 2);
  const Image image = rt_load_image(dir.file("p.png"));
  ASSERT_GT(image, 0);
  EXPECT_EQ(headless_image(image).pixels, picture(6, 4));
}

}  // namespace
