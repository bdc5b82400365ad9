// The main screen: portrait slide, name banner, ring icon, next move, last
// turn and the seven category panels with the uses still needed; and the
// animation step.
#include "tracker/main_screen.h"

#include <string>
#include <string_view>

#include "game/exp_rules.h"
#include "game/game_tables.h"
#include "platform/rt.h"
#include "text/font.h"
#include "text/numbers.h"
#include "tracker/state.h"

namespace {

// Cells of the sprite sheet.
constexpr int kPortraitSize = 128;
constexpr int kRingX = 35, kRingY = 128, kRingSize = 35;
constexpr int kButtonX = 12, kButtonY = 163, kButtonSize = 12;
constexpr int kBigDigitY = 199, kBigDigitW = 16, kBigDigitH = 23;
constexpr int kSmallDigitY = 222, kSmallDigitW = 11, kSmallDigitH = 16;
constexpr int kPanelY = 238, kPanelW = 80, kPanelH = 55;
constexpr int kBannerY = 368, kBannerW = 192, kBannerH = 35;
constexpr int kAllLearnedPanelFrame = 6;

// Places on the screen.
constexpr int kRingScreenX = 127, kRingScreenY = 91;
constexpr int kBannerScreenX = 128;
constexpr int kMoveTextX = 136, kMoveTextY = 43;
constexpr int kMoveButtonsX = 136, kMoveButtonsY = 58;
constexpr int kTurnButtonsX = 19, kTurnButtonsY = 131;
constexpr int kButtonStep = 16;

// Same-size blended copy of a w x h cell from src at (sx, sy) to dst at (dx, dy).
void copy_cell(Image src, int sx, int sy, int w, int h, Image dst, int dx, int dy) {
  rt_set_source(src);
  rt_set_dest(dst);
  rt_put_image(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sx + w - 1),
               static_cast<float>(sy + h - 1), static_cast<float>(dx), static_cast<float>(dy),
               static_cast<float>(dx + w - 1), static_cast<float>(dy + h - 1));
}

void copy_portrait(int k, Image strip, int slot_y) {
  copy_cell(images.graphics_image, kPortraitSize * (k - 1), 0, kPortraitSize, kPortraitSize, strip, 0,
            slot_y);
}

void copy_button(int button, int frame, int dx, int dy) {
  copy_cell(images.graphics_image, kButtonX * frame, kButtonY + kButtonSize * (button - 1), kButtonSize,
            kButtonSize, images.screen_image, dx, dy);
}

int panel_row(int category) {
  if (category <= 4) return 0;
  if (category <= 6) return 1;
  return 2;
}

// Uses of current_use_exp() that cover the EXP still missing up to target:
// rounded up, never negative. Only a damaged ring bonus can make the EXP per
// use 0; nothing is shown then.
int uses_needed(int target, int exp) {
  const float per_use = current_use_exp();
  if (per_use == 0) return 0;
  const float number = round_up(static_cast<float>(target - exp) / per_use);
  return number > 0 ? static_cast<int>(number) : 0;
}

// The digits of number (0 to 999) right-aligned in a panel; a 0 draws none.
// Digits past the hundreds, which no tracker state reaches, are not drawn.
void draw_digits(int number, int right_x, int y, int digit_y, int w, int h, int shift2, int shift1) {
  if (number <= 0) return;
  const int shift = number < 10 ? shift1 : number < 100 ? shift2 : 0;
  int power = 1;
  for (int place = 0; place <= 2; ++place, power *= 10) {
    if (number < power) break;
    const int digit = static_cast<int>(decimal_digit(static_cast<float>(number), static_cast<float>(place)));
    copy_cell(images.graphics_image, w * digit, digit_y, w, h, images.screen_image,
              right_x - w * place - shift, y);
  }
}

}  // namespace

