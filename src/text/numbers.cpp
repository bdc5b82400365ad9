// Number and text-grid helpers. Arguments and results are 32-bit floats;
// rounding is to nearest with ties to even.
#include "text/numbers.h"

#include <charconv>
#include <cmath>

float wrap_range(float v, float a, float b) {
  const float lo = a > b ? b : a;
  const float hi = a > b ? a : b;
  const float w = v - lo;
  const float d = hi - lo;
  // Whole-number remainder with the sign of the dividend. fmod on the
  // rounded values is exact and stays defined for any magnitude.
  float r = static_cast<float>(std::fmod(std::nearbyint(static_cast<double>(w)),
                                         std::nearbyint(static_cast<double>(d + 1.0f))));
  if (r < 0) r = r + d + 1.0f;
  return r + lo;
}

float decimal_digit(float n, float place) {
  const long double quotient = static_cast<long double>(n) / std::pow(10.0L, static_cast<long double>(place));
  const double whole = std::floor(static_cast<double>(quotient));
  return static_cast<float>(std::fmod(whole, 10.0));
}

std::string number_text(float n) {
  char buf[64];
  std::to_chars_result res;
  if (std::nearbyint(n) == n && std::fabs(n) < 1.0e15f) {
    // Whole numbers as plain digits (a minus sign for negatives, none for -0).
    res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(n));
  } else {
    res = std::to_chars(buf, buf + sizeof buf, n);  // shortest form, e.g. "2.5"
  }
  return std::string(buf, res.ptr);
}

float round_up(float x) {
  const double f = std::floor(static_cast<double>(x));
  return x > static_cast<float>(f) ? static_cast<float>(f + 1.0) : static_cast<float>(f);
}

float text_column_x(float column) { return column * 8.0f; }

float text_row_y(float row) { return row * 14.0f; }
