// Controls -7..16, key indices 0..103, their labels, names, key texts and
// default bindings, the current bindings, and the fixed keys beside them.
#pragma once

#include <cstdint>
#include <string>

#include "game/index_origins.h"
#include "platform/rt_table.h"

struct ControlTables {
  int16_t shift_offset = 0;
  RtArray<std::string, -7, 16> control_label{"control_label"};
  RtArray<float, -7, 16> default_control_key{"default_control_key"};  // key index as a 32-bit float
  RtArray<float, -7, 16> control_key{"control_key"};                  // current bindings
  RtArray<std::string, 0, 103> key_name{"key_name", kFromKeyBinding};
  RtArray<std::string, 0, 103> key_text{"key_text", kFromKeyBinding};
};

extern ControlTables controls;

// The keys that no binding changes, as the key texts that reading a key
// gives: the character, or for an extended key a zero byte and its scan code.
inline const std::string kKeyEnter(1, '\r');
inline const std::string kKeyEsc(1, '\x1b');
inline const std::string kKeyBackspace(1, '\b');
inline const std::string kKeyUp("\0\x48", 2);
inline const std::string kKeyDown("\0\x50", 2);
inline const std::string kKeyF1("\0\x3b", 2);
inline const std::string kKeyF12("\0\x86", 2);

void init_controls();

// The key text of the key bound to a control: key_text(control_key(c)),
// the binding rounded to the nearest key index by the lookup, which reports
// a binding outside the keys as it was read.
const std::string& bound_key_text(int control);
