/*
 * Builds the test fixtures: temporary folders, PNG pictures whose pixel colours name each sprite
 * cell or glyph, byte-level file helpers, guards that change how the runtime publishes files or
 * make a path read-only, and wrappers around the headless tracker run. write_fixture_data draws
 * the font and the sheet in memory and hands both to write_png under dir/data.
 * shared_fixture_folder does this once per process. run_set_up and run_tracker both reset the
 * tracker globals before headless_run, so each run starts fresh. decode_progress reads tracker.dat
 * field by field, in file order.
 */
#include "support.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <lodepng.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>

#include "platform/runtime_internal.h"
#include "tracker/startup.h"
#include "tracker/state.h"

namespace fs = std::filesystem;

namespace support {

TempDir::TempDir() {
  // mkdtemp rewrites the trailing XXXXXX in place, so it gets the string's own writable buffer,
  // and path takes the resulting name.
  std::string templ = (fs::temp_directory_path() / "orvanta-test-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Owner rwx is added back first, so a folder left read-only can still be emptied; errors go to
  // ec so the destructor cannot throw.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path, ec);
}

void write_png(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height) {
  std::vector<unsigned char> rgba(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Pixels are 0xAARRGGBB and leave as R, G, B, A bytes; for example 0xFF3060C0 becomes 30 60 C0
    // FF.
    rgba[4 * i + 0] = static_cast<unsigned char>(pixels[i] >> 16);
    rgba[4 * i + 1] = static_cast<unsigned char>(pixels[i] >> 8);
    rgba[4 * i + 2] = static_cast<unsigned char>(pixels[i]);
    rgba[4 * i + 3] = static_cast<unsigned char>(pixels[i] >> 24);
  }
  if (lodepng::encode(path, rgba, static_cast<unsigned>(width), static_cast<unsigned>(height)) != 0)
    throw std::runtime_error("cannot write " + path);
}

std::vector<uint32_t> fixture_font_pixels(int& width, int& height) {
  constexpr uint32_t kTransparent = 0xFFFF00FFu;
  constexpr uint32_t kSeparator = 0xFF00FF00u;
  constexpr int h = kFixtureFontHeight;
  width = 160;
  // Two header rows, then 16 glyph rows of 10 pixels each plus one separator line: 2 + 16 * 11 =
  // 178.
  height = 2 + 16 * (h + 1);
  std::vector<uint32_t> px(static_cast<size_t>(width) * height, kTransparent);
  auto at = [&](int x, int y) -> uint32_t& { return px[static_cast<size_t>(y) * width + x]; };
  at(1, 0) = kSeparator;
  for (int r = 0; r < 16; ++r) {
    const int top = 2 + r * (h + 1);
    int x = 0;
    for (int k = 0; k < 16; ++k) {
      // Rows hold codes 0..255 in order, and each glyph's colour carries its code in the low byte.
      const int code = 16 * r + k;
      for (int gx = 0; gx < fixture_glyph_width(code); ++gx)
        for (int gy = 0; gy < h; ++gy) at(x + gx, top + gy) = fixture_glyph_color(code);
      x += fixture_glyph_width(code);
      // For code 0 (width 5) the box covers x 0..4, the separator sits at x 5, and the next glyph
      // starts at x 6.
      at(x, top) = kSeparator;  // boundary after glyph k
      ++x;
    }
    at(0, top + h) = kSeparator;  // the line between glyph rows; marks the height in row 0
  }
  return px;
}

std::vector<uint32_t> fixture_sheet_pixels(int& width, int& height) {
  width = 1024;
  height = 698;
  std::vector<uint32_t> px(static_cast<size_t>(width) * height, 0);
  auto cell = [&](int x0, int y0, int w, int h, uint32_t color) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) px[static_cast<size_t>(y) * width + x] = color;
  };
  // Each cell is filled with its own marker, so a test can tell which cell was drawn from a single
  // pixel.
  for (int k = 1; k <= 8; ++k) cell(128 * (k - 1), 0, 128, 128, cell_marker(kPortrait, k));
  for (int f = 0; f <= 5; ++f) cell(35 * f, 128, 35, 35, cell_marker(kRingIcon, 0, f));
  for (int b = 1; b <= 3; ++b)
    for (int s = 0; s <= 5; ++s) cell(12 * s, 163 + 12 * (b - 1), 12, 12, cell_marker(kButtonIcon, b, s));
  for (int d = 0; d <= 9; ++d) cell(16 * d, 199, 16, 23, cell_marker(kBigDigit, d));
  for (int d = 0; d <= 9; ++d) cell(11 * d, 222, 11, 16, cell_marker(kSmallDigit, d));
  for (int r = 0; r <= 2; ++r)
    for (int f = 0; f <= 6; ++f) cell(80 * f, 238 + 55 * r, 80, 55, cell_marker(kPanel, r, f));
  // Banners for c 1..7 start at y 403 and the last ends at y 648, where the turn frame begins; 648
  // + 50 gives the height of 698.
  for (int c = 1; c <= 7; ++c) cell(0, 368 + 35 * c, 192, 35, cell_marker(kBanner, c));
  cell(0, 648, 140, 50, cell_marker(kTurnFrame));
  return px;
}

