// Start-up with a picture file missing, undecodable or of the wrong layout:
// nothing is reported at the load, each use of the picture reports an error
// naming the file as this system writes its path, and the program goes on.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support.h"

namespace {

TEST(StartUp, AnUnloadablePictureIsNamedAtEachUse) {
  struct Case {
    const char* file;
    std::optional<std::vector<uint8_t>> bytes;  // none: the file is missing
    const char* why;
    bool once;  // used once at start-up; the sprite sheet is used in every frame
  };
  const std::vector<Case> cases = {
      {"graphics.png", std::nullopt, "file not found", false},
      {"graphics.png", std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'}, "could not be decoded", false},
      {"font.png", std::nullopt, "file not found", true},
      {"font.png", std::vector<uint8_t>{}, "could not be decoded", true},
      {"icon.png", std::nullopt, "file not found", true},
  };
  for (const Case& c : cases) {
    const std::string name = std::string("data/") + c.file;
    SCOPED_TRACE(name + ": " + c.why);
    support::TempDir dir;
    support::write_fixture_data(dir.path);
    if (c.bytes) {
      support::write_bytes(dir.file(name), *c.bytes);
    } else {
      std::filesystem::remove(dir.file(name));
    }

    const HeadlessResult r = support::run_tracker(dir, support::keys({"z", "1", "\r"}));
    EXPECT_TRUE(r.script_done);
    EXPECT_EQ(r.frames_presented, 4);
    ASSERT_FALSE(r.errors.empty());
    if (c.once) {
      EXPECT_EQ(r.errors.size(), 1u);
    }
    const std::string expected = "Error 258: Invalid handle (" + name + ": " + c.why + ")";
    for (const ReportedError& e : r.errors) ASSERT_EQ(e.text, expected);
  }
}

TEST(StartUp, ABadFontImageIsNamedAsThisSystemWritesItsPath) {
  // A picture that decodes but marks no glyph rows: one opaque pixel.
  support::TempDir dir;
  support::write_fixture_data(dir.path);
  support::write_png(dir.file("data/font.png"), {0xFF000000u}, 1, 1);
  const HeadlessResult r = support::run_tracker(dir, support::keys({"z"}));
  EXPECT_TRUE(r.script_done);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].text, "Error 259: Bad font image (data/font.png: no separator in column 0)");
}

}  // namespace
