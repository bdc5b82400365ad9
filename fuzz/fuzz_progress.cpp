// Any bytes as "tracker.dat": the real tracker starts on them in a folder
// with the fixture pictures, then takes a fixed script of a few hundred keys
// through every screen and dialog, headless, with every reported error
// answered Continue. The run must end because the script is used up: a
// crash, a sanitizer report, a hang or an ended program is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "support.h"

namespace {

std::vector<ScriptStep> script;

// The fixed key script: a pass over every screen first, then keys drawn
// from the same mix by a fixed-seed generator.
std::vector<ScriptStep> make_script() {
  using support::ext;
  const std::string up = ext(72), down = ext(80), f1 = ext(59), f12 = ext(134);
  const std::string pgup = ext(73), pgdn = ext(81), enter = "\r", esc = "\x1b", bksp = "\b";
  std::vector<std::string> keys = {
      "z", "x", "c", "v", "d", "f", "r",             // single uses
      "Z", "5", "0", "\r",                           // counted uses
      "X", "-", "9", bksp, "8", "\r",                // a negative count
      "C", "7", esc,                                 // a cancelled count
      "1", "2", "3", "1", "\r",                      // a turn
      "3", "3", "1",                                 // a turn that fills itself
      "e", "q", "a", "w", "w", pgup, pgdn,           // repeat, characters, ring, moves
      f1, down, down, enter, "k", up, enter, esc,    // rebind one control, cancel another
      enter, "z", f1, "y", "y", f12, "n", f12, "y",  // a displaced key, help pages, defaults
      esc,                                           // back on the main screen
      f12, "x", "y", "y", f12, "y", "n",             // a cancelled reset, then a reset
      "p", "l", "o", "m", "b", "z",                  // the hidden sequence
  };
  const std::vector<std::string> mix = {
      "z", "x", "c", "v", "d", "f", "r", "Z", "X", "C", "V", "D", "F", "R", "1", "2", "3",
      "q", "a", "w", "e", pgup, pgdn, "0", "4", "7", "9", "-", bksp, enter, esc, f1, f12,
      up, down, "y", "n", "p", "l", "o", "m", "b", "k", "\x7f", "\xe9"};
  uint32_t state = 12345;
  for (int i = 0; i < 150; ++i) {
    state = state * 1103515245u + 12345u;
    keys.push_back(mix[(state >> 16) % mix.size()]);
  }
  keys.push_back(esc);
  std::vector<ScriptStep> steps;
  for (const std::string& key : keys) steps.push_back(ScriptStep{0, {key}});
  return steps;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  script = make_script();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const support::TempDir& folder = support::shared_fixture_folder();
  support::write_bytes(folder.file("tracker.dat"), std::vector<uint8_t>(data, data + size));
  HeadlessConfig config;
  config.keep_frames = false;
  config.error_answer = ErrorAnswer::Continue;
  const HeadlessResult result = support::run_tracker(folder, script, config);
  if (!result.script_done || result.ended) std::abort();
  return 0;
}
