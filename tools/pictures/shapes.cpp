/*
 * Supplies the shared colours and shapes: three button symbols, a colour scheme per character and
 * an emblem per character. draw_button_symbol layers an optional halo, a rim, a gradient body and
 * a gloss spot, with glow blending each layer towards white. draw_emblem unites every piece
 * returned by emblem_shape into one mask, then paints a dark outline and a gradient fill. Any
 * button other than 1 or 2, and any character other than 1 to 6, falls to the default case.
 */
#include "pictures/shapes.h"

#include "pictures/art.h"

namespace pic {

// Button 1 is blue, button 2 green, and any other value red.
Rgba button_colour(int button) {
  switch (button) {
    case 1: return rgb(52, 136, 255);
    case 2: return rgb(52, 196, 92);
    default: return rgb(244, 72, 52);
  }
}

// Button 1 is a circle of radius 0.9r, button 2 a diamond 0.86r wide, and any other a five-point
// star, lowered 0.08r to look centred.
Path button_shape(int button, double cx, double cy, double r) {
  switch (button) {
    case 1: return ellipse(cx, cy, r * 0.9, r * 0.9, 48);
    case 2: return {{cx, cy - r}, {cx + r * 0.86, cy}, {cx, cy + r}, {cx - r * 0.86, cy}};
    default: return star(cx, cy + r * 0.08, r * 1.08, r * 0.5, 5, 0);
  }
}

void draw_button_symbol(Canvas& c, int button, double cx, double cy, double r, double glow, double outline) {
  const Rgba hue = button_colour(button);
  const Path shape = button_shape(button, cx, cy, r);
  const Mask body = fill(c.w, c.h, shape);
  const Mask rim = grow(body, outline);
  // The halo is the body grown 1.2 px beyond the rim, painted at 55% × glow; with glow 0 it is
  // skipped.
  if (glow > 0) paint(c, grow(body, outline + 1.2), with_alpha(shade(hue, 1.6), 0.55 * glow));
  // The rim goes from near-black at glow 0 to 90% of the way to cream at glow 1.
  paint(c, rim, mix(rgb(18, 14, 30), rgb(255, 252, 230), glow * 0.9));
  const Rgba light = mix(shade(hue, 1.5), rgb(255, 255, 255), 0.7 * glow);
  // Both gradient ends brighten as glow rises: the dark end moves from shade 0.5 to 1.2 of the
  // hue.
  const Rgba dark = mix(shade(hue, 0.5), shade(hue, 1.2), glow);
  paint(c, body, linear({cx - r * 0.5, cy - r}, light, {cx + r * 0.4, cy + r}, dark));
  // A small white gloss oval in the upper left, clipped to the body.
  const Mask gloss = intersect(fill(c.w, c.h, ellipse(cx - r * 0.28, cy - r * 0.4, r * 0.38, r * 0.22)), body);
  paint(c, gloss, rgb(255, 255, 255), 0.65);
}

// Each character has four colours. Any value outside 1 to 6 returns the teal and violet scheme
// used for character 7.
Scheme character_scheme(int character) {
  switch (character) {
    case 1: return {rgb(46, 98, 204), rgb(146, 196, 255), rgb(14, 30, 76), rgb(226, 54, 54)};
    case 2: return {rgb(36, 148, 88), rgb(156, 232, 164), rgb(8, 48, 30), rgb(244, 204, 92)};
    case 3: return {rgb(222, 122, 30), rgb(255, 206, 122), rgb(82, 36, 8), rgb(160, 40, 24)};
    case 4: return {rgb(166, 118, 70), rgb(240, 212, 160), rgb(58, 36, 20), rgb(56, 160, 170)};
    case 5: return {rgb(188, 36, 54), rgb(255, 146, 140), rgb(70, 10, 22), rgb(255, 156, 40)};
    case 6: return {rgb(214, 78, 168), rgb(255, 186, 232), rgb(78, 18, 62), rgb(92, 222, 240)};
    default: return {rgb(88, 140, 152), rgb(204, 232, 236), rgb(22, 42, 50), rgb(156, 112, 224)};
  }
}

std::vector<Path> emblem_shape(int character, double cx, double cy, double r) {
  // Maps an outline in unit coordinates (about −1 to 1) onto the emblem's centre and radius.
  auto at = [&](const Path& unit) {
    Path p;
    for (const Pt& q : unit) p.push_back({cx + q.x * r, cy + q.y * r});
    return p;
  };
  switch (character) {
    case 1: {  // a sword, point up and to the right
      const Path blade = mirrored({{0, -1.05}, {-0.13, -0.8}, {-0.13, 0.3}}, 0);
      const Path guard = rect(-0.46, 0.3, 0.46, 0.45);
      const Path grip = rect(-0.09, 0.45, 0.09, 0.78);
      const Path pommel = ellipse(0, 0.86, 0.14, 0.14, 24);
      std::vector<Path> out;
      // Each part is rotated by π/4 about the centre, tilting the sword.
      for (const Path& p : {blade, guard, grip, pommel}) out.push_back(rotate(at(p), cx, cy, kPi / 4));
      return out;
    }
    case 2: {  // a leaf with its stem
      const Path leaf = smooth_closed({{0, -1}, {0.5, -0.45}, {0.42, 0.3}, {0, 0.72}, {-0.42, 0.3}, {-0.5, -0.45}});
      const Path stem = rect(-0.06, 0.6, 0.06, 1.0);
      return {rotate(at(leaf), cx, cy, kPi / 6), rotate(at(stem), cx, cy, kPi / 6)};
    }
    case 3:  // a sun
      return {at(star(0, 0, 1.0, 0.62, 8, kPi / 8)), at(ellipse(0, 0, 0.55, 0.55, 36))};
    case 4: {  // a badge star with round tips
      std::vector<Path> out = {at(star(0, 0.05, 0.92, 0.42, 5, 0))};
      for (int i = 0; i < 5; ++i) {
        const double t = 2 * kPi * i / 5;
        // Round caps on a radius of 0.92 around (0, 0.05), starting straight above the centre and
        // spaced 72 degrees apart, matching the star's outer radius.
        out.push_back(at(ellipse(0.92 * dsin(t), 0.05 - 0.92 * dcos(t), 0.14, 0.14, 16)));
      }
      return out;
    }
    case 5:  // a flame
      return {at(smooth_closed({{0.05, -1.0}, {0.28, -0.55}, {0.62, -0.12}, {0.6, 0.45}, {0.3, 0.85}, {0, 0.95},
                                {-0.36, 0.84}, {-0.62, 0.44}, {-0.56, 0.0}, {-0.36, -0.28}, {-0.22, -0.05},
                                {-0.12, -0.55}}))};
    case 6:  // a heart
      // A heart as two overlapping circles over a triangle whose point is at 0.9.
      return {at(ellipse(-0.42, -0.28, 0.46, 0.46, 36)), at(ellipse(0.42, -0.28, 0.46, 0.46, 36)),
              at({{-0.85, -0.12}, {0.85, -0.12}, {0, 0.9}})};
    default:  // a shield
      return {at({{-0.82, -0.78}, {-0.4, -0.86}, {0, -0.96}, {0.4, -0.86}, {0.82, -0.78}, {0.8, -0.1}, {0.62, 0.36},
                  {0.34, 0.7}, {0, 0.96}, {-0.34, 0.7}, {-0.62, 0.36}, {-0.8, -0.1}})};
  }
}

void draw_emblem(Canvas& c, int character, double cx, double cy, double r, double opacity) {
  const Scheme s = character_scheme(character);
  // Starting from an empty mask, each piece is united in, so overlapping pieces fill as one shape
  // and share one outline.
  Mask body = empty_mask(c.w, c.h);
  for (const Path& p : emblem_shape(character, cx, cy, r)) body = unite(body, fill(c.w, c.h, p));
  // A dark outline made by growing the union by 1 px, painted under the fill at the same opacity.
  paint(c, grow(body, 1.0), rgb(16, 12, 24), opacity);
  paint(c, body, linear({cx - r * 0.4, cy - r}, shade(s.light, 1.3), {cx + r * 0.4, cy + r}, s.main), opacity);
}

}  // namespace pic
