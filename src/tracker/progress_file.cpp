// tracker.dat: 398 bytes of little-endian fields, no header. Load and save
// walk the same 277 fields in the same order:
//   current_character (1 byte), control_key -7..16 (24 floats), then for each
//   character 1..7 a 43-byte block of 36 fields: ring_bonus, next_move,
//   move_learned 1..13, and for m = 1..7 category_exp (2 bytes),
//   last_turn_buttons, last_turn_counts.
// Nothing read is checked here; the tables report any index out of range at
// its first use. The runtime reports a failing open, read or write.
#include "tracker/progress_file.h"

#include "game/controls.h"
#include "platform/rt.h"
#include "tracker/state.h"

namespace {

constexpr int kFile = 1;
constexpr const char* kProgressPath = "tracker.dat";

// One walk over every field; Field is called with a reference to each.
template <typename Field>
void for_each_progress_field(Field&& field) {
  field(progress.current_character);
  for (int k = -7; k <= 16; ++k) field(controls.control_key(k));
  for (int c = 1; c <= 7; ++c) {
    field(progress.ring_bonus(c));
    field(progress.next_move(c));
    for (int d = 1; d <= 13; ++d) field(progress.move_learned(c, d));
    for (int m = 1; m <= 7; ++m) {
      field(progress.category_exp(c, m));
      field(progress.last_turn_buttons(c, m));
      field(progress.last_turn_counts(c, m));
    }
  }
}

}  // namespace

void load_progress() {
  rt_open_file(kProgressPath, kFile);
  for_each_progress_field([](auto& value) { rt_get_record(kFile, value); });
  rt_close_file(kFile);
}

void save_progress() {
  rt_open_file(kProgressPath, kFile);
  for_each_progress_field([](auto& value) { rt_put_record(kFile, value); });
  rt_close_file(kFile);
}
