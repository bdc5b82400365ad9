// The window's keys: SDL's key presses to the runtime's entries, and where
// each press or release goes while a box is up, the program is halted or
// Enter is held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/controls.h"
#include "platform/headless/headless.h"
#include "platform/window/key_pairing.h"
#include "platform/window/key_routing.h"

namespace {

struct KeyCase {
  std::string what;
  KeyPress press;
  KeyAction action;
  int ch;
  int scan;
};

KeyPress key(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mods = KMOD_NONE, std::string text = "") {
  return {sym, scancode, mods, std::move(text)};
}
KeyCase ch(const std::string& what, KeyPress press, int want_ch) {
  return {what, std::move(press), KeyAction::Queue, want_ch, 0};
}
KeyCase ext(const std::string& what, KeyPress press, int want_scan) {
  return {what, std::move(press), KeyAction::Queue, 0, want_scan};
}
KeyCase none(const std::string& what, KeyPress press) { return {what, std::move(press), KeyAction::Ignore, 0, 0}; }
KeyCase own(const std::string& what, KeyPress press, KeyAction action) {
  return {what, std::move(press), action, 0, 0};
}

TEST(WindowKeys, TranslatesEveryKindOfKey) {
  const uint16_t kShift = KMOD_LSHIFT, kCtrl = KMOD_LCTRL, kAlt = KMOD_LALT, kAltGr = KMOD_RALT,
                 kCaps = KMOD_CAPS, kNum = KMOD_NUM;
  const std::vector<KeyCase> cases = {
      // A printable key gives the text it typed: Shift, Caps Lock and the
      // layout are the keyboard's.
      ch("a", key('a', SDL_SCANCODE_A, 0, "a"), 'a'),
      ch("Shift+a", key('a', SDL_SCANCODE_A, kShift, "A"), 'A'),
      ch("Caps Lock a", key('a', SDL_SCANCODE_A, kCaps, "A"), 'A'),
      ch("Shift+a under Caps Lock", key('a', SDL_SCANCODE_A, kShift | kCaps, "a"), 'a'),
      ch("digit 1", key('1', SDL_SCANCODE_1, 0, "1"), '1'),
      ch("Shift+1", key('1', SDL_SCANCODE_1, kShift, "!"), '!'),
      ch("Shift+2 on a German layout", key('2', SDL_SCANCODE_2, kShift, "\""), '"'),
      ch("minus", key('-', SDL_SCANCODE_MINUS, 0, "-"), '-'),
      ch("Shift+/", key('/', SDL_SCANCODE_SLASH, kShift, "?"), '?'),
      ch("Space", key(' ', SDL_SCANCODE_SPACE, 0, " "), ' '),
      ch("Alt+a still a key", key('a', SDL_SCANCODE_A, kAlt, "a"), 'a'),
      ch("a layout's own letter", key(0xE9, SDL_SCANCODE_2, 0, "\xC3\xA9"), 0xE9),
      ch("and with Shift", key(0xE9, SDL_SCANCODE_2, kShift, "\xC3\x89"), 0xC9),
      ch("a Latin-1 sign", key('4', SDL_SCANCODE_4, kShift, "\xC2\xA7"), 0xA7),
      // Text that is no single Latin-1 character, or that an input method
      // composed, is not taken: a letter key gives its letter, another
      // key nothing.
      ch("a letter composed by a dead key", key('e', SDL_SCANCODE_E, 0, "\xC3\xA9"), 'e'),
      ch("and with Shift", key('e', SDL_SCANCODE_E, kShift, "\xC3\x89"), 'E'),
      ch("a letter whose text never came", key('q', SDL_SCANCODE_Q, 0), 'q'),
      ch("and with Shift", key('q', SDL_SCANCODE_Q, kShift), 'Q'),
      ch("and under Caps Lock", key('q', SDL_SCANCODE_Q, kCaps), 'Q'),
      ch("and with both", key('q', SDL_SCANCODE_Q, kShift | kCaps), 'q'),
      none("a digit whose text never came", key('1', SDL_SCANCODE_1)),
      // A layout of another script names its letter keys by its own
      // letters (Russian: the D key is U+0432), which no entry holds.
      none("a letter of another script", key(0x432, SDL_SCANCODE_D, 0, "\xD0\xB2")),
      none("and with Shift", key(0x432, SDL_SCANCODE_D, kShift, "\xD0\x92")),
      none("and under Caps Lock, its text never came", key(0x432, SDL_SCANCODE_D, kCaps)),
      ch("a digit on that layout", key('1', SDL_SCANCODE_1, 0, "1"), '1'),
      // AltGr (right Alt, or Mode_switch) reaches a key's other levels: the
      // text typed there, or nothing; never the key's plain letter.
      ch("AltGr+Q on a German layout", key('q', SDL_SCANCODE_Q, kAltGr, "@"), '@'),
      ch("AltGr+M on a German layout", key('m', SDL_SCANCODE_M, kAltGr, "\xC2\xB5"), 0xB5),
      none("AltGr+E, a euro sign", key('e', SDL_SCANCODE_E, kAltGr, "\xE2\x82\xAC")),
      none("AltGr with a letter that typed nothing", key('q', SDL_SCANCODE_Q, kAltGr)),
      ch("AltGr+Shift+M", key('m', SDL_SCANCODE_M, kAltGr | kShift, "\xC2\xBA"), 0xBA),
      ch("Mode_switch+Q", key('q', SDL_SCANCODE_Q, KMOD_MODE, "@"), '@'),
      ch("AltGr+7 on a German layout", key('7', SDL_SCANCODE_7, kAltGr, "{"), '{'),
      ch("right Alt on a layout without AltGr", key('q', SDL_SCANCODE_Q, kAltGr, "q"), 'q'),
      // Keys with a character of their own.
      ch("Enter", key(SDLK_RETURN, SDL_SCANCODE_RETURN), 13),
      ch("keypad Enter", key(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER), 13),
      ch("Esc", key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), 27),
      ch("Backspace", key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), 8),
      ch("Shift+Backspace", key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, kShift), 8),
      ch("Tab", key(SDLK_TAB, SDL_SCANCODE_TAB), 9),
      ext("Shift+Tab", key(SDLK_TAB, SDL_SCANCODE_TAB, kShift), 15),
      ext("Ctrl+Shift+Tab", key(SDLK_TAB, SDL_SCANCODE_TAB, kShift | kCtrl), 15),
      ext("Delete", key(SDLK_DELETE, SDL_SCANCODE_DELETE), 83),
      // Ctrl with a key gives its control character, as X11 makes it.
      ch("Ctrl+H", key('h', SDL_SCANCODE_H, kCtrl), 8),
      ch("Ctrl+Shift+H", key('h', SDL_SCANCODE_H, kCtrl | kShift), 8),
      ch("Ctrl+I", key('i', SDL_SCANCODE_I, kCtrl), 9),
      ext("Ctrl+Shift+I", key('i', SDL_SCANCODE_I, kCtrl | kShift), 15),
      ch("Ctrl+M", key('m', SDL_SCANCODE_M, kCtrl), 13),
      ch("Ctrl+[", key('[', SDL_SCANCODE_LEFTBRACKET, kCtrl), 27),
      ch("Ctrl+Z", key('z', SDL_SCANCODE_Z, kCtrl), 26),
      ch("Ctrl+3", key('3', SDL_SCANCODE_3, kCtrl), 27),
      ext("Ctrl+8", key('8', SDL_SCANCODE_8, kCtrl), 83),
      ch("Ctrl+1 types 1", key('1', SDL_SCANCODE_1, kCtrl, "1"), '1'),
      none("Ctrl+Space", key(' ', SDL_SCANCODE_SPACE, kCtrl)),
      none("Ctrl+2", key('2', SDL_SCANCODE_2, kCtrl)),
      ch("h without Ctrl", key('h', SDL_SCANCODE_H, 0, "h"), 'h'),
      ch("[ without Ctrl", key('[', SDL_SCANCODE_LEFTBRACKET, 0, "["), '['),
      // Extended keys.
      ext("F1", key(SDLK_F1, SDL_SCANCODE_F1), 59),
      ext("F5", key(SDLK_F5, SDL_SCANCODE_F5), 63),
      ext("F10", key(SDLK_F10, SDL_SCANCODE_F10), 68),
      ext("F11", key(SDLK_F11, SDL_SCANCODE_F11), 133),
      ext("F12", key(SDLK_F12, SDL_SCANCODE_F12), 134),
      ext("Shift+F1", key(SDLK_F1, SDL_SCANCODE_F1, kShift), 59),
      ext("Up", key(SDLK_UP, SDL_SCANCODE_UP), 72),
      ext("Down", key(SDLK_DOWN, SDL_SCANCODE_DOWN), 80),
      ext("Left", key(SDLK_LEFT, SDL_SCANCODE_LEFT), 75),
      ext("Right", key(SDLK_RIGHT, SDL_SCANCODE_RIGHT), 77),
      ext("Home", key(SDLK_HOME, SDL_SCANCODE_HOME), 71),
      ext("End", key(SDLK_END, SDL_SCANCODE_END), 79),
      ext("PgUp", key(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP), 73),
      ext("PgDn", key(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN), 81),
      ext("Shift+PgDn", key(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, kShift), 81),
      ext("Ins", key(SDLK_INSERT, SDL_SCANCODE_INSERT), 82),
      // The keypad types with Num Lock; without, its keys are the ones printed on them.
      ch("keypad 4 with Num Lock", key(SDLK_KP_4, SDL_SCANCODE_KP_4, kNum, "4"), '4'),
      ch("keypad / ", key(SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0, "/"), '/'),
      ext("keypad 4 without Num Lock", key(SDLK_KP_4, SDL_SCANCODE_KP_4), 75),
      ext("keypad 9 without Num Lock", key(SDLK_KP_9, SDL_SCANCODE_KP_9), 73),
      ext("keypad Delete", key(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD), 83),
      none("keypad 5 without Num Lock", key(SDLK_KP_5, SDL_SCANCODE_KP_5)),
      // Modifiers, lock keys and keys that type nothing queue nothing.
      none("Shift", key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, kShift)),
      none("Ctrl", key(SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL)),
      none("Alt", key(SDLK_LALT, SDL_SCANCODE_LALT, kAlt)),
      none("Super", key(SDLK_LGUI, SDL_SCANCODE_LGUI, KMOD_LGUI)),
      none("Caps Lock", key(SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, kCaps)),
      none("Num Lock", key(SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR)),
      none("Scroll Lock", key(SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK)),
      none("Menu", key(SDLK_APPLICATION, SDL_SCANCODE_APPLICATION)),
      none("a key SDL does not know", key(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN)),
      // The window's own keys.
      own("Alt+Enter", key(SDLK_RETURN, SDL_SCANCODE_RETURN, kAlt), KeyAction::FullScreen),
      own("Alt+keypad Enter", key(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT), KeyAction::FullScreen),
      own("Alt+Ctrl+M", key('m', SDL_SCANCODE_M, kAlt | kCtrl), KeyAction::FullScreen),
      own("Pause", key(SDLK_PAUSE, SDL_SCANCODE_PAUSE), KeyAction::Pause),
      own("Shift+Pause", key(SDLK_PAUSE, SDL_SCANCODE_PAUSE, kShift), KeyAction::Pause),
      own("Ctrl+Pause, Break", key(SDLK_PAUSE, SDL_SCANCODE_PAUSE, kCtrl), KeyAction::Break),
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const KeyResult got = translate_key(c.press);
    EXPECT_EQ(got.action, c.action);
    if (c.action == KeyAction::Queue) {
      EXPECT_EQ(got.key.ch, c.ch);
      EXPECT_EQ(got.key.scan, c.scan);
    }
  }
}

