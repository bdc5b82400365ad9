// The portraits: seven stylised busts, told apart by silhouette, hair,
// colours and one accessory each, and the hidden mode's cat.
#include <functional>

#include "pictures/art.h"
#include "pictures/shapes.h"

namespace pic {

namespace {

// Every canvas and mask in this file is kSize by kSize, and all coordinates are pixels in that
// square; outlines that reach y 140 or 200 px out run past the edges so bodies and rays meet the
// border.
constexpr int kSize = 128;
// The vertical line of symmetry: mirrored(..., kAxis) reflects half outlines about it, and paired
// features sit at kAxis plus or minus an offset by multiplying with side = -1 or 1.
constexpr double kAxis = 64.0;
// The one outline colour, used by cel's rims and by every drawn line and lid.
const Rgba kInk = rgb(28, 18, 30);

// These four helpers fix the mask size at kSize; m_smooth and m_curve first pass their points
// through smooth_closed or smooth_open, so the points given to them act as control points of a
// smoothed outline rather than exact corners.
Mask m_fill(const Path& p) { return fill(kSize, kSize, p); }
Mask m_smooth(const Path& pts) { return fill(kSize, kSize, smooth_closed(pts)); }
Mask m_line(const Path& p, double w) { return stroke(kSize, kSize, p, w); }
Mask m_curve(const Path& pts, double w) { return stroke(kSize, kSize, smooth_open(pts), w); }

// A shape with an ink outline, a base colour and a cel shadow on the side
// away from the light (which comes from the upper left).
void cel(Canvas& c, const Mask& m, const Rgba& base, double ink = 1.0, int sdx = 4, int sdy = 3,
         double shadow = 0.72) {
  // The outline is the mask grown by ink and painted first, so the base painted over it leaves
  // only a rim about ink pixels wide; ink 0 skips the rim entirely.
  if (ink > 0) paint(c, grow(m, ink), kInk);
  paint(c, m, base);
  // Removing a copy of the mask shifted up and left leaves a band along the lower right edge,
  // about sdx pixels wide at the side and sdy at the bottom (4 and 3 by default). A negative sdx
  // moves the band to the left edge. A shadow factor of 1 or more draws no shadow.
  if (shadow < 1) paint(c, subtract(m, shifted(m, -sdx, -sdy)), shade(base, shadow));
}

// A soft highlight stroke clipped to a shape.
void shine(Canvas& c, const Mask& within, const Path& pts, double w, double opacity) {
  // Clipping the stroke to the shape keeps the highlight from spilling past the shape's outline.
  paint(c, intersect(within, m_curve(pts, w)), rgb(255, 255, 255), opacity);
}

// Parameters for one bust, read by face_path, draw_head and draw_features. It is built as
// Face{skin, iris}, and the remaining fields keep their defaults unless a character overrides
// them.
struct Face {
  Rgba skin;
  Rgba iris;
  double width = 1.0;   // 1 = the standard face
  double jaw = 1.0;     // > 1 a squarer jaw
  double eye_open = 1;  // 0 closed, 1 open
  double eye_size = 1;
  double brow_tilt = 0;  // > 0 frowning
  double brow_weight = 1.6;
  // Any value other than 1 to 4 draws the calm line in the switch's default case.
  int mouth = 0;         // 0 calm, 1 smile, 2 grin, 3 frown, 4 smirk
  bool blush = false;
  bool lashes = false;
};

// Half an outline runs from the forehead at y 27 down to the chin at y 87 and is mirrored about
// kAxis. width scales every sideways offset, while jaw scales only the three lowest points. For
// example, with width 1.12 and jaw 1.18 the point at y 68 sits 21 × 1.12 × 1.18 ≈ 27.8 px from the
// axis.
Path face_path(const Face& f) {
  const double w = f.width, j = f.jaw;
  return smooth_closed(mirrored({{kAxis, 27},
                                 {kAxis - 15 * w, 30},
                                 {kAxis - 22 * w, 41},
                                 {kAxis - 23 * w, 56},
                                 {kAxis - 21 * w * j, 68},
                                 {kAxis - 15 * w * j, 79},
                                 {kAxis - 8 * w * j, 85},
                                 {kAxis, 87}},
                                kAxis));
}

// The neck runs from y 70 to 100 and is 18 × width wide; its top is hidden once draw_head paints
// the face. Shadow offsets 3, 0 shade only its right side.
void draw_neck(Canvas& c, const Face& f, double width = 1.0) {
  const Mask neck = m_fill(round_rect(kAxis - 9 * width, 70, kAxis + 9 * width, 100, 3));
  cel(c, neck, shade(f.skin, 0.92), 1.0, 3, 0, 0.8);
  // The chin's shadow on the neck.
  paint(c, intersect(neck, m_fill(ellipse(kAxis, 80, 13 * width, 9))), shade(f.skin, 0.7));
}

// draw_head must come after the body and before draw_features, because the face covers the ears
// and neck and the features go on top of the face. An optional dome outline is merged with the
// face so that a bald crown shares one outline and one shadow with it.
void draw_head(Canvas& c, const Face& f, const Path* dome = nullptr) {
  // Ears first, then the face over them.
  for (const double side : {-1.0, 1.0}) {
    // The ear centre sits at 22.5 × width and the ear is 4.2 px wide, while the face edge at y 56
    // is 23 × width, so about 3.7 × width px of each ear shows past the face.
    const Mask ear = m_fill(ellipse(kAxis + side * 22.5 * f.width, 59, 4.2, 7.5, 32));
    cel(c, ear, f.skin, 1.0, 2, 1);
    // A darker inner-ear crease near the outer edge of each ear.
    paint(c, m_curve({{kAxis + side * 23 * f.width, 55}, {kAxis + side * 24 * f.width, 60},
                      {kAxis + side * 22.5 * f.width, 64}},
                     1.2),
          shade(f.skin, 0.65));
  }
  Mask face = m_fill(face_path(f));
  if (dome) face = unite(face, m_fill(*dome));
  cel(c, face, f.skin, 1.1, 5, 2, 0.78);
}

// Strands: darker curves inside a mass of hair.
void strands(Canvas& c, const Mask& within, const std::vector<Path>& curves, const Rgba& colour, double w = 1.1) {
  // Each curve is clipped to the hair mask, so strands never cross the hair's outline.
  for (const Path& p : curves) paint(c, intersect(within, m_curve(p, w)), colour);
}

// Both eyes sit at y 60, 10.5 × width px either side of the axis. Brows are 8.5 px above the eyes,
// the nose runs over y 63 to 70.5, and the mouth sits at y 77.
void draw_features(Canvas& c, const Face& f) {
  const double ey = 60;
  for (const double side : {-1.0, 1.0}) {
    const double ex = kAxis + side * 10.5 * f.width;
    // eye_open scales only the height of the eye, so a half-open eye is a flatter ellipse of the
    // same width.
    const double rx = 5.2 * f.eye_size, ry = 4.4 * f.eye_size * f.eye_open;
    // Below an openness of 0.2 the eye is drawn shut as an arc; character 3 uses 0.
    if (f.eye_open > 0.2) {
      const Mask white = m_fill(ellipse(ex, ey, rx, ry, 40));
      paint(c, white, rgb(252, 250, 246));
      // The iris is clipped to the eye white, so a flattened eye cuts the iris off at top and
      // bottom. The offset of side × 0.6 moves each iris slightly away from the nose.
      const Mask iris = intersect(white, m_fill(ellipse(ex + side * 0.6, ey + 0.4, 3.1 * f.eye_size, 3.9 * f.eye_size, 32)));
      // Vertical gradient, darker at the top of the iris and lighter at the bottom.
      paint(c, iris, linear({ex, ey - 4}, shade(f.iris, 0.55), {ex, ey + 4}, shade(f.iris, 1.35)));
      paint(c, intersect(white, m_fill(ellipse(ex + side * 0.6, ey + 0.2, 1.5, 2.1, 20))), rgb(16, 10, 20));
      // The catchlight is offset up and to the left in both eyes, matching the light direction,
      // and is not clipped to the white.
      paint(c, m_fill(ellipse(ex + side * 0.6 - 1.2, ey - 1.4, 1.0, 1.0, 12)), rgb(255, 255, 255));
      // The upper lid.
      paint(c, m_line(arc(ex, ey + 0.8, rx + 0.6, ry + 0.8, 1.08 * kPi, 1.92 * kPi, 16), 1.8), kInk);
      if (f.lashes) {
        // A short flick out and up from the outer corner of each eye.
        paint(c, m_line({{ex + side * (rx - 0.2), ey - 1.8}, {ex + side * (rx + 2.0), ey - 3.2}}, 1.3), kInk);
      }
    } else {
      // Closed eyes: a calm downward arc.
      paint(c, m_line(arc(ex, ey - 1.5, 4.6, 3.0, 0.1 * kPi, 0.9 * kPi, 14), 1.6), kInk);
    }
    // Brows.
    const double by = ey - 8.5;
    // Inner brow ends are 5.5 × width px from the axis and outer ends 16.5 × width px.
    const double inner = kAxis + side * 5.5 * f.width, outer = kAxis + side * 16.5 * f.width;
    // Image y grows downward. A positive brow_tilt lowers the inner end by 1.2 × tilt and raises
    // the outer end by 0.8 × tilt. For example, tilt 1.6 puts the inner end 1.92 px below by and
    // the outer end 1.08 px above it.
    paint(c, m_curve({{inner, by + 1.2 * f.brow_tilt}, {(inner + outer) / 2, by - 1.3}, {outer, by + 0.2 - 0.8 * f.brow_tilt}},
                     f.brow_weight),
          kInk);
  }
  // Nose: a small shadow stroke.
  paint(c, m_curve({{kAxis + 0.5, 63}, {kAxis - 1.0, 69.5}, {kAxis + 2.0, 70.5}}, 1.2), shade(f.skin, 0.62));
  // Mouth.
  const double my = 77;
  switch (f.mouth) {
    case 1: paint(c, m_curve({{kAxis - 5, my - 1}, {kAxis, my + 1.6}, {kAxis + 5, my - 1}}, 1.4), kInk); break;
    case 2: {
      // A closed lens shape for the open grin: corners at my − 1.5 and a lower lip dipping to my +
      // 4.
      const Path open = smooth_closed({{kAxis - 6, my - 1.5}, {kAxis, my - 0.5}, {kAxis + 6, my - 1.5}, {kAxis, my + 4}});
      // Growing the mouth by 0.8 px and inking it first leaves a thin rim around the red interior.
      paint(c, grow(m_fill(open), 0.8), kInk);
      paint(c, m_fill(open), rgb(150, 40, 50));
      // Teeth are the part of the open mouth above y my + 0.3.
      paint(c, intersect(m_fill(open), m_fill(rect(kAxis - 7, my - 3, kAxis + 7, my + 0.3))), rgb(255, 255, 255));
      break;
    }
    case 3: paint(c, m_curve({{kAxis - 5, my + 1}, {kAxis, my - 0.6}, {kAxis + 5, my + 1}}, 1.5), kInk); break;
    case 4: paint(c, m_curve({{kAxis - 5, my}, {kAxis + 1, my + 0.6}, {kAxis + 5.5, my - 1.8}}, 1.4), kInk); break;
    // The calm mouth is a skin shadow rather than ink, so it reads softer than the other mouths.
    default: paint(c, m_line({{kAxis - 3.5, my}, {kAxis + 3.5, my}}, 1.3), shade(f.skin, 0.45)); break;
  }
  if (f.blush) {
    for (const double side : {-1.0, 1.0}) {
      // Cheek blush at 45% opacity, 13 × width px either side of the axis at y 69.
      paint(c, m_fill(ellipse(kAxis + side * 13 * f.width, 69, 4.2, 2.2, 24)), rgb(255, 110, 130), 0.45);
    }
  }
}

// The background: the character's colours in rays behind the head, the
// emblem large and faint, and a frame.
void draw_background(Canvas& c, int character) {
  // The scheme's main colour lights the centre and its dark colour the edges, with the radial
  // centre at (64, 52), roughly behind the face.
  const Scheme s = character_scheme(character);
  paint(c, full_mask(kSize, kSize), radial({64, 52}, 100, shade(s.main, 0.8), shade(s.dark, 0.55)));
  // i steps by 2, so only every other of 16 equal wedges is painted, giving 8 alternating rays.
  for (int i = 0; i < 16; i += 2) {
    const double a0 = 2 * kPi * i / 16, a1 = 2 * kPi * (i + 1) / 16;
    // The far corners of each wedge are 200 px out, beyond the farthest canvas corner from (64,
    // 52) at about 99 px, so every ray reaches the border.
    const Path ray = {{64, 52}, {64 + 200 * dcos(a0), 52 + 200 * dsin(a0)}, {64 + 200 * dcos(a1), 52 + 200 * dsin(a1)}};
    // At 7% opacity the rays only faintly lighten the gradient.
    paint(c, m_fill(ray), shade(s.light, 1.0), 0.07);
  }
  // The emblem is drawn on its own canvas so its alpha can be scaled as a whole before blending,
  // instead of fading each paint call.
  Canvas mark = new_canvas(kSize, kSize);
  // Emblem in the upper right, centred at (104, 24) with radius 20.
  draw_emblem(mark, character, 104, 24, 20);
  // Scaling every pixel's alpha to 22% makes the emblem a faint watermark.
  for (Rgba& p : mark.px) p.a *= 0.22;
  blend_onto(c, mark, 0, 0);
}

// Two one-pixel rings: a near-black outer edge and an inner ring in the character's light colour
// at 55%.
void draw_frame(Canvas& c, const Rgba& light) {
  paint(c, stroke(kSize, kSize, rect(0.5, 0.5, 127.5, 127.5), 1.0, true), rgb(8, 6, 14));
  paint(c, stroke(kSize, kSize, rect(1.5, 1.5, 126.5, 126.5), 1.0, true), light, 0.55);
}

// drop moves only the upper points down (or up when negative). The bottom two points stay at y
// 140, below the canvas, so the body always reaches the bottom edge. spread scales the width, the
// widest point being 62 × spread px from the axis.
Path shoulders(double spread = 1.0, double drop = 0.0) {
  const double s = spread;
  return smooth_closed(mirrored({{kAxis, 90 + drop},
                                 {kAxis - 14 * s, 91 + drop},
                                 {kAxis - 32 * s, 96 + drop},
                                 {kAxis - 48 * s, 104 + drop},
                                 {kAxis - 58 * s, 116 + drop},
                                 {kAxis - 62 * s, 140},
                                 {kAxis, 140}},
                                kAxis));
}

// ---- the characters ---------------------------------------------------------

// 1: a young swordsman with spiky dark hair and a red headband.
void character_1(Canvas& c) {
  // Drawing is back to front: hair behind the head, neck, body and clothes, head, features, then
  // front hair and accessories. Swapping these steps changes which parts cover which.
  const Scheme s = character_scheme(1);
  Face f{rgb(255, 216, 184), rgb(40, 110, 220)};
  f.brow_tilt = 1.2;
  f.mouth = 4;
  const Rgba hair = rgb(58, 66, 116);
  // Spikes behind the head.
  const Mask back = m_fill({{34, 70}, {20, 54}, {30, 48}, {16, 34}, {34, 34}, {28, 16}, {48, 26}, {92, 26},
                            {104, 16}, {100, 34}, {114, 36}, {100, 48}, {110, 58}, {94, 70}});
  // The back spikes are drawn before the neck and head, so only their points show around the head.
  cel(c, back, shade(hair, 0.8), 1.2, 4, 3, 0.7);
  draw_neck(c, f);
  // A blue tunic with a high collar and a shoulder strap.
  const Mask body = m_fill(shoulders());
  cel(c, body, s.main, 1.2, 6, 2, 0.68);
  // A stand-up collar, mirrored so it wraps both sides of the neck.
  const Mask collar = m_smooth(mirrored({{kAxis, 104}, {kAxis - 12, 94}, {kAxis - 16, 86}, {kAxis - 10, 84}, {kAxis, 98}}, kAxis));
  cel(c, collar, shade(s.main, 1.25), 1.0, 2, 1, 0.8);
  // The strap is clipped to the body, so its diagonal band ends at the shoulder outline.
  const Mask strap = intersect(body, m_fill({{30, 97}, {40, 93}, {92, 140}, {80, 140}}));
  cel(c, strap, rgb(110, 70, 40), 0.8, 2, 0, 0.75);
  // A gold buckle on the strap.
  paint(c, m_fill(ellipse(55, 118, 3.2, 3.2, 20)), rgb(236, 196, 90));
  draw_head(c, f);
  draw_features(c, f);
  // The spiky top and the fringe hanging below the headband.
  const Mask top = m_fill({{40, 52}, {34, 40}, {28, 30}, {40, 30}, {36, 14}, {52, 22}, {56, 4}, {66, 18},
                           {76, 2}, {80, 20}, {96, 10}, {92, 28}, {102, 30}, {92, 40}, {89, 52}, {85, 42},
                           {80, 51}, {75, 41}, {69, 53}, {64, 42}, {58, 52}, {53, 42}, {47, 51}, {44, 42}});
  // The fringe tips reach down to y 53, past the brow line at y 51.5, so drawing the hair after
  // draw_features lets it partly cover the brows.
  cel(c, top, hair, 1.2, 3, 3, 0.7);
  strands(c, top, {{{56, 8}, {58, 22}, {62, 34}}, {{76, 6}, {72, 22}, {68, 34}}, {{94, 14}, {86, 26}, {78, 34}},
                   {{38, 18}, {46, 28}, {52, 34}}},
          shade(hair, 0.55));
  shine(c, top, {{44, 28}, {58, 18}, {74, 16}, {88, 22}}, 2.0, 0.3);
  // The headband and its tails.
  const Mask band = m_fill({{37, 37}, {64, 31}, {91, 37}, {91, 43}, {64, 37}, {37, 43}});
  cel(c, band, s.accent, 1.0, 0, 2, 0.7);
  // A lighter line along the top of the band, on the lit side.
  paint(c, intersect(band, m_line({{37, 38}, {64, 32}, {91, 38}}, 1.0)), shade(s.accent, 1.35));
  // The tails reach out to x 122, trailing past the head on the right.
  const Mask tails = m_fill(smooth_closed({{90, 38}, {102, 42}, {114, 50}, {122, 48}, {112, 57}, {100, 50}, {90, 44}}));
  cel(c, tails, s.accent, 1.0, 2, 2, 0.7);
  draw_frame(c, s.light);
}

// 2: a tall woman with long golden hair, a green cloak and a circlet.
void character_2(Canvas& c) {
  const Scheme s = character_scheme(2);
  Face f{rgb(255, 226, 204), rgb(40, 150, 100)};
  f.width = 0.94;
  f.jaw = 0.92;
  f.lashes = true;
  f.mouth = 1;
  const Rgba hair = rgb(246, 204, 100);
  // Long hair behind, reaching below the shoulders.
  const Mask back = m_smooth({{64, 16}, {90, 22}, {100, 46}, {100, 80}, {106, 118}, {92, 124}, {84, 100},
                              {64, 96}, {44, 100}, {36, 124}, {22, 118}, {28, 80}, {28, 46}, {38, 22}});
  // The long back hair reaches y 124, so it shows either side of the cloak below the shoulders.
  cel(c, back, shade(hair, 0.9), 1.2, 5, 2, 0.72);
  draw_neck(c, f, 0.85);
  // A cloak with a clasp.
  const Mask body = m_fill(shoulders(0.92, 2));
  cel(c, body, s.main, 1.2, 6, 2, 0.66);
  const Mask lining = m_fill({{kAxis - 9, 92}, {kAxis + 9, 92}, {kAxis + 4, 140}, {kAxis - 4, 140}});
  cel(c, lining, rgb(240, 236, 220), 0.9, 2, 0, 0.85);
  const Mask clasp = m_fill(ellipse(kAxis, 98, 4.2, 4.2, 24));
  cel(c, clasp, s.accent, 1.0, 1, 1, 0.7);
  // Strands over the shoulders, in front of the cloak.
  for (const double side : {-1.0, 1.0}) {
    // The front strands start at y 66, beside the face, so draw_head, called after, covers their
    // upper ends.
    const Mask strand = m_smooth({{kAxis + side * 20, 66}, {kAxis + side * 30, 84}, {kAxis + side * 34, 112},
                                  {kAxis + side * 26, 120}, {kAxis + side * 22, 96}, {kAxis + side * 16, 78}});
    // side × 3 gives sdx −3 or 3, which puts each strand's shadow on its outer edge.
    cel(c, strand, hair, 1.0, static_cast<int>(side * 3), 2, 0.8);
  }
  draw_head(c, f);
  draw_features(c, f);
  // A parted fringe, swept to both sides.
  const Mask fringe = m_smooth({{64, 18}, {86, 24}, {92, 44}, {86, 58}, {78, 40}, {66, 32}, {62, 32},
                                {50, 40}, {42, 58}, {36, 44}, {42, 24}});
  cel(c, fringe, hair, 1.2, 3, 2, 0.78);
  shine(c, fringe, {{46, 30}, {56, 24}, {64, 23}}, 2.0, 0.45);
  // The circlet and its stone.
  paint(c, m_curve({{43, 36}, {64, 30}, {85, 36}}, 2.2), kInk);
  paint(c, m_curve({{43, 36}, {64, 30}, {85, 36}}, 1.2), s.accent);
  const Mask stone = m_fill({{64, 27}, {68, 31.5}, {64, 36}, {60, 31.5}});
  // A diamond-shaped stone centred on the circlet at (64, 31.5).
  cel(c, stone, rgb(60, 220, 130), 1.0, 1, 1, 0.6);
  draw_frame(c, s.light);
}

// 3: a monk with a shaved head, closed eyes, an orange robe and beads.
void character_3(Canvas& c) {
  const Scheme s = character_scheme(3);
  Face f{rgb(214, 158, 110), rgb(90, 60, 30)};
  // An openness of 0 takes the closed-eye arc branch in draw_features.
  f.eye_open = 0;
  f.brow_weight = 2.6;
  f.width = 1.04;
  f.jaw = 1.05;
  draw_neck(c, f, 1.1);
  // A robe over one shoulder, the other bare.
  const Mask body = m_fill(shoulders(1.02));
  // The body is skin-coloured, and the robe pieces below cover all of it except the bare shoulder.
  cel(c, body, shade(f.skin, 0.95), 1.2, 6, 2, 0.72);
  // One piece is clipped to a diagonal over the left shoulder and another to the lower right. They
  // are united so they share one outline and one shadow.
  const Mask robe = intersect(body, m_fill({{0, 96}, {60, 96}, {100, 140}, {0, 140}}));
  const Mask robe2 = intersect(body, m_fill({{70, 110}, {128, 100}, {128, 140}, {84, 140}}));
  cel(c, unite(robe, robe2), s.main, 1.0, 5, 2, 0.7);
  // A lighter hem line drawn only where the robe is.
  paint(c, intersect(unite(robe, robe2), m_line({{12, 112}, {60, 100}, {100, 140}}, 1.4)), shade(s.main, 1.3), 0.8);
  // Prayer beads around the neck.
  for (int i = 0; i <= 12; ++i) {
    // Thirteen beads on the lower half of an ellipse of radius 22 by 14 around (64, 90), with
    // angles from 0.12π to 0.88π. For example, i = 6 gives angle π/2 and a bead at (64, 104), the
    // lowest point.
    const double a = kPi * (0.12 + 0.76 * i / 12.0);
    const double bx = kAxis + 22 * dcos(a), by = 90 + 14 * dsin(a);
    cel(c, m_fill(ellipse(bx, by, 2.6, 2.6, 16)), rgb(120, 50, 26), 0.8, 1, 1, 0.65);
  }
  // The accent pendant at (64, 106) sits over the lowest bead.
  cel(c, m_fill(ellipse(kAxis, 106, 3.6, 3.6, 20)), s.accent, 0.9, 1, 1, 0.65);
  // The shaved head: a smooth dome, with a shine.
  const Path dome = ellipse(kAxis, 47, 24, 23);
  draw_head(c, f, &dome);
  // The scalp shine sits upper left, towards the light.
  paint(c, m_fill(ellipse(53, 33, 7, 3.6, 24)), rgb(255, 240, 220), 0.45);
  draw_features(c, f);
  // Dots on the brow.
  for (const double x : {-4.0, 0.0, 4.0}) paint(c, m_fill(ellipse(kAxis + x, 41, 1.1, 1.1, 12)), s.accent);
  draw_frame(c, s.light);
}

// 4: a gunslinger in a wide hat, with a scarf and stubble.
void character_4(Canvas& c) {
  const Scheme s = character_scheme(4);
  Face f{rgb(236, 186, 142), rgb(70, 150, 160)};
  f.mouth = 4;
  f.brow_tilt = 0.6;
  f.jaw = 1.06;
  draw_neck(c, f);
  const Mask body = m_fill(shoulders(1.0));
  cel(c, body, rgb(120, 80, 48), 1.2, 6, 2, 0.7);
  // Coat lapels over a shirt.
  const Mask shirt = m_fill({{kAxis - 12, 92}, {kAxis + 12, 92}, {kAxis + 8, 140}, {kAxis - 8, 140}});
  cel(c, shirt, rgb(228, 220, 200), 0.9, 2, 0, 0.85);
  for (const double side : {-1.0, 1.0}) {
    const Mask lapel = m_fill({{kAxis + side * 12, 92}, {kAxis + side * 22, 96}, {kAxis + side * 12, 128}, {kAxis + side * 6, 140}});
    cel(c, lapel, rgb(96, 62, 36), 0.9, 2, 0, 0.8);
  }
  draw_head(c, f);
  // Stubble along the jaw.
  const Mask face = m_fill(face_path(f));
  for (int i = 0; i < 60; ++i) {
    // The dot positions come from noise01 with fixed second and third arguments, scaled into a box
    // from (46, 72) 36 px wide and 14 px tall.
    const double x = 46 + 36 * noise01(i, 1, 44), y = 72 + 14 * noise01(i, 2, 44);
    paint(c, intersect(face, m_fill(ellipse(x, y, 0.5, 0.5, 8))), shade(f.skin, 0.55), 0.7);
  }
  draw_features(c, f);
  // Hair showing under the hat.
  for (const double side : {-1.0, 1.0}) {
    const Mask tuft = m_fill({{kAxis + side * 18, 36}, {kAxis + side * 26, 40}, {kAxis + side * 25, 56},
                              {kAxis + side * 22, 50}, {kAxis + side * 20, 58}, {kAxis + side * 17, 44}});
    cel(c, tuft, rgb(110, 66, 36), 1.0, 1, 2, 0.7);
  }
  // The hat: a crown and a wide brim, shading the eyes a little.
  paint(c, intersect(face, m_fill(rect(0, 38, 128, 52))), rgb(60, 30, 20), 0.3);
  const Mask crown = m_smooth({{44, 36}, {46, 18}, {56, 10}, {64, 14}, {72, 10}, {82, 18}, {84, 36}});
  cel(c, crown, s.main, 1.2, 4, 2, 0.72);
  // The hat band is the crown's strip from y 30 to 36, drawn with no outline so it sits inside the
  // crown's rim.
  cel(c, intersect(crown, m_fill(rect(0, 30, 128, 36))), s.accent, 0.0, 0, 2, 0.7);
  const Mask brim = m_smooth({{20, 40}, {40, 32}, {64, 30}, {88, 32}, {108, 40}, {92, 44}, {64, 42}, {36, 44}});
  cel(c, brim, shade(s.main, 0.95), 1.2, 0, 2, 0.68);
  shine(c, crown, {{50, 30}, {50, 20}, {56, 14}}, 1.8, 0.3);
  // A scarf knotted at the throat.
  const Mask scarf = m_smooth({{44, 86}, {64, 92}, {84, 86}, {86, 94}, {64, 102}, {42, 94}});
  cel(c, scarf, s.accent, 1.0, 2, 2, 0.7);
  const Mask knot = m_smooth({{60, 96}, {70, 96}, {74, 118}, {66, 114}, {58, 120}});
  cel(c, knot, shade(s.accent, 0.9), 1.0, 2, 2, 0.7);
  draw_frame(c, s.light);
}

// 5: a broad brawler with a red mohawk and a scar.
void character_5(Canvas& c) {
  const Scheme s = character_scheme(5);
  Face f{rgb(176, 114, 76), rgb(200, 120, 40)};
  f.width = 1.12;
  f.jaw = 1.18;
  f.brow_tilt = 1.6;
  f.brow_weight = 2.4;
  f.eye_size = 0.86;
  f.mouth = 3;
  // A neck 1.5 times as wide suits the broad face (width 1.12, jaw 1.18).
  draw_neck(c, f, 1.5);
  // Bare, heavy shoulders under a crimson vest.
  const Mask body = m_fill(shoulders(1.12, -4));
  cel(c, body, shade(f.skin, 0.95), 1.2, 6, 2, 0.72);
  // Two quadrilaterals, one per side, clipped to the body; the chest between about x 44 and 84
  // stays bare.
  const Mask vest = intersect(body, unite(m_fill({{0, 112}, {44, 96}, {54, 140}, {0, 140}}),
                                          m_fill({{128, 112}, {84, 96}, {74, 140}, {128, 140}})));
  cel(c, vest, s.main, 1.0, 4, 2, 0.68);
  // Spikes on the vest's shoulders.
  for (const double side : {-1.0, 1.0}) {
    for (int i = 0; i < 3; ++i) {
      // Three spikes per side at 30, 39 and 48 px from the axis, stepping down 4 px each (y 100,
      // 104, 108).
      const double x = kAxis + side * (30 + 9 * i), y = 100 + 4 * i;
      // The tip is shifted outward by side × 2, so the spikes lean away from the centre.
      cel(c, m_fill({{x - 3, y + 3}, {x + side * 2, y - 7}, {x + 3, y + 3}}), rgb(210, 210, 220), 0.8, 1, 1, 0.6);
    }
  }
  draw_head(c, f);
  draw_features(c, f);
  // The scar across the left cheek.
  paint(c, m_line({{48, 62}, {56, 74}}, 1.6), shade(f.skin, 0.6));
  // Three cross-stitches at t = 0.25, 0.5 and 0.75 along the scar, for example t = 0.25 gives (50,
  // 65).
  for (int i = 0; i < 3; ++i) {
    const double t = 0.25 + 0.25 * i;
    const double x = 48 + 8 * t, y = 62 + 12 * t;
    paint(c, m_line({{x - 2.2, y + 1}, {x + 2.2, y - 1}}, 1.0), shade(f.skin, 0.6));
  }
  // Shaved sides and a tall mohawk of swept spikes.
  const Path dome = ellipse(kAxis, 46, 25.5, 21);
  // The upper half of this ellipse, above y 46, is darkened at 55% so the shaved sides read as
  // stubble around the mohawk.
  const Mask scalp = intersect(m_fill(dome), m_fill(rect(0, 0, 128, 46)));
  paint(c, scalp, shade(f.skin, 0.75), 0.55);
  const Mask hawk = m_smooth({{57, 44}, {55, 32}, {48, 18}, {58, 22}, {56, 6}, {64, 16}, {70, 0}, {72, 16},
                              {82, 6}, {78, 22}, {88, 18}, {78, 32}, {71, 44}});
  // The mohawk is shaded by hand rather than with cel so it can take a gradient. Ink goes first as
  // a grown mask, as cel does.
  paint(c, grow(hawk, 1.2), kInk);
  // Red at the base (y 44) shading to orange at the tips (y 4).
  paint(c, hawk, linear({0, 44}, rgb(196, 26, 30), {0, 4}, rgb(255, 176, 56)));
  // The same shifted-copy shadow as cel, 3 px on the right side only.
  paint(c, subtract(hawk, shifted(hawk, -3, 0)), rgb(150, 16, 24), 0.7);
  strands(c, hawk, {{{62, 40}, {60, 26}, {57, 12}}, {{66, 40}, {67, 24}, {70, 6}}, {{69, 40}, {74, 26}, {81, 12}}},
          rgb(140, 14, 20), 1.0);
  // A stud in the ear.
  paint(c, m_fill(ellipse(kAxis + 23 * f.width, 64, 1.5, 1.5, 12)), rgb(240, 220, 120));
  draw_frame(c, s.light);
}

// 6: a cheerful girl with pink twin tails and cyan ribbons.
void character_6(Canvas& c) {
  const Scheme s = character_scheme(6);
  Face f{rgb(255, 226, 212), rgb(220, 60, 150)};
  f.width = 0.92;
  f.jaw = 0.9;
  f.eye_size = 1.16;
  f.lashes = true;
  f.blush = true;
  f.mouth = 2;
  f.brow_weight = 1.3;
  const Rgba hair = rgb(255, 128, 196);
  // Twin tails, falling behind the shoulders.
  for (const double side : {-1.0, 1.0}) {
    // The tails are drawn first, so the body and head cover their roots and inner edges.
    const Mask tail = m_smooth({{kAxis + side * 22, 30}, {kAxis + side * 40, 36}, {kAxis + side * 50, 60},
                                {kAxis + side * 52, 96}, {kAxis + side * 58, 124}, {kAxis + side * 44, 116},
                                {kAxis + side * 38, 88}, {kAxis + side * 30, 60}});
    cel(c, tail, shade(hair, 0.92), 1.2, static_cast<int>(side * 3), 2, 0.74);
  }
  const Mask back = m_smooth({{64, 16}, {88, 24}, {92, 50}, {84, 70}, {44, 70}, {36, 50}, {40, 24}});
  cel(c, back, shade(hair, 0.85), 1.2, 3, 2, 0.8);
  draw_neck(c, f, 0.8);
  // A sailor-style top.
  const Mask body = m_fill(shoulders(0.88, 3));
  // A white top with a collar band in the character's main colour.
  cel(c, body, rgb(250, 248, 244), 1.2, 6, 2, 0.8);
  // The collar is a V-shaped band between two chevrons, clipped to the body.
  const Mask collar = intersect(body, m_fill({{10, 104}, {kAxis, 124}, {118, 104}, {118, 96}, {kAxis, 108}, {10, 96}}));
  cel(c, collar, s.main, 0.8, 2, 2, 0.7);
  const Mask bow = m_smooth({{kAxis, 112}, {kAxis - 10, 106}, {kAxis - 12, 118}, {kAxis, 114}, {kAxis + 12, 118}, {kAxis + 10, 106}});
  cel(c, bow, s.accent, 1.0, 1, 1, 0.7);
  draw_head(c, f);
  draw_features(c, f);
  // Round bangs.
  const Mask bangs = m_smooth({{64, 18}, {86, 24}, {92, 44}, {86, 52}, {82, 42}, {76, 48}, {70, 40}, {64, 46},
                               {58, 40}, {52, 48}, {46, 42}, {42, 52}, {36, 44}, {42, 24}});
  cel(c, bangs, hair, 1.2, 3, 2, 0.78);
  shine(c, bangs, {{46, 30}, {58, 23}, {72, 24}}, 2.2, 0.45);
  // Ribbons where the tails are tied.
  for (const double side : {-1.0, 1.0}) {
    // Ribbons sit 30 px either side of the axis at y 28, where the tails start.
    const double x = kAxis + side * 30, y = 28;
    const Mask ribbon = m_smooth({{x, y}, {x - 8, y - 7}, {x - 9, y + 5}, {x, y + 1}, {x + 9, y + 5}, {x + 8, y - 7}});
    cel(c, ribbon, s.accent, 1.0, 1, 1, 0.68);
    // Shadow factor 1.0 turns the shadow off for the ribbon's round knot.
    cel(c, m_fill(ellipse(x, y, 2.4, 2.4, 16)), shade(s.accent, 0.85), 0.8, 0, 0, 1.0);
  }
  draw_frame(c, s.light);
}

// 7: a veteran knight with silver hair, a beard, an eye patch and armour.
void character_7(Canvas& c) {
  const Scheme s = character_scheme(7);
  Face f{rgb(232, 196, 168), rgb(80, 120, 200)};
  f.brow_tilt = 0.8;
  f.brow_weight = 2.2;
  f.jaw = 1.08;
  f.mouth = 3;
  const Rgba hair = rgb(214, 218, 226);
  // Hair swept back behind the head.
  const Mask back = m_smooth({{64, 16}, {86, 19}, {96, 34}, {94, 56}, {88, 64}, {40, 64}, {34, 56}, {32, 34}, {42, 19}});
  cel(c, back, shade(hair, 0.78), 1.2, 3, 2, 0.8);
  draw_neck(c, f, 1.1);
  // A purple cape behind plate armour with teal trim.
  cel(c, m_fill(shoulders(1.04)), s.accent, 1.2, 6, 2, 0.65);
  const Mask chest = m_smooth(mirrored({{kAxis, 92}, {kAxis - 22, 96}, {kAxis - 30, 112}, {kAxis - 30, 140}, {kAxis, 140}}, kAxis));
  cel(c, chest, rgb(170, 182, 196), 1.2, 5, 2, 0.7);
  for (const double side : {-1.0, 1.0}) {
    const Mask pauldron = m_smooth({{kAxis + side * 22, 98}, {kAxis + side * 40, 94}, {kAxis + side * 58, 104},
                                    {kAxis + side * 62, 120}, {kAxis + side * 44, 116}, {kAxis + side * 26, 112}});
    cel(c, pauldron, rgb(190, 200, 214), 1.2, static_cast<int>(side * 3), 3, 0.68);
    // A trim stroke clipped to each pauldron in the main colour.
    paint(c, intersect(pauldron, m_curve({{kAxis + side * 26, 108}, {kAxis + side * 44, 111}, {kAxis + side * 60, 117}}, 2.4)),
          s.main);
  }
  // A vertical ridge down the middle of the chest plate.
  paint(c, intersect(chest, m_line({{kAxis, 96}, {kAxis, 140}}, 2.0)), s.main);
  draw_head(c, f);
  // A short beard along the jaw.
  const Mask face = m_fill(face_path(f));
  // The beard is clipped to the face outline, so it follows the jaw without spilling onto the
  // neck. Drawn with ink 0 it has no rim of its own.
  const Mask beard = intersect(face, m_smooth({{40, 64}, {52, 74}, {64, 72}, {76, 74}, {88, 64}, {86, 86}, {64, 96}, {42, 86}}));
  cel(c, beard, hair, 0.0, 2, 2, 0.78);
  draw_features(c, f);
  // A straight ink line across the mouth, drawn after draw_features, over the frown it draws.
  paint(c, m_line({{kAxis - 4, 76.5}, {kAxis + 4, 76.5}}, 1.4), kInk);
  // The patch over the right eye, with its strap.
  paint(c, m_line({{40, 44}, {64, 50}, {90, 62}}, 1.8), kInk);
  // The patch covers the eye on the image's right, centred near (74.5, 60).
  const Mask patch = m_smooth({{kAxis + 5, 56}, {kAxis + 16, 54}, {kAxis + 17, 62}, {kAxis + 10, 66}, {kAxis + 5, 62}});
  cel(c, patch, rgb(40, 36, 48), 1.0, 1, 1, 0.7);
  // The swept-back top with a widow's peak, and short sideburns.
  for (const double side : {-1.0, 1.0}) {
    // Sideburns are painted with no rim so they blend into the face edge.
    const Mask burn = m_smooth({{kAxis + side * 20, 40}, {kAxis + side * 22.5, 42}, {kAxis + side * 22, 64}, {kAxis + side * 20, 60}});
    paint(c, burn, shade(hair, 0.9));
  }
  const Mask top = m_smooth({{64, 17}, {84, 19}, {93, 30}, {91, 42}, {86, 36}, {76, 31}, {64, 35}, {52, 31}, {42, 36},
                             {37, 42}, {35, 30}, {44, 19}});
  cel(c, top, hair, 1.2, 3, 2, 0.8);
  strands(c, top, {{{52, 32}, {48, 24}, {52, 18}}, {{58, 33}, {57, 24}, {60, 17}}, {{70, 33}, {71, 24}, {68, 17}},
                   {{78, 31}, {82, 24}, {78, 18}}, {{44, 36}, {40, 28}, {44, 21}}, {{85, 35}, {89, 28}, {85, 21}}},
          shade(hair, 0.68), 1.0);
  shine(c, top, {{46, 26}, {56, 21}, {66, 20}}, 1.6, 0.5);
  draw_frame(c, s.light);
}

// 8: the hidden portrait: a cat in sunglasses.
void hidden_cat(Canvas& c) {
  // A party of colours behind.
  for (int i = 0; i < 12; ++i) {
    // Twelve wedges from the centre, each 200 px long, cycling pink, yellow and cyan. All are
    // opaque, so they cover the black base completely.
    const double a0 = 2 * kPi * i / 12, a1 = 2 * kPi * (i + 1) / 12;
    const Rgba col = (i % 3 == 0) ? rgb(255, 90, 150) : (i % 3 == 1) ? rgb(255, 200, 60) : rgb(70, 200, 240);
    paint(c, m_fill({{64, 64}, {64 + 200 * dcos(a0), 64 + 200 * dsin(a0)}, {64 + 200 * dcos(a1), 64 + 200 * dsin(a1)}}), col);
  }
  // A white glow at 35% opacity in the centre, fading to fully transparent at radius 90.
  paint(c, full_mask(kSize, kSize), radial({64, 64}, 90, rgb(255, 255, 255, 0.35), rgb(255, 255, 255, 0)));
  for (int i = 0; i < 14; ++i) {
    const double x = 8 + 112 * noise01(i, 3, 88), y = 8 + 112 * noise01(i, 4, 88);
    // Stars that land in the box where the cat sits (x between 24 and 104, below y 20) are
    // skipped, so at most 14 sparkles are drawn, all around the border.
    if (x > 24 && x < 104 && y > 20) continue;
    paint(c, m_fill(star(x, y, 4.0, 1.2, 4, 0)), rgb(255, 255, 255), 0.9);
  }
  const Rgba fur = rgb(250, 160, 60), fur_dark = rgb(200, 100, 30);
  // Body and head.
  cel(c, m_fill(shoulders(0.8, 6)), fur, 1.2, 6, 2, 0.78);
  cel(c, m_smooth({{kAxis, 104}, {kAxis - 12, 112}, {kAxis - 10, 140}, {kAxis + 10, 140}, {kAxis + 12, 112}}), rgb(255, 240, 220), 0.8, 2, 0, 0.9);
  for (const double side : {-1.0, 1.0}) {
    // The ears are drawn before the head so the head covers their bases; the pink inner triangle
    // is smaller and set inside each ear.
    const Mask ear = m_fill({{kAxis + side * 14, 40}, {kAxis + side * 30, 12}, {kAxis + side * 38, 50}});
    cel(c, ear, fur, 1.2, static_cast<int>(side * 2), 2, 0.75);
    paint(c, m_fill({{kAxis + side * 19, 40}, {kAxis + side * 29, 20}, {kAxis + side * 33, 46}}), rgb(255, 170, 180));
  }
  const Mask head = m_smooth({{kAxis, 30}, {kAxis + 30, 38}, {kAxis + 40, 66}, {kAxis + 30, 92}, {kAxis, 100},
                              {kAxis - 30, 92}, {kAxis - 40, 66}, {kAxis - 30, 38}});
  cel(c, head, fur, 1.3, 6, 3, 0.8);
  // Stripes on the brow.
  for (const double x : {-8.0, 0.0, 8.0}) {
    // Three stripes on the forehead, clipped to the head, the outer two slanting slightly inward
    // as they go down.
    paint(c, intersect(head, m_line({{kAxis + x, 32}, {kAxis + x * 0.8, 44}}, 3.0)), fur_dark);
  }
  const Mask muzzle = m_smooth({{kAxis, 70}, {kAxis + 14, 74}, {kAxis + 16, 86}, {kAxis, 92}, {kAxis - 16, 86}, {kAxis - 14, 74}});
  paint(c, muzzle, rgb(255, 240, 222));
  paint(c, m_fill({{kAxis - 4, 74}, {kAxis + 4, 74}, {kAxis, 79}}), rgb(240, 110, 130));
  // The "w"-shaped mouth under the nose.
  paint(c, m_curve({{kAxis - 7, 83}, {kAxis - 3, 85}, {kAxis, 81}, {kAxis + 3, 85}, {kAxis + 7, 83}}, 1.4), kInk);
  for (const double side : {-1.0, 1.0}) {
    for (int i = 0; i < 3; ++i) {
      const double y = 78 + 4 * i;
      // Three whiskers per side start at y 78, 82 and 86 and end at y 74, 82 and 90, so they fan
      // out.
      paint(c, m_line({{kAxis + side * 16, y}, {kAxis + side * 36, y - 4 + 4 * i}}, 1.0), rgb(255, 255, 255), 0.9);
    }
  }
  // The sunglasses, with a bright glint.
  const Mask lenses = unite(m_smooth({{36, 54}, {60, 54}, {58, 68}, {40, 68}}), m_smooth({{68, 54}, {92, 54}, {88, 68}, {70, 68}}));
  paint(c, grow(lenses, 1.2), kInk);
  // The bridge between the lenses.
  paint(c, m_line({{58, 56}, {70, 56}}, 2.0), kInk);
  paint(c, lenses, linear({0, 54}, rgb(60, 50, 90), {0, 68}, rgb(10, 8, 20)));
  // A diagonal glint in each lens, clipped to the lenses.
  paint(c, intersect(lenses, m_line({{40, 66}, {48, 55}}, 2.4)), rgb(255, 255, 255), 0.8);
  paint(c, intersect(lenses, m_line({{72, 66}, {80, 55}}, 2.4)), rgb(255, 255, 255), 0.8);
  // A four-point sparkle at the upper right of the right lens.
  paint(c, m_fill(star(90, 52, 6, 1.5, 4, 0)), rgb(255, 255, 255));
  // A golden frame in place of a character scheme's light colour.
  draw_frame(c, rgb(255, 230, 140));
}

}  // namespace

// Indices 1 to 7 get their character's background and bust. Any other index, including 0 and
// negatives, draws the cat with no background.
Canvas portrait(int index) {
  // A black base, for the hidden cat, whose wedges cover it, and for the background gradient to
  // paint over.
  Canvas c = new_canvas(kSize, kSize, rgb(0, 0, 0));
  if (index >= 1 && index <= 7) draw_background(c, index);
  switch (index) {
    case 1: character_1(c); break;
    case 2: character_2(c); break;
    case 3: character_3(c); break;
    case 4: character_4(c); break;
    case 5: character_5(c); break;
    case 6: character_6(c); break;
    case 7: character_7(c); break;
    default: hidden_cat(c); break;
  }
  // Portraits are wholly opaque: the slide blends them into a strip that is
  // never cleared.
  for (Rgba& p : c.px) p.a = 1.0;
  // The returned canvas is kSize square.
  return c;
}

}  // namespace pic