void draw_main_screen() {
  const int c = progress.current_character;
  const Image screen = images.screen_image;
  const Image sheet = images.graphics_image;
  const Image strip = images.portrait_strip_image;

  rt_set_dest(screen);
  rt_clear_image(images.background_color);

  // Ring icon, its frame following the ring's state.
  copy_cell(sheet, kRingX * anim.panel_flash(8), kRingY, kRingSize, kRingSize, screen, kRingScreenX,
            kRingScreenY);

  // Portrait strip: neighbours in both slots, then the shown portrait in the
  // slot the slide starts or ends on. The strip is never cleared.
  const int previous = static_cast<int>(wrap_range(static_cast<float>(c - 1), 1, 7));
  const int next = static_cast<int>(wrap_range(static_cast<float>(c + 1), 1, 7));
  const int shown = anim.typed_sequence_pos == 5 ? 8 : c;
  copy_portrait(previous, strip, 0);
  copy_portrait(next, strip, kPortraitSize);
  copy_portrait(shown, strip, anim.portrait_slide_dir == 1 ? kPortraitSize : 0);

  // Portrait window: strip rows 16 * pos onward.
  const int offset = 16 * anim.portrait_slide_pos;
  copy_cell(strip, 0, offset, kPortraitSize, kPortraitSize, screen, 0, 0);

  copy_cell(sheet, 0, kBannerY + kBannerH * c, kBannerW, kBannerH, screen, kBannerScreenX, 0);

  const int next_move = progress.next_move(c);
  draw_text(next_move == 0 ? std::string_view("All learned") : std::string_view(game.move_name(c, next_move)),
            0, screen, kMoveTextX, kMoveTextY);

  if (next_move != 0) {
    for (int step = 1; step <= 5; ++step) {
      const int button = rt_index(game.move_input(next_move, step));
      if (button == 0) break;
      copy_button(button, 0, kMoveButtonsX + kButtonStep * (step - 1), kMoveButtonsY);
    }
  }

  for (int slot = 1; slot <= 7; ++slot) {
    const int button = progress.last_turn_buttons(c, slot);
    if (button == 0) break;
    copy_button(button, anim.slot_flash(slot), kTurnButtonsX + kButtonStep * (slot - 1), kTurnButtonsY);
  }

  for (int m = 1; m <= 7; ++m) {
    const PointXY corner = images.category_panel_pos(m);
    const int frame = next_move == 0 ? kAllLearnedPanelFrame : anim.panel_flash(m);
    copy_cell(sheet, kPanelW * frame, kPanelY + kPanelH * panel_row(m), kPanelW, kPanelH, screen, corner.x,
              corner.y);
    if (next_move == 0) continue;

    const int exp = progress.category_exp(c, m);
    const int big = uses_needed(game.move_requirement(next_move, m), exp);
    const int small = uses_needed(game.category_exp_cap(c, m), exp);
    draw_digits(big, corner.x + 35, corner.y + 3, kBigDigitY, kBigDigitW, kBigDigitH, 8, 16);
    draw_digits(small, corner.x + 66, corner.y + 36, kSmallDigitY, kSmallDigitW, kSmallDigitH, 5, 11);
  }

  rt_set_dest(screen);
}

void tick_animations() {
  if (anim.portrait_slide_dir == -1 && anim.portrait_slide_pos > 0) --anim.portrait_slide_pos;
  if (anim.portrait_slide_dir == 1 && anim.portrait_slide_pos <= 7) ++anim.portrait_slide_pos;

  for (int m = 1; m <= 7; ++m) {
    int8_t& flash = anim.panel_flash(m);
    flash = flash > 0 ? static_cast<int8_t>(flash - 1) : int8_t{0};
  }

  const int ring = progress.ring_bonus(static_cast<int>(progress.current_character));
  int8_t& ring_frame = anim.panel_flash(8);
  if (ring == 0 && ring_frame > 0) --ring_frame;
  if (ring == 2 && ring_frame <= 4) ++ring_frame;

  for (int s = 1; s <= 7; ++s) {
    int8_t& flash = anim.slot_flash(s);
    flash = flash > 0 ? static_cast<int8_t>(flash - 1) : int8_t{0};
  }
}
