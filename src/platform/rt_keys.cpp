// The key queue: 16 slots, so at most 15 presses wait; the window thread
// adds, the program thread takes.
#include <mutex>
#include <string>

#include "backend.h"
#include "rt.h"
#include "runtime_internal.h"

namespace {

constexpr int kSlots = 16;

struct KeyQueue {
  std::mutex lock;
  KeyEntry slots[kSlots];
  int head = 0;   // oldest entry
  int count = 0;  // entries waiting, at most kSlots - 1
};

KeyQueue queue;

}  // namespace

bool rt_queue_key(KeyEntry key) {
  std::lock_guard<std::mutex> hold(queue.lock);
  // A press that arrives while 15 are waiting is dropped and reported by false; the presses
  // already queued are kept.
  if (queue.count >= kSlots - 1) return false;
  // This is the slot just after the newest entry, wrapping around: with head 14 and 3 waiting, the
  // key goes into slot 1.
  queue.slots[(queue.head + queue.count) % kSlots] = key;
  ++queue.count;
  return true;
}

void rt_clear_keys() {
  std::lock_guard<std::mutex> hold(queue.lock);
  queue.head = 0;
  queue.count = 0;
}

void rt_reset_keys() { rt_clear_keys(); }

int rt_keys_waiting() {
  std::lock_guard<std::mutex> hold(queue.lock);
  return queue.count;
}

std::string rt_read_key() {
  rt_backend().before_read_key();
  KeyEntry key;
  {
    std::lock_guard<std::mutex> hold(queue.lock);
    // An empty queue reads as an empty string at once.
    if (queue.count == 0) return "";
    key = queue.slots[queue.head];
    queue.head = (queue.head + 1) % kSlots;
    --queue.count;
  }
  if (key.ch != 0) return std::string(1, static_cast<char>(key.ch));
  // A key without a character reads as two bytes, a NUL and then its scan code, so the length
  // tells it apart from a typed character.
  return std::string{'\0', static_cast<char>(key.scan)};
}

std::string rt_lower_case(const std::string& text) {
  std::string lower = text;
  // Only ASCII capitals change; every other byte is kept as it is.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}
