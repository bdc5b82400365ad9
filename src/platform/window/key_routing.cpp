#include "platform/window/key_routing.h"

#include <SDL2/SDL_keycode.h>

namespace {

KeyResult queue_char(uint8_t ch) { return {KeyAction::Queue, KeyEntry{ch, 0}}; }
KeyResult queue_scan(uint8_t code) { return {KeyAction::Queue, KeyEntry{0, code}}; }

// The one character of a UTF-8 text when it is a character of Latin-1 that
// types something (32..126, 160..255); else 0.
uint8_t latin1_char(const std::string& text) {
  if (text.size() == 1) {
    const auto c = static_cast<unsigned char>(text[0]);
    return c >= 32 && c < 127 ? c : 0;
  }
  if (text.size() == 2) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const auto next = static_cast<unsigned char>(text[1]);
    if ((lead == 0xC2 || lead == 0xC3) && (next & 0xC0) == 0x80) {
      const int c = ((lead & 0x1F) << 6) | (next & 0x3F);
      return c >= 160 ? static_cast<uint8_t>(c) : 0;
    }
  }
  return 0;
}

// Latin-1 letters in both cases; lower_letter gives 0 for any other code.
int lower_letter(int c) {
  if (c >= 'a' && c <= 'z') return c;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  return 0;
}
int upper_letter(int lower) { return lower <= 'z' ? lower - 'a' + 'A' : lower - 0x20; }

// What Ctrl makes of a key, as the X keyboard makes it: the control
// character, 0 for none (Ctrl+Space, Ctrl+2), or -1 where Ctrl changes
// nothing and the key types what it types.
int control_char(SDL_Keycode sym) {
  if (sym == ' ' || sym == '2') return 0;
  if (sym >= '@' && sym <= '~') return sym & 0x1F;
  if (sym >= '3' && sym <= '7') return sym - '3' + 27;
  if (sym == '8') return 127;
  if (sym == '/') return 31;
  return -1;
}

// What the keypad's keys are without Num Lock: the keys printed on them.
KeyResult keypad_key(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_7: return queue_scan(scan::kHome);
    case SDLK_KP_8: return queue_scan(scan::kUp);
    case SDLK_KP_9: return queue_scan(scan::kPgUp);
    case SDLK_KP_4: return queue_scan(scan::kLeft);
    case SDLK_KP_6: return queue_scan(scan::kRight);
    case SDLK_KP_1: return queue_scan(scan::kEnd);
    case SDLK_KP_2: return queue_scan(scan::kDown);
    case SDLK_KP_3: return queue_scan(scan::kPgDn);
    case SDLK_KP_0: return queue_scan(scan::kIns);
    case SDLK_KP_PERIOD: return queue_scan(scan::kDel);
    default: return {};  // keypad 5, and the keys that only type
  }
}

// A key with a character of its own (Enter, Tab, Ctrl with a letter...),
// as the character makes it.
KeyResult by_char(int ch, uint16_t mods) {
  if (ch == 13 && (mods & KMOD_ALT)) return {KeyAction::FullScreen, {}};
  if (ch == 0) return {};
  if (ch == 127) return queue_scan(scan::kDel);
  if (ch == 9 && (mods & KMOD_SHIFT)) return queue_scan(scan::kBackTab);
  return queue_char(static_cast<uint8_t>(ch));
}

// The keys that are the same whatever the layout.
bool named_key(SDL_Keycode sym, uint16_t mods, KeyResult& result) {
  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    result = queue_scan(static_cast<uint8_t>(scan::kF1 + (sym - SDLK_F1)));
    return true;
  }
  switch (sym) {
    case SDLK_RETURN: case SDLK_RETURN2: case SDLK_KP_ENTER: result = by_char(13, mods); return true;
    case SDLK_ESCAPE: result = queue_char(27); return true;
    case SDLK_BACKSPACE: result = queue_char(8); return true;
    case SDLK_TAB: result = by_char(9, mods); return true;
    case SDLK_DELETE: result = queue_scan(scan::kDel); return true;
    case SDLK_F11: result = queue_scan(scan::kF11); return true;
    case SDLK_F12: result = queue_scan(scan::kF12); return true;
    case SDLK_UP: result = queue_scan(scan::kUp); return true;
    case SDLK_DOWN: result = queue_scan(scan::kDown); return true;
    case SDLK_LEFT: result = queue_scan(scan::kLeft); return true;
    case SDLK_RIGHT: result = queue_scan(scan::kRight); return true;
    case SDLK_HOME: result = queue_scan(scan::kHome); return true;
    case SDLK_END: result = queue_scan(scan::kEnd); return true;
    case SDLK_PAGEUP: result = queue_scan(scan::kPgUp); return true;
    case SDLK_PAGEDOWN: result = queue_scan(scan::kPgDn); return true;
    case SDLK_INSERT: result = queue_scan(scan::kIns); return true;
    default: return false;
  }
}

}  // namespace

