// The pictures of the sprite sheet and the window icon, one cell each.
#pragma once

#include "pictures/canvas.h"

namespace pic {

// Colours shared by the pictures: the three attack buttons' hues.
Rgba button_colour(int button);

Canvas button_icon(int button, int flash);  // 12x12; flash 0 at rest, 5 brightest
Canvas ring_icon(int frame);                 // 35x35; 0 off to 5 on
Canvas big_digit(int digit);                 // 16x23
Canvas small_digit(int digit);               // 11x16
Canvas category_panel(int row, int frame);   // 80x55; frame 6: every move learned
Canvas name_banner(int character);           // 192x35
Canvas portrait(int index);                  // 128x128; 8 is the hidden one
Canvas turn_frame();                         // 140x50
Canvas window_icon();                        // 32x32

}  // namespace pic
