// Fixed-size global tables with the index ranges the tracker gives them.
// An index outside the range is reported as the runtime's numbered error
// "Subscript out of range"; the access then goes to a scratch element, so a
// damaged progress file can never reach memory outside a table.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "rt.h"

// A 32-bit float rounded to the nearest whole number, ties to even, as a
// table index. Values that no int can hold come back as an index that no
// table has, so the lookup reports them.
inline int rt_index(float value) {
  constexpr int kNoIndex = std::numeric_limits<int>::min() / 2;
  if (!(value > -1.0e9f && value < 1.0e9f)) return kNoIndex;  // NaN too
  return static_cast<int>(std::nearbyint(value));
}

void rt_report_subscript(int index, int lo, int hi);

template <typename T, int Lo, int Hi>
struct RtArray {
  static_assert(Lo <= Hi);
  static constexpr int lo = Lo;
  static constexpr int hi = Hi;

  T& operator()(int i) {
    if (i < Lo || i > Hi) return scratch(i);
    return items[i - Lo];
  }
  const T& operator()(int i) const { return const_cast<RtArray&>(*this)(i); }
  T& operator()(float i) { return (*this)(rt_index(i)); }
  const T& operator()(float i) const { return (*this)(rt_index(i)); }

  T items[Hi - Lo + 1]{};

 private:
  T& scratch(int i) {
    rt_report_subscript(i, Lo, Hi);
    static T spare;
    spare = T{};
    return spare;
  }
};

template <typename T, int Lo1, int Hi1, int Lo2, int Hi2>
struct RtArray2 {
  static_assert(Lo1 <= Hi1 && Lo2 <= Hi2);

  T& operator()(int i, int j) {
    if (i < Lo1 || i > Hi1) return scratch(i, Lo1, Hi1);
    if (j < Lo2 || j > Hi2) return scratch(j, Lo2, Hi2);
    return items[i - Lo1][j - Lo2];
  }
  const T& operator()(int i, int j) const { return const_cast<RtArray2&>(*this)(i, j); }
  T& operator()(float i, float j) { return (*this)(rt_index(i), rt_index(j)); }
  const T& operator()(float i, float j) const { return (*this)(rt_index(i), rt_index(j)); }

  T items[Hi1 - Lo1 + 1][Hi2 - Lo2 + 1]{};

 private:
  T& scratch(int index, int lo, int hi) {
    rt_report_subscript(index, lo, hi);
    static T spare;
    spare = T{};
    return spare;
  }
};

// Stores of computed values into the narrow signed fields: round to nearest,
// ties to even; a value the field cannot hold is reported as "Overflow" and
// saturates.
int8_t rt_to_i8(double value);
int16_t rt_to_i16(double value);
