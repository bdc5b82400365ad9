// The headless backend of the runtime, for tests: no window, keys from a
// script, a virtual clock that never sleeps, every presented frame kept, and
// a chosen answer to the error box.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/rt.h"

struct ScriptStep {
  int idle_reads = 0;             // empty key reads before the keys arrive
  std::vector<std::string> keys;  // key texts typed at once, queued in order
};

struct ReportedError {
  int number = 0;
  std::string text;  // the whole line shown, e.g. "Error 258: Invalid handle"
};

struct HeadlessConfig {
  std::vector<ScriptStep> script;
  int idle_reads_at_end = 0;   // empty key reads after the script before the run ends
  bool keep_frames = true;     // keep every presented frame
  ErrorAnswer error_answer = ErrorAnswer::Continue;
  std::string working_dir;     // folder the run starts in; "" keeps the current one
  std::function<void()> on_present;  // called after every presented frame
};

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top to bottom
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct HeadlessResult {
  bool script_done = false;  // the run ended because the script was used up
  bool ended = false;        // the program was ended from the error box
  int exit_code = 0;
  int64_t frames_presented = 0;
  std::vector<Frame> frames;
  std::vector<ReportedError> errors;
  double virtual_ms = 0;     // virtual time at the end
  std::string title;
  int icon_width = 0;
  int icon_height = 0;
};

// What the headless backend's end_program throws. headless_run catches it;
// a test that drives rt_ operations after headless_begin sees it when the
// program would have ended (an End answer, or a grave error).
struct HeadlessProgramEnded {
  int exit_code = 0;
};

// Makes a folder the working folder while it lives, and puts the one before
// back however the scope ends: the tracker's paths are relative to it.
// Throws std::runtime_error when the folder cannot be entered.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& dir);  // "" keeps the current one
  ~WorkingFolder();
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::string old_dir_;
};

// Resets the runtime (images, key queue, clock, open file, current
// images), then runs program on this thread until the script is used up or
// the program is ended from the error box.
HeadlessResult headless_run(const HeadlessConfig& config, const std::function<void()>& program);

// For tests that call rt_ operations directly: resets the runtime and makes
// the headless backend current with the given config (no script needed;
// working_dir is not used here). Key reads never end anything; script steps,
// when given, are fed as in headless_run.
void headless_begin(const HeadlessConfig& config = {});
// The errors reported since headless_begin.
const std::vector<ReportedError>& headless_errors();
// A copy of an image's pixels (empty Frame for an invalid handle).
Frame headless_image(Image image);
// Queues a key text as if typed (dropped when 15 already wait).
void headless_type(const std::string& key_text);
