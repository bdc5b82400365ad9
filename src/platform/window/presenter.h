// Presenting frames: the latest picture, scaled with crisp pixels into the
// window, through SDL's software renderer (a 320x200 picture needs no
// graphics card, and the software path spares loading a GL driver).
#pragma once

#include <SDL2/SDL_render.h>
#include <SDL2/SDL_video.h>

#include <cstdint>

struct PicturePlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The part of a window that a picture takes: the largest of its shape,
// centred, with black bars beside it; all of the window when `fill`.
PicturePlace place_picture(int window_width, int window_height, int picture_width,
                           int picture_height, bool fill);

// A step of SDL's that fails is said on standard error, naming the step
// and SDL's reason; frames come 30 a second, so only the first failure of a
// run is said, and the step is said again only once it has worked in
// between. A picture that cannot be shown leaves the window black: what it
// shows is always the latest picture or none.
class Presenter {
 public:
  // False, with SDL's reason in SDL_GetError, when no renderer can be made.
  bool open(SDL_Window* window);
  // A new picture (0xAARRGGBB, rows top to bottom; alpha is not shown).
  void take(const uint32_t* pixels, int width, int height);
  // Draws the picture into the window as it is now and shows it.
  void draw(bool fill);

 private:
  enum Step { kMake, kBlend, kScale, kFill, kColour, kClear, kSize, kCopy, kSteps };
  // Whether the step's failure is to be said now: ok says it worked.
  bool first_failure(Step step, bool ok);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool filled_ = false;        // the texture holds the latest picture
  bool failing_[kSteps] = {};  // said, and not worked since
};
