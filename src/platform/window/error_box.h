// The runtime's error box: drawn over a copy of the last frame with a small
// bitmap font of the platform layer's own (the image font may be what failed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ErrorPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top to bottom
};

// The picture shown while an error waits for its answer: the last frame
// (black when none was shown yet), at least 320x200, with the box on top.
// `grave` errors only offer "Esc: end".
ErrorPicture compose_error_box(const uint32_t* frame, int width, int height,
                               const std::string& line, bool grave);

// Splits text into lines of at most `columns` characters, at blanks where it
// can; no character but the blanks at a break is dropped.
std::vector<std::string> wrap_error_text(const std::string& text, int columns);
