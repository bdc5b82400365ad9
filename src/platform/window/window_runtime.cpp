// The window backend. SDL runs on the main thread: it shows the frames that
// the program thread presents and routes the keys. The threads share only
// the state in `shared` (the news for the window, the halt, the error box's
// answer) and the runtime's key queue. The main thread sleeps in SDL's
// wait until the desktop sends an event or the program thread posts one
// with news, so a program at rest that presents the same picture again and
// again costs it nothing.
#include "platform/window/window_runtime.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/runtime_internal.h"
#include "platform/program_folder.h"
#include "platform/window/error_box.h"
#include "platform/window/key_pairing.h"
#include "platform/window/key_routing.h"
#include "platform/window/presenter.h"
#include "platform/window/screen_modes.h"

namespace {

constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 200;
// An Esc ends the program from the error box only once the box has been on
// screen this long: a person's reaction time. Earlier ones were typed ahead.
constexpr Uint32 kReactionTimeMs = 250;
// The window is first shown with the program's first frame; a program that
// has shown nothing by this long after SDL started gets it black, within a
// second of the start whatever the program does.
constexpr Uint32 kShowWindowByMs = 800;

// ---- state shared by the two threads (under `lock`) ----------------------
// Pixels of a frame or of the icon, 0xAARRGGBB, rows top to bottom.
struct Picture {
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
};

// What the program thread has left for the window since the window last
// looked: only what changed. The window takes it whole under the lock and
// applies it outside.
struct News {
  std::optional<Picture> frame;
  std::optional<std::string> title;
  std::optional<Picture> icon;
  std::optional<std::string> error_line;  // a new error box came up
};

struct Shared {
  std::mutex lock;
  std::condition_variable changed;

  News news;
  bool halted = false;

  // The error box the program thread waits in, from error_box until the
  // window has its answer.
  bool error_up = false;
  bool error_grave = false;
  bool error_answered = false;
  ErrorAnswer error_answer = ErrorAnswer::Continue;
};

Shared shared;

// The SDL event that tells the main thread there is news; at most one waits.
Uint32 news_event = static_cast<Uint32>(-1);
std::atomic<bool> news_posted{false};

void wake_main_thread() {
  if (news_posted.exchange(true)) return;
  SDL_Event event{};
  event.type = news_event;
  if (SDL_PushEvent(&event) < 0) news_posted = false;
}

[[noreturn]] void end_process(int code) {
  std::fflush(nullptr);
  _exit(code);
}

void wait_while_halted() {
  std::unique_lock<std::mutex> hold(shared.lock);
  shared.changed.wait(hold, [] { return !shared.halted; });
}

// ---- the backend, called on the program thread ----------------------------
class WindowBackend final : public Backend {
 public:
  double now_ms() override {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now() - start_).count();
  }

  void sleep_ms(int ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }

  void present(const uint32_t* pixels, int width, int height) override {
    wait_while_halted();  // the picture stays frozen while halted
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    const size_t count = static_cast<size_t>(width) * height;
    // An unchanged frame costs no copy and no redraw: the program presents
    // 30 frames a second even when nothing moves.
    if (width == last_frame_.width && height == last_frame_.height &&
        std::memcmp(last_frame_.pixels.data(), pixels, count * sizeof(uint32_t)) == 0)
      return;
    last_frame_.pixels.assign(pixels, pixels + count);
    last_frame_.width = width;
    last_frame_.height = height;
    Picture frame = last_frame_;  // copied before the lock is taken
    tell_window([&frame](News& news) { news.frame = std::move(frame); });
  }

  void set_title(const std::string& title) override {
    tell_window([&title](News& news) { news.title = title; });
  }

  void set_icon(const uint32_t* pixels, int width, int height) override {
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    Picture icon{std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height), width, height};
    tell_window([&icon](News& news) { news.icon = std::move(icon); });
  }

  void before_read_key() override { wait_while_halted(); }

  ErrorAnswer error_box(const std::string& line, bool grave) override {
    std::unique_lock<std::mutex> hold(shared.lock);
    shared.news.error_line = line;
    shared.error_up = true;
    shared.error_grave = grave;
    shared.error_answered = false;
    wake_main_thread();
    shared.changed.wait(hold, [] { return shared.error_answered; });
    return shared.error_answer;
  }

  [[noreturn]] void end_program(int exit_code) override { end_process(exit_code); }

 private:
  // Adds to the news for the window and wakes it.
  template <typename Change>
  void tell_window(Change change) {
    {
      std::lock_guard<std::mutex> hold(shared.lock);
      change(shared.news);
    }
    wake_main_thread();
  }

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  Picture last_frame_;  // the latest frame presented, to compare the next with
};

WindowBackend backend;

// ---- the main thread ---------------------------------------------------------

struct WindowSide {
  SDL_Window* window = nullptr;
  Presenter presenter;
  ScreenModes modes;

