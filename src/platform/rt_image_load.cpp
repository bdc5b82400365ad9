// Loading picture files: PNG through LodePNG, BMP and JPEG through
// stb_image, told apart by their first bytes. A file that is missing, of
// another kind, damaged or too large gives an invalid handle, quietly.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <lodepng.h>
#include <stb_image.h>
#include <string>
#include <vector>

#include "rt.h"
#include "runtime_internal.h"

namespace {

constexpr unsigned kMaxSide = 16384;
constexpr unsigned long long kMaxPixels = 1ull << 26;
constexpr long long kMaxFileBytes = 256ll << 20;

bool size_fits(unsigned w, unsigned h) {
  return w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide &&
         static_cast<unsigned long long>(w) * h <= kMaxPixels;
}

// RGBA bytes, four per pixel, into 0xAARRGGBB.
void take_rgba(const unsigned char* rgba, unsigned w, unsigned h, RtImage& out) {
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.pixels.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const unsigned char* p = rgba + 4 * i;
    out.pixels[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
}

bool decode_png(const std::vector<unsigned char>& bytes, RtImage& out) {
  unsigned w = 0, h = 0;
  LodePNGState state;
  lodepng_state_init(&state);
  const unsigned bad = lodepng_inspect(&w, &h, &state, bytes.data(), bytes.size());
  lodepng_state_cleanup(&state);
  if (bad || !size_fits(w, h)) return false;
  unsigned char* rgba = nullptr;
  if (lodepng_decode32(&rgba, &w, &h, bytes.data(), bytes.size()) != 0 || !rgba || !size_fits(w, h)) {
    std::free(rgba);
    return false;
  }
  take_rgba(rgba, w, h, out);
  std::free(rgba);
  return true;
}

bool decode_stb(const std::vector<unsigned char>& bytes, RtImage& out) {
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &channels)) return false;
  if (w < 1 || h < 1 || !size_fits(static_cast<unsigned>(w), static_cast<unsigned>(h))) return false;
  unsigned char* rgba = stbi_load_from_memory(bytes.data(), len, &w, &h, &channels, 4);
  if (!rgba) return false;
  const bool ok = w >= 1 && h >= 1 && size_fits(static_cast<unsigned>(w), static_cast<unsigned>(h));
  if (ok) take_rgba(rgba, static_cast<unsigned>(w), static_cast<unsigned>(h), out);
  stbi_image_free(rgba);
  return ok;
}

// The whole of a regular file. Opened without waiting, so that a pipe of
// that name cannot hold the caller.
bool read_whole_file(const std::string& path, std::vector<unsigned char>& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
            info.st_size <= kMaxFileBytes;
  if (ok) {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    ok = got > 0;
  }
  close(fd);
  return ok;
}

// Decodes a picture file into out; false as rt_load_image gives an invalid
// handle.
bool decode_file(const std::string& native, RtImage& out) {
  std::vector<unsigned char> bytes;
  if (!read_whole_file(native, bytes)) return false;
  try {
    return rt_decode_image(bytes, out);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

bool rt_decode_image(const std::vector<unsigned char>& bytes, RtImage& out) {
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return decode_png(bytes, out);
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return decode_stb(bytes, out);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return decode_stb(bytes, out);
  return false;
}

Image rt_load_image(const std::string& path) {
  const std::string native = rt_native_path(path);
  RtImage image;
  if (!decode_file(native, image)) return 0;
  return rt_image_add(std::move(image));
}