// The fixed keys that the screens compare key texts with are the texts that
// those keys of the window arrive as.
TEST(WindowKeys, FixedKeysArriveAsTheTextsTheScreensCompare) {
  struct Fixed {
    const char* what;
    KeyPress press;
    const std::string& text;
  };
  const Fixed cases[] = {
      {"Enter", key(SDLK_RETURN, SDL_SCANCODE_RETURN), kKeyEnter},
      {"Esc", key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), kKeyEsc},
      {"Backspace", key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), kKeyBackspace},
      {"Up", key(SDLK_UP, SDL_SCANCODE_UP), kKeyUp},
      {"Down", key(SDLK_DOWN, SDL_SCANCODE_DOWN), kKeyDown},
      {"F1", key(SDLK_F1, SDL_SCANCODE_F1), kKeyF1},
      {"F12", key(SDLK_F12, SDL_SCANCODE_F12), kKeyF12},
  };
  headless_begin();
  for (const Fixed& c : cases) {
    SCOPED_TRACE(c.what);
    const KeyResult got = translate_key(c.press);
    ASSERT_EQ(got.action, KeyAction::Queue);
    ASSERT_TRUE(rt_queue_key(got.key));
    EXPECT_EQ(rt_read_key(), c.text);
  }
  EXPECT_EQ(rt_read_key(), "");
}