  bool visible = false;  // the window has been shown
  Picture shown;         // the last frame taken from the news
  bool sized_to_frame = false;

  bool error_shown = false;  // copies of the error box, for drawing
  bool error_grave = false;
  std::string error_line;
  Uint32 error_shown_at = 0;  // SDL ticks when the box came on screen

  KeyPairing pairing;
  KeyState keys;
};

WindowSide side;

// The picture for the window: the last frame, with the error box over it
// while one waits for its answer.
void take_picture() {
  const Picture& frame = side.shown;
  if (side.error_shown) {
    const ErrorPicture box = compose_error_box(frame.pixels.empty() ? nullptr : frame.pixels.data(),
                                               frame.width, frame.height, side.error_line, side.error_grave);
    side.presenter.take(box.pixels.data(), box.width, box.height);
  } else if (!frame.pixels.empty()) {
    side.presenter.take(frame.pixels.data(), frame.width, frame.height);
  }
}

void draw() {
  if (side.visible) side.presenter.draw(side.modes.fills());
}

void set_icon(const Picture& icon) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(icon.pixels.data()), icon.width, icon.height, 32,
      icon.width * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(side.window, surface);
  SDL_FreeSurface(surface);
}

// Takes the news the program thread left and applies it: a new frame, the
// title, the icon, an error box that came up.
void take_news() {
  news_posted = false;
  News news;
  bool error_up = false, error_grave = false;
  {
    std::lock_guard<std::mutex> hold(shared.lock);
    std::swap(news, shared.news);
    error_up = shared.error_up;
    error_grave = shared.error_grave;
  }
  bool redraw = false;
  if (news.title) SDL_SetWindowTitle(side.window, news.title->c_str());
  if (news.icon) set_icon(*news.icon);
  // A box that was answered before it was ever shown stays away.
  if (news.error_line && error_up) {
    if (!side.error_shown) side.error_shown_at = SDL_GetTicks();
    side.error_shown = true;
    side.error_grave = error_grave;
    side.error_line = std::move(*news.error_line);
    redraw = true;
  }
  if (news.frame) {
    side.shown = std::move(*news.frame);
    redraw = true;
    // The window takes the size of the first frame (the displayed screen).
    if (!side.sized_to_frame) {
      side.sized_to_frame = true;
      int width = 0, height = 0;
      SDL_GetWindowSize(side.window, &width, &height);
      if (side.shown.width != width || side.shown.height != height) {
        SDL_SetWindowSize(side.window, side.shown.width, side.shown.height);
        if (!side.visible)
          SDL_SetWindowPosition(side.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      }
    }
  }
  if (redraw) {
    take_picture();
    draw();
  }
}

// Carries out what a key event comes to.
void act(Outcome outcome, const KeyEntry& key) {
  switch (outcome) {
    case Outcome::Nothing:
      return;
    case Outcome::Queue:
      rt_queue_key(key);
      return;
    case Outcome::Continue:
    case Outcome::End: {
      std::lock_guard<std::mutex> hold(shared.lock);
      shared.error_answer = outcome == Outcome::End ? ErrorAnswer::End : ErrorAnswer::Continue;
      shared.error_answered = true;
      shared.error_up = false;
      shared.changed.notify_all();
      side.error_shown = false;
      break;
    }
    case Outcome::Halt:
    case Outcome::Resume: {
      std::lock_guard<std::mutex> hold(shared.lock);
      shared.halted = outcome == Outcome::Halt;
      shared.changed.notify_all();
      return;
    }
    case Outcome::Quit:
      end_process(0);
    case Outcome::NextScreenMode:
      side.modes.next(side.window);
      draw();
      return;
  }
  take_picture();  // the box has gone
  draw();
}

// Routes a key event with the window's state as it is now.
void route(const KeyEvent& event, Uint32 at) {
  {
    std::lock_guard<std::mutex> hold(shared.lock);
    side.keys.box_up = shared.error_up;
    side.keys.box_grave = shared.error_grave;
  }
  // A key read before the box came on screen, though routed after it, was
  // typed ahead of it.
  side.keys.box_settled = side.error_shown && SDL_TICKS_PASSED(at, side.error_shown_at + kReactionTimeMs);
  const Routed routed = route_key(event, side.keys);
  side.keys = routed.next;
  act(routed.outcome, event.key.key);
}

// Routes the key events that the pairing has settled, in order.
void route_settled_keys() {
  KeyInput input;
  while (side.pairing.next(input)) {
    KeyEvent event;
    event.press = input.press;
    event.scancode = input.key.keysym.scancode;
    if (input.press) {
      event.repeat = input.key.repeat != 0;
      event.key = translate_key(
          KeyPress{input.key.keysym.sym, input.key.keysym.scancode, input.key.keysym.mod, input.text});
    }
    route(event, input.key.timestamp);
  }
}

// A desktop without a window manager gives no window the keyboard when it
// is clicked, and SDL gives it to each window it shows there: once another
// window has come and gone, the keyboard is nowhere. A click in the window
// then gives it the keyboard, as a manager would have; a framed window is
// left to its manager.
void take_keyboard_on_click() {
  if ((SDL_GetWindowFlags(side.window) & SDL_WINDOW_INPUT_FOCUS) == 0 && !window_framed(side.window))
    SDL_SetWindowInputFocus(side.window);
}

void handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      side.pairing.feed(event);
      route_settled_keys();
      break;
    case SDL_QUIT:
      end_process(0);
    case SDL_MOUSEBUTTONDOWN:
      take_keyboard_on_click();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED)
        draw();
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      take_picture();
      draw();
      break;
    default:
      if (event.type == news_event) take_news();
      break;
  }
}

