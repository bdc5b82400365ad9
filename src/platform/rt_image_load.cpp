// Loading picture files: PNG through LodePNG, BMP and JPEG through
// stb_image, told apart by their first bytes. A file that is missing, of
// another kind, damaged or too large gives an invalid handle, quietly; the
// handle keeps the file's name and why it failed for the first use to report.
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

// Why a picture file gave no picture, in the words its first use reports.
constexpr const char* kNotFound = "file not found";
constexpr const char* kNoPermission = "permission denied";
constexpr const char* kNotAFile = "not a file";
constexpr const char* kUnreadable = "could not be read";
constexpr const char* kUndecodable = "could not be decoded";

const char* open_failure(int error) {
  if (error == ENOENT || error == ENOTDIR) return kNotFound;
  if (error == EACCES || error == EPERM) return kNoPermission;
  return kUnreadable;
}

// The whole of a regular file, or why not: nullptr when read. Opened without
// waiting, so that a pipe of that name cannot hold the caller. An empty file
// and one too large to be a picture we could hold cannot be decoded.
const char* read_whole_file(const std::string& path, std::vector<unsigned char>& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return open_failure(errno);
  struct stat info {};
  const char* failure = nullptr;
  if (fstat(fd, &info) != 0) {
    failure = kUnreadable;
  } else if (!S_ISREG(info.st_mode)) {
    failure = kNotAFile;
  } else if (info.st_size <= 0 || info.st_size > kMaxFileBytes) {
    failure = kUndecodable;
  } else {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failure = kUnreadable;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    if (!failure && got == 0) failure = kUndecodable;
  }
  close(fd);
  return failure;
}

// Decodes a picture file into out; nullptr when it did, else why not.
const char* decode_file(const std::string& native, RtImage& out) {
  std::vector<unsigned char> bytes;
  if (const char* failure = read_whole_file(native, bytes)) return failure;
  try {
    return rt_decode_image(bytes, out) ? nullptr : kUndecodable;
  } catch (const std::bad_alloc&) {
    return kUndecodable;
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
  if (const char* failure = decode_file(native, image))
    return rt_image_add_failed(native + ": " + failure);
  return rt_image_add(std::move(image));
}
