// The backend in use, the numbered error box, the report of an index outside
// a table, the checked stores into narrow fields and the reset of the whole
// runtime.
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend.h"
#include "rt.h"
#include "rt_table.h"
#include "runtime_internal.h"

namespace {
std::atomic<Backend*> current_backend{nullptr};
}  // namespace

void rt_set_backend(Backend* backend) { current_backend.store(backend); }

Backend* rt_exchange_backend(Backend* backend) { return current_backend.exchange(backend); }

Backend& rt_backend() {
  Backend* backend = current_backend.load();
  if (backend == nullptr) {
    std::fputs("Orvanta: the screen runtime was used before a backend was set\n", stderr);
    std::abort();
  }
  return *backend;
}

const char* rt_error_text(int number) {
  switch (number) {
    case RT_ERR_OVERFLOW: return "Overflow";
    case RT_ERR_OUT_OF_MEMORY: return "Out of memory";
    case RT_ERR_SUBSCRIPT: return "Subscript out of range";
    case RT_ERR_BAD_FILE: return "Bad file name or number";
    case RT_ERR_FILE_NOT_FOUND: return "File not found";
    case RT_ERR_DEVICE_IO: return "Device I/O error";
    case RT_ERR_DISK_FULL: return "Disk full";
    case RT_ERR_PERMISSION: return "Permission denied";
    case RT_ERR_PATH_ACCESS: return "Path/File access error";
    case RT_ERR_PATH_NOT_FOUND: return "Path not found";
    case RT_ERR_INVALID_HANDLE: return "Invalid handle";
    case RT_ERR_BAD_FONT: return "Bad font image";
    default: return "Unprintable error";
  }
}

namespace {
void report(int number, const std::string& detail, bool grave) {
  std::string line = "Error " + std::to_string(number) + ": " + rt_error_text(number);
  if (!detail.empty()) line += " (" + detail + ")";
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  Backend& backend = rt_backend();
  const ErrorAnswer answer = backend.error_box(line, grave);
  if (grave || answer == ErrorAnswer::End) backend.end_program(1);
}
}  // namespace

void rt_error(int number, const std::string& detail) {
  report(number, detail, number == RT_ERR_OUT_OF_MEMORY);
}

void rt_fatal_error(int number, const std::string& detail) {
  report(number, detail, true);
  std::abort();  // end_program does not return
}

namespace {
void report_subscript(const char* table, const std::string& index, int lo, int hi, const char* from) {
  std::string detail;
  if (table) detail = std::string(table) + ": ";
  detail += index + " is outside " + std::to_string(lo) + " to " + std::to_string(hi);
  if (from) detail += std::string(", from ") + from;
  rt_error(RT_ERR_SUBSCRIPT, detail);
}
}  // namespace

void rt_report_subscript(const char* table, int index, int lo, int hi, const char* from) {
  report_subscript(table, std::to_string(index), lo, hi, from);
}

void rt_report_subscript(const char* table, float index, int lo, int hi, const char* from) {
  // The shortest text that reads back as the same float: "1e+09", "104.5";
  // a NaN is "nan" whatever its sign bit, which to_chars would show.
  if (std::isnan(index)) return report_subscript(table, "nan", lo, hi, from);
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, index).ptr;
  report_subscript(table, std::string(text, end), lo, hi, from);
}

namespace {
// Rounds to nearest, ties to even, into [lo, hi]; a value outside (NaN too)
// is reported as "Overflow" and saturates (NaN gives 0).
long checked_store(double value, long lo, long hi) {
  if (std::isnan(value)) {
    rt_error(RT_ERR_OVERFLOW);
    return 0;
  }
  const double rounded = std::nearbyint(value);
  if (rounded < static_cast<double>(lo)) {
    rt_error(RT_ERR_OVERFLOW);
    return lo;
  }
  if (rounded > static_cast<double>(hi)) {
    rt_error(RT_ERR_OVERFLOW);
    return hi;
  }
  return static_cast<long>(rounded);
}
}  // namespace

int8_t rt_to_i8(double value) { return static_cast<int8_t>(checked_store(value, -128, 127)); }

int16_t rt_to_i16(double value) {
  return static_cast<int16_t>(checked_store(value, -32768, 32767));
}

void rt_reset_runtime() {
  rt_reset_images();
  rt_reset_keys();
  rt_reset_files();
  rt_reset_pacing();
}
