// Two pages of help over the controls screen's backdrop. Each page is drawn
// once; any key turns it.
#include <string>

#include "platform/rt.h"
#include "screens/backdrop.h"
#include "screens/controls_screen.h"
#include "text/font.h"
#include "text/numbers.h"
#include "tracker/frame_tail.h"
#include "tracker/state.h"

namespace {

// Each page draws exactly this many lines, at text rows 1 to 10 of its box.
constexpr int kLinesPerPage = 10;

// The outer order is the page order: the fixed keys and how to rebind first, then the limits of
// the first seven controls.
const std::string kHelpText[2][kLinesPerPage] = {
    {
        " These controls can't be changed:",
        "     Arrow keys: Move cursor",
        "          Enter: Confirm",
        "            Esc: Cancel",
        "     F12: Reset all progress",
        "Choose a control you wish to",
        "change, press Enter, then press",
        "the key you wish to assign for",
        "that control, or Esc to cancel.",
        "    - Any key for next page -",
    },
    {
        "The first seven \"add a point of\"",
        "controls can only be assigned to",
        "letter, number, and some symbol",
        "keys.",
        " ",
        "Hold SHIFT when pressing these",
        "seven keys to add or subtract",
        "more than one point of EXP for",
        "that move.",
        "      - Any key to return -",
    },
};

// Polls one frame at a time; each poll paces and presents, so the page stays on screen until a key
// arrives.
void wait_for_key() {
  std::string key;
  do {
    key = present_and_read();
  } while (key.empty());
}

}  // namespace

void show_help() {
  const Image screen = images.screen_image;
  // The backdrop is drawn only once, so the second page is drawn over what the first left, not
  // over a fresh backdrop.
  draw_backdrop();

  for (const auto& page : kHelpText) {
    rt_set_dest(screen);
    rt_draw_line(20, 16, images.screen_size.x - 20, images.screen_size.y - 16,
                 images.background_color);
    for (int n = 1; n <= kLinesPerPage; ++n)
      draw_text(page[n - 1], 0, screen, 20 + text_column_x(1), 16 + text_row_y(static_cast<float>(n)));
    // Any key, Esc included, only turns the page; after the second page the function returns to
    // its caller.
    wait_for_key();
  }
}
