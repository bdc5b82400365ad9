// The category panels, the name banners and the turn dialog's frame.
#include "pictures/art.h"
#include "pictures/font_art.h"
#include "pictures/shapes.h"

namespace pic {

namespace {

// Paints a text of the image font onto a canvas, tinted by a factor.
void put_text(Canvas& c, const std::string& text, int x, int y, double opacity = 1.0) {
  const Canvas t = text_canvas(text);
  Canvas faded = t;
  for (Rgba& p : faded.px) p.a *= opacity;
  blend_onto(c, faded, x, y);
}

void put_text_centred(Canvas& c, const std::string& text, double cx, int y, double opacity = 1.0) {
  put_text(c, text, static_cast<int>(cx - text_width(text) / 2.0 + 0.5), y, opacity);
}

}  // namespace

Canvas category_panel(int row, int frame) {
  const int button = row + 1;
  const Rgba hue = button_colour(button);
  const bool complete = frame == 6;
  const double t = complete ? 0.0 : frame / 5.0;
  Canvas c = new_canvas(80, 55);
  const Path plate = round_rect(0.5, 0.5, 79.5, 54.5, 6);
  const Mask body = fill(80, 55, plate);
  const Path inner = round_rect(2.5, 2.5, 77.5, 52.5, 4.5);
  const Mask well = fill(80, 55, inner);

  // Plate: a dark tone of the button's hue, rising to a bright glow at a flash.
  Rgba top = shade(hue, 0.42), bottom = shade(hue, 0.16);
  Rgba edge = shade(hue, 1.2);
  if (complete) {
    top = mix(shade(hue, 0.3), rgb(120, 92, 20), 0.55);
    bottom = mix(shade(hue, 0.12), rgb(46, 32, 6), 0.55);
    edge = rgb(255, 214, 96);
  }
  top = mix(top, shade(hue, 1.25), 0.75 * t);
  bottom = mix(bottom, shade(hue, 0.8), 0.75 * t);
  edge = mix(edge, rgb(255, 255, 255), t);
  paint(c, body, rgb(10, 8, 18));
  paint(c, well, linear({0, 2}, top, {0, 52}, bottom));
  paint(c, stroke(80, 55, inner, 1.2, true), edge);
  // A sheen across the upper half.
  paint(c, intersect(well, fill(80, 55, ellipse(40, -14, 58, 30))), rgb(255, 255, 255), 0.07 + 0.12 * t);

  if (complete) {
    // A gold seal with a check mark in place of the numbers.
    const double cx = 40, cy = 21;
    paint(c, fill(80, 55, ellipse(cx, cy, 17, 17)), radial({cx, cy}, 17, rgb(255, 230, 140, 0.5), rgb(255, 200, 60, 0)));
    const Mask seal = fill(80, 55, star(cx, cy, 13.0, 11.2, 16, 0));
    paint(c, grow(seal, 1.0), rgb(40, 24, 4));
    paint(c, seal, linear({cx - 8, cy - 12}, rgb(255, 240, 160), {cx + 8, cy + 12}, rgb(210, 140, 20)));
    const Mask tick = stroke(80, 55, {{cx - 6.5, cy + 0.5}, {cx - 2, cy + 5.5}, {cx + 7, cy - 5}}, 3.4);
    paint(c, grow(tick, 0.9), rgb(60, 34, 4));
    paint(c, tick, rgb(255, 255, 250));
    put_text_centred(c, "Complete", 40, 38);
    return c;
  }

  // The button's symbol at the top right, beside the big number.
  draw_button_symbol(c, button, 65.0, 16.5, 9.0, t, 1.2);
  // A rule between the uses for the next move and the uses to the cap.
  paint(c, stroke(80, 55, {{6, 31.5}, {74, 31.5}}, 1.0), shade(edge, 0.85), 0.45);
  put_text(c, "max", 6, 38, 0.85);
  return c;
}

Canvas name_banner(int character) {
  const Scheme s = character_scheme(character);
  Canvas c = new_canvas(192, 35);
  // A plate that fades out towards the right edge of the screen.
  const Path plate = round_rect(1.5, 2.5, 190.5, 32.5, 7);
  const Mask body = fill(192, 35, plate);
  paint(c, grow(body, 1.0), rgb(10, 8, 18));
  paint(c, body, linear({0, 2}, shade(s.main, 0.85), {0, 33}, shade(s.dark, 0.9)));
  // A pattern of the emblem, faint, along the plate.
  for (int i = 0; i < 5; ++i) {
    Canvas mark = new_canvas(192, 35);
    draw_emblem(mark, character, 58.0 + 30.0 * i, 17.5 + (i % 2 == 0 ? -3.0 : 3.0), 8.0);
    for (Rgba& p : mark.px) p.a *= 0.16;
    blend_onto(c, mark, 0, 0);
  }
  // The accent stripe and a sheen.
  paint(c, intersect(body, fill(192, 35, rect(0, 24, 192, 27))), s.accent, 0.9);
  paint(c, intersect(body, fill(192, 35, rect(0, 27, 192, 28))), shade(s.accent, 0.5), 0.9);
  paint(c, intersect(body, fill(192, 35, ellipse(96, -18, 140, 30))), rgb(255, 255, 255), 0.12);
  paint(c, stroke(192, 35, round_rect(2.5, 3.5, 189.5, 31.5, 6), 1.0, true), s.light, 0.7);
  // The emblem in a round badge at the left.
  const Mask badge = fill(192, 35, ellipse(19.5, 17.5, 14.5, 14.5));
  paint(c, grow(badge, 1.2), rgb(10, 8, 18));
  paint(c, badge, radial({16, 13}, 16, shade(s.dark, 1.15), shade(s.dark, 0.6)));
  paint(c, stroke(192, 35, ellipse(19.5, 17.5, 13.5, 13.5), 1.4, true), s.accent);
  draw_emblem(c, character, 19.5, 17.5, 9.5);
  // Seven pips: the character's place in the party.
  for (int k = 1; k <= 7; ++k) {
    const double px = 112.0 + 10.5 * (k - 1), py = 13.0;
    const Path pip = {{px, py - 3.5}, {px + 3.5, py}, {px, py + 3.5}, {px - 3.5, py}};
    const Mask m = fill(192, 35, pip);
    paint(c, grow(m, 0.9), rgb(10, 8, 18), 0.8);
    if (k == character) paint(c, m, linear({px, py - 4}, rgb(255, 255, 255), {px, py + 4}, s.light));
    else paint(c, m, shade(s.dark, 1.2), 0.9);
  }
  return c;
}

Canvas turn_frame() {
  Canvas c = new_canvas(140, 50);
  const Path plate = round_rect(0.5, 0.5, 139.5, 49.5, 7);
  paint(c, fill(140, 50, plate), rgb(10, 8, 18));
  const Path face = round_rect(1.5, 1.5, 138.5, 48.5, 6);
  paint(c, fill(140, 50, face), linear({0, 0}, rgb(70, 80, 120), {0, 50}, rgb(30, 34, 58)));
  paint(c, stroke(140, 50, face, 1.0, true), rgb(164, 178, 230), 0.9);
  paint(c, intersect(fill(140, 50, face), fill(140, 50, ellipse(70, -20, 110, 30))), rgb(255, 255, 255), 0.08);
  // The gauge of points still free: a dark track of seven segments, under
  // the red bar.
  const Path track = rect(12, 12, 127, 20);
  paint(c, fill(140, 50, track), rgb(18, 16, 28));
  paint(c, fill(140, 50, rect(13, 13, 126, 19)), rgb(34, 18, 26));
  for (int k = 1; k < 7; ++k) {
    const double x = 14.0 + 16.0 * k;
    paint(c, fill(140, 50, rect(x - 0.5, 13, x + 0.5, 19)), rgb(70, 40, 52));
  }
  // Seven sockets for the buttons of the turn.
  for (int k = 0; k < 7; ++k) {
    const double x = 15.0 + 16.0 * k;
    paint(c, fill(140, 50, round_rect(x - 0.5, 24.5, x + 14.5, 39.5, 2.5)), rgb(120, 132, 180), 0.6);
    paint(c, fill(140, 50, round_rect(x - 0.5, 24.5, x + 13.5, 38.5, 2.5)), rgb(10, 8, 18));
    paint(c, fill(140, 50, round_rect(x + 0.5, 25.5, x + 13.5, 38.5, 2)), rgb(22, 22, 38));
  }
  // Rivets in the corners.
  for (const Pt& p : {Pt{6, 6}, Pt{133, 6}, Pt{6, 43}, Pt{133, 43}}) {
    paint(c, fill(140, 50, ellipse(p.x, p.y, 1.8, 1.8, 16)), rgb(190, 200, 236));
  }
  return c;
}

}  // namespace pic
