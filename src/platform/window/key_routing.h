// What becomes of a key that the window reads. Two pure steps, so that each
// can be checked with a table of cases, without a window:
// - translate_key: a press as SDL reports it, with the text typed by it,
//   to the runtime's key entry (or to one of the window's own keys);
// - route_key: a press or release, and what the window is doing (an error
//   box is up, the program is halted, Enter is held), to what happens.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>
#include <string>

#include "platform/backend.h"

// One key press: SDL_KEYDOWN, and the text of the SDL_TEXTINPUT that came
// right after it ("" when none did).
struct KeyPress {
  SDL_Keycode sym = SDLK_UNKNOWN;  // the key as the layout names it, unshifted
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  uint16_t mods = KMOD_NONE;  // KMOD_*
  std::string text;           // UTF-8
};

enum class KeyAction {
  Ignore,      // queue nothing: a modifier, a lock key, a key that types nothing
  Queue,       // queue `key`
  FullScreen,  // Alt+Enter: the next screen mode
  Pause,       // halt the program until the next key press
  Break,       // Ctrl+Pause: end the program as closing the window does
};

struct KeyResult {
  KeyAction action = KeyAction::Ignore;
  KeyEntry key;
};

// Scan codes of the extended keys.
namespace scan {
constexpr uint8_t kF1 = 59;  // F2..F10 follow on, 60..68
constexpr uint8_t kF11 = 133;
constexpr uint8_t kF12 = 134;
constexpr uint8_t kHome = 71;
constexpr uint8_t kUp = 72;
constexpr uint8_t kPgUp = 73;
constexpr uint8_t kLeft = 75;
constexpr uint8_t kRight = 77;
constexpr uint8_t kEnd = 79;
constexpr uint8_t kDown = 80;
constexpr uint8_t kPgDn = 81;
constexpr uint8_t kIns = 82;
constexpr uint8_t kDel = 83;
constexpr uint8_t kBackTab = 15;  // Shift+Tab
}  // namespace scan

// A printable key gives the character it typed, as one byte (Latin-1); a
// text that is not one such character, or that an input method composed
// (a letter key that typed another letter), is not taken: a letter key
// then gives its letter in the case that Shift and Caps Lock make, any
// other key nothing. With AltGr (right Alt) or Mode_switch held, a key
// gives what it typed at that level or nothing, never its plain letter. Ctrl with a key gives its control character as the
// X keyboard makes it (Ctrl+H, I, M and [ are Backspace, Tab, Enter and
// Esc). The keypad's keys without Num Lock are the keys printed on them.
KeyResult translate_key(const KeyPress& press);

// What the window knows when a key event arrives.
struct KeyState {
  bool box_up = false;       // an error box waits for its answer
  bool box_grave = false;    // it only informs: Esc ends the program
  bool box_settled = false;  // it has been on screen long enough for an Esc to be meant
  bool halted = false;       // Pause halted the program
  // The Enter key (its scan code) that answered an error box and is still
  // held: its repeats are not the program's.
  SDL_Scancode answering_enter = SDL_SCANCODE_UNKNOWN;
  // That Enter was let go since: the person is answering the boxes, so an
  // Esc at one is meant, however new the box.
  bool enter_let_go = false;
};

struct KeyEvent {
  bool press = true;     // or a release
  bool repeat = false;   // a held key's repeat
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  KeyResult key;         // of a press
};

enum class Outcome {
  Nothing,         // the event goes no further
  Queue,           // the key goes to the program's key queue
  Continue,        // the box is answered: the program goes on
  End,             // the box is answered: the program ends
  Halt,            // the program halts (Pause)
  Resume,          // the halt ends; the key that ended it goes no further
  Quit,            // the program ends as when its window is closed (Break)
  NextScreenMode,  // Alt+Enter
};

struct Routed {
  Outcome outcome = Outcome::Nothing;
  KeyState next;  // the state after the event
};

Routed route_key(const KeyEvent& event, const KeyState& state);
