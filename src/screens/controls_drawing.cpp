// One frame of the controls screen: the darkened backdrop, the dialog box,
// its texts, the page of eight controls and the gliding, pulsing highlight.
#include <cmath>
#include <string>

#include "game/controls.h"
#include "platform/rt.h"
#include "screens/backdrop.h"
#include "screens/controls_screen.h"
#include "text/font.h"
#include "text/numbers.h"
#include "tracker/state.h"

namespace {

constexpr float kBoxLeft = 20;  // the dialog's origin; texts sit on its grid
constexpr float kBoxTop = 16;
constexpr int kControlsPerPage = 8;
constexpr int kKeyNameColumn = 27;

float column_x(float column) { return kBoxLeft + text_column_x(column); }
float row_y(float row) { return kBoxTop + text_row_y(row); }

// Screen row of a control: rows 3-10 on either page.
float control_row(int control) { return static_cast<float>(control < 9 ? control + 2 : control - 6); }

// Labels end at column 24 by character count (a glyph counts as one).
float label_column(int control) {
  return 25 - static_cast<float>(controls.control_label(control).size());
}

// Labels of controls 1-10 hold a button icon; they sit 4 pixels further left.
float label_nudge(int control) { return control <= 10 ? -4.0f : 0.0f; }

const std::string& bound_key_name(int control) {
  return controls.key_name(controls.control_key(control));
}

// One glide step: about a third of what is left, at least one pixel, never
// past the target.
int16_t glide(int16_t current, int16_t target) {
  const float d = static_cast<float>(target) - static_cast<float>(current);
  if (d == 0) return current;
  const float step = round_up(std::fabs(d) / 3);
  return rt_to_i16(d > 0 ? current + step : current - step);
}

// Aims the highlight at a control, glides it one step and draws it.
void move_highlight(float editing, int control) {
  const float row = control_row(control);
  PointXY& target_tl = highlight.highlight_target(1);
  PointXY& target_br = highlight.highlight_target(2);
  target_tl.y = rt_to_i16(row_y(row));
  target_br.y = rt_to_i16(row_y(row + 1) - 1);
  if (editing == 0) {
    target_tl.x = rt_to_i16(column_x(label_column(control) - 1) + label_nudge(control));
    target_br.x = rt_to_i16(column_x(26) - 4);
  } else {
    const float name_length = static_cast<float>(bound_key_name(control).size());
    target_tl.x = rt_to_i16(column_x(26));
    target_br.x = rt_to_i16(column_x(name_length + 28) - 2);
  }

  PointXY& tl = highlight.highlight_rect(1);
  PointXY& br = highlight.highlight_rect(2);
  // A coordinate still 0 has never been placed: it stands on its target at once.
  if (tl.x == 0) tl.x = target_tl.x;
  if (tl.y == 0) tl.y = target_tl.y;
  if (br.x == 0) br.x = target_br.x;
  if (br.y == 0) br.y = target_br.y;
  tl.x = glide(tl.x, target_tl.x);
  tl.y = glide(tl.y, target_tl.y);
  br.x = glide(br.x, target_br.x);
  br.y = glide(br.y, target_br.y);

  // Two boxes that together cover the rectangle but its four corner pixels.
  const Color color = rt_rgb(0, 0, highlight.highlight_pulse);
  rt_set_dest(images.screen_image);
  rt_draw_line(tl.x, tl.y + 1, br.x, br.y - 1, color);
  rt_draw_line(tl.x + 1, tl.y, br.x - 1, br.y, color);
}

void step_pulse() {
  highlight.highlight_pulse =
      static_cast<int16_t>(highlight.highlight_pulse + highlight.highlight_pulse_step);
  if (highlight.highlight_pulse > 190) highlight.highlight_pulse_step = -4;
  if (highlight.highlight_pulse <= 63) highlight.highlight_pulse_step = 4;
}

}  // namespace

void draw_controls_screen(float cursor, float editing, float reset_prompt) {
  const Image screen = images.screen_image;

  draw_backdrop();
  rt_draw_line(kBoxLeft, kBoxTop, images.screen_size.x - kBoxLeft, images.screen_size.y - kBoxTop,
               images.background_color);

  draw_text(editing == 0 ? "Change Controls (F1 for help)" : "     Change to what key?", 0, screen,
            column_x(3), row_y(1));
  draw_text(reset_prompt == 0 ? " F12: Reset default controls" : "Really reset to default?  Y/N", 0,
            screen, column_x(3), row_y(2));

  const bool first_page = cursor < 9;
  const std::string mark(1, static_cast<char>(first_page ? 129 : 128));
  const float mark_row = first_page ? 10 : 3;
  draw_text(mark, 0, screen, column_x(1), row_y(mark_row));
  draw_text(mark, 0, screen, column_x(33), row_y(mark_row));

  const int first = first_page ? 1 : 9;
  for (int c = first; c < first + kControlsPerPage; ++c)
    if (static_cast<float>(c) == cursor) move_highlight(editing, c);

  for (int c = first; c < first + kControlsPerPage; ++c) {
    const float y = row_y(control_row(c));
    draw_text(controls.control_label(c), 0, screen, column_x(label_column(c)) + label_nudge(c), y);
    draw_text(bound_key_name(c), 0, screen, column_x(kKeyNameColumn), y);
  }

  step_pulse();
}
