// Font images of any size and pixels through load_font, then every glyph
// drawn. The input is: one byte, the image width less one (1 to 256); four
// colours of four bytes each (0xAARRGGBB, little-endian); then one byte per
// pixel, row by row, choosing one of the four colours. The picture is
// written as a PNG and loaded like "data\font.png". A font without the
// layout is reported as the runtime's numbered error; anything else found
// (a crash, a sanitizer report, a hang) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/rt.h"
#include "support.h"
#include "text/font.h"

namespace {

constexpr size_t kHeader = 1 + 16;
constexpr int kMaxHeight = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size <= kHeader) return -1;
  const int width = data[0] + 1;
  uint32_t palette[4];
  for (int i = 0; i < 4; ++i) {
    const uint8_t* p = data + 1 + 4 * i;
    palette[i] = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
  }
  const size_t count = size - kHeader;
  const int height = static_cast<int>(std::min<size_t>((count + width - 1) / width, kMaxHeight));
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, palette[0]);
  for (size_t i = 0; i < pixels.size() && i < count; ++i) pixels[i] = palette[data[kHeader + i] & 3];

  const std::string path = support::shared_fixture_folder().file("font.png");
  support::write_png(path, pixels, width, height);

  fonts = FontTables{};
  headless_begin();  // errors answered Continue
  load_font(0, path);
  const Image screen = rt_new_image(320, 200);
  std::string all(256, '\0');
  for (int c = 0; c < 256; ++c) all[static_cast<size_t>(c)] = static_cast<char>(c);
  draw_text(all, 0, screen, 0, 0);
  draw_text(all.substr(128), 0, screen, -100.5f, 190);
  return 0;
}
