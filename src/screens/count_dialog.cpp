// The count dialog: asks how many uses of one category to record at once.
// Up to three digits, an optional minus sign, Enter to confirm, Esc to cancel.
#include "screens/count_dialog.h"

#include <string>
#include <string_view>

#include "game/controls.h"
#include "game/game_tables.h"
#include "screens/backdrop.h"
#include "text/font.h"
#include "text/numbers.h"
#include "tracker/frame_tail.h"
#include "tracker/main_screen.h"
#include "tracker/state.h"

CountDialogState count_dialog;

namespace {

constexpr unsigned char kCursorGlyph = 130;

// Top-left corner of the dialog's box; its texts sit on an 8x14 grid there.
constexpr float kBoxX = 52;
constexpr float kBoxY = 51;

void draw_at_grid(std::string_view text, float column, float row) {
  draw_text(text, 0, images.screen_image, kBoxX + text_column_x(column), kBoxY + text_row_y(row));
}

// The typed digits read as a decimal number, the first typed the most significant.
float typed_count(int next_digit_pos) {
  float n = 0;
  for (int pos = 1; pos < next_digit_pos; ++pos) n = n * 10 + count_dialog.count_digits(pos);
  return n;
}

}  // namespace

float ask_use_count(float category) {
  for (int pos = 1; pos <= 3; ++pos) count_dialog.count_digits(pos) = -1;
  int next_digit_pos = 1;
  count_dialog.count_sign = 1;

  capture_backdrop();
  // From the middle of the screen out to the dialog's box.
  draw_opening(133, 87, 187, 113, 27, 12);

  int blink_counter = 0;
  for (;;) {
    std::string key;
    do {
      draw_count_dialog(category, count_dialog.count_sign, next_digit_pos, blink_counter);
      tick_animations();
      blink_counter += 1;
      if (blink_counter > 30) blink_counter = 0;
      key = present_and_read();
    } while (key.empty());

    for (int d = 0; d <= 9; ++d) {
      if (key != game.digit_text(d)) continue;
      // At most three digits, and no leading zero.
      if (next_digit_pos < 4 && (next_digit_pos > 1 || d != 0)) {
        count_dialog.count_digits(next_digit_pos) = static_cast<int8_t>(d);
        next_digit_pos += 1;
        blink_counter = 0;
      }
      break;
    }

    if (key == kKeyEsc) return 0;
    if (key == kKeyEnter) {
      float n = typed_count(next_digit_pos);
      if (n < 1) n = 1;
      return n * count_dialog.count_sign;
    }
    if (key == "-") {
      count_dialog.count_sign = count_dialog.count_sign == 1 ? -1 : 1;
    } else if (key == kKeyBackspace) {
      if (next_digit_pos > 1) {
        count_dialog.count_digits(next_digit_pos - 1) = -1;
        next_digit_pos -= 1;
        blink_counter = 0;
      }
    }
  }
}

void draw_count_dialog(float category, float sign, float next_digit_pos, float blink_counter) {
  draw_backdrop();

  rt_draw_line(kBoxX, kBoxY, images.screen_size.x - kBoxX, images.screen_size.y - kBoxY,
               images.background_color);

  draw_at_grid("Add how many " + game.category_label(category) + "?", 5, 1);
  if (sign == -1) draw_at_grid("-", 11, 3);
  const int first = count_dialog.count_digits(1);
  draw_at_grid(number_text(first == -1 ? 1.0f : static_cast<float>(first)), 12, 3);
  for (int pos = 2; pos <= 3; ++pos) {
    const int digit = count_dialog.count_digits(pos);
    if (digit != -1) draw_at_grid(number_text(static_cast<float>(digit)), 11 + pos, 3);
  }
  if (blink_counter < 15) draw_at_grid(std::string(1, static_cast<char>(kCursorGlyph)), next_digit_pos + 11, 4);
  draw_at_grid("Enter: OK     Esc: Cancel", 1, 5);
}
