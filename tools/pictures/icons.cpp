// The small pictures: button icons, the ring icon, the digits and the window
// icon.
#include <array>

#include "pictures/art.h"
#include "pictures/shapes.h"

namespace pic {

// Symbol centred at (6, 6) with radius 4.7; flash 0..5 is passed on as flash / 5, so frame 5 gives
// 1.0.
Canvas button_icon(int button, int flash) {
  Canvas c = new_canvas(12, 12);
  draw_button_symbol(c, button, 6.0, 6.0, 4.7, flash / 5.0);
  return c;
}

// t runs from 0 at frame 0 to 1 at frame 5 and blends every colour from its dull to its lit form.
// Layers go back to front: glow, band, inner wall, shine, setting, stone, facets, sparkles.
Canvas ring_icon(int frame) {
  const double t = frame / 5.0;
  Canvas c = new_canvas(35, 35);
  const double cx = 17.5, cy = 21.0;
  // The glow of the stone grows as the ring comes on.
  if (t > 0) {
    paint(c, fill(35, 35, ellipse(cx, 13.5, 14.5, 14.5)),
          radial({cx, 13.5}, 14.5, rgb(232, 120, 255, 0.75 * t), rgb(120, 40, 200, 0)));
  }
  // The band, seen from slightly above.
  const Mask outer = fill(35, 35, ellipse(cx, cy, 12.5, 9.0));
  // The hole sits 1.2 pixels above the outer ellipse's centre, so the band is thinner at the back
  // than at the front.
  const Mask hole = fill(35, 35, ellipse(cx, cy - 1.2, 8.2, 5.2));
  const Mask band = subtract(outer, hole);
  const Rgba metal_hi = mix(rgb(176, 180, 190), rgb(255, 236, 150), t);
  const Rgba metal_lo = mix(rgb(70, 72, 84), rgb(178, 110, 20), t);
  // Each part is painted grown by one pixel in a dark colour first, so that only a one-pixel rim
  // of it stays visible once the part itself is painted over it.
  paint(c, grow(band, 1.0), rgb(16, 12, 24));
  paint(c, band, linear({cx, cy - 9}, metal_hi, {cx, cy + 9}, metal_lo));
  // The inner wall, in shade, and a shine along the front of the band.
  paint(c, intersect(band, fill(35, 35, ellipse(cx, cy - 2.8, 9.2, 5.6))), shade(metal_lo, 0.6), 0.8);
  // The shine's opacity rises from 0.35 when off to 0.75 when fully lit.
  paint(c, intersect(band, stroke(35, 35, arc(cx, cy + 0.6, 10.6, 7.2, 0.35 * kPi, 0.75 * kPi), 1.3)),
        rgb(255, 255, 255), 0.35 + 0.4 * t);
  // The setting and the stone on top.
  const Path setting = {{cx - 5.5, 13}, {cx + 5.5, 13}, {cx + 3.5, 17.5}, {cx - 3.5, 17.5}};
  paint(c, grow(fill(35, 35, setting), 1.0), rgb(16, 12, 24));
  paint(c, fill(35, 35, setting), linear({cx, 13}, metal_hi, {cx, 17.5}, metal_lo));
  const Path stone = {{cx, 2.5}, {cx + 6.5, 8.0}, {cx + 4.0, 14.0}, {cx - 4.0, 14.0}, {cx - 6.5, 8.0}};
  const Mask stone_m = fill(35, 35, stone);
  paint(c, grow(stone_m, 1.0), rgb(16, 12, 24));
  const Rgba gem_hi = mix(rgb(112, 96, 128), rgb(255, 196, 255), t);
  const Rgba gem_lo = mix(rgb(44, 34, 58), rgb(150, 30, 210), t);
  paint(c, stone_m, linear({cx - 4, 3}, gem_hi, {cx + 3, 14}, gem_lo));
  // Facets: a lighter left face and a table across the top.
  paint(c, fill(35, 35, {{cx, 2.5}, {cx - 6.5, 8.0}, {cx - 2.0, 8.0}}), rgb(255, 255, 255), 0.25 + 0.3 * t);
  paint(c, fill(35, 35, {{cx - 2.0, 8.0}, {cx + 2.0, 8.0}, {cx + 1.0, 12.5}, {cx - 1.0, 12.5}}), gem_lo, 0.5);
  // Sparkles once it is on.
  if (t > 0) {
    const std::array<Pt, 3> spots = {{{cx + 9.5, 4.5}, {cx - 10.0, 9.5}, {cx + 11.5, 13.0}}};
    const std::array<double, 3> sizes = {3.6, 2.6, 2.0};
    for (size_t i = 0; i < spots.size(); ++i) {
      // Sparkle sizes scale with t, so at frame 1 (t = 0.2) the largest star has an outer radius
      // of 0.72 and an inner radius a quarter of that.
      const double s = sizes[i] * t;
      paint(c, fill(35, 35, star(spots[i].x, spots[i].y, s, s * 0.25, 4, 0)), rgb(255, 250, 220), t);
    }
  }
  return c;
}

namespace {

// Digit skeletons in a unit box: x 0..1 to the right, y 0..1 down.
std::vector<Path> digit_strokes(int d) {
  // These are centre lines in a unit box; digit() scales and strokes them, so the pen width and
  // outline add around each line.
  switch (d) {
    case 0: return {round_rect(0.02, 0.0, 0.98, 1.0, 0.42)};
    case 1: return {{{0.18, 0.2}, {0.56, 0.0}, {0.56, 1.0}}, {{0.18, 1.0}, {0.92, 1.0}}};
    case 2:
      return {smooth_open({{0.04, 0.24}, {0.3, 0.02}, {0.68, 0.02}, {0.94, 0.25}, {0.82, 0.5}, {0.4, 0.75},
                           {0.04, 1.0}}),
              {{0.04, 1.0}, {0.98, 1.0}}};
    case 3:
      return {smooth_open({{0.04, 0.14}, {0.46, 0.0}, {0.9, 0.2}, {0.8, 0.42}, {0.4, 0.48}}),
              smooth_open({{0.4, 0.48}, {0.88, 0.58}, {0.94, 0.82}, {0.5, 1.0}, {0.02, 0.86}})};
    case 4: return {{{0.76, 1.0}, {0.76, 0.0}, {0.02, 0.7}, {1.0, 0.7}}};
    case 5:
      return {{{0.94, 0.0}, {0.14, 0.0}, {0.08, 0.44}},
              smooth_open({{0.08, 0.44}, {0.5, 0.37}, {0.94, 0.6}, {0.9, 0.86}, {0.48, 1.0}, {0.02, 0.88}})};
    case 6:
      return {smooth_open({{0.86, 0.04}, {0.42, 0.02}, {0.08, 0.36}, {0.06, 0.7}}),
              ellipse(0.5, 0.7, 0.44, 0.3, 40)};
    case 7: return {{{0.04, 0.0}, {0.98, 0.0}, {0.36, 1.0}}};
    case 8: return {ellipse(0.5, 0.24, 0.38, 0.24, 40), ellipse(0.5, 0.72, 0.46, 0.28, 40)};
    default:
      return {ellipse(0.5, 0.3, 0.44, 0.3, 40),
              smooth_open({{0.94, 0.3}, {0.92, 0.64}, {0.58, 0.98}, {0.14, 0.96}})};
  }
}

// Only digit 0's rounded rectangle, 6's bowl (stroke 1), both rings of 8 and 9's head (stroke 0)
// are closed loops; every other stroke is drawn open.
bool closed_stroke(int d, size_t i) { return (d == 0) || (d == 6 && i == 1) || d == 8 || (d == 9 && i == 0); }

// A unit point maps to (x0 + x * sx, y0 + y * sy). The strokes are united into one face mask
// before painting, so overlaps do not darken. A shadow of the rim offset by (1, 1) at 45% goes
// down first, then the rim, then the face gradient from y0 to y0 + sy.
Canvas digit(int d, int w, int h, double x0, double y0, double sx, double sy, double pen, double outline) {
  Canvas c = new_canvas(w, h);
  Mask face = empty_mask(w, h);
  const std::vector<Path> strokes = digit_strokes(d);
  for (size_t i = 0; i < strokes.size(); ++i) {
    Path p;
    for (const Pt& q : strokes[i]) p.push_back({x0 + q.x * sx, y0 + q.y * sy});
    face = unite(face, stroke(w, h, p, pen, closed_stroke(d, i)));
  }
  const Mask rim = grow(face, outline);
  paint(c, shifted(rim, 1, 1), rgb(0, 0, 0), 0.45);
  paint(c, rim, rgb(14, 12, 26));
  paint(c, face, linear({0, y0}, rgb(255, 255, 255), {0, y0 + sy}, rgb(206, 216, 236)));
  return c;
}

}  // namespace

Canvas big_digit(int d) { return digit(d, 16, 23, 3.6, 3.2, 8.6, 16.0, 3.0, 1.2); }
// An 11x16 cell: the skeleton reaches 8.3 and 13.0, plus 1.05 of pen and 1.0 of outline gives
// 10.35 and 15.05, inside the 11x16 cell panel() copies.
Canvas small_digit(int d) { return digit(d, 11, 16, 2.7, 2.5, 5.6, 10.5, 2.1, 1.0); }

Canvas window_icon() {
  Canvas c = new_canvas(32, 32);
  const Path tile = round_rect(0.5, 0.5, 31.5, 31.5, 6);
  paint(c, fill(32, 32, tile), linear({0, 0}, rgb(46, 64, 130), {0, 32}, rgb(14, 18, 44)));
  paint(c, stroke(32, 32, tile, 1.0, true), rgb(120, 150, 230), 0.8);
  // A burst of light: a move learned.
  paint(c, fill(32, 32, ellipse(16, 13, 11, 11)), radial({16, 13}, 11, rgb(255, 220, 120, 0.8), rgb(255, 120, 40, 0)));
  const Mask burst = fill(32, 32, star(16, 13, 10.5, 3.2, 4, 0));
  paint(c, grow(burst, 1.0), rgb(30, 16, 10), 0.8);
  paint(c, burst, radial({16, 13}, 9, rgb(255, 255, 240), rgb(255, 190, 60)));
  // The three attack buttons along the bottom.
  for (int b = 1; b <= 3; ++b) draw_button_symbol(c, b, 6.5 + 9.5 * (b - 1), 26.0, 3.4, 0.0, 0.9);
  return c;
}

}  // namespace pic
