// The screen runtime: images, drawing, window, keys, frame pacing, files and
// the numbered error box. Everything the tracker knows of the machine goes
// through these operations.
#pragma once

#include <cstdint>
#include <string>

using Image = int32_t;   // image handle; 0 and negative values are invalid
using Color = uint32_t;  // 0xAARRGGBB

// ---- images and drawing ----------------------------------------------------
// Coordinates are taken as 32-bit floats and rounded to the nearest whole
// pixel, ties to even. Rectangles have inclusive corners and are clipped to
// both images. Copies and boxes blend; clears do not.

Image rt_new_image(float width, float height);
// PNG, BMP or JPEG. On failure an invalid handle and no message; its first
// use reports the file and why ("data/graphics.png: file not found").
Image rt_load_image(const std::string& path);
void rt_set_screen(Image image);               // displayed screen, source and destination
void rt_set_source(Image image);
void rt_set_dest(Image image);
void rt_put_image();  // whole source onto whole destination
void rt_put_image(float sx1, float sy1, float sx2, float sy2,
                  float dx1, float dy1, float dx2, float dy2);  // same-size rectangles
void rt_put_image(float sx1, float sy1, float sx2, float sy2, float dx, float dy);
void rt_draw_line(float x1, float y1, float x2, float y2, Color color);  // a filled box
void rt_clear_image(Color color);
int64_t rt_read_pixel(float x, float y);  // source pixel 0..0xFFFFFFFF, -1 outside
void rt_set_transparent_color(Color color, Image image);
Color rt_rgb(int r, int g, int b);
Color rt_rgba(int r, int g, int b, int a);
int rt_image_width(Image image);   // 0 for an invalid handle (reported)
int rt_image_height(Image image);

// ---- window, keys and frames -----------------------------------------------
void rt_set_title(const std::string& title);
void rt_set_icon(Image image);  // big and small window icon
void rt_frame_limit(int frames_per_second);
void rt_present();
std::string rt_read_key();  // oldest queued key text, "" at once when none waits
std::string rt_lower_case(const std::string& text);  // A-Z only

// ---- files (raw bytes, little-endian, file number 1 only) ------------------
// Paths are given as "data\font.png"; this is how the system writes them,
// "data/font.png", as the runtime opens them and as reports show them.
std::string rt_native_path(const std::string& path);
int rt_file_exists(const std::string& path);  // -1 for an existing non-folder, else 0
void rt_open_file(const std::string& path, int file_number);
void rt_get_record(int file_number, int8_t& value);
void rt_get_record(int file_number, int16_t& value);
void rt_get_record(int file_number, float& value);
void rt_put_record(int file_number, int8_t value);
void rt_put_record(int file_number, int16_t value);
void rt_put_record(int file_number, float value);
void rt_close_file(int file_number);

// ---- numbered errors -------------------------------------------------------
enum RtError : int {
  RT_ERR_OVERFLOW = 6,
  RT_ERR_OUT_OF_MEMORY = 7,
  RT_ERR_SUBSCRIPT = 9,  // "Subscript out of range"
  RT_ERR_BAD_FILE = 52,  // "Bad file name or number"
  RT_ERR_FILE_NOT_FOUND = 53,
  RT_ERR_DEVICE_IO = 57,
  RT_ERR_DISK_FULL = 61,
  RT_ERR_PERMISSION = 70,  // "Permission denied"
  RT_ERR_PATH_ACCESS = 75, // "Path/File access error"
  RT_ERR_PATH_NOT_FOUND = 76,
  RT_ERR_INVALID_HANDLE = 258,
  RT_ERR_BAD_FONT = 259,   // "Bad font image"
};

// The standard text of an error number.
const char* rt_error_text(int number);
// Shows "Error <number>: <text>" (plus detail when not empty) in the error
// box and on standard error. Returns when the player continues; ends the
// process when the player ends it. Grave errors end it at once.
void rt_error(int number, const std::string& detail = "");
