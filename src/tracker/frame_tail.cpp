// The end of every frame: pace, present, read.
#include "tracker/frame_tail.h"

#include "platform/rt.h"

namespace {

// Every frame loop runs at most this many frames a second.
constexpr int kFramesPerSecond = 30;

}  // namespace

void pace_and_present() {
  rt_frame_limit(kFramesPerSecond);
  rt_present();
}

std::string present_and_read() {
  pace_and_present();
  return rt_read_key();
}
