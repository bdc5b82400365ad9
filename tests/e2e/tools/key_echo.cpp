// A program on the window runtime, for the end-to-end scripts only: it shows
// what the window does with keys and frames without the tracker around it.
//
//   key_echo        presents a new frame every pass, 30 passes a second (the
//                   screen flashes, as a blinking cursor or a flashing panel
//                   makes the tracker do), and each pass reads every key that
//                   waits. It prints "ready" once its first frame is
//                   presented, then each key it reads on a line of its own,
//                   flushed: the key text's bytes in hex, two lowercase
//                   digits a byte ("31" for '1', "b5" for 'µ' as Latin-1,
//                   "0048" for the extended key Up). After a pass that read
//                   15 keys or more it prints "full": the queue, which holds
//                   15, may have been full, and a key pressed then dropped.
//   key_echo idle   never presents and never reads a key: it only sleeps.
//
// Its window is titled "Key echo"; it runs until its window is closed.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/rt.h"
#include "platform/window/window_runtime.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kQueuePlaces = 15;

void print_key(const std::string& key) {
  for (const char byte : key) std::printf("%02x", static_cast<unsigned>(static_cast<unsigned char>(byte)));
  std::printf("\n");
  std::fflush(stdout);
}

void echo_keys() {
  rt_set_title("Key echo");
  rt_set_screen(rt_new_image(kWidth, kHeight));
  for (unsigned pass = 0;; ++pass) {
    // Two shades in turn and a bar that moves: no two frames in a row are
    // the same, so every pass presents a frame the window has not shown.
    rt_clear_image(pass % 2 == 0 ? rt_rgb(0, 0, 96) : rt_rgb(0, 0, 160));
    const float x = static_cast<float>(pass % (kWidth - 20));
    rt_draw_line(x, 90, x + 19, 109, rt_rgb(255, 255, 0));
    rt_frame_limit(30);
    rt_present();
    if (pass == 0) {
      std::printf("ready\n");
      std::fflush(stdout);
    }
    // The queue holds 15 keys: read them all every pass.
    int read = 0;
    for (std::string key = rt_read_key(); !key.empty(); key = rt_read_key(), ++read) print_key(key);
    if (read >= kQueuePlaces) {
      std::printf("full\n");
      std::fflush(stdout);
    }
  }
}

void stay_idle() {
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

}  // namespace

int main(int argc, char** argv) {
  const bool idle = argc == 2 && std::strcmp(argv[1], "idle") == 0;
  if (argc > 2 || (argc == 2 && !idle)) {
    std::fprintf(stderr, "usage: %s [idle]\n", argv[0]);
    return 2;
  }
  return rt_window_run(argc, argv, "Key echo", idle ? stay_idle : echo_keys);
}
