// Any bytes as a picture file (PNG, BMP or JPEG by its first bytes) through
// rt_load_image; a picture that loads is then used the way the tracker uses
// its pictures: measured, made transparent in one colour, copied with
// blending onto a screen and read back. A file that cannot be decoded gives
// an invalid handle; anything else found (a crash, a sanitizer report, a
// hang) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/rt.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = support::shared_fixture_folder().file("picture");
  support::write_bytes(path, std::vector<uint8_t>(data, data + size));

  headless_begin();  // errors answered Continue
  const Image image = rt_load_image(path);
  if (image <= 0) return 0;
  const int w = rt_image_width(image);
  const int h = rt_image_height(image);
  if (w < 1 || h < 1) std::abort();  // a loaded picture has pixels

  const Image screen = rt_new_image(320, 200);
  rt_set_screen(screen);
  rt_set_source(image);
  const int64_t corner = rt_read_pixel(0, 0);
  if (corner < 0) std::abort();
  rt_set_transparent_color(static_cast<Color>(corner), image);
  rt_set_source(image);
  rt_set_dest(screen);
  rt_put_image();
  rt_put_image(0, 0, static_cast<float>(w - 1), static_cast<float>(h - 1), 100.5f, -20);
  rt_set_source(screen);
  (void)rt_read_pixel(static_cast<float>(w % 320), static_cast<float>(h % 200));
  return 0;
}
