// The runtime's numbered errors, checked tables and checked narrow stores.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/rt.h"
#include "platform/rt_table.h"

namespace {

// A quiet NaN used as a table index; the expected reports below show it as "nan".
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Numbers of the errors recorded since the last headless_begin, in the order reported, so a test
// can compare a whole sequence at once.
std::vector<int> error_numbers() {
  std::vector<int> numbers;
  for (const ReportedError& e : headless_errors()) numbers.push_back(e.number);
  return numbers;
}

// No backend is set here: rt_error_text gives its text without one.
TEST(RuntimeErrors, TextsOfEveryNumber) {
  const std::vector<std::pair<int, std::string>> texts = {
      {6, "Overflow"},
      {7, "Out of memory"},
      {9, "Subscript out of range"},
      {52, "Bad file name or number"},
      {53, "File not found"},
      {57, "Device I/O error"},
      {61, "Disk full"},
      {70, "Permission denied"},
      {75, "Path/File access error"},
      {76, "Path not found"},
      {258, "Invalid handle"},
      {259, "Bad font image"},
  };
  for (const auto& [number, text] : texts) EXPECT_EQ(rt_error_text(number), text) << number;
}

// With the default answer each error is recorded and the call returns, so both reports land in the
// list.
TEST(RuntimeErrors, TheLineShownAndTheAnswers) {
  headless_begin();
  rt_error(RT_ERR_BAD_FONT, "data\\font.png: no separator in column 0");
  rt_error(RT_ERR_DISK_FULL);
  ASSERT_EQ(headless_errors().size(), 2u);
  // The shown line is "Error N: text", with the detail in parentheses only when one was given, as
  // the disk-full line shows.
  EXPECT_EQ(headless_errors()[0].text, "Error 259: Bad font image (data\\font.png: no separator in column 0)");
  EXPECT_EQ(headless_errors()[0].number, 259);
  EXPECT_EQ(headless_errors()[1].text, "Error 61: Disk full");

  // Answering End stops the run at the first error with exit code 1, so only one error is
  // recorded.
  HeadlessConfig end;
  end.error_answer = ErrorAnswer::End;
  const HeadlessResult r = headless_run(end, [] {
    rt_error(RT_ERR_OVERFLOW);
    rt_error(RT_ERR_DISK_FULL);  // never reached
  });
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.errors.size(), 1u);

  // Out of memory ends the program even when the player would continue.
  const HeadlessResult grave = headless_run({}, [] {
    rt_error(RT_ERR_OUT_OF_MEMORY);
    rt_error(RT_ERR_DISK_FULL);
  });
  EXPECT_TRUE(grave.ended);
  EXPECT_EQ(grave.errors.size(), 1u);

  // headless_begin's backend ends by throwing to the test.
  headless_begin(end);
  EXPECT_THROW(rt_error(RT_ERR_OVERFLOW), HeadlessProgramEnded);
}

// Once the backend is cleared, any runtime call aborts with this message, not just rt_error.
TEST(RuntimeErrorsDeathTest, WithNoBackendSetTheRuntimeSaysSoAndAborts) {
  headless_begin();
  rt_set_backend(nullptr);
  EXPECT_DEATH(rt_error(RT_ERR_PATH_NOT_FOUND), "the screen runtime was used before a backend was set");
  EXPECT_DEATH(rt_read_key(), "before a backend was set");
}

// Halves go to the even neighbour: 36.5 gives 36, 37.5 gives 38, -1.5 gives -2, while 36.6 gives
// 37.
TEST(RuntimeTables, IndexRoundsHalvesToEven) {
  const std::vector<std::pair<float, int>> cases = {
      {36.5f, 36}, {37.5f, 38}, {36.4f, 36}, {36.6f, 37}, {-0.5f, 0}, {-1.5f, -2}, {0.0f, 0}, {103.0f, 103}};
  for (auto [value, index] : cases) EXPECT_EQ(rt_index(value), index) << value;
}

