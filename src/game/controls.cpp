// Controls, their labels and default keys, and the key name and key text of
// every key index.
#include "game/controls.h"

ControlTables controls;

namespace {

struct ControlRow {
  const char* before;  // text before the glyph
  int glyph;           // font glyph code, 0 for none
  const char* after;   // text after the glyph
  float default_key;
};

// Controls 1 to 16.
const ControlRow kControls[16] = {
    {"Add one use of ", 131, "1:", 36},   // 1  Z
    {"Add one use of ", 131, "2:", 34},   // 2  X
    {"Add one use of ", 131, "3:", 13},   // 3  C
    {"Add one use of ", 131, "4:", 32},   // 4  V
    {"Add one use of ", 132, "1:", 14},   // 5  D
    {"Add one use of ", 132, "2:", 16},   // 6  F
    {"Add one use of ", 133, ":", 28},    // 7  R
    {"Input a ", 131, " move:", 1},       // 8  1
    {"Input a ", 132, " move:", 2},       // 9  2
    {"Input a ", 133, " move:", 3},       // 10 3
    {"Select last character:", 0, "", 27},  // 11 Q
    {"Select next character:", 0, "", 11},  // 12 A
    {"Wizardry ring on/off:", 0, "", 33},   // 13 W
    {"Repeat last turn:", 0, "", 15},       // 14 E
    {"Select last deathblow:", 0, "", 55},  // 15 PgUp
    {"Select next deathblow:", 0, "", 56},  // 16 PgDn
};

// Keys 1 to 47: plain key text and its Shift variant. Letters (11 to 36)
// are filled apart, since their names differ from their texts.
struct ShiftRow {
  char plain;
  char shifted;
};
const ShiftRow kDigitKeys[10] = {
    {'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'}, {'5', '%'},
    {'6', '^'}, {'7', '&'}, {'8', '*'}, {'9', '('}, {'0', ')'},
};
const ShiftRow kSignKeys[11] = {  // keys 37 to 47
    {'`', '~'}, {'-', '_'}, {'=', '+'}, {'[', '{'}, {']', '}'}, {'\\', '|'},
    {';', ':'}, {'\'', '"'}, {',', '<'}, {'.', '>'}, {'/', '?'},
};

// Keys 48 to 56, which have no Shift variant.
struct PlainRow {
  const char* name;
  std::string text;
};
const PlainRow kPlainKeys[9] = {
    {"Bksp", kKeyBackspace},
    {"Tab", std::string(1, '\x09')},
    {"Space", std::string(1, ' ')},
    {"Ins", std::string("\0\x52", 2)},
    {"Del", std::string("\0\x53", 2)},
    {"Home", std::string("\0\x47", 2)},
    {"End", std::string("\0\x4f", 2)},
    {"PgUp", std::string("\0\x49", 2)},
    {"PgDn", std::string("\0\x51", 2)},
};

// Name and key text of key k (1 to 47) and of its Shift variant.
struct KeyPair {
  std::string name, text, shifted_name, shifted_text;
};

KeyPair shiftable_key(int k) {
  if (k >= 11 && k <= 36) {
    const std::string upper(1, static_cast<char>('A' + (k - 11)));
    const std::string lower(1, static_cast<char>('a' + (k - 11)));
    return {upper, lower, upper, upper};
  }
  const ShiftRow& row = k <= 10 ? kDigitKeys[k - 1] : kSignKeys[k - 37];
  const std::string plain(1, row.plain);
  const std::string shifted(1, row.shifted);
  return {plain, plain, shifted, shifted};
}

}  // namespace

void init_controls() {
  controls.shift_offset = 56;

  for (int c = 1; c <= 16; ++c) {
    const ControlRow& row = kControls[c - 1];
    std::string label = row.before;
    if (row.glyph != 0) label += static_cast<char>(row.glyph);
    label += row.after;
    controls.control_label(c) = label;
  }
  for (int c = 1; c <= 16; ++c) controls.default_control_key(c) = kControls[c - 1].default_key;
  for (int c = 1; c <= 7; ++c) {
    controls.default_control_key(c - 8) =
        controls.default_control_key(c) + static_cast<float>(controls.shift_offset);
  }

  for (int k = 1; k <= 47; ++k) {
    KeyPair keys = shiftable_key(k);
    const int shifted = k + controls.shift_offset;
    controls.key_name(k) = std::move(keys.name);
    controls.key_text(k) = std::move(keys.text);
    controls.key_name(shifted) = std::move(keys.shifted_name);
    controls.key_text(shifted) = std::move(keys.shifted_text);
  }
  for (int k = 48; k <= 56; ++k) {
    controls.key_name(k) = kPlainKeys[k - 48].name;
    controls.key_text(k) = kPlainKeys[k - 48].text;
  }
}

const std::string& bound_key_text(int control) {
  return controls.key_text(controls.control_key(control));
}
