// Shared test fixtures: a temporary folder with fixture pictures, the
// headless tracker run in it, and a decoder of tracker.dat.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace support {

// A fresh folder under the system's temporary folder, removed with its contents.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

// ---- fixture pictures -------------------------------------------------------
// Every cell of the fixture sprite sheet is filled with one opaque colour that
// names it: 0xFF, kind, index, frame.
enum CellKind : uint32_t {
  kPortrait = 1,    // index 1..8
  kRingIcon = 2,    // frame 0..5
  kButtonIcon = 3,  // index button 1..3, frame 0..5
  kBigDigit = 4,    // index digit 0..9
  kSmallDigit = 5,  // index digit 0..9
  kPanel = 6,       // index row 0..2, frame 0..6
  kBanner = 7,      // index character 1..7
  kTurnFrame = 8,
};
constexpr uint32_t cell_marker(CellKind kind, int index = 0, int frame = 0) {
  return 0xFF000000u | (static_cast<uint32_t>(kind) << 16) | (static_cast<uint32_t>(index) << 8) |
         static_cast<uint32_t>(frame);
}

// The fixture font: every glyph is a solid opaque box of fixture_glyph_color,
// kFixtureFontHeight high and fixture_glyph_width wide.
constexpr int kFixtureFontHeight = 10;
constexpr int fixture_glyph_width(int code) { return 5 + code % 3; }
constexpr uint32_t fixture_glyph_color(int code) {
  return 0xFF208000u | static_cast<uint32_t>(code & 0xFF);
}

void write_png(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height);
std::vector<uint32_t> fixture_font_pixels(int& width, int& height);
std::vector<uint32_t> fixture_sheet_pixels(int& width, int& height);
// Writes dir/data/font.png, graphics.png and icon.png from the fixtures.
void write_fixture_data(const std::string& dir);

// ---- files ------------------------------------------------------------------
std::vector<uint8_t> read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
// The names in a folder, hidden ones included, sorted.
std::vector<std::string> folder_names(const std::string& dir);

// The two ways the runtime gives a new file its name at the close: a
// rename that replaces nothing, and where the file system refuses that, a
// hard link.
enum class Publish { Rename, Link };
inline constexpr Publish kPublishWays[] = {Publish::Rename, Publish::Link};
const char* publish_name(Publish way);
void PrintTo(Publish way, std::ostream* os);  // as its name, for gtest

// While it lives, the runtime publishes new files the given way; for Link
// its rename that replaces nothing fails with EINVAL, as on a file system
// without RENAME_NOREPLACE, and the runtime falls back to the link.
struct PublishBy {
  explicit PublishBy(Publish way);
  ~PublishBy();
  PublishBy(const PublishBy&) = delete;
  PublishBy& operator=(const PublishBy&) = delete;
};

// Makes a file or folder read-only for this process, and undoes it at the
// latest when destroyed. File modes do not bind root, so as root the file or
// folder is made immutable instead (chattr +i).
class ReadOnly {
 public:
  ReadOnly() = default;
  ReadOnly(const ReadOnly&) = delete;
  ReadOnly& operator=(const ReadOnly&) = delete;
  ~ReadOnly() { undo(); }
  // Empty when it worked, else why not (the caller skips).
  std::string make(const std::string& path);
  void undo();

 private:
  std::string path_;
  unsigned mode_ = 0;
  bool immutable_ = false;
};

// ---- keys -------------------------------------------------------------------
// The fixed keys (Enter, Esc, F1, ...) are the product's, kKeyEnter and the
// others beside the key tables in game/controls.h.
std::string ext(int scan);  // an extended key: a zero byte and the scan code
extern const std::string kPgUp, kPgDn;

// One step per key, each typed when the program next reads the queue.
std::vector<ScriptStep> keys(std::initializer_list<std::string> texts);

// ---- running the tracker ----------------------------------------------------
// One folder of fixture pictures for the whole process, removed at its exit:
// for tests that write no files, and as the fuzz targets' scratch folder.
const TempDir& shared_fixture_folder();
const std::string& shared_fixture_dir();

// The tracker's own start-up up to the progress file (set_up_tracker), on
// the pictures in dir/data, the working folder restored afterwards. For
// tests that call screens and dialogs directly on a freshly reset runtime
// and state.
void set_up_tracker_in(const std::string& dir);

// Resets every tracker global and runs body headless in dir (which must hold
// data/) right after the tracker's start-up up to the progress file: for
// tests that open a screen or dialog directly. What a test wants otherwise
// it changes in body, after the start-up.
HeadlessResult run_set_up(const std::string& dir, HeadlessConfig config,
                          const std::function<void()>& body);

// Resets every tracker global and runs the real tracker_main headless in dir
// (which must hold data/), with the script.
HeadlessResult run_tracker(const TempDir& dir, std::vector<ScriptStep> script,
                           HeadlessConfig config = {});

// ---- tracker.dat ------------------------------------------------------------
struct SavedCharacter {
  int8_t ring_bonus = 0;
  int8_t next_move = 0;
  int8_t move_learned[14] = {};       // 1..13
  int16_t category_exp[8] = {};       // 1..7
  int8_t last_turn_buttons[8] = {};   // 1..7
  int8_t last_turn_counts[8] = {};    // 1..7
};
struct SavedProgress {
  int8_t current_character = 0;
  float control_key[24] = {};         // controls -7..16 at [c + 7]
  SavedCharacter character[8];        // 1..7
};
// Decodes the first 398 bytes (missing bytes read as 0).
SavedProgress decode_progress(const std::vector<uint8_t>& bytes);

}  // namespace support
