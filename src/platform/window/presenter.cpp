/*
 * Keeps one streaming texture sized to the latest picture and draws it through a software
 * renderer. open must succeed first; take copies each new picture into the texture, and draw
 * clears to black and copies the texture into the place that place_picture finds. first_failure
 * keeps one flag per step, so each failing step is reported once until it works again.
 */
#include "platform/window/presenter.h"


#include <algorithm>
#include <cmath>
#include <cstdio>

PicturePlace place_picture(int window_width, int window_height, int picture_width,
                           int picture_height, bool fill) {
  // A fill request or any non-positive size gives the whole window, so the division below never
  // sees a zero.
  if (fill || window_width <= 0 || window_height <= 0 || picture_width <= 0 || picture_height <= 0)
    return {0, 0, window_width, window_height};
  // The smaller of the two ratios keeps the whole picture inside the window: 320x200 in 1000x700
  // gives min(3.125, 3.5) = 3.125, so 1000x625 placed at (0, 37).
  const double scale = std::min(static_cast<double>(window_width) / picture_width,
                                static_cast<double>(window_height) / picture_height);
  // At least one pixel each way, even when a tiny scale rounds to zero.
  const int width = std::max(1, static_cast<int>(std::lround(picture_width * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(picture_height * scale)));
  return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}

bool Presenter::open(SDL_Window* window) {
  renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer_ != nullptr;
}

bool Presenter::first_failure(Step step, bool ok) {
  // True only for a failure that follows a success or the start; a success clears the flag, so a
  // later failure is said again.
  const bool first = !ok && !failing_[step];
  failing_[step] = !ok;
  return first;
}

void Presenter::take(const uint32_t* pixels, int width, int height) {
  if (renderer_ == nullptr || pixels == nullptr || width <= 0 || height <= 0) return;
  // Cleared first, so a failure anywhere below leaves draw showing black rather than an older
  // picture.
  filled_ = false;
  if (texture_ == nullptr || width != width_ || height != height_) {
    // The texture of another size goes first, whatever becomes of the new one.
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (first_failure(kMake, texture_ != nullptr))
      std::fprintf(stderr, "Orvanta: cannot show a %dx%d picture: no texture for it: %s\n", width, height,
                   SDL_GetError());
    if (texture_ == nullptr) {
      // With no texture the sizes are zeroed, so they never describe a texture that is absent.
      width_ = height_ = 0;
      return;  // and not a pixel of it read
    }
    width_ = width;
    height_ = height;
    // The colours as they are, and crisp pixels.
    if (first_failure(kBlend, SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE) == 0))
      std::fprintf(stderr, "Orvanta: a %dx%d picture may show with wrong colours: blending stays on: %s\n",
                   width, height, SDL_GetError());
    if (first_failure(kScale, SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest) == 0))
      std::fprintf(stderr, "Orvanta: a %dx%d picture may show blurred: scaling stays smooth: %s\n", width,
                   height, SDL_GetError());
  }
  // The pitch is one row's bytes: 4 per pixel, rows packed with no padding.
  filled_ = SDL_UpdateTexture(texture_, nullptr, pixels, width * static_cast<int>(sizeof(uint32_t))) == 0;
  if (first_failure(kFill, filled_))
    std::fprintf(stderr, "Orvanta: cannot show a %dx%d picture: its pixels did not reach its texture: %s\n",
                 width, height, SDL_GetError());
}

void Presenter::draw(bool fill) {
  if (renderer_ == nullptr) return;
  if (first_failure(kColour, SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0))
    std::fprintf(stderr, "Orvanta: the bars beside the picture may not be black: %s\n", SDL_GetError());
  if (first_failure(kClear, SDL_RenderClear(renderer_) == 0))
    std::fprintf(stderr, "Orvanta: cannot clear the window: %s\n", SDL_GetError());
  // Without a filled texture only the black clear is presented.
  if (texture_ != nullptr && filled_) {
    int window_width = 0, window_height = 0;
    const bool sized = SDL_GetRendererOutputSize(renderer_, &window_width, &window_height) == 0;
    if (first_failure(kSize, sized))
      std::fprintf(stderr, "Orvanta: cannot show a %dx%d picture: the window's size is unknown: %s\n",
                   width_, height_, SDL_GetError());
    if (sized) {
      const PicturePlace place = place_picture(window_width, window_height, width_, height_, fill);
      const SDL_Rect target{place.x, place.y, place.width, place.height};
      if (first_failure(kCopy, SDL_RenderCopy(renderer_, texture_, nullptr, &target) == 0))
        std::fprintf(stderr, "Orvanta: cannot show a %dx%d picture: cannot draw it into the window: %s\n",
                     width_, height_, SDL_GetError());
    }
  }
  SDL_RenderPresent(renderer_);  // which tells nothing of a failure
}
