// The generator of the program's pictures: the font image, the sprite sheet
// and the window icon, built the same, byte for byte, on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/canvas.h"

namespace pic {

Picture make_font_picture();
Picture make_graphics_picture();
Picture make_icon_picture();

// The PNG file of a picture (RGBA, 8 bits a channel).
std::vector<uint8_t> encode_png(const Picture& picture);

// Writes a picture as a PNG file. Returns an empty text, or what went wrong.
std::string write_png(const Picture& picture, const std::string& path);

// Writes font.png, graphics.png and icon.png into the folder. Returns an
// empty text, or what went wrong.
std::string write_pictures(const std::string& folder);

}  // namespace pic