// ---- pairing each press with its text -----------------------------------------

// SDL's events, by letter: 'd' a press of the key named by the next letter,
// 'r' a repeat of it, 'u' its release, 't' a text of the next letter, 'n'
// the program's news, 'w' a window event, 'f' the end of what SDL has
// queued. "d1t1" is the key 1 pressed and typing "1".
std::vector<SDL_Event> events(const std::string& script) {
  std::vector<SDL_Event> list;
  for (size_t i = 0; i < script.size(); ++i) {
    SDL_Event event{};
    const char what = script[i];
    if (what == 'd' || what == 'r' || what == 'u') {
      event.type = what == 'u' ? SDL_KEYUP : SDL_KEYDOWN;
      event.key.repeat = what == 'r';
      event.key.keysym.sym = script[++i];
    } else if (what == 't') {
      event.type = SDL_TEXTINPUT;
      event.text.text[0] = script[++i];
    } else if (what == 'n') {
      event.type = SDL_USEREVENT;
    } else if (what == 'w') {
      event.type = SDL_WINDOWEVENT;
      event.window.event = SDL_WINDOWEVENT_EXPOSED;
    } else {
      event.type = SDL_LASTEVENT;  // 'f': flush, below
    }
    list.push_back(event);
  }
  return list;
}

// What the pairing settles, in the same letters: "1:1" a press of key 1
// that typed "1", "1:" one that typed nothing, "^1" a release.
std::string paired(const std::string& script) {
  KeyPairing pairing;
  std::string out;
  auto take = [&] {
    KeyInput input;
    while (pairing.next(input)) {
      if (!out.empty()) out += ' ';
      const char key = static_cast<char>(input.key.keysym.sym);
      if (!input.press) out += '^';
      out += key;
      if (input.press) out.append(input.key.repeat ? "*:" : ":").append(input.text);
    }
  };
  for (const SDL_Event& event : events(script)) {
    if (event.type == SDL_LASTEVENT)
      pairing.flush();
    else
      pairing.feed(event);
    take();
  }
  return out;
}

