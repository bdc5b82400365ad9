#pragma once

#include <string>

extern std::string main_key;

// The clamp and the learning of one pass.
void settle_progress();
// The endless main loop; never returns.
void main_loop();