TEST(RuntimeTables, OutOfRangeIsReportedAndNeverTouchesTheTable) {
  headless_begin();
  // Bounds are inclusive, so -7 to 16 holds 24 elements; the name and note appear in each report,
  // and the nullptr leaves the first dimension of two without a note.
  RtArray<int16_t, -7, 16> one{"one", "a field of one"};
  RtArray2<int8_t, 1, 7, 1, 13> two{"two", nullptr, "a field of two"};
  one(-7) = 1;
  one(16) = 2;
  // 17.4 rounds to 17, one past the top, but the report shows 17.4 as given.
  one(17.4f) = 99;  // 17
  one(-8) = 99;
  one(kNaN) = 99;
  one(1e10f) = 99;
  one(-3e9f) = 99;
  // Out-of-range writes go to a scratch element that reads as 0 again; this read is itself out of
  // range and adds the second "-8" report.
  EXPECT_EQ(one(rt_index(-8)), 0);  // the scratch element reads as 0 again
  two(7, 13) = 3;
  two(0, 1) = 99;
  two(1, 14) = 99;
  two(kNaN, 1.0f) = 99;
  // 0.5 rounds to 0 by halves-to-even, below the first dimension's lower bound of 1.
  two(0.5f, 1.0f) = 99;  // 0
  two(1.0f, 13.5f) = 99;  // 14
  EXPECT_EQ(one(-7), 1);
  EXPECT_EQ(one(16.4f), 2);
  EXPECT_EQ(two(7, 13), 3);
  EXPECT_EQ(two(7.4f, 12.6f), 3);  // 7, 13
  // Every element holds 0 or a value written in range, so no out-of-range write reached the table.
  for (int16_t v : one.items) EXPECT_TRUE(v == 0 || v == 1 || v == 2);
  for (const auto& row : two.items)
    for (int8_t v : row) EXPECT_TRUE(v == 0 || v == 3);

  // The table's name, the index as it was given (a float as read, in its
  // shortest form, not rounded), the range, and the note of the dimension
  // at fault when it has one.
  const std::vector<std::string> details = {
      "one: 17.4 is outside -7 to 16, from a field of one",
      "one: -8 is outside -7 to 16, from a field of one",
      "one: nan is outside -7 to 16, from a field of one",
      "one: 1e+10 is outside -7 to 16, from a field of one",
      "one: -3e+09 is outside -7 to 16, from a field of one",
      "one: -8 is outside -7 to 16, from a field of one",
      "two: 0 is outside 1 to 7",
      "two: 14 is outside 1 to 13, from a field of two",
      "two: nan is outside 1 to 7",
      "two: 0.5 is outside 1 to 7",
      "two: 13.5 is outside 1 to 13, from a field of two",
  };
  // Six reports for one, including the read at -8, and five for two.
  ASSERT_EQ(headless_errors().size(), details.size());
  for (size_t k = 0; k < details.size(); ++k)
    EXPECT_EQ(headless_errors()[k].text, "Error 9: Subscript out of range (" + details[k] + ")");
}

// Values round with halves to even; a result outside the type's range saturates and reports error
// 6. For example, 127.5 rounds to 128, which fits int16 but gives 127 and an overflow as int8, and
// NaN gives 0 with an overflow for both.
TEST(RuntimeStores, NarrowStoresRoundAndReportOverflow) {
  struct Case {
    double value;
    int16_t i16;
    bool i16_overflow;
    int8_t i8;
    bool i8_overflow;
  };
  const Case cases[] = {
      {2.5, 2, false, 2, false},
      {3.5, 4, false, 4, false},
      {-2.5, -2, false, -2, false},
      {127.5, 128, false, 127, true},
      {-128.5, -128, false, -128, false},
      {-129.0, -129, false, -128, true},
      {32767.4, 32767, false, 127, true},
      {32767.5, 32767, true, 127, true},
      {-32768.5, -32768, false, -128, true},
      {-40000, -32768, true, -128, true},
      {1e300, 32767, true, 127, true},
      {std::nan(""), 0, true, 0, true},
  };
  for (const Case& c : cases) {
    // A fresh start before each conversion empties the error list, so each count covers exactly
    // one call.
    headless_begin();
    EXPECT_EQ(rt_to_i16(c.value), c.i16) << c.value;
    EXPECT_EQ(headless_errors().size(), c.i16_overflow ? 1u : 0u) << c.value;
    headless_begin();
    EXPECT_EQ(rt_to_i8(c.value), c.i8) << c.value;
    EXPECT_EQ(error_numbers(), c.i8_overflow ? std::vector<int>{6} : std::vector<int>{}) << c.value;
  }
}

}  // namespace