void write_fixture_data(const std::string& dir) {
  fs::create_directories(dir + "/data");
  int w = 0, h = 0;
  auto font = fixture_font_pixels(w, h);
  write_png(dir + "/data/font.png", font, w, h);
  auto sheet = fixture_sheet_pixels(w, h);
  write_png(dir + "/data/graphics.png", sheet, w, h);
  write_png(dir + "/data/icon.png", std::vector<uint32_t>(16 * 16, 0xFF3060C0u), 16, 16);
}

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> folder_names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const char* publish_name(Publish way) { return way == Publish::Rename ? "Rename" : "Link"; }
void PrintTo(Publish way, std::ostream* os) { *os << publish_name(way); }

// While the guard lives with Link, the runtime's no-replace rename is refused; the destructor
// turns that refusal off again.
PublishBy::PublishBy(Publish way) { rt_files_refuse_rename_noreplace(way == Publish::Link); }
PublishBy::~PublishBy() { rt_files_refuse_rename_noreplace(false); }

namespace {

// Sets or clears the immutable flag; false when refused.
bool set_immutable(const std::string& path, bool on) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    // Only the immutable bit changes; every other inode flag is written back as read.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return ok;
}

}  // namespace

std::string ReadOnly::make(const std::string& path) {
  // A ReadOnly holds at most one path, so any earlier change is reverted first.
  undo();
  // File modes do not bind root, so root gets the immutable flag instead.
  if (geteuid() == 0) {
    if (!set_immutable(path, true)) return "cannot make " + path + " immutable (chattr +i) here";
    path_ = path;
    immutable_ = true;
    return "";
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return "cannot find " + path;
  // A folder keeps owner execute, so it stays enterable and its entries reachable while nothing
  // can be written.
  const mode_t read_only = S_ISDIR(info.st_mode) ? S_IRUSR | S_IXUSR : S_IRUSR;
  if (chmod(path.c_str(), read_only) != 0) return "cannot change the mode of " + path;
  path_ = path;
  // Only the permission bits are kept, for undo to restore.
  mode_ = info.st_mode & 07777;
  return "";
}

void ReadOnly::undo() {
  // An empty path_ means nothing is held, so undo after a failed make, or a second undo, does
  // nothing.
  if (path_.empty()) return;
  if (immutable_) set_immutable(path_, false);
  else chmod(path_.c_str(), static_cast<mode_t>(mode_));
  path_.clear();
  immutable_ = false;
}

std::string ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

const std::string kPgUp = ext(73);
const std::string kPgDn = ext(81);

std::vector<ScriptStep> keys(std::initializer_list<std::string> texts) {
  std::vector<ScriptStep> steps;
  for (const auto& t : texts) steps.push_back(ScriptStep{0, {t}});
  return steps;
}

const TempDir& shared_fixture_folder() {
  static TempDir dir;
  // The comma expression runs write_fixture_data once, on the first call; the static TempDir
  // removes the folder at process exit.
  static const bool written = (write_fixture_data(dir.path), true);
  (void)written;
  return dir;
}

const std::string& shared_fixture_dir() { return shared_fixture_folder().path; }

void set_up_tracker_in(const std::string& dir) {
  const WorkingFolder in(dir);
  set_up_tracker();
}

HeadlessResult run_set_up(const std::string& dir, HeadlessConfig config,
                          const std::function<void()>& body) {
  // Globals left by earlier tests are cleared before the start-up runs inside the headless run.
  reset_tracker_state();
  config.working_dir = dir;
  return headless_run(config, [&body] {
    set_up_tracker();
    body();
  });
}

HeadlessResult run_tracker(const TempDir& dir, std::vector<ScriptStep> script, HeadlessConfig config) {
  reset_tracker_state();
  config.script = std::move(script);
  config.working_dir = dir.path;
  return headless_run(config, tracker_main);
}

SavedProgress decode_progress(const std::vector<uint8_t>& bytes) {
  size_t pos = 0;
  auto take = [&](void* out, size_t n) {
    uint8_t buf[4] = {};
    // Reading past the end yields zeros while pos still advances, so short files decode with the
    // missing fields as 0.
    for (size_t i = 0; i < n; ++i, ++pos) buf[i] = pos < bytes.size() ? bytes[pos] : 0;
    std::memcpy(out, buf, n);  // the host is little-endian, like the file
  };
  SavedProgress p;
  take(&p.current_character, 1);
  for (float& key : p.control_key) take(&key, 4);
  // Index 0 is never filled. Each character takes 2 + 13 + 7 * 4 = 43 bytes, and 1 + 24 * 4 + 7 *
  // 43 = 398 bytes in all.
  for (int c = 1; c <= 7; ++c) {
    SavedCharacter& ch = p.character[c];
    take(&ch.ring_bonus, 1);
    take(&ch.next_move, 1);
    for (int d = 1; d <= 13; ++d) take(&ch.move_learned[d], 1);
    for (int m = 1; m <= 7; ++m) {
      take(&ch.category_exp[m], 2);
      take(&ch.last_turn_buttons[m], 1);
      take(&ch.last_turn_counts[m], 1);
    }
  }
  return p;
}

}  // namespace support
