// What a backend (the window, or the headless one for tests) gives the
// runtime core. The core owns the images, the key queue, frame pacing, the
// files and the error numbering; a backend owns the clock, the display of
// frames, the title and icon, and the error box.
#pragma once

#include <cstdint>
#include <string>

// How the player answers an error box.
enum class ErrorAnswer { Continue, End };

struct KeyEntry {
  uint8_t ch = 0;    // the character byte, 0 for an extended key
  uint8_t scan = 0;  // the scan code of an extended key
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual double now_ms() = 0;  // monotonic milliseconds
  virtual void sleep_ms(int ms) = 0;
  // The displayed screen as it now is becomes the next frame (copied).
  virtual void present(const uint32_t* pixels, int width, int height) = 0;
  virtual void set_title(const std::string& title) = 0;
  // Big and small icon. The window exists before the program starts (the
  // window backend opens it first), so the icon goes onto it at once.
  virtual void set_icon(const uint32_t* pixels, int width, int height) = 0;
  // Called at the start of every rt_read_key, before the queue is looked at.
  virtual void before_read_key() {}
  // Shows the error line; grave errors only inform, the runtime ends then.
  virtual ErrorAnswer error_box(const std::string& line, bool grave) = 0;
  // Ends the program with the exit code; does not return.
  [[noreturn]] virtual void end_program(int exit_code) = 0;
};

// The backend the runtime uses; the program's start sets it before anything
// else. Using the runtime with none set is a fault of the program's set-up:
// it says so on standard error and aborts.
void rt_set_backend(Backend* backend);
Backend& rt_backend();

// The key queue: 16 slots, so at most 15 entries wait. Safe to call from
// any thread. Returns false when the press was dropped.
bool rt_queue_key(KeyEntry key);
void rt_clear_keys();

// Drops every image, the current images, the open file and the pacing time.
void rt_reset_runtime();
