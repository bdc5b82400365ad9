// The window backend. freeglut runs on the main thread: it shows the frames
// that the program thread presents and queues the key presses. The threads
// share only the state in `shared` (the news for the window, the pause, the
// error box's answer) and the runtime's key queue. The main thread sleeps
// until X sends an event or the program thread wakes it with news, so a
// program at rest that presents the same picture again and again costs it
// nothing.
#include "platform/window/window_runtime.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/runtime_internal.h"
#include "platform/window/desktop.h"
#include "platform/window/error_box.h"
#include "platform/window/glut_keys.h"
#include "platform/window/key_events.h"
#include "platform/window/program_folder.h"
#include "platform/window/window_identity.h"
#include "platform/window/window_place.h"

namespace {

constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 200;
// How long the main thread sleeps at most when it cannot watch freeglut's
// connection (it then looks for news this often instead).
constexpr int kFallbackTickMs = 10;
// An Esc ends the program from the error box only once the box has been on
// screen this long: a person's reaction time. Earlier ones were typed ahead.
constexpr std::chrono::milliseconds kReactionTime{250};

using Clock = std::chrono::steady_clock;

// What Alt+Enter steps through, in this order.
enum class ScreenMode {
  Window,          // the picture in the window, its shape kept
  FullScreen,      // full screen, its shape kept, black bars beside it
  FullScreenFill,  // full screen, the picture stretched over all of it
};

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
  bool paused = false;

  // The error box the program thread waits in, from error_box until the
  // window has its answer.
  bool error_up = false;
  bool error_grave = false;
  bool error_answered = false;
  ErrorAnswer error_answer = ErrorAnswer::Continue;
};

Shared shared;

// ---- state of the GLUT thread only -----------------------------------------
struct GlutSide {
  Display* display = nullptr;  // freeglut's connection
  Window xwindow = 0;
  // Our own connection: the desktop at the start, then the window's end,
  // its focus and the keymap's changes.
  Display* watch = nullptr;
  int xkb_event = -1;  // the keyboard extension's event type on it
  XErrorHandler previous_error_handler = nullptr;

  GLuint texture = 0;
  int texture_width = 0;
  int texture_height = 0;
  bool upload = false;

  Picture shown;  // the last frame taken from the news
  bool sized_to_frame = false;

  bool error_shown = false;  // copies of the error box, for drawing
  bool error_grave = false;
  std::string error_line;
  Clock::time_point error_shown_at;  // when the box came on screen

  // Enter as it is held now has answered an error box: its repeats are not
  // the program's until it is let go and pressed again.
  bool enter_answered_box = false;

  ScreenMode mode = ScreenMode::Window;
};

GlutSide glut;

// Wakes the main thread out of its wait (an eventfd; -1 when none could be
// made, and the main thread then looks for news every kFallbackTickMs).
int wake_fd = -1;

void wake_main_thread() {
  if (wake_fd < 0) return;
  const uint64_t one = 1;
  while (write(wake_fd, &one, sizeof(one)) < 0 && errno == EINTR) {
  }
}

[[noreturn]] void end_process(int code) {
  std::fflush(nullptr);
  _exit(code);
}

