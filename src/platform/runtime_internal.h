// Pieces of the runtime core shared between its own translation units (and
// its tests). Not for the tracker: the tracker goes through rt.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend.h"
#include "rt.h"

struct RtImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // rows top to bottom
  // Whether every pixel has alpha 255: 1 yes, 0 no, -1 not known. Kept by
  // the drawing operations so that opaque copies can go straight through;
  // whoever else writes pixels must set it to -1.
  int opaque = -1;
};

// The image behind a handle, or nullptr for an invalid one (nothing reported).
RtImage* rt_image_find(Image image);
// The same, reporting "Invalid handle" for an invalid one.
RtImage* rt_image_checked(Image image);
// Adds an image to the store and gives its handle.
Image rt_image_add(RtImage&& image);
// The displayed screen (0 when none was set).
Image rt_screen();

// "data\font.png" -> "data/font.png".
std::string rt_native_path(const std::string& path);

// Decoders: PNG, BMP or JPEG by signature. False for anything else, for a
// picture too large to hold, and for a damaged file.
bool rt_decode_image(const std::vector<unsigned char>& bytes, RtImage& out);

// Number of key presses waiting in the queue.
int rt_keys_waiting();

// Resets for the parts of the runtime kept in their own files.
void rt_reset_images();
void rt_reset_keys();
void rt_reset_files();
void rt_reset_pacing();

// Makes backend current (nullptr: the default one) and gives the one before.
Backend* rt_exchange_backend(Backend* backend);

// The headless backend that serves when no other backend was set.
Backend& rt_default_backend();
