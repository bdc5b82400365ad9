// Mock screens composed from freshly written pictures, for looking at them.
#pragma once

#include <string>

#include "pictures/pictures.h"

namespace pic {

// Composes six screens from folder/graphics.png and folder/font.png with the
// program's runtime and writes them, as one PNG, to out_file. Returns an
// empty text, or what went wrong.
std::string write_mock_screens(const std::string& folder, const std::string& out_file);

}  // namespace pic
