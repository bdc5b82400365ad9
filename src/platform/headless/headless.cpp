// The headless backend: no window, keys from a script, a virtual clock that
// moves only when the program sleeps, every presented frame kept, and a
// fixed answer to the error box.
#include "platform/headless/headless.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/rt.h"
#include "platform/runtime_internal.h"

namespace {

// Thrown when the script and its idle reads are used up; caught by
// headless_run only, so it is no std::exception that program code might
// catch on the way.
struct ScriptUsedUp {};

KeyEntry key_entry(const std::string& text) {
  if (text.size() == 1 && text[0] != '\0') return {static_cast<uint8_t>(text[0]), 0};
  if (text.size() == 2 && text[0] == '\0') return {0, static_cast<uint8_t>(text[1])};
  throw std::invalid_argument("not a key text: length " + std::to_string(text.size()));
}

int error_number(const std::string& line) {
  // "Error <n>: ..."
  if (line.rfind("Error ", 0) != 0) return 0;
  return std::atoi(line.c_str() + 6);
}

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(const HeadlessConfig& config, bool scripted)
      : config_(config), scripted_(scripted) {}

  // Starts afresh with a new config, as if newly made.
  void restart(const HeadlessConfig& config) {
    config_ = config;
    result_ = HeadlessResult{};
    clock_ms_ = 1000;
    step_ = 0;
    idle_used_ = 0;
    end_idle_used_ = 0;
  }

  double now_ms() override { return clock_ms_; }
  void sleep_ms(int ms) override {
    if (ms > 0) clock_ms_ += ms;
  }

  void present(const uint32_t* pixels, int width, int height) override {
    ++result_.frames_presented;
    if (config_.keep_frames) {
      Frame frame;
      frame.width = width;
      frame.height = height;
      frame.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
      result_.frames.push_back(std::move(frame));
    }
    if (config_.on_present) config_.on_present();
  }

  void set_title(const std::string& title) override { result_.title = title; }
  void set_icon(const uint32_t*, int width, int height) override {
    result_.icon_width = width;
    result_.icon_height = height;
  }

  void before_read_key() override {
    if (rt_keys_waiting() > 0) return;
    while (step_ < config_.script.size()) {
      const ScriptStep& step = config_.script[step_];
      if (idle_used_ < step.idle_reads) {
        ++idle_used_;
        return;
      }
      ++step_;
      idle_used_ = 0;
      if (!step.keys.empty()) {
        for (const std::string& key : step.keys) rt_queue_key(key_entry(key));
        return;
      }
    }
    if (end_idle_used_ < config_.idle_reads_at_end) {
      ++end_idle_used_;
      return;
    }
    if (scripted_) throw ScriptUsedUp{};
  }

  ErrorAnswer error_box(const std::string& line, bool) override {
    result_.errors.push_back({error_number(line), line});
    return config_.error_answer;
  }

  [[noreturn]] void end_program(int exit_code) override {
    result_.ended = true;
    result_.exit_code = exit_code;
    throw HeadlessProgramEnded{exit_code};
  }

  HeadlessResult take_result() {
    result_.virtual_ms = clock_ms_;
    return std::move(result_);
  }
  const HeadlessResult& result() const { return result_; }

 private:
  HeadlessConfig config_;
  bool scripted_;
  HeadlessResult result_;
  double clock_ms_ = 1000;
  size_t step_ = 0;
  int idle_used_ = 0;
  int end_idle_used_ = 0;
};

HeadlessConfig default_config() {
  HeadlessConfig config;
  config.keep_frames = false;
  return config;
}

// The backend of headless_begin.
HeadlessBackend& shared_backend() {
  static HeadlessBackend backend(default_config(), false);
  return backend;
}

// Puts the run's backend in place and the one before back afterwards,
// however the run ends.
class BackendScope {
 public:
  explicit BackendScope(Backend* backend) : previous_(rt_exchange_backend(backend)) {}
  ~BackendScope() { rt_exchange_backend(previous_); }
  BackendScope(const BackendScope&) = delete;
  BackendScope& operator=(const BackendScope&) = delete;

 private:
  Backend* previous_;
};

}  // namespace

WorkingFolder::WorkingFolder(const std::string& dir) {
  if (dir.empty()) return;
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) throw std::runtime_error(std::string("getcwd: ") + std::strerror(errno));
  std::string old_dir = cwd;
  std::free(cwd);
  if (chdir(dir.c_str()) != 0) throw std::runtime_error("chdir " + dir + ": " + std::strerror(errno));
  old_dir_ = std::move(old_dir);
}

WorkingFolder::~WorkingFolder() {
  if (!old_dir_.empty() && chdir(old_dir_.c_str()) != 0) {
    // Nothing sensible is left to do; the next scope sets its own folder.
  }
}

HeadlessResult headless_run(const HeadlessConfig& config, const std::function<void()>& program) {
  HeadlessBackend backend(config, true);
  {
    WorkingFolder folder(config.working_dir);
    BackendScope scope(&backend);
    rt_reset_runtime();
    try {
      program();
    } catch (const ScriptUsedUp&) {
      HeadlessResult result = backend.take_result();
      result.script_done = true;
      return result;
    } catch (const HeadlessProgramEnded&) {
      // ended and exit_code are recorded already
    }
  }
  return backend.take_result();
}

void headless_begin(const HeadlessConfig& config) {
  HeadlessBackend& backend = shared_backend();
  backend.restart(config);
  rt_set_backend(&backend);
  rt_reset_runtime();
}

const std::vector<ReportedError>& headless_errors() { return shared_backend().result().errors; }

Frame headless_image(Image image) {
  Frame frame;
  RtImage* found = rt_image_find(image);
  if (!found) return frame;
  frame.width = found->width;
  frame.height = found->height;
  frame.pixels = found->pixels;
  return frame;
}

void headless_type(const std::string& key_text) { rt_queue_key(key_entry(key_text)); }
