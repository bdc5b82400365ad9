// The sprite sheet: every cell at the place the screens copy it from.
#include <fstream>
#include <stdexcept>

#include <lodepng.h>

#include "pictures/art.h"
#include "pictures/pictures.h"

namespace pic {

Picture make_graphics_picture() {
  Canvas sheet = new_canvas(1024, 698);
  for (int k = 1; k <= 8; ++k) copy_into(sheet, portrait(k), 128 * (k - 1), 0);
  for (int f = 0; f <= 5; ++f) copy_into(sheet, ring_icon(f), 35 * f, 128);
  for (int b = 1; b <= 3; ++b) {
    // Button b's six states share one row with an x step of 12, so buttons 1, 2 and 3 land at y
    // 163, 175 and 187.
    for (int s = 0; s <= 5; ++s) copy_into(sheet, button_icon(b, s), 12 * s, 163 + 12 * (b - 1));
  }
  for (int d = 0; d <= 9; ++d) {
    copy_into(sheet, big_digit(d), 16 * d, 199);
    copy_into(sheet, small_digit(d), 11 * d, 222);
  }
  for (int r = 0; r <= 2; ++r) {
    for (int f = 0; f <= 6; ++f) copy_into(sheet, category_panel(r, f), 80 * f, 238 + 55 * r);
  }
  // Banner c goes to y 368 + 35c, so character 1 starts at y 403 and character 7 at y 613.
  for (int c = 1; c <= 7; ++c) copy_into(sheet, name_banner(c), 0, 368 + 35 * c);
  copy_into(sheet, turn_frame(), 0, 648);
  return to_picture(sheet);
}

Picture make_icon_picture() { return to_picture(window_icon()); }

std::vector<uint8_t> encode_png(const Picture& p) {
  std::vector<uint8_t> png;
  // With no colour type given, lodepng reads p.rgba as 8-bit RGBA, four bytes per pixel; a nonzero
  // code becomes a thrown message.
  const unsigned error = lodepng::encode(png, p.rgba, static_cast<unsigned>(p.w), static_cast<unsigned>(p.h));
  if (error) throw std::runtime_error(std::string("PNG encoding failed: ") + lodepng_error_text(error));
  return png;
}

std::string write_png(const Picture& picture, const std::string& path) {
  try {
    const std::vector<uint8_t> png = encode_png(picture);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    // The stream is tested after close() so that a failed final flush is reported as well.
    if (!out) return "cannot write " + path;
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// Writes font, graphics and icon in that order and stops at the first error message, so files
// already written stay on disk; an empty string means all three succeeded.
std::string write_pictures(const std::string& folder) {
  try {
    std::string error = write_png(make_font_picture(), folder + "/font.png");
    if (error.empty()) error = write_png(make_graphics_picture(), folder + "/graphics.png");
    if (error.empty()) error = write_png(make_icon_picture(), folder + "/icon.png");
    return error;
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace pic
