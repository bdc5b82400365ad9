// A small vector painter for the generator: anti-aliased polygon fills and
// strokes into coverage masks, painted onto a floating-point RGBA canvas.
// Everything here uses only + - * / and sqrt, so the same build gives the
// same bytes on every run and constant folding cannot change a result.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace pic {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};

struct Pt {
  double x = 0, y = 0;
};

using Path = std::vector<Pt>;

// ---- numbers -------------------------------------------------------------
constexpr double kPi = 3.14159265358979323846;
double dsin(double x);
double dcos(double x);
double clamp01(double v);
double mix(double a, double b, double t);
uint32_t hash2(int x, int y, uint32_t seed);
double noise01(int x, int y, uint32_t seed);  // 0..1 per integer cell

// ---- colours -------------------------------------------------------------
Rgba rgb(int r, int g, int b, double a = 1.0);
Rgba hex(uint32_t rrggbb, double a = 1.0);
Rgba mix(const Rgba& c0, const Rgba& c1, double t);
Rgba shade(const Rgba& c, double f);     // f < 1 darker, > 1 lighter (towards white)
Rgba with_alpha(const Rgba& c, double a);

// ---- paths ---------------------------------------------------------------
Path ellipse(double cx, double cy, double rx, double ry, int steps = 72);
Path rect(double x0, double y0, double x1, double y1);
Path round_rect(double x0, double y0, double x1, double y1, double radius);
// A smooth closed curve through the points (Catmull-Rom).
Path smooth_closed(const Path& points, int per_segment = 10);
// A smooth open curve through the points.
Path smooth_open(const Path& points, int per_segment = 10);
// The points of a symmetric shape: the given half (left side, from top to
// bottom) followed by its mirror about x = axis, walked back up. An end of
// the half that lies on the axis is its own mirror and is not repeated.
Path mirrored(const Path& half, double axis);
Path scale(const Path& p, double cx, double cy, double sx, double sy);
Path rotate(const Path& p, double cx, double cy, double angle);
Path star(double cx, double cy, double r_out, double r_in, int points, double angle);
Path arc(double cx, double cy, double rx, double ry, double a0, double a1, int steps = 24);

// ---- masks ---------------------------------------------------------------
struct Mask {
  int w = 0, h = 0;
  std::vector<float> v;
  float at(int x, int y) const { return v[static_cast<size_t>(y) * w + x]; }
  float& at(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
};

Mask empty_mask(int w, int h);
Mask full_mask(int w, int h);
// Nonzero-winding fill of one or more closed paths.
Mask fill(int w, int h, const std::vector<Path>& paths);
Mask fill(int w, int h, const Path& path);
// A stroke along a path of the given width (round ends and joins).
Mask stroke(int w, int h, const Path& path, double width, bool closed = false);
Mask intersect(const Mask& a, const Mask& b);
Mask subtract(const Mask& a, const Mask& b);
Mask unite(const Mask& a, const Mask& b);
// The mask grown by a radius in pixels (for outlines around finished shapes).
Mask grow(const Mask& m, double radius);
Mask shifted(const Mask& m, int dx, int dy);

// ---- canvas --------------------------------------------------------------
using Paint = std::function<Rgba(double x, double y)>;
Paint solid(const Rgba& c);
Paint linear(Pt p0, const Rgba& c0, Pt p1, const Rgba& c1);
Paint radial(Pt centre, double radius, const Rgba& inner, const Rgba& outer);

struct Canvas {
  int w = 0, h = 0;
  std::vector<Rgba> px;
  Rgba& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  const Rgba& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

Canvas new_canvas(int w, int h, const Rgba& fill = {});
// Paints the colour of paint over the canvas where the mask covers it.
void paint(Canvas& c, const Mask& m, const Paint& p, double opacity = 1.0);
void paint(Canvas& c, const Mask& m, const Rgba& colour, double opacity = 1.0);
// Paints src over dst with its top-left at (x, y).
void blend_onto(Canvas& dst, const Canvas& src, int x, int y);
// Copies src into dst at (x, y), replacing what was there.
void copy_into(Canvas& dst, const Canvas& src, int x, int y);

// ---- output ----------------------------------------------------------------
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
};

uint8_t to_byte(double v);
// Rounds the canvas to 8 bits; fully transparent pixels become 0, 0, 0, 0.
Picture to_picture(const Canvas& c);

}  // namespace pic
