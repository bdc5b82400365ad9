#include "platform/window/presenter.h"


#include <algorithm>
#include <cmath>
#include <cstdio>

PicturePlace place_picture(int window_width, int window_height, int picture_width,
                           int picture_height, bool fill) {
  if (fill || window_width <= 0 || window_height <= 0 || picture_width <= 0 || picture_height <= 0)
    return {0, 0, window_width, window_height};
  const double scale = std::min(static_cast<double>(window_width) / picture_width,
                                static_cast<double>(window_height) / picture_height);
  const int width = std::max(1, static_cast<int>(std::lround(picture_width * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(picture_height * scale)));
  return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}

bool Presenter::open(SDL_Window* window) {
  renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer_ != nullptr;
}

void Presenter::take(const uint32_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  if (texture_ == nullptr || width != width_ || height != height_) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (texture_ == nullptr) {
      std::fprintf(stderr, "Orvanta: cannot show a %dx%d picture: %s\n", width, height, SDL_GetError());
      return;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);  // the colours as they are
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    width_ = width;
    height_ = height;
  }
  SDL_UpdateTexture(texture_, nullptr, pixels, width * static_cast<int>(sizeof(uint32_t)));
}

void Presenter::draw(bool fill) {
  if (renderer_ == nullptr) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_ != nullptr) {
    int window_width = 0, window_height = 0;
    SDL_GetRendererOutputSize(renderer_, &window_width, &window_height);
    const PicturePlace place = place_picture(window_width, window_height, width_, height_, fill);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
}
