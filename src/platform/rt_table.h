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

// Reports an index outside a table as "Subscript out of range", e.g.
// "key_text: 1e+09 is outside 0 to 103, from a key binding in tracker.dat":
// the table's name, the index as it was given (a float as read, not
// rounded), the range, and where such an index comes from when from is set.
void rt_report_subscript(const char* table, int index, int lo, int hi, const char* from);
void rt_report_subscript(const char* table, float index, int lo, int hi, const char* from);

// A table's name and notes are used only when an index is reported; the
// lookup of an index inside the range never reads them.
template <typename T, int Lo, int Hi>
struct RtArray {
  static_assert(Lo <= Hi);
  static constexpr int lo = Lo;
  static constexpr int hi = Hi;

  // table: the table's own name; from: where an index outside it can come
  // from, when it can come from outside the program.
  constexpr explicit RtArray(const char* table, const char* from = nullptr)
      : name_(table), from_(from) {}

  T& operator()(int i) {
    if (i < Lo || i > Hi) return scratch(i);
    return items[i - Lo];
  }
  const T& operator()(int i) const { return const_cast<RtArray&>(*this)(i); }
  T& operator()(float i) {
    const int k = rt_index(i);
    if (k < Lo || k > Hi) return scratch(i);
    return items[k - Lo];
  }
  const T& operator()(float i) const { return const_cast<RtArray&>(*this)(i); }

  T items[Hi - Lo + 1]{};

 private:
  template <typename Index>
  [[gnu::cold, gnu::noinline]] T& scratch(Index i) {
    rt_report_subscript(name_, i, Lo, Hi, from_);
    static T spare;
    spare = T{};
    return spare;
  }

  const char* name_;
  const char* from_;
};

template <typename T, int Lo1, int Hi1, int Lo2, int Hi2>
struct RtArray2 {
  static_assert(Lo1 <= Hi1 && Lo2 <= Hi2);

  // table: the table's own name; from1, from2: where an index outside the
  // first or the second dimension can come from, as for RtArray.
  constexpr explicit RtArray2(const char* table, const char* from1 = nullptr,
                              const char* from2 = nullptr)
      : name_(table), from1_(from1), from2_(from2) {}

  T& operator()(int i, int j) {
    if (i < Lo1 || i > Hi1) return scratch(i, Lo1, Hi1, from1_);
    if (j < Lo2 || j > Hi2) return scratch(j, Lo2, Hi2, from2_);
    return items[i - Lo1][j - Lo2];
  }
  const T& operator()(int i, int j) const { return const_cast<RtArray2&>(*this)(i, j); }
  T& operator()(float i, float j) {
    const int a = rt_index(i);
    const int b = rt_index(j);
    if (a < Lo1 || a > Hi1) return scratch(i, Lo1, Hi1, from1_);
    if (b < Lo2 || b > Hi2) return scratch(j, Lo2, Hi2, from2_);
    return items[a - Lo1][b - Lo2];
  }
  const T& operator()(float i, float j) const { return const_cast<RtArray2&>(*this)(i, j); }

  T items[Hi1 - Lo1 + 1][Hi2 - Lo2 + 1]{};

 private:
  template <typename Index>
  [[gnu::cold, gnu::noinline]] T& scratch(Index index, int lo, int hi, const char* from) {
    rt_report_subscript(name_, index, lo, hi, from);
    static T spare;
    spare = T{};
    return spare;
  }

  const char* name_;
  const char* from1_;
  const char* from2_;
};

// Stores of computed values into the narrow signed fields: round to nearest,
// ties to even; a value the field cannot hold is reported as "Overflow" and
// saturates.
int8_t rt_to_i8(double value);
int16_t rt_to_i16(double value);