void wait_while_paused() {
  std::unique_lock<std::mutex> hold(shared.lock);
  shared.changed.wait(hold, [] { return !shared.paused; });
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
    wait_while_paused();  // the picture stays frozen while paused
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    const size_t count = static_cast<size_t>(width) * height;
    // An unchanged frame costs no copy, no upload and no redraw: the program
    // presents 30 frames a second even when nothing moves.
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

  void before_read_key() override { wait_while_paused(); }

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

// ---- the GLUT thread ----------------------------------------------------------

void upload_picture(const uint32_t* pixels, int width, int height) {
  glBindTexture(GL_TEXTURE_2D, glut.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // 0xAARRGGBB little-endian is B, G, R, A in memory. The alpha is dropped:
  // the window shows the colours as they are.
  if (width != glut.texture_width || height != glut.texture_height) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    glut.texture_width = width;
    glut.texture_height = height;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
  }
}

// The part of the window the picture takes: the largest of its shape,
// centred, with black bars beside it; all of it when full screen is filled.
void place_picture() {
  const int w = glutGet(GLUT_WINDOW_WIDTH);
  const int h = glutGet(GLUT_WINDOW_HEIGHT);
  if (glut.mode == ScreenMode::FullScreenFill || w <= 0 || h <= 0) {
    glViewport(0, 0, w, h);
    return;
  }
  const double scale = std::min(static_cast<double>(w) / glut.texture_width,
                                static_cast<double>(h) / glut.texture_height);
  const int pw = std::max(1, static_cast<int>(std::lround(glut.texture_width * scale)));
  const int ph = std::max(1, static_cast<int>(std::lround(glut.texture_height * scale)));
  glViewport((w - pw) / 2, (h - ph) / 2, pw, ph);
}

void on_display() {
  if (glut.upload) {
    glut.upload = false;
    if (glut.error_shown) {
      const Picture& frame = glut.shown;
      const ErrorPicture box = compose_error_box(frame.pixels.empty() ? nullptr : frame.pixels.data(),
                                                 frame.width, frame.height, glut.error_line, glut.error_grave);
      upload_picture(box.pixels.data(), box.width, box.height);
    } else if (!glut.shown.pixels.empty()) {
      upload_picture(glut.shown.pixels.data(), glut.shown.width, glut.shown.height);
    }
  }
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (glut.texture_width > 0) {
    place_picture();
    // Row 0 of the frame is the top.
    glBindTexture(GL_TEXTURE_2D, glut.texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex2f(-1, 1);
    glTexCoord2f(1, 0); glVertex2f(1, 1);
    glTexCoord2f(1, 1); glVertex2f(1, -1);
    glTexCoord2f(0, 1); glVertex2f(-1, -1);
    glEnd();
  }
  glutSwapBuffers();
}

// The picture is placed anew at every drawing (place_picture).
void on_reshape(int, int) { glutPostRedisplay(); }

// Full screen is the window manager's work where it takes EWMH's requests
// for it: it keeps the window's place and size and gives them back. With
// no manager, or one without those requests, the window keeps them itself
// (window_place.h).
struct FullScreenSide {
  bool by_manager = false;            // decided once, at the start
  std::optional<WindowPlace> before;  // while full screen by our own hand
};

FullScreenSide full_screen;

void enter_full_screen() {
  if (full_screen.by_manager || glut.display == nullptr) {
    glutFullScreen();
    return;
  }
  full_screen.before = read_window_place(glut.display, glut.xwindow);
  if (full_screen.before) cover_screen(glut.display, glut.xwindow);
}

void leave_full_screen() {
  if (!full_screen.before) {
    glutLeaveFullScreen();
    return;
  }
  put_window_back(glut.display, glut.xwindow, *full_screen.before);
  full_screen.before.reset();
}

// Alt+Enter: the window, full screen with the picture's shape kept, full
// screen filled, and back to the window where it was, as large as it was.
void next_screen_mode() {
  switch (glut.mode) {
    case ScreenMode::Window:
      glut.mode = ScreenMode::FullScreen;
      enter_full_screen();
      break;
    case ScreenMode::FullScreen:
      glut.mode = ScreenMode::FullScreenFill;
      break;
    case ScreenMode::FullScreenFill:
      glut.mode = ScreenMode::Window;
      leave_full_screen();
      break;
  }
  glutPostRedisplay();
}

[[noreturn]] void on_close() { end_process(0); }

// _NET_WM_ICON: the image as given (when not huge) plus 16x16 and 32x32
// copies, each as width, height and ARGB pixels in longs.
void apply_icon(const Picture& icon) {
  const std::vector<uint32_t>& pixels = icon.pixels;
  const int width = icon.width;
  const int height = icon.height;
  if (glut.display == nullptr || glut.xwindow == 0 || pixels.empty()) return;
  std::vector<unsigned long> data;
  auto add = [&](int w, int h) {
    data.push_back(static_cast<unsigned long>(w));
    data.push_back(static_cast<unsigned long>(h));
    for (int y = 0; y < h; ++y) {
      const int sy = static_cast<int>(static_cast<int64_t>(y) * height / h);
      for (int x = 0; x < w; ++x) {
        const int sx = static_cast<int>(static_cast<int64_t>(x) * width / w);
        data.push_back(pixels[static_cast<size_t>(sy) * width + sx]);
      }
    }
  };
  if (width <= 256 && height <= 256 && !(width == 16 && height == 16) &&
      !(width == 32 && height == 32))
    add(width, height);
  add(16, 16);
  add(32, 32);
  const Atom net_wm_icon = XInternAtom(glut.display, "_NET_WM_ICON", False);
  XChangeProperty(glut.display, glut.xwindow, net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  XFlush(glut.display);
}

// A key press that reached the window: full screen, the error box and the
// repeats of a held Enter come first; what is left goes to the key queue.
void handle_key(const KeyResult& result, const PressFacts& press) {
  if (result.action == KeyAction::Ignore) return;
  if (result.action == KeyAction::FullScreen) {
    if (!press.repeat) next_screen_mode();  // held, it takes one step
    return;
  }
  const uint8_t ch = result.key.ch;
  if (ch == 13 && !press.repeat) glut.enter_answered_box = false;
  std::unique_lock<std::mutex> hold(shared.lock);
  if (shared.error_up && (ch == 13 || ch == 27)) {
    // Enter continues at once, so a run of boxes can be held through; Esc
    // ends only when pressed anew once the box has been on screen a while.
    // A grave error ends either way: its Esc only closes the box.
    const bool deliberate_esc =
        ch == 27 && (shared.error_grave || (glut.error_shown && !press.repeat &&
                                            Clock::now() - glut.error_shown_at >= kReactionTime));
    if (deliberate_esc || (ch == 13 && !shared.error_grave)) {
      shared.error_answer = ch == 27 ? ErrorAnswer::End : ErrorAnswer::Continue;
      shared.error_answered = true;
      shared.error_up = false;
      shared.changed.notify_all();
      glut.error_shown = false;
      glut.upload = true;
      glutPostRedisplay();
      if (ch == 13) glut.enter_answered_box = true;
    }
    return;  // Enter and Esc at a box are the box's; other keys wait for the program
  }
  if (ch == 13 && press.repeat && glut.enter_answered_box) return;
  hold.unlock();
  rt_queue_key(result.key);
}

// The modifiers of the press: Shift as the hook found it (freeglut counts
// Caps Lock as Shift), Ctrl and Alt as freeglut gives them.
KeyMods press_mods(const PressFacts& press) {
  const int glut_mods = glutGetModifiers();
  KeyMods mods;
  mods.ctrl = (glut_mods & GLUT_ACTIVE_CTRL) != 0;
  mods.alt = (glut_mods & GLUT_ACTIVE_ALT) != 0;
  mods.shift = press.shift || press.back_tab;
  return mods;
}

void on_keyboard(unsigned char ch, int x, int y) {
  const PressFacts press = press_facts(x, y);
  handle_key(translate_glut_char(ch, press_mods(press)), press);
}

void on_special(int key, int x, int y) {
  const PressFacts press = press_facts(x, y);
  handle_key(translate_glut_special(key, press_mods(press)), press);
}

// The halt of Pause, driven by the key hook: Pause halts the program (the
// picture freezes) until the next key press, which is consumed; Ctrl+Pause
// (Break) ends the process as closing the window does.
void on_pause_key(bool is_break) {
  if (is_break) end_process(0);
  std::lock_guard<std::mutex> hold(shared.lock);
  if (shared.error_up) return;
  shared.paused = !shared.paused;
  shared.changed.notify_all();
}

bool is_halted() {
  std::lock_guard<std::mutex> hold(shared.lock);
  return shared.paused;
}

void resume() {
  std::lock_guard<std::mutex> hold(shared.lock);
  shared.paused = false;
  shared.changed.notify_all();
}

// freeglut ignores the window's destruction and the focus, so a second
// connection of ours watches for both, and for changes of the keymap. It is
// read without waiting whenever the main thread wakes.
void poll_watch() {
  if (glut.watch == nullptr) return;
  while (XPending(glut.watch) > 0) {
    XEvent event;
    XNextEvent(glut.watch, &event);
    if (event.type == DestroyNotify && event.xdestroywindow.window == glut.xwindow) end_process(0);
    // Keys let go in another window never come back as releases.
    if (event.type == FocusOut) forget_held_keys();
    if (event.type == MappingNotify || (glut.xkb_event >= 0 && event.type == glut.xkb_event))
      read_keymap(glut.watch);
  }
}

// Errors about our window mean it is gone: the window was closed.
int on_x_error(Display* display, XErrorEvent* error) {
  if (glut.xwindow != 0 && error->resourceid == glut.xwindow) end_process(0);
  return glut.previous_error_handler != nullptr ? glut.previous_error_handler(display, error) : 0;
}

void open_watch() {
  glut.display = glXGetCurrentDisplay();
  glut.xwindow = static_cast<Window>(glXGetCurrentDrawable());
  if (glut.display == nullptr || glut.xwindow == 0) return;
  glut.previous_error_handler = XSetErrorHandler(on_x_error);
  // Held keys repeat as presses alone, without a release before each.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(glut.display, True, &detectable);
  watch_key_events(glut.display, HaltControl{on_pause_key, is_halted, resume});
  XSync(glut.display, False);  // the window exists on the server now
  if (glut.watch == nullptr) return;
  XSelectInput(glut.watch, glut.xwindow, StructureNotifyMask | FocusChangeMask);
  int opcode = 0, event_base = 0, error_base = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (XkbQueryExtension(glut.watch, &opcode, &event_base, &error_base, &major, &minor)) {
    glut.xkb_event = event_base;
    constexpr unsigned kChanges = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(glut.watch, XkbUseCoreKbd, kChanges, kChanges);
  }
  XFlush(glut.watch);
}

// Takes the news the program thread left and applies it: a new frame, the
// title, the icon, an error box that came up.
void take_news() {
  News news;
  bool error_up = false, error_grave = false;
  {
    std::lock_guard<std::mutex> hold(shared.lock);
    std::swap(news, shared.news);
    error_up = shared.error_up;
    error_grave = shared.error_grave;
  }
  bool redraw = false;
  if (news.title) {
    glutSetWindowTitle(news.title->c_str());
    glutSetIconTitle(news.title->c_str());
  }
  if (news.icon) apply_icon(*news.icon);
  // A box that was answered before it was ever shown stays away.
  if (news.error_line && error_up) {
    if (!glut.error_shown) glut.error_shown_at = Clock::now();
    glut.error_shown = true;
    glut.error_grave = error_grave;
    glut.error_line = std::move(*news.error_line);
    redraw = true;
  }
  if (news.frame) {
    glut.shown = std::move(*news.frame);
    redraw = true;
    // The window takes the size of the first frame (the displayed screen).
    if (!glut.sized_to_frame) {
      glut.sized_to_frame = true;
      if (glut.shown.width != glutGet(GLUT_WINDOW_WIDTH) || glut.shown.height != glutGet(GLUT_WINDOW_HEIGHT))
        glutReshapeWindow(glut.shown.width, glut.shown.height);
    }
  }
  if (redraw) {
    glut.upload = true;
    glutPostRedisplay();
  }
}

// freeglut's event loop, with a wait that also ends on the program thread's
// news and on events of the watching connection.
[[noreturn]] void run_event_loop() {
  const int x_fd = glut.display != nullptr ? ConnectionNumber(glut.display) : -1;
  const int watch_fd = glut.watch != nullptr ? ConnectionNumber(glut.watch) : -1;
  for (;;) {
    take_news();
    poll_watch();
    glutMainLoopEvent();  // X events, then the redraws and resizes asked for
    // Events already read into Xlib's queues are not seen by poll().
    if ((glut.display != nullptr && XPending(glut.display) > 0) ||
        (glut.watch != nullptr && XPending(glut.watch) > 0))
      continue;
    pollfd fds[3];
    nfds_t n = 0;
    for (int fd : {x_fd, watch_fd, wake_fd})
      if (fd >= 0) fds[n++] = pollfd{fd, POLLIN, 0};
    const bool sure = x_fd >= 0 && wake_fd >= 0;
    if (poll(fds, n, sure ? -1 : kFallbackTickMs) > 0 && wake_fd >= 0 && (fds[n - 1].revents & POLLIN)) {
      uint64_t count = 0;
      if (read(wake_fd, &count, sizeof(count)) < 0) count = 0;  // emptied
    }
  }
}

// The first drawing, at once: the program's first frame when it has come,
// else the texture in black. A software renderer prepares its drawing code
// on the first textured draw; done here, that overlaps the program's start.
void first_draw() {
  take_news();
  if (!glut.upload) {
    const std::vector<uint32_t> black(static_cast<size_t>(kDefaultWidth) * kDefaultHeight,
                                      0xFF000000u);
    upload_picture(black.data(), kDefaultWidth, kDefaultHeight);
  }
  on_display();
}

}  // namespace

int rt_window_run(int argc, char** argv, const char* name, void (*program)()) {
  enter_program_folder(argc > 0 ? argv[0] : nullptr);
  const bool alone = claim_program_folder();
  wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // Our own connection, opened while freeglut's is open (a server that
  // loses its last client starts afresh and refuses clients meanwhile): it
  // looks at the desktop now and watches the window later.
  const char* display = display_argument(argc, argv);
  glutInit(&argc, argv);
  glut.watch = XOpenDisplay(display);
  const Desktop desktop = look_at_desktop(glut.watch);
  full_screen.by_manager = desktop.manager_full_screen;
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
  glutInitWindowSize(kDefaultWidth, kDefaultHeight);
  // A window manager places the window. Without one nobody does, and
  // freeglut would open it at -1,-1, a row and a column off the screen: it
  // opens in the middle of the screen.
  if (desktop.reachable && !desktop.manager)
    glutInitWindowPosition(std::max(0, (desktop.screen_width - kDefaultWidth) / 2),
                           std::max(0, (desktop.screen_height - kDefaultHeight) / 2));
  glutCreateWindow("");  // the program gives the title
  name_window(glXGetCurrentDisplay(), static_cast<Window>(glXGetCurrentDrawable()), name);

  // The window exists before the program starts, so the program's title and
  // icon always find it. The program loads its pictures while this thread
  // makes the window ready; it reaches this thread only through `shared`,
  // which is looked at from the event loop on.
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

  glGenTextures(1, &glut.texture);
  glBindTexture(GL_TEXTURE_2D, glut.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);

  glutDisplayFunc(on_display);
  glutReshapeFunc(on_reshape);
  glutKeyboardFunc(on_keyboard);
  glutSpecialFunc(on_special);
  glutCloseFunc(on_close);
  glutIgnoreKeyRepeat(0);  // held keys repeat
  open_watch();
  first_draw();
  run_event_loop();
}
