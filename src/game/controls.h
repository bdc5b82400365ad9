// Controls -7..16, key indices 0..103, their labels, names, key texts and
// default bindings, and the current bindings.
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

void init_controls();

// The key text of the key bound to a control: key_text(control_key(c)),
// the binding rounded to the nearest key index by the lookup, which reports
// a binding outside the keys as it was read.
const std::string& bound_key_text(int control);