KeyResult translate_key(const KeyPress& press) {
  if (press.scancode == SDL_SCANCODE_PAUSE || press.sym == SDLK_PAUSE)
    return {(press.mods & KMOD_CTRL) ? KeyAction::Break : KeyAction::Pause, {}};
  KeyResult result;
  if (named_key(press.sym, press.mods, result)) return result;
  if ((press.mods & KMOD_CTRL) && press.sym < 128) {
    const int ch = control_char(press.sym);
    if (ch >= 0) return by_char(ch, press.mods);
  }
  if (press.sym >= SDLK_KP_DIVIDE && press.sym <= SDLK_KP_PERIOD) {
    const uint8_t typed = latin1_char(press.text);
    return typed != 0 ? queue_char(typed) : keypad_key(press.sym);
  }
  // A key that types: what it typed, unless an input method made it. At
  // the levels that AltGr (or Mode_switch) reaches, the layout types what
  // it has there, so the text alone tells.
  const uint8_t typed = latin1_char(press.text);
  if (press.mods & (KMOD_RALT | KMOD_MODE)) return typed != 0 ? queue_char(typed) : KeyResult{};
  const int letter = press.sym < 256 ? lower_letter(press.sym) : 0;
  if (typed != 0 && (letter == 0 || lower_letter(typed) == letter)) return queue_char(typed);
  if (letter == 0) return {};
  const bool upper = ((press.mods & KMOD_SHIFT) != 0) != ((press.mods & KMOD_CAPS) != 0);
  return queue_char(static_cast<uint8_t>(upper ? upper_letter(letter) : letter));
}

Routed route_key(const KeyEvent& event, const KeyState& state) {
  Routed routed{Outcome::Nothing, state};
  KeyState& next = routed.next;
  if (!event.press) {
    if (event.scancode == state.answering_enter && state.answering_enter != SDL_SCANCODE_UNKNOWN) {
      next.answering_enter = SDL_SCANCODE_UNKNOWN;
      next.enter_let_go = true;
    }
    return routed;
  }
  const KeyResult& key = event.key;
  if (key.action == KeyAction::Break) {
    routed.outcome = Outcome::Quit;
    return routed;
  }
  // While halted, the next key pressed, whatever it is, only ends the halt.
  if (state.halted) {
    if (!event.repeat) {
      routed.outcome = Outcome::Resume;
      next.halted = false;
    }
    return routed;
  }
  if (event.repeat && key.action != KeyAction::Queue) return routed;
  switch (key.action) {
    case KeyAction::Pause:
      if (!state.box_up) {  // a box waits for Enter or Esc, not for a halt
        routed.outcome = Outcome::Halt;
        next.halted = true;
      }
      return routed;
    case KeyAction::FullScreen:
      routed.outcome = Outcome::NextScreenMode;
      return routed;
    case KeyAction::Ignore:
    case KeyAction::Break:  // handled above
      return routed;
    case KeyAction::Queue:
      break;
  }
  const uint8_t ch = key.key.ch;
  if (ch == 13 && !event.repeat) next.answering_enter = SDL_SCANCODE_UNKNOWN;
  if (!event.repeat && !(state.box_up && ch == 27)) next.enter_let_go = false;
  if (state.box_up && ch == 13) {
    // Enter continues at once, held or not, so a run of boxes can be held
    // through; a grave error's box takes only Esc.
    if (!state.box_grave) {
      routed.outcome = Outcome::Continue;
      next.box_up = false;
      next.answering_enter = event.scancode;
    }
    return routed;
  }
  if (state.box_up && ch == 27) {
    // Esc ends the program only when pressed anew once the box has been
    // seen: an Esc typed ahead, or held from before the box, does not.
    if (state.box_grave || (!event.repeat && (state.box_settled || state.enter_let_go))) {
      routed.outcome = Outcome::End;
      next.box_up = false;
    }
    return routed;
  }
  if (ch == 13 && event.repeat && event.scancode == state.answering_enter) return routed;
  routed.outcome = Outcome::Queue;  // other keys typed at a box wait for the program
  return routed;
}
