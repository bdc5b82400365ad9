// Mock screens for looking at the pictures together: the main screen, the
// turn dialog and the count dialog, composed with the program's own runtime
// and font from the files just written.
#include <string>

#include "pictures/mock_screens.h"
#include "platform/headless/headless.h"
#include "platform/rt.h"
#include "screens/backdrop.h"
#include "text/font.h"
#include "tracker/state.h"

namespace pic {

namespace {

// cell() reads from this sheet, so write_mock_screens must load it before any helper here draws.
Image g_sheet = 0;

// Copies a sheet cell of size w x h at (sx, sy) to (dx, dy) on the destination.
void cell(int sx, int sy, int w, int h, int dx, int dy) {
  // The source is set again on every call because place() switches it to the screen. The corners
  // are inclusive, so a 12-wide cell at x 24 covers columns 24..35.
  rt_set_source(g_sheet);
  rt_put_image(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sx + w - 1),
               static_cast<float>(sy + h - 1), static_cast<float>(dx), static_cast<float>(dy));
}

// Each button has a row of 12-pixel icons from y 163, and the flash frame picks the column: button
// 2 at flash 4 reads (48, 175).
void button(int b, int flash, int x, int y) { cell(12 * flash, 163 + 12 * (b - 1), 12, 12, x, y); }

void panel(int category, int frame, int big, int small) {
  static const int px[8] = {0, 0, 80, 160, 240, 160, 240, 240};
  static const int py[8] = {0, 145, 145, 145, 145, 90, 90, 35};
  const int x = px[category], y = py[category];
  // Categories 1-4 read sheet row y 238, 5-6 read y 293 and 7 reads y 348; index 0 of px and py is
  // never used. Frame 6 draws no numbers.
  const int row = category <= 4 ? 0 : (category <= 6 ? 1 : 2);
  cell(80 * frame, 238 + 55 * row, 80, 55, x, y);
  if (frame == 6) return;
  // The digit at place p is drawn at x + 35 - 16p - shift, so fewer digits sit nearer the centre:
  // big = 12 has shift 8, ones at x + 27, tens at x + 11. The value >= p10 test drops leading
  // zeros, and a value of 0 draws no digit.
  const int big_shift = big < 10 ? 16 : (big < 100 ? 8 : 0);
  const int small_shift = small < 10 ? 11 : (small < 100 ? 5 : 0);
  int p10 = 1;
  for (int place = 0; place <= 2; ++place, p10 *= 10) {
    if (big >= p10) cell(16 * ((big / p10) % 10), 199, 16, 23, x + 35 - 16 * place - big_shift, y + 3);
    if (small >= p10) cell(11 * ((small / p10) % 10), 222, 11, 16, x + 66 - 11 * place - small_shift, y + 36);
  }
}

// Ring frame picks a 35-pixel column at y 128, the character picks a 128-pixel portrait column and
// a 35-pixel banner row from y 368. cell() draws to the current destination, so it is set to
// screen again after draw_text.
void main_screen(Image screen, int character, int ring_frame, const std::string& move,
                 const std::vector<int>& move_buttons, const std::vector<int>& turn, int flash_panel) {
  rt_set_dest(screen);
  rt_clear_image(rt_rgb(0, 0, 0));
  cell(35 * ring_frame, 128, 35, 35, 127, 91);
  cell(128 * (character - 1), 0, 128, 128, 0, 0);
  cell(0, 368 + 35 * character, 192, 35, 128, 0);
  draw_text(move, 0, screen, 136, 43);
  rt_set_dest(screen);
  for (size_t s = 0; s < move_buttons.size(); ++s) button(move_buttons[s], 0, 136 + 16 * static_cast<int>(s), 58);
  // Turn buttons take flash frame s % 6, so neighbouring buttons show different frames.
  for (size_t s = 0; s < turn.size(); ++s) button(turn[s], static_cast<int>(s) % 6, 19 + 16 * static_cast<int>(s), 131);
  // Sample counts per category 1..7; the category equal to flash_panel uses panel frame 3.
  const int big[8] = {0, 440, 12, 7, 0, 100, 35, 9};
  const int small[8] = {0, 440, 99, 50, 10, 1, 0, 265};
  for (int m = 1; m <= 7; ++m) panel(m, m == flash_panel ? 3 : 0, big[m], small[m]);
}

// The screen as the program's dialogs stand on it: darkened by the
// program's own backdrop.
void darken() {
  capture_backdrop();
  draw_backdrop();
}

}  // namespace

