// Pairing each key press with the text it typed. SDL reports a press as two
// events, SDL_KEYDOWN and then the SDL_TEXTINPUT of its text (none for a
// key that types nothing), and other events may come between the two: the
// program thread posts its news at any moment, and window events have their
// own turns. A press therefore waits for its text, whatever else comes
// between, and is settled only by its text, by the next key event (a press
// that typed nothing is followed by another key event and never by a text)
// or by the end of the events that SDL has queued (see `flush`).
#pragma once

#include <SDL2/SDL_events.h>

#include <deque>
#include <string>

// A key event in the order it happened: a press with the text it typed
// (UTF-8, "" for none), or a release.
struct KeyInput {
  bool press = true;
  SDL_KeyboardEvent key{};
  std::string text;
};

class KeyPairing {
 public:
  // Takes any event; only SDL_KEYDOWN, SDL_KEYUP and SDL_TEXTINPUT matter.
  // A text with no press waiting for it (an input method's) is dropped.
  void feed(const SDL_Event& event);

  // The events SDL has queued are all taken: a press still waiting typed
  // nothing. SDL queues a press and its text in one step of the thread that
  // reads them, so a text that is not there by then never comes.
  void flush();

  // The next settled key event, oldest first; false when none is settled.
  bool next(KeyInput& input);

 private:
  void settle(std::string text);

  bool waiting_ = false;
  SDL_KeyboardEvent press_{};  // the press that waits for its text
  std::deque<KeyInput> settled_;
};