// Handles every event SDL has queued, then settles a press still waiting
// for its text.
void handle_queued_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event);
  side.pairing.flush();
  route_settled_keys();
}

// Shows the window whole: titled, with its icon and the program's first
// frame, or the error box that came instead of it; black when the program
// has shown nothing by kShowWindowByMs.
void show_window() {
  for (Uint32 now = SDL_GetTicks(); side.shown.pixels.empty() && !side.error_shown &&
                                    !SDL_TICKS_PASSED(now, kShowWindowByMs);
       now = SDL_GetTicks()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(kShowWindowByMs - now)) != 0) handle(event);
  }
  SDL_ShowWindow(side.window);
  side.visible = true;
  draw();  // the picture that the news brought, taken already
}

// The main thread's loop: it sleeps until an event comes.
[[noreturn]] void run_event_loop() {
  for (;;) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) {
      std::fprintf(stderr, "Orvanta: the window's events stopped: %s\n", SDL_GetError());
      end_process(1);
    }
    handle(event);
    handle_queued_events();
  }
}

// A desktop tool beside a game: it lets the screen saver run and the
// desktop's compositor stay on, has no sound, and draws without a graphics
// card. SIGINT and SIGTERM end it at once, as they end other programs.
void set_hints(const char* name) {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Task bars group windows and find their icon by their class: the
  // program's name rather than SDL's guess from the file's name.
  setenv("SDL_VIDEO_X11_WMCLASS", name, 0);
}

// The environment variable's value, "" when it is not set.
std::string environment(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr ? value : "";
}

// Starts SDL's video on the desktop's display; false, said on standard
// error, when there is none. A desktop session names its display in DISPLAY
// (X11) or WAYLAND_DISPLAY, and SDL is asked for those only: never for its
// drivers without a display, which would run the program unseen, unless
// SDL_VIDEODRIVER names one.
bool open_display() {
  std::string drivers, named;  // SDL's drivers for the displays named, and what names them
  const auto name = [&named](const char* variable, const std::string& value) {
    named.append(named.empty() ? "" : ", ").append(variable).append(" is \"").append(value).append("\"");
  };
  const std::pair<const char*, const char*> displays[] = {{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}};
  for (const auto& [variable, driver] : displays) {
    const std::string value = environment(variable);
    if (value.empty()) continue;
    drivers.append(drivers.empty() ? "" : ",").append(driver);
    name(variable, value);
  }
  const std::string chosen = environment("SDL_VIDEODRIVER");  // SDL takes it before the hint
  if (!chosen.empty()) {
    named.clear();
    name("SDL_VIDEODRIVER", chosen);
  }
  if (named.empty()) {
    std::fprintf(stderr,
                 "Orvanta: there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)\n");
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "Orvanta: there is no display to open the window on (%s): %s\n", named.c_str(),
                 SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace

int rt_window_run(int argc, char** argv, const char* name, void (*program)()) {
  enter_program_folder(argc > 0 ? argv[0] : nullptr);
  const bool alone = claim_program_folder();
  set_hints(name);
  if (!open_display()) return 1;
  news_event = SDL_RegisterEvents(1);
  // Hidden until it has the program's first frame. Where no window manager
  // places it, the window opens in the middle of the screen.
  side.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                                 kDefaultHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (side.window == nullptr || news_event == static_cast<Uint32>(-1) || !side.presenter.open(side.window)) {
    std::fprintf(stderr, "Orvanta: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }

  // The window exists before the program starts, so the program's title and
  // icon always find it. The program loads its pictures while this thread
  // waits for its first frame; it reaches this thread only through `shared`.
  rt_set_backend(&backend);
  const std::string refusal = std::string(name) + " is already running from this folder";
  std::thread([program, alone, name, refusal] {
    if (!alone) {
      rt_set_title(name);
      rt_fatal_error(RT_ERR_PERMISSION, refusal);
    }
    program();
    end_process(0);
  }).detach();

  show_window();
  run_event_loop();
}
