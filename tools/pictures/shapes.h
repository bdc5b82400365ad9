// Shapes shared by several pictures: the attack buttons' symbols, glossy
// gem painting and the characters' emblems.
#pragma once

#include "pictures/canvas.h"

namespace pic {

// The symbol of attack button 1 (orb), 2 (diamond) or 3 (star), centred on
// (cx, cy), reaching about r from the centre.
Path button_shape(int button, double cx, double cy, double r);

// Paints a button symbol with outline and gloss; glow 0..1 brightens it.
void draw_button_symbol(Canvas& c, int button, double cx, double cy, double r, double glow,
                        double outline = 1.0);

// The emblem of character 1 to 7, centred on (cx, cy), about r in radius.
std::vector<Path> emblem_shape(int character, double cx, double cy, double r);

// The colour scheme of a character: main, light and dark tones.
struct Scheme {
  Rgba main, light, dark, accent;
};
Scheme character_scheme(int character);

// Paints an emblem in the character's light tone with a dark outline.
void draw_emblem(Canvas& c, int character, double cx, double cy, double r, double opacity = 1.0);

}  // namespace pic
