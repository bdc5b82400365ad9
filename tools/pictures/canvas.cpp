/*
 * Draws pictures in floating point from its own sine and cosine, a coordinate hash for noise,
 * colour helpers and point paths. Paths become coverage masks, one value from 0 to 1 per pixel:
 * fill gives the nonzero-winding inside of closed outlines and stroke gives round-capped lines.
 * Masks combine pointwise or are grown and shifted, then paint composites a Paint, a colour
 * function of position, onto a Canvas of straight-alpha Rgba through them. to_picture turns a
 * finished canvas into 8-bit RGBA bytes.
 */
#include "pictures/canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pic {

// ---- numbers -------------------------------------------------------------

namespace {

// sin on [-pi/2, pi/2] by its series; the terms past x^19 are below 1e-17.
double sin_core(double x) {
  // Each term comes from the one before it times -x²/((2k)(2k+1)). For k=1 that gives -x³/6. Ten
  // rounds add terms up to x^21.
  const double x2 = x * x;
  double term = x;
  double sum = x;
  for (int k = 1; k <= 10; ++k) {
    term = -term * x2 / static_cast<double>((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

}  // namespace

double dsin(double x) {
  const double turn = 2.0 * kPi;
  // Subtracts the nearest whole turn. For x=4, floor(4/6.283+0.5)=1, which leaves x=-2.283.
  x -= turn * std::floor(x / turn + 0.5);  // now in [-pi, pi]
  // sin(pi-x)=sin(x) folds both outer quarters into [-pi/2, pi/2], where the series converges. For
  // -2.283 the next line gives -0.858, and sin(-0.858)≈-0.757=sin(4).
  if (x > kPi / 2) x = kPi - x;
  if (x < -kPi / 2) x = -kPi - x;
  return sin_core(x);
}

// Cosine is the sine shifted by a quarter turn, so both share the same range reduction.
double dcos(double x) { return dsin(x + kPi / 2); }

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
double mix(double a, double b, double t) { return a + (b - a) * t; }

// Unsigned arithmetic wraps, so the products never overflow. Each coordinate is multiplied before
// the xor, since * binds tighter than ^. The xor-shift and multiply rounds spread every input bit,
// so neighbouring cells get unrelated values while the same inputs always give the same hash.
uint32_t hash2(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
               static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Keeps the top 24 bits and divides by 2^24, so the result lies in [0, 1) and never reaches 1.
double noise01(int x, int y, uint32_t seed) { return (hash2(x, y, seed) >> 8) / 16777216.0; }

// ---- colours -------------------------------------------------------------

Rgba rgb(int r, int g, int b, double a) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

// Reads c as 0xRRGGBB; for example 0xFF8000 gives r=255, g=128, b=0 before scaling to 0..1.
Rgba hex(uint32_t c, double a) {
  return rgb(static_cast<int>((c >> 16) & 255), static_cast<int>((c >> 8) & 255),
             static_cast<int>(c & 255), a);
}

Rgba mix(const Rgba& c0, const Rgba& c1, double t) {
  return {mix(c0.r, c1.r, t), mix(c0.g, c1.g, t), mix(c0.b, c1.b, t), mix(c0.a, c1.a, t)};
}

// f up to 1 darkens toward black. Above 1 it blends toward white by f-1, capped at full white for
// f=2; for example r=0.4 with f=1.5 becomes 0.7. Alpha is kept in both cases.
Rgba shade(const Rgba& c, double f) {
  if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
  const double t = clamp01(f - 1);
  return {mix(c.r, 1, t), mix(c.g, 1, t), mix(c.b, 1, t), c.a};
}

Rgba with_alpha(const Rgba& c, double a) { return {c.r, c.g, c.b, a}; }

// ---- paths ---------------------------------------------------------------

Path ellipse(double cx, double cy, double rx, double ry, int steps) {
  Path p;
  for (int i = 0; i < steps; ++i) {
    // Points are evenly spaced and the first is not repeated at the end; fill closes the outline
    // by itself.
    const double t = 2 * kPi * i / steps;
    p.push_back({cx + rx * dcos(t), cy + ry * dsin(t)});
  }
  return p;
}

Path rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

Path round_rect(double x0, double y0, double x1, double y1, double r) {
  Path p;
  const int n = 8;
  // Corners run from the x1,y0 corner through x1,y1 and x0,y1 to x0,y0. Each corner's arc starts
  // where the angle of the one before ended, so the straight sides are the edges joining
  // consecutive arcs. The result has 4×9=36 points.
  const Pt centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= n; ++i) {
      const double t = -kPi / 2 + (c + static_cast<double>(i) / n) * kPi / 2;
      p.push_back({centres[c].x + r * dcos(t), centres[c].y + r * dsin(t)});
    }
  }
  return p;
}

namespace {

Pt catmull(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3, double t) {
  const double t2 = t * t, t3 = t2 * t;
  auto f = [&](double a, double b, double c, double d) {
    // A uniform Catmull-Rom curve: t=0 gives p1 and t=1 gives p2, with p0 and p3 setting the
    // tangents.
    return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
  };
  return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)};
}

}  // namespace

Path smooth_closed(const Path& pts, int per) {
  Path out;
  const int n = static_cast<int>(pts.size());
  // Indices wrap, so every segment has neighbours on both sides. Each segment emits per points and
  // stops short of t=1, because the next segment starts there. That makes n×per points; an empty
  // input gives an empty path.
  for (int i = 0; i < n; ++i) {
    const Pt& p0 = pts[(i + n - 1) % n];
    const Pt& p1 = pts[i];
    const Pt& p2 = pts[(i + 1) % n];
    const Pt& p3 = pts[(i + 2) % n];
    for (int j = 0; j < per; ++j) out.push_back(catmull(p0, p1, p2, p3, static_cast<double>(j) / per));
  }
  return out;
}

Path smooth_open(const Path& pts, int per) {
  Path out;
  const int n = static_cast<int>(pts.size());
  // The end points stand in for their own missing neighbours. Since segments stop before t=1, the
  // last point is appended by hand, for (n-1)×per+1 points in all.
  if (n < 2) return pts;
  for (int i = 0; i + 1 < n; ++i) {
    const Pt& p0 = pts[i > 0 ? i - 1 : 0];
    const Pt& p1 = pts[i];
    const Pt& p2 = pts[i + 1];
    const Pt& p3 = pts[i + 2 < n ? i + 2 : n - 1];
    for (int j = 0; j < per; ++j) out.push_back(catmull(p0, p1, p2, p3, static_cast<double>(j) / per));
  }
  out.push_back(pts.back());
  return out;
}

Path mirrored(const Path& half, double axis) {
  Path p = half;
  if (half.empty()) return p;
  // Points lying exactly on the axis are not copied, so they are not doubled. The reflected points
  // go in reverse order so the outline continues around. For half {(5,0),(2,3),(5,6)} with axis 5,
  // only (8,3) is added.
  const size_t first = half.front().x == axis ? 1 : 0;
  const size_t end = half.back().x == axis ? half.size() - 1 : half.size();
  for (size_t i = end; i-- > first;) p.push_back({2 * axis - half[i].x, half[i].y});
  return p;
}

Path scale(const Path& p, double cx, double cy, double sx, double sy) {
  Path out;
  for (const Pt& q : p) out.push_back({cx + (q.x - cx) * sx, cy + (q.y - cy) * sy});
  return out;
}

Path rotate(const Path& p, double cx, double cy, double a) {
  const double s = dsin(a), c = dcos(a);
  Path out;
  for (const Pt& q : p) {
    const double x = q.x - cx, y = q.y - cy;
    out.push_back({cx + x * c - y * s, cy + x * s + y * c});
  }
  return out;
}

Path star(double cx, double cy, double r_out, double r_in, int points, double angle) {
  Path p;
  for (int i = 0; i < 2 * points; ++i) {
    const double r = (i % 2 == 0) ? r_out : r_in;
    // Outer and inner radii alternate over 2×points vertices. Angle 0 puts the first outer point
    // at (cx, cy-r_out), on the smaller-y side of the centre.
    const double t = angle + kPi * i / points;
    p.push_back({cx + r * dsin(t), cy - r * dcos(t)});
  }
  return p;
}

Path arc(double cx, double cy, double rx, double ry, double a0, double a1, int steps) {
  Path p;
  for (int i = 0; i <= steps; ++i) {
    // Both end angles are included, which gives steps+1 points.
    const double t = a0 + (a1 - a0) * i / steps;
    p.push_back({cx + rx * dcos(t), cy + ry * dsin(t)});
  }
  return p;
}

// ---- masks ---------------------------------------------------------------

Mask empty_mask(int w, int h) { return Mask{w, h, std::vector<float>(static_cast<size_t>(w) * h, 0.0f)}; }
Mask full_mask(int w, int h) { return Mask{w, h, std::vector<float>(static_cast<size_t>(w) * h, 1.0f)}; }

// Scan conversion with 5 sub-rows per pixel row. Each path closes by itself. Horizontal edges are
// dropped because they cross no sub-row. Every edge is stored top to bottom, and dir keeps its
// original direction for the winding count.
Mask fill(int w, int h, const std::vector<Path>& paths) {
  constexpr int kRowsPerPixel = 5;
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  double ymin = 1e30, ymax = -1e30;
  for (const Path& p : paths) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
      const Pt& a = p[i];
      const Pt& b = p[(i + 1) % n];
      if (a.y == b.y) continue;
      if (a.y < b.y) edges.push_back({a.x, a.y, b.x, b.y, 1});
      else edges.push_back({b.x, b.y, a.x, a.y, -1});
      ymin = std::min({ymin, a.y, b.y});
      ymax = std::max({ymax, a.y, b.y});
    }
  }
  Mask m = empty_mask(w, h);
  if (edges.empty()) return m;
  // Only rows inside the edges' bounding box, clipped to the mask, are scanned.
  const int y0 = std::max(0, static_cast<int>(std::floor(ymin)));
  const int y1 = std::min(h - 1, static_cast<int>(std::ceil(ymax)));
  std::vector<std::pair<double, int>> xs;
  std::vector<double> row(static_cast<size_t>(w));
  for (int y = y0; y <= y1; ++y) {
    std::fill(row.begin(), row.end(), 0.0);
    for (int s = 0; s < kRowsPerPixel; ++s) {
      const double ys = y + (s + 0.5) / kRowsPerPixel;
      xs.clear();
      for (const Edge& e : edges) {
        // The half-open test counts a vertex shared by two edges only once.
        if (ys >= e.y0 && ys < e.y1) xs.push_back({e.x0 + (ys - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
      }
      std::sort(xs.begin(), xs.end());
      int wind = 0;
      double start = 0;
      for (const auto& [x, dir] : xs) {
        const int before = wind;
        wind += dir;
        // A span opens when the winding leaves 0 and closes when it returns to 0. Overlapping
        // outlines of the same direction merge, and opposite directions cancel into holes.
        if (before == 0 && wind != 0) start = x;
        if (before != 0 && wind == 0) {
          const double xa = std::max(start, 0.0), xb = std::min(x, static_cast<double>(w));
          if (xb <= xa) continue;
          const int i0 = static_cast<int>(std::floor(xa));
          const int i1 = static_cast<int>(std::ceil(xb)) - 1;
          for (int i = i0; i <= i1 && i < w; ++i) {
            // Adds the exact fraction of each pixel's width inside the span, divided by 5. A span
            // from 2.25 to 4.5 adds 0.15 to pixel 2, 0.2 to pixel 3 and 0.1 to pixel 4.
            row[static_cast<size_t>(i)] += (std::min(xb, i + 1.0) - std::max(xa, static_cast<double>(i))) / kRowsPerPixel;
          }
        }
      }
    }
    // Rounding can push a sum slightly above 1, so it is capped.
    for (int x = 0; x < w; ++x) m.at(x, y) = static_cast<float>(std::min(1.0, row[static_cast<size_t>(x)]));
  }
  return m;
}

Mask fill(int w, int h, const Path& path) { return fill(w, h, std::vector<Path>{path}); }

namespace {

// Marks the 4x4 samples of every pixel that lie within r of the segment a-b;
// covered samples are counted per pixel.
constexpr int kGrid = 4;

// The box is padded by r+1 around the segment. Each sample's nearest point on the segment comes
// from its projection t, clamped to [0,1], which gives round caps. Samples already set are
// skipped, so joints where segments overlap are not counted twice.
void stroke_segment(std::vector<uint16_t>& bits, int w, int h, Pt a, Pt b, double r) {
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1)));
  const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1)));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1)));
  const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1)));
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      uint16_t& cell = bits[static_cast<size_t>(y) * w + x];
      for (int sy = 0; sy < kGrid; ++sy) {
        for (int sx = 0; sx < kGrid; ++sx) {
          const int bit = sy * kGrid + sx;
          if (cell & (1u << bit)) continue;
          const double px = x + (sx + 0.5) / kGrid, py = y + (sy + 0.5) / kGrid;
          double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
          t = t < 0 ? 0 : (t > 1 ? 1 : t);
          const double qx = a.x + t * dx - px, qy = a.y + t * dy - py;
          if (qx * qx + qy * qy <= r * r) cell = static_cast<uint16_t>(cell | (1u << bit));
        }
      }
    }
  }
}

