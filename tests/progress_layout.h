// Byte offsets of tracker.dat's fields, written out from the file layout on
// their own (not through the code under test), and small helpers to read
// and patch fields in a byte image of the file.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace layout {

constexpr size_t kFileSize = 398;
constexpr size_t kCurrentCharacter = 0;
constexpr size_t control_key(int k) { return 1 + 4 * static_cast<size_t>(k + 7); }
constexpr size_t block(int c) { return 97 + 43 * static_cast<size_t>(c - 1); }
constexpr size_t ring_bonus(int c) { return block(c); }
constexpr size_t next_move(int c) { return block(c) + 1; }
constexpr size_t move_learned(int c, int d) { return block(c) + 2 + static_cast<size_t>(d - 1); }
constexpr size_t category_exp(int c, int m) { return block(c) + 15 + 4 * static_cast<size_t>(m - 1); }
constexpr size_t last_turn_buttons(int c, int m) { return category_exp(c, m) + 2; }
constexpr size_t last_turn_counts(int c, int m) { return category_exp(c, m) + 3; }

inline void grow(std::vector<uint8_t>& bytes, size_t end) {
  if (bytes.size() < end) bytes.resize(end, 0);
}
inline void put_i8(std::vector<uint8_t>& bytes, size_t at, int8_t v) {
  grow(bytes, at + 1);
  bytes[at] = static_cast<uint8_t>(v);
}
inline void put_i16(std::vector<uint8_t>& bytes, size_t at, int16_t v) {
  grow(bytes, at + 2);
  const auto u = static_cast<uint16_t>(v);
  bytes[at] = static_cast<uint8_t>(u & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(u >> 8);
}
inline void put_f32(std::vector<uint8_t>& bytes, size_t at, float v) {
  grow(bytes, at + 4);
  uint32_t u = 0;
  std::memcpy(&u, &v, 4);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(u >> (8 * i));
}
inline int8_t get_i8(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<int8_t>(bytes.at(at));
}
inline int16_t get_i16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<int16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
}
inline float get_f32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes.at(at + i)) << (8 * i);
  float v = 0;
  std::memcpy(&v, &u, 4);
  return v;
}

}  // namespace layout

namespace layout {

// The file a first start writes: character 1 selected, the default
// bindings, next move 1 everywhere but character 7's starting preset, whose
// category 6 is already clamped from 80 to its cap of 40.
inline std::vector<uint8_t> first_start_file() {
  std::vector<uint8_t> b(kFileSize, 0);
  put_i8(b, kCurrentCharacter, 1);
  const float keys[17] = {0, 36, 34, 13, 32, 14, 16, 28, 1, 2, 3, 27, 11, 33, 15, 55, 56};
  for (int k = 1; k <= 16; ++k) put_f32(b, control_key(k), keys[k]);
  for (int k = 1; k <= 7; ++k) put_f32(b, control_key(k - 8), keys[k] + 56);
  for (int c = 1; c <= 6; ++c) put_i8(b, next_move(c), 1);
  put_i8(b, next_move(7), 8);
  for (int d = 1; d <= 7; ++d) put_i8(b, move_learned(7, d), -1);
  const int16_t exp7[8] = {0, 230, 180, 90, 40, 150, 40, 195};
  for (int m = 1; m <= 7; ++m) put_i16(b, category_exp(7, m), exp7[m]);
  return b;
}

}  // namespace layout