TEST(WindowKeys, EachPressIsPairedWithItsOwnTextWhateverComesBetween) {
  struct Case {
    const char* what;
    const char* events;
    const char* presses;
  };
  const Case cases[] = {
      {"a press and its text", "d1t1f", "1:1"},
      {"the program's news between them", "d1nt1f", "1:1"},
      {"news and a window event between them", "d1nwnt1u1f", "1:1 ^1"},
      {"a run of presses, news everywhere", "nd1nt1nu1d-t-nnu-d2wt2u2nf", "1:1 ^1 -:- ^- 2:2 ^2"},
      {"a press that types nothing, then another press", "dEd1t1f", "E: 1:1"},
      {"a press that types nothing, then news, then its release", "dEnuEf", "E: ^E"},
      {"a release before the text settles the press", "d1u1t1f", "1: ^1"},
      {"a text with no press of its own is dropped", "txd1t1f", "1:1"},
      {"a second text is dropped", "d1t1t2f", "1:1"},
      {"held: each repeat has its text", "d1t1r1t1nr1t1u1f", "1:1 1*:1 1*:1 ^1"},
      {"the end of the queue settles a press that typed nothing", "dEf", "E:"},
      {"a press waits for its text until the queue's end", "d1n", ""},
      {"news alone settles nothing", "nwn", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(paired(c.events), c.presses);
  }
}

// ---- routing ----------------------------------------------------------------

constexpr SDL_Scancode kEnterKey = SDL_SCANCODE_RETURN;
constexpr SDL_Scancode kKeypadEnter = SDL_SCANCODE_KP_ENTER;

KeyEvent pressed(KeyAction action, uint8_t ch = 0, bool repeat = false, SDL_Scancode scancode = SDL_SCANCODE_A) {
  KeyEvent event;
  event.repeat = repeat;
  event.scancode = scancode;
  event.key = {action, KeyEntry{ch, 0}};
  return event;
}
KeyEvent typed(uint8_t ch, bool repeat = false, SDL_Scancode scancode = SDL_SCANCODE_A) {
  return pressed(KeyAction::Queue, ch, repeat, scancode);
}
KeyEvent enter(bool repeat = false, SDL_Scancode scancode = kEnterKey) { return typed(13, repeat, scancode); }
KeyEvent esc(bool repeat = false) { return typed(27, repeat, SDL_SCANCODE_ESCAPE); }
KeyEvent released(SDL_Scancode scancode) {
  KeyEvent event;
  event.press = false;
  event.scancode = scancode;
  return event;
}

KeyState box(bool settled = false) {
  KeyState state;
  state.box_up = true;
  state.box_settled = settled;
  return state;
}
KeyState grave_box() {
  KeyState state = box();
  state.box_grave = true;
  return state;
}
KeyState halted() {
  KeyState state;
  state.halted = true;
  return state;
}
KeyState answered_by_enter(SDL_Scancode scancode = kEnterKey) {
  KeyState state;
  state.answering_enter = scancode;
  return state;
}
KeyState let_go(KeyState state) {
  state.enter_let_go = true;
  return state;
}

TEST(WindowKeys, RouteEachPressByWhatTheWindowIsDoing) {
  struct Case {
    const char* what;
    KeyEvent event;
    KeyState state;
    Outcome outcome;
  };
  const Case cases[] = {
      {"a key goes to the program", typed('z'), {}, Outcome::Queue},
      {"a held key repeats", typed('z', true), {}, Outcome::Queue},
      {"a lone modifier goes nowhere", pressed(KeyAction::Ignore), {}, Outcome::Nothing},
      {"Pause halts", pressed(KeyAction::Pause), {}, Outcome::Halt},
      {"held Pause halts once", pressed(KeyAction::Pause, 0, true), {}, Outcome::Nothing},
      {"Pause at a box is ignored", pressed(KeyAction::Pause), box(true), Outcome::Nothing},
      {"Break ends the program", pressed(KeyAction::Break), {}, Outcome::Quit},
      {"Break at a box too", pressed(KeyAction::Break), box(), Outcome::Quit},
      {"Break while halted too", pressed(KeyAction::Break), halted(), Outcome::Quit},
      {"Alt+Enter steps the screen mode", pressed(KeyAction::FullScreen), {}, Outcome::NextScreenMode},
      {"held Alt+Enter takes one step", pressed(KeyAction::FullScreen, 0, true), {}, Outcome::Nothing},
      {"Alt+Enter at a box too", pressed(KeyAction::FullScreen), box(), Outcome::NextScreenMode},
      // Halted, the next key press only ends the halt, whatever the key.
      {"halted: a key ends the halt", typed('a'), halted(), Outcome::Resume},
      {"halted: a lone Shift ends it", pressed(KeyAction::Ignore, 0, false, SDL_SCANCODE_LSHIFT), halted(),
       Outcome::Resume},
      {"halted: Pause ends it", pressed(KeyAction::Pause), halted(), Outcome::Resume},
      {"halted: Alt+Enter ends it", pressed(KeyAction::FullScreen), halted(), Outcome::Resume},
      {"halted: a repeat does not", typed('a', true), halted(), Outcome::Nothing},
      // At a box: Enter continues, held or not; Esc ends once the box has
      // been seen; other keys wait for the program.
      {"box: Enter continues", enter(), box(), Outcome::Continue},
      {"box: a held Enter continues", enter(true), box(), Outcome::Continue},
      {"box: keypad Enter continues", enter(false, kKeypadEnter), box(), Outcome::Continue},
      {"box: Esc typed ahead", esc(), box(false), Outcome::Nothing},
      {"box: Esc once the box is seen", esc(), box(true), Outcome::End},
      {"box: Esc held from before", esc(true), box(true), Outcome::Nothing},
      {"box: Esc after Enter was let go", esc(), let_go(box(false)), Outcome::End},
      {"box: held Esc after Enter was let go", esc(true), let_go(box(false)), Outcome::Nothing},
      {"box: another key waits for the program", typed('y'), box(true), Outcome::Queue},
      {"box: F1 waits for the program", pressed(KeyAction::Queue, 0, false, SDL_SCANCODE_F1), box(),
       Outcome::Queue},
      {"grave box: Enter does not continue", enter(), grave_box(), Outcome::Nothing},
      {"grave box: any Esc ends", esc(true), grave_box(), Outcome::End},
      // The Enter that answered a box: its repeats are not the program's.
      {"no box: Enter goes to the program", enter(), {}, Outcome::Queue},
      {"no box: the answering Enter's repeat", enter(true), answered_by_enter(), Outcome::Nothing},
      {"no box: the answering Enter pressed anew", enter(), answered_by_enter(), Outcome::Queue},
      {"no box: another Enter key's repeat", enter(true, kKeypadEnter), answered_by_enter(), Outcome::Queue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(route_key(c.event, c.state).outcome, c.outcome);
  }
}

// Runs events through the routing from a state, with a box put up or
// taken away between them as the program would; gives the outcomes.
std::vector<Outcome> run(KeyState& state, const std::vector<KeyEvent>& events, bool box_after_each) {
  std::vector<Outcome> outcomes;
  for (const KeyEvent& event : events) {
    const Routed routed = route_key(event, state);
    outcomes.push_back(routed.outcome);
    state = routed.next;
    state.box_up = box_after_each;
    state.box_settled = false;
  }
  return outcomes;
}

TEST(WindowKeys, AHeldEnterAnswersBoxesUntilLetGoAndThenAnEscIsMeant) {
  using O = Outcome;
  KeyState state;
  // Enter reaches the program, whose save brings box after box; the held
  // key's repeats answer them all.
  EXPECT_EQ(run(state, {enter(), enter(true), enter(true)}, true), (std::vector<O>{O::Queue, O::Continue, O::Continue}));
  // The boxes stop; its repeats go nowhere until it is let go.
  EXPECT_EQ(run(state, {enter(true), enter(true)}, false), (std::vector<O>{O::Continue, O::Nothing}));
  EXPECT_EQ(run(state, {released(kEnterKey)}, true), std::vector<O>{O::Nothing});
  // Let go at a box, which has just come up: an Esc now is meant.
  EXPECT_EQ(run(state, {esc()}, false), std::vector<O>{O::End});
}

TEST(WindowKeys, AnEscIsMeantAfterEnterWasLetGoOnlyUntilAnotherKey) {
  using O = Outcome;
  KeyState state = box();
  EXPECT_EQ(run(state, {enter(), released(kEnterKey), typed('z')}, true),
            (std::vector<O>{O::Continue, O::Nothing, O::Queue}));
  // A new box, and an Esc typed ahead of it: not meant.
  EXPECT_EQ(run(state, {esc()}, true), std::vector<O>{O::Nothing});
  // The release of another key does not count.
  state = answered_by_enter();
  state.box_up = true;
  EXPECT_EQ(run(state, {released(SDL_SCANCODE_Z), esc()}, true), (std::vector<O>{O::Nothing, O::Nothing}));
}

}  // namespace
