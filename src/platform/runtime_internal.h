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
  // True when every pixel is known to have alpha 255. Kept by the drawing
  // operations, so that a copy from an opaque image goes row by row with
  // memcpy and a darkening box over one only halves its colours.
  bool opaque = false;
};

// The image behind a handle, or nullptr for an invalid one (nothing reported).
RtImage* rt_image_find(Image image);
// The same, reporting "Invalid handle" for an invalid one: with what a failed
// load left ("data/graphics.png: file not found") for its handle, else
// "image <handle>".
RtImage* rt_image_checked(Image image);
// Adds an image to the store and gives its handle.
Image rt_image_add(RtImage&& image);
// Keeps what a failed load is to report (file and reason) and gives its
// invalid handle: negative, one per failed load, not reused until the
// runtime is reset. Reports nothing itself.
Image rt_image_add_failed(std::string what);
// The displayed screen (0 when none was set).
Image rt_screen();

// Decoders: PNG, BMP or JPEG by signature. False for anything else, for a
// picture too large to hold, and for a damaged file.
bool rt_decode_image(const std::vector<unsigned char>& bytes, RtImage& out);

// Reports a numbered error as rt_error does, as a grave one: the box only
// informs, and the program ends.
[[noreturn]] void rt_fatal_error(int number, const std::string& detail);

// Number of key presses waiting in the queue.
int rt_keys_waiting();

// Resets for the parts of the runtime kept in their own files.
void rt_reset_images();
void rt_reset_keys();
void rt_reset_files();
void rt_reset_pacing();

// Makes the files act as on a file system that refuses renameat2's
// RENAME_NOREPLACE: the rename fails with EINVAL, as FUSE answers, and a new
// file then gets its name by a hard link and the removal of its temporary
// name (for tests; not touched by the resets).
void rt_files_refuse_rename_noreplace(bool on);

// Makes backend current (nullptr: none) and gives the one before.
Backend* rt_exchange_backend(Backend* backend);

