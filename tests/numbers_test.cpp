/*
 * Checks the numeric helpers in text/numbers.h against fixed cases. wrap_range folds a value back
 * into an inclusive range, decimal_digit picks one digit by its power of ten, round_up rounds
 * toward positive infinity (2.1 gives 3, -2.5 gives -2), and number_text prints a number as text.
 * Each table entry carries its own label, so a single loop reports every failing case by name.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/numbers.h"

namespace {

TEST(NumbersTest, WrapDigitAndRoundUp) {
  struct Case {
    const char* what;
    float got, want;
  };
  // In 1..7 the period is 7, so 0 gives 7, -1 gives 6, 8 and 15 give 1. Reversed bounds give the
  // same result as 1..7, and equal bounds always give that bound.
  const Case cases[] = {
      {"wrap 0 into 1..7", wrap_range(0, 1, 7), 7},
      {"wrap 8 into 1..7", wrap_range(8, 1, 7), 1},
      {"wrap 0 into 1..16", wrap_range(0, 1, 16), 16},
      {"wrap 17 into 1..16", wrap_range(17, 1, 16), 1},
      {"wrap 4 into 1..7", wrap_range(4, 1, 7), 4},
      {"wrap 16 into 1..16", wrap_range(16, 1, 16), 16},
      {"wrap bounds reversed", wrap_range(8, 7, 1), 1},
      {"wrap equal bounds", wrap_range(5, 3, 3), 3},
      {"wrap equal bounds, far below", wrap_range(-20, 3, 3), 3},
      {"wrap -1", wrap_range(-1, 1, 7), 6},
      {"wrap -7", wrap_range(-7, 1, 7), 7},
      {"wrap -20", wrap_range(-20, 1, 7), 1},
      {"wrap 15", wrap_range(15, 1, 7), 1},
      {"wrap 2.5 rounds to even", wrap_range(2.5f, 1, 7), 3},
      {"wrap 3.5 rounds to even", wrap_range(3.5f, 1, 7), 3},
      {"wrap far beyond any int", wrap_range(7.0e9f, 1, 7), 1},
      {"digit 305 units", decimal_digit(305, 0), 5},
      {"digit 305 tens", decimal_digit(305, 1), 0},
      {"digit 305 hundreds", decimal_digit(305, 2), 3},
      {"digit 305 thousands", decimal_digit(305, 3), 0},
      {"digit 7 units", decimal_digit(7, 0), 7},
      {"digit 10 tens", decimal_digit(10, 1), 1},
      {"digit 1234567 millions", decimal_digit(1234567, 6), 1},
      {"digit of a negative keeps its sign", decimal_digit(-305, 1), -1},
      {"round_up 2", round_up(2), 2},
      {"round_up 2.1", round_up(2.1f), 3},
      {"round_up 0", round_up(0), 0},
      {"round_up -2.5", round_up(-2.5f), -2},
      {"round_up 0.4", round_up(0.4f), 1},
      {"column 3", text_column_x(3), 24},
      {"row 2", text_row_y(2), 28},
  };
  // Results and wanted values are both floats, so EXPECT_EQ compares them exactly.
  for (const Case& k : cases) EXPECT_EQ(k.got, k.want) << k.what;
}

TEST(NumbersTest, NumberText) {
  EXPECT_EQ(number_text(0), "0");
  EXPECT_EQ(number_text(7), "7");
  EXPECT_EQ(number_text(305), "305");
  EXPECT_EQ(number_text(9999999), "9999999");
  // Negative zero must print without a sign.
  EXPECT_EQ(number_text(-0.0f), "0");
  EXPECT_EQ(number_text(-12), "-12");
  EXPECT_EQ(number_text(2.5f), "2.5");
}

}  // namespace