Mask from_bits(const std::vector<uint16_t>& bits, int w, int h) {
  Mask m = empty_mask(w, h);
  for (size_t i = 0; i < bits.size(); ++i) {
    int n = 0;
    // Counts set bits by clearing the lowest one each round. For example, 12 of 16 samples give
    // coverage 0.75.
    for (uint16_t v = bits[i]; v; v = static_cast<uint16_t>(v & (v - 1))) ++n;
    m.v[i] = static_cast<float>(n) / (kGrid * kGrid);
  }
  return m;
}

}  // namespace

Mask stroke(int w, int h, const Path& path, double width, bool closed) {
  std::vector<uint16_t> bits(static_cast<size_t>(w) * h, 0);
  const size_t n = path.size();
  const double r = width / 2;
  // A single point is a zero-length segment: len2 is 0, so t is 0 and the result is a disc of
  // radius r.
  if (n == 1) stroke_segment(bits, w, h, path[0], path[0], r);
  for (size_t i = 0; i + 1 < n; ++i) stroke_segment(bits, w, h, path[i], path[i + 1], r);
  if (closed && n > 2) stroke_segment(bits, w, h, path[n - 1], path[0], r);
  return from_bits(bits, w, h);
}

// The result takes a's size, and b is read at the same indices, so b needs at least as many
// values. For values in 0..1, unite's a+b-ab also stays in 0..1.
Mask intersect(const Mask& a, const Mask& b) {
  Mask m = a;
  for (size_t i = 0; i < m.v.size(); ++i) m.v[i] = a.v[i] * b.v[i];
  return m;
}

