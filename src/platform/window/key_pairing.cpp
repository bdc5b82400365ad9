/*
 * Holds each SDL keydown in press_ until its text, the next key event or flush settles it; next
 * then hands out settled presses and releases oldest first.
 */
#include "platform/window/key_pairing.h"

#include <utility>

void KeyPairing::feed(const SDL_Event& event) {
  switch (event.type) {
    case SDL_TEXTINPUT:
      if (waiting_) settle(event.text.text);
      return;
    case SDL_KEYDOWN:
      if (waiting_) settle("");
      waiting_ = true;
      press_ = event.key;
      return;
    case SDL_KEYUP:
      // Settling first keeps a release behind the press it follows.
      if (waiting_) settle("");
      settled_.push_back(KeyInput{false, event.key, ""});
      return;
    default:
      return;
  }
}

void KeyPairing::flush() {
  if (waiting_) settle("");
}

bool KeyPairing::next(KeyInput& input) {
  if (settled_.empty()) return false;
  input = std::move(settled_.front());
  settled_.pop_front();
  return true;
}

void KeyPairing::settle(std::string text) {
  settled_.push_back(KeyInput{true, press_, std::move(text)});
  waiting_ = false;
}
