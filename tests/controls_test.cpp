/*
 * Checks the key and control tables that init_controls fills: key names and typed texts, each
 * control's default binding from -7 to 16, the labels, and how bound_key_text turns a stored float
 * binding into a key's text. Each test starts from a fresh ControlTables with every binding set to
 * its default, inside a headless run whose error list the last test reads. A binding outside the
 * keys, or a control outside -7 to 16, gives empty text and one "Subscript out of range" error, in
 * call order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/controls.h"
#include "platform/headless/headless.h"

namespace {

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_begin();
    controls = ControlTables{};
    init_controls();
    // Copies the defaults into the live bindings, so bound_key_text in every test reads the
    // default binding whatever init_controls leaves there.
    for (int c = -7; c <= 16; ++c) controls.control_key(c) = controls.default_control_key(c);
  }
};

TEST_F(ControlsTest, IndexZeroControlZeroAndTwinsStayEmpty) {
  EXPECT_EQ(controls.shift_offset, 56);
  EXPECT_EQ(controls.key_name(0), "");
  EXPECT_EQ(controls.key_text(0), "");
  EXPECT_EQ(controls.control_label(0), "");
  EXPECT_EQ(controls.default_control_key(0), 0.0f);
  EXPECT_EQ(bound_key_text(0), "");
  for (int c = -7; c <= -1; ++c) EXPECT_EQ(controls.control_label(c), "") << c;
}

TEST_F(ControlsTest, DefaultsNameTheirKeys) {
  const char* names[17] = {"",  "Z", "X", "C", "V", "D", "F", "R", "1",
                           "2", "3", "Q", "A", "W", "E", "PgUp", "PgDn"};
  for (int c = 1; c <= 16; ++c)
    EXPECT_EQ(controls.key_name(controls.default_control_key(c)), names[c]) << "control " << c;
  EXPECT_EQ(bound_key_text(1), "z");
  // PgUp types as two bytes, a zero then a code, like the extended keys below; the length argument
  // keeps the leading zero byte in the string.
  EXPECT_EQ(bound_key_text(15), std::string("\0\x49", 2));
}

TEST_F(ControlsTest, TwinsAreTheShiftVariantsOfControlsOneToSeven) {
  // Each twin's default is its control's key plus shift_offset: Z is key 36, and 36 + 56 = 92; the
  // text then is the capital, as key 67 = 11 + 56 types "A".
  const float keys[7] = {92, 90, 69, 88, 70, 72, 84};
  const char* texts[7] = {"Z", "X", "C", "V", "D", "F", "R"};
  for (int i = 0; i < 7; ++i) {
    // i = 0 checks control -7, the twin of control 1; i = 6 checks -1, the twin of control 7.
    const int twin = i - 7;
    EXPECT_EQ(controls.default_control_key(twin), keys[i]) << twin;
    EXPECT_EQ(bound_key_text(twin), texts[i]) << twin;
  }
}

TEST_F(ControlsTest, KeyTextsAreDistinctAndNamed) {
  std::set<std::string> seen;
  for (int k = 1; k <= 103; ++k) {
    EXPECT_FALSE(controls.key_text(k).empty()) << k;
    EXPECT_FALSE(controls.key_name(k).empty()) << k;
    // insert gives false in second when the text is already in the set, so any two keys sharing a
    // text fail here.
    EXPECT_TRUE(seen.insert(controls.key_text(k)).second) << "duplicate text at " << k;
  }
  struct Key {
    int k;
    std::string name, text;
  };
  const Key cases[] = {
      {10, "0", "0"},     {11, "A", "a"},        {36, "Z", "z"},      {67, "A", "A"},
      {58, "@", "@"},     {62, "^", "^"},        {42, "\\", "\\"},    {98, "|", "|"},
      {44, "'", "'"},     {100, "\"", "\""},     {93, "~", "~"},      {103, "?", "?"},
      {48, "Bksp", "\b"}, {49, "Tab", "\t"},     {50, "Space", " "},
      {51, "Ins", std::string("\0\x52", 2)},     {52, "Del", std::string("\0\x53", 2)},
      {53, "Home", std::string("\0\x47", 2)},    {54, "End", std::string("\0\x4f", 2)},
      {56, "PgDn", std::string("\0\x51", 2)},
  };
  for (const Key& key : cases) {
    EXPECT_EQ(controls.key_name(key.k), key.name) << key.k;
    EXPECT_EQ(controls.key_text(key.k), key.text) << key.k;
  }
}

TEST_F(ControlsTest, LabelsCarryTheirGlyphs) {
  const int lengths[17] = {0, 18, 18, 18, 18, 18, 18, 17, 15, 15, 15, 22, 22, 21, 17, 22, 22};
  // Lengths count bytes, so each glyph byte in a label counts as one.
  for (int c = 1; c <= 16; ++c) EXPECT_EQ(controls.control_label(c).size(), size_t(lengths[c])) << c;
  EXPECT_EQ(controls.control_label(1), "Add one use of \x83" "1:");
  EXPECT_EQ(controls.control_label(6), "Add one use of \x84" "2:");
  EXPECT_EQ(controls.control_label(7), "Add one use of \x85:");
  EXPECT_EQ(controls.control_label(10), "Input a \x85 move:");
  EXPECT_EQ(controls.control_label(13), "Wizardry ring on/off:");
}

TEST_F(ControlsTest, BindingsRoundToTheNearestKeyTiesToEven) {
  // 36.5 lies halfway between keys 36 and 37 and goes to the even 36; 37.5 likewise goes to 38,
  // not 37.
  controls.control_key(1) = 36.5f;
  EXPECT_EQ(bound_key_text(1), "z");  // key 36
  controls.control_key(1) = 37.5f;
  EXPECT_EQ(bound_key_text(1), "-");  // key 38
  EXPECT_TRUE(headless_errors().empty());
}

TEST_F(ControlsTest, ABindingOutsideTheKeysIsReportedAsReadNotRead) {
  // Each bad value shows in its error as stored, 103.5 with its fraction and 1e30 in exponent
  // form.
  for (float bad : {104.0f, -1.0f, 103.5f, 1.0e30f}) {
    controls.control_key(3) = bad;
    EXPECT_EQ(bound_key_text(3), "");
  }
  EXPECT_EQ(bound_key_text(17), "");  // no such control
  const std::vector<std::string> details = {
      "key_text: 104 is outside 0 to 103, from a key binding in tracker.dat",
      "key_text: -1 is outside 0 to 103, from a key binding in tracker.dat",
      "key_text: 103.5 is outside 0 to 103, from a key binding in tracker.dat",
      "key_text: 1e+30 is outside 0 to 103, from a key binding in tracker.dat",
      "control_key: 17 is outside -7 to 16",
  };
  // Stops the test before indexing past the error list when the count differs.
  ASSERT_EQ(headless_errors().size(), details.size());
  for (size_t k = 0; k < details.size(); ++k)
    EXPECT_EQ(headless_errors()[k].text, "Error 9: Subscript out of range (" + details[k] + ")");
}

}  // namespace