// Load errors are collected by the headless runtime and the first one is returned. The output is
// 640x600: two columns and three rows of 320x200 screens, and place() copies the whole screen to
// (x, y).
std::string write_mock_screens(const std::string& folder, const std::string& out_file) {
  headless_begin();
  g_sheet = rt_load_image(folder + "/graphics.png");
  load_font(0, folder + "/font.png");
  if (!headless_errors().empty()) return headless_errors().front().text;
  const Image screen = rt_new_image(320, 200);
  images.screen_image = screen;
  images.backdrop_image = rt_new_image(320, 200);
  images.background_color = rt_rgb(0, 0, 0);
  const Image sheet_out = rt_new_image(640, 600);

  auto place = [&](int x, int y) {
    rt_set_source(screen);
    rt_set_dest(sheet_out);
    rt_put_image(0, 0, 319, 199, static_cast<float>(x), static_cast<float>(y));
  };

  main_screen(screen, 1, 5, "Senretsu", {1, 1, 3}, {1, 2, 3, 1, 1}, 5);
  place(0, 0);
  main_screen(screen, 6, 0, "All learned", {}, {2, 2, 3}, 0);
  rt_set_dest(screen);
  // The second screen has every panel overdrawn with frame 6 and no numbers.
  for (int m = 1; m <= 7; ++m) panel(m, 6, 0, 0);
  place(320, 0);

  // The turn dialog over the darkened main screen.
  main_screen(screen, 4, 2, "Dynamic", {1, 1, 1, 3}, {3, 2}, 0);
  darken();
  cell(0, 648, 140, 50, 3, 105);
  rt_draw_line(17, 119, 17 + (7 - 3) * 16 - 1, 122, rt_rgb(191, 0, 0));
  button(1, 0, 19, 131);
  button(2, 4, 35, 131);
  place(0, 200);

  // The count dialog.
  main_screen(screen, 7, 5, "Tornado Arm", {1, 1, 1, 1, 3}, {}, 0);
  darken();
  rt_draw_line(52, 51, 268, 149, rt_rgb(0, 0, 0));
  draw_text(std::string("Add how many ") + static_cast<char>(131) + "1?", 0, screen, 92, 65);
  draw_text("-", 0, screen, 140, 93);
  draw_text("4", 0, screen, 148, 93);
  draw_text("2", 0, screen, 156, 93);
  draw_text(std::string(1, static_cast<char>(130)), 0, screen, 164, 107);
  draw_text("Enter: OK     Esc: Cancel", 0, screen, 60, 121);
  place(320, 200);

  // The controls screen's first rows and the help text.
  main_screen(screen, 2, 0, "Cyclone Kick", {1, 1, 3}, {}, 0);
  darken();
  rt_draw_line(20, 16, 300, 184, rt_rgb(0, 0, 0));
  draw_text("Change Controls (F1 for help)", 0, screen, 44, 30);
  draw_text(" F12: Reset default controls", 0, screen, 44, 44);
  rt_set_dest(screen);
  rt_draw_line(64, 59, 224, 70, rt_rgb(0, 0, 151));
  rt_draw_line(65, 58, 223, 71, rt_rgb(0, 0, 151));
  const char* keys[] = {"Z", "X", "C", "V", "D", "F", "R", "1"};
  for (int c = 1; c <= 8; ++c) {
    std::string label;
    if (c <= 7) {
      const int icon = c <= 4 ? 131 : (c <= 6 ? 132 : 133);
      label = std::string("Add one use of ") + static_cast<char>(icon) +
              (c <= 4 ? std::to_string(c) : (c <= 6 ? std::to_string(c - 4) : std::string())) + ":";
    } else {
      label = std::string("Input a ") + static_cast<char>(131) + " move:";
    }
    const int n = static_cast<int>(label.size());
    const int y = 16 + 14 * (c + 2);
    // Labels end at a common right edge, assuming 8 pixels a character: x = 20 + 8 * (25 - n) - 4.
    // The first label has n = 18 and starts at x 72, on row y = 16 + 14 * 3 = 58.
    draw_text(label, 0, screen, static_cast<float>(20 + 8 * (25 - n) - 4), static_cast<float>(y));
    draw_text(keys[c - 1], 0, screen, 236, static_cast<float>(y));
  }
  draw_text(std::string(1, static_cast<char>(129)), 0, screen, 28, 156);
  draw_text(std::string(1, static_cast<char>(129)), 0, screen, 284, 156);
  place(0, 400);

  main_screen(screen, 3, 0, "Jinrai", {2, 3}, {1}, 0);
  rt_set_dest(screen);
  // x 896 is 128 * 7, the cell just after character 7's portrait, drawn over this portrait.
  cell(896, 0, 128, 128, 0, 0);
  darken();
  rt_draw_line(20, 16, 300, 184, rt_rgb(0, 0, 0));
  const char* help[] = {" These controls can't be changed:", "     Arrow keys: Move cursor", "          Enter: Confirm",
                        "            Esc: Cancel", "     F12: Reset all progress", "Choose a control you wish to",
                        "change, press Enter, then press", "the key you wish to assign for",
                        "that control, or Esc to cancel.", "    - Any key for next page -"};
  for (int n = 1; n <= 10; ++n) draw_text(help[n - 1], 0, screen, 28, static_cast<float>(16 + 14 * n));
  place(320, 400);

  const Frame f = headless_image(sheet_out);
  Picture p{f.width, f.height, {}};
  // The headless pixels are read as 0xRRGGBB words, and every alpha is set to 255.
  for (const uint32_t v : f.pixels) {
    p.rgba.push_back(static_cast<uint8_t>(v >> 16));
    p.rgba.push_back(static_cast<uint8_t>(v >> 8));
    p.rgba.push_back(static_cast<uint8_t>(v));
    p.rgba.push_back(255);
  }
  return write_png(p, out_file);
}

}  // namespace pic
