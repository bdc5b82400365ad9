// The window's presenter on a real SDL window of SDL's dummy video driver,
// whose software renderer needs no screen: a picture it cannot show is said
// once a run of failures, and leaves nothing of an earlier picture shown.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/window/presenter.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

class WindowPresenter : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
    window_ = SDL_CreateWindow("", 0, 0, 64, 16, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    ASSERT_TRUE(presenter_.open(window_)) << SDL_GetError();
  }
  void TearDown() override {
    if (window_ != nullptr) {
      // The renderer goes with its textures, the presenter's among them.
      if (SDL_Renderer* renderer = SDL_GetRenderer(window_)) SDL_DestroyRenderer(renderer);
      SDL_DestroyWindow(window_);
    }
    SDL_Quit();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }

  // The window's pixels as the last draw left them.
  std::vector<uint32_t> shown() {
    SDL_Renderer* renderer = SDL_GetRenderer(window_);
    int width = 0, height = 0;
    EXPECT_EQ(SDL_GetRendererOutputSize(renderer, &width, &height), 0) << SDL_GetError();
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                   width * static_cast<int>(sizeof(uint32_t))),
              0)
        << SDL_GetError();
    return pixels;
  }
  SDL_Window* window_ = nullptr;
  Presenter presenter_;
};

bool all(const std::vector<uint32_t>& pixels, uint32_t colour) {
  return !pixels.empty() &&
         std::all_of(pixels.begin(), pixels.end(), [colour](uint32_t p) { return p == colour; });
}

// The lines of standard error that are the program's own.
std::vector<std::string> said(const std::string& captured) {
  std::vector<std::string> lines;
  std::istringstream in(captured);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("Orvanta: ")) lines.push_back(line);
  return lines;
}

// A picture too wide for a texture (its row's bytes pass what SDL's pitch
// holds, so SDL refuses it before allocating anything), frame after frame:
// one line, until a picture has been shown again; meanwhile the window is
// black, not the earlier picture. Every picture is one row high and every
// take gets the same few pixels, so no take can read past them, whatever
// it does with a size it cannot show: SDL reads one row of a texture of its
// own size at most.
TEST_F(WindowPresenter, SaysAPictureItCannotShowOnceARunOfFailures) {
  constexpr int kTooWide = 1 << 29;
  const std::vector<uint32_t> row(4, kWhite);
  const auto frames = [&](int width, int count) {
    for (int i = 0; i < count; ++i) {
      presenter_.take(row.data(), width, 1);
      presenter_.draw(false);
    }
  };

  ::testing::internal::CaptureStderr();
  frames(4, 1);
  const std::vector<uint32_t> first = shown();
  frames(kTooWide, 3);
  const std::vector<uint32_t> failing = shown();
  frames(4, 2);
  const std::vector<uint32_t> again = shown();
  frames(kTooWide, 2);
  const std::vector<std::string> lines = said(::testing::internal::GetCapturedStderr());

  EXPECT_TRUE(all(first, kWhite));
  EXPECT_TRUE(all(failing, kBlack)) << "the earlier picture is still shown";
  EXPECT_TRUE(all(again, kWhite));
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  const std::string start = "Orvanta: cannot show a " + std::to_string(kTooWide) + "x1 picture: ";
  EXPECT_TRUE(lines[0].starts_with(start)) << lines[0];
  // Ending in SDL's reason, asked of it again.
  ASSERT_EQ(SDL_CreateTexture(SDL_GetRenderer(window_), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              kTooWide, 1),
            nullptr);
  const std::string reason = SDL_GetError();
  EXPECT_TRUE(!reason.empty() && lines[0].ends_with(": " + reason)) << lines[0] << " / " << reason;
  EXPECT_EQ(lines[1], lines[0]);
}

}  // namespace
