// The controls screen: browse the sixteen bindable controls, give one a new
// key, put every binding back to its default, or read the help pages.
#include "screens/controls_screen.h"

#include <string>

#include "game/controls.h"
#include "platform/rt.h"
#include "screens/backdrop.h"
#include "text/numbers.h"
#include "tracker/frame_tail.h"
#include "tracker/main_screen.h"
#include "tracker/progress_file.h"
#include "tracker/state.h"

HighlightState highlight;

namespace {

constexpr float kFirstControl = 1;
constexpr float kLastControl = 16;
constexpr float kLastUseControl = 7;   // controls 1-7 have Shift twins
constexpr float kLastShiftableKey = 47;  // keys above this have no Shift variant

// The lowest plain key index whose key text is `key`, 0 when none is.
float plain_key_index(const std::string& key) {
  for (int k = 1; k <= controls.shift_offset; ++k)
    if (controls.key_text(k) == key) return static_cast<float>(k);
  return 0;
}

// True when one of controls 1-16 holds exactly this key index. A binding
// that is not a whole number (only a damaged file has one) never matches.
bool key_index_held(float index) {
  for (float c = kFirstControl; c <= kLastControl; ++c)
    if (controls.control_key(c) == index) return true;
  return false;
}

// After `cursor` took `index`: the highest other control that still holds
// it gets the first key index that no control holds.
void resolve_duplicate(float cursor, float index) {
  float displaced = 0;
  for (float d = kFirstControl; d <= kLastControl; ++d)
    if (d != cursor && controls.control_key(d) == index) displaced = d;
  if (displaced == 0) return;

  const float last = displaced <= kLastUseControl ? kLastShiftableKey
                                                  : static_cast<float>(controls.shift_offset);
  for (float j = 1; j <= last; ++j) {
    if (!key_index_held(j)) {
      bind_control(displaced, j);
      return;
    }
  }
}

// Takes `key` as the new key of control `cursor`; refused keys change nothing.
void choose_new_key(float cursor, const std::string& key) {
  float index = plain_key_index(key);
  if (cursor <= kLastUseControl && index > kLastShiftableKey) index = 0;
  if (index == 0) return;
  bind_control(cursor, index);
  resolve_duplicate(cursor, index);
}

// "Really reset to default?  Y/N": open until y or n (either case).
void ask_reset(float cursor, float editing) {
  std::string answer;
  do {
    draw_controls_screen(cursor, editing, -1);
    answer = rt_lower_case(present_and_read());
  } while (answer != "y" && answer != "n");
  if (answer == "y")
    for (int c = controls.control_key.lo; c <= controls.control_key.hi; ++c)
      controls.control_key(c) = controls.default_control_key(c);
}

}  // namespace

void bind_control(float control, float key) {
  controls.control_key(control) = key;
  if (control >= 1 && control <= kLastUseControl)
    controls.control_key(control - 8) = key + static_cast<float>(controls.shift_offset);
}

void controls_screen() {
  float cursor = 1;
  float editing = 0;
  capture_backdrop();
  // From the middle of the screen out to the screen's own box.
  draw_opening(125, 79, 195, 121, 35, 21);

  for (;;) {
    highlight.highlight_pulse = 191;
    highlight.highlight_pulse_step = -4;

    std::string key;
    do {
      draw_controls_screen(cursor, editing, 0);
      tick_animations();
      key = present_and_read();
    } while (key.empty());

    if (editing != 0) {
      editing = 0;  // edit mode ends with this key, whatever it is
      choose_new_key(cursor, key);
    } else if (key == kKeyUp) {
      cursor = wrap_range(cursor - 1, kFirstControl, kLastControl);
    } else if (key == kKeyDown) {
      cursor = wrap_range(cursor + 1, kFirstControl, kLastControl);
    } else if (key == kKeyEnter) {
      editing = -1;
    } else if (key == kKeyEsc) {
      return;  // leaving writes nothing
    } else if (key == kKeyF1) {
      show_help();
    } else if (key == kKeyF12) {
      ask_reset(cursor, editing);
    }

    save_progress();
  }
}