Mask subtract(const Mask& a, const Mask& b) {
  Mask m = a;
  for (size_t i = 0; i < m.v.size(); ++i) m.v[i] = a.v[i] * (1.0f - b.v[i]);
  return m;
}

Mask unite(const Mask& a, const Mask& b) {
  Mask m = a;
  for (size_t i = 0; i < m.v.size(); ++i) m.v[i] = a.v[i] + b.v[i] - a.v[i] * b.v[i];
  return m;
}

Mask grow(const Mask& m, double radius) {
  Mask out = empty_mask(m.w, m.h);
  const int r = static_cast<int>(std::ceil(radius + 0.5));
  struct Offset {
    int dx, dy;
    float weight;
  };
  std::vector<Offset> offsets;
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      // The weight is 1 up to radius-0.5 and fades linearly over one pixel. With radius 2,
      // distance 1 gives 1, distance 2 gives 0.5 and distance 2.5 gives 0; r is then 3.
      const double weight = clamp01(radius + 0.5 - std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      if (weight > 0) offsets.push_back({dx, dy, static_cast<float>(weight)});
    }
  }
  // Only the neighbourhood of the covered pixels can change.
  int x0 = m.w, y0 = m.h, x1 = -1, y1 = -1;
  for (int y = 0; y < m.h; ++y) {
    for (int x = 0; x < m.w; ++x) {
      if (m.at(x, y) > 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
  }
  // Each pixel takes the largest weighted value around it. An empty mask yields all zeros.
  for (int y = std::max(0, y0 - r); y <= std::min(m.h - 1, y1 + r); ++y) {
    for (int x = std::max(0, x0 - r); x <= std::min(m.w - 1, x1 + r); ++x) {
      float best = 0;
      for (const Offset& o : offsets) {
        const int sx = x + o.dx, sy = y + o.dy;
        if (sx < 0 || sy < 0 || sx >= m.w || sy >= m.h) continue;
        best = std::max(best, m.at(sx, sy) * o.weight);
      }
      out.at(x, y) = best;
    }
  }
  return out;
}

Mask shifted(const Mask& m, int dx, int dy) {
  Mask out = empty_mask(m.w, m.h);
  for (int y = 0; y < m.h; ++y) {
    for (int x = 0; x < m.w; ++x) {
      // Contents move by (dx,dy). Cells uncovered by the move become 0, and whatever passes the
      // edge is lost.
      const int sx = x - dx, sy = y - dy;
      if (sx >= 0 && sy >= 0 && sx < m.w && sy < m.h) out.at(x, y) = m.at(sx, sy);
    }
  }
  return out;
}

// ---- canvas --------------------------------------------------------------

Paint solid(const Rgba& c) {
  return [c](double, double) { return c; };
}

Paint linear(Pt p0, const Rgba& c0, Pt p1, const Rgba& c1) {
  const double dx = p1.x - p0.x, dy = p1.y - p0.y;
  const double len2 = dx * dx + dy * dy;
  return [=](double x, double y) {
    // Projects the point onto p0→p1 and clamps t, so colours are held past either end.
    const double t = clamp01(((x - p0.x) * dx + (y - p0.y) * dy) / len2);
    return mix(c0, c1, t);
  };
}

Paint radial(Pt centre, double radius, const Rgba& inner, const Rgba& outer) {
  return [=](double x, double y) {
    const double dx = x - centre.x, dy = y - centre.y;
    return mix(inner, outer, clamp01(std::sqrt(dx * dx + dy * dy) / radius));
  };
}

Canvas new_canvas(int w, int h, const Rgba& fill_colour) {
  return Canvas{w, h, std::vector<Rgba>(static_cast<size_t>(w) * h, fill_colour)};
}

namespace {

void over(Rgba& d, const Rgba& s, double a) {
  if (a <= 0) return;
  const double out_a = a + d.a * (1 - a);
  if (out_a <= 0) return;
  // Straight-alpha source-over: colours are weighted by their alphas, then divided by the new
  // alpha. Onto a fully transparent pixel, out_a is a and the colour becomes s's.
  d.r = (s.r * a + d.r * d.a * (1 - a)) / out_a;
  d.g = (s.g * a + d.g * d.a * (1 - a)) / out_a;
  d.b = (s.b * a + d.b * d.a * (1 - a)) / out_a;
  d.a = out_a;
}

}  // namespace

void paint(Canvas& c, const Mask& m, const Paint& p, double opacity) {
  // Only the overlap of canvas and mask is painted.
  for (int y = 0; y < c.h && y < m.h; ++y) {
    for (int x = 0; x < c.w && x < m.w; ++x) {
      const double cov = m.at(x, y);
      if (cov <= 0) continue;
      // Samples the paint at the pixel centre. The effective alpha is the paint's alpha times
      // coverage times opacity.
      const Rgba s = p(x + 0.5, y + 0.5);
      over(c.at(x, y), s, s.a * cov * opacity);
    }
  }
}

void paint(Canvas& c, const Mask& m, const Rgba& colour, double opacity) { paint(c, m, solid(colour), opacity); }

void blend_onto(Canvas& dst, const Canvas& src, int x, int y) {
  for (int sy = 0; sy < src.h; ++sy) {
    for (int sx = 0; sx < src.w; ++sx) {
      const int dx = x + sx, dy = y + sy;
      if (dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h) continue;
      const Rgba& s = src.at(sx, sy);
      over(dst.at(dx, dy), s, s.a);
    }
  }
}

void copy_into(Canvas& dst, const Canvas& src, int x, int y) {
  for (int sy = 0; sy < src.h; ++sy) {
    for (int sx = 0; sx < src.w; ++sx) {
      const int dx = x + sx, dy = y + sy;
      if (dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h) continue;
      // Unlike blend_onto, this replaces the pixel outright, alpha included.
      dst.at(dx, dy) = src.at(sx, sy);
    }
  }
}

// ---- output ----------------------------------------------------------------

uint8_t to_byte(double v) { return static_cast<uint8_t>(std::floor(clamp01(v) * 255.0 + 0.5)); }

Picture to_picture(const Canvas& c) {
  Picture p{c.w, c.h, std::vector<uint8_t>(static_cast<size_t>(c.w) * c.h * 4, 0)};
  for (size_t i = 0; i < c.px.size(); ++i) {
    const Rgba& s = c.px[i];
    const uint8_t a = to_byte(s.a);
    // A pixel whose alpha rounds to 0 stays all-zero bytes, so its unseen colour is not written;
    // alpha 0.001 is one such case.
    if (a == 0) continue;
    p.rgba[i * 4 + 0] = to_byte(s.r);
    p.rgba[i * 4 + 1] = to_byte(s.g);
    p.rgba[i * 4 + 2] = to_byte(s.b);
    p.rgba[i * 4 + 3] = a;
  }
  return p;
}

}  // namespace pic
