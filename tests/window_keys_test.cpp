// The window's key translation: freeglut callbacks to the runtime's entries.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/controls.h"
#include "platform/headless/headless.h"
#include "platform/window/glut_keys.h"

namespace {

struct KeyCase {
  std::string what;
  bool special;  // special callback (GLUT_KEY_*) or keyboard callback
  int code;
  KeyMods mods;
  KeyAction action;
  int ch;
  int scan;
};

constexpr KeyMods kNone{};
constexpr KeyMods kShift{true, false, false};
constexpr KeyMods kCtrl{false, true, false};
constexpr KeyMods kAlt{false, false, true};
constexpr KeyMods kCtrlShift{true, true, false};

KeyCase ch(const std::string& what, int code, KeyMods mods, int want_ch) {
  return {what, false, code, mods, KeyAction::Queue, want_ch, 0};
}
KeyCase ext(const std::string& what, bool special, int code, KeyMods mods, int want_scan) {
  return {what, special, code, mods, KeyAction::Queue, 0, want_scan};
}
KeyCase none(const std::string& what, bool special, int code, KeyMods mods = kNone) {
  return {what, special, code, mods, KeyAction::Ignore, 0, 0};
}

TEST(WindowKeys, TranslatesEveryKindOfKey) {
  std::vector<KeyCase> cases = {
      // Letters arrive as typed: X11 has applied Shift and Caps Lock.
      ch("a", 'a', kNone, 'a'),
      ch("Shift+a", 'A', kShift, 'A'),
      ch("Caps Lock a", 'A', kNone, 'A'),
      ch("Shift+a under Caps Lock", 'a', kShift, 'a'),
      ch("z", 'z', kNone, 'z'),
      ch("digit 1", '1', kNone, '1'),
      ch("digit 0", '0', kNone, '0'),
      ch("Shift+1", '!', kShift, '!'),
      ch("Shift+2", '@', kShift, '@'),
      ch("minus", '-', kNone, '-'),
      ch("Shift+/", '?', kShift, '?'),
      ch("tilde", '~', kShift, '~'),
      ch("backslash", '\\', kNone, '\\'),
      ch("Enter", 13, kNone, 13),
      ch("Esc", 27, kNone, 27),
      ch("Backspace", 8, kNone, 8),
      ch("Shift+Backspace", 8, kShift, 8),
      ch("Tab", 9, kNone, 9),
      ch("Space", ' ', kNone, ' '),
      ch("Shift+Space", ' ', kShift, ' '),
      ch("high byte", 0xE9, kNone, 0xE9),
      ch("Ctrl+Z as typed", 26, kCtrl, 26),
      ext("Delete as DEL", false, 127, kNone, 83),
      ext("Shift+Delete", false, 127, kShift, 83),
      ext("Shift+Tab", false, 9, kShift, 15),
      ext("Ctrl+Shift+Tab", false, 9, kCtrlShift, 15),
      // Ctrl with H, I, M, [: as control characters and as plain letters.
      ch("Ctrl+H control char", 8, kCtrl, 8),
      ch("Ctrl+I control char", 9, kCtrl, 9),
      ch("Ctrl+M control char", 13, kCtrl, 13),
      ch("Ctrl+[ control char", 27, kCtrl, 27),
      ch("Ctrl+h letter", 'h', kCtrl, 8),
      ch("Ctrl+Shift+H letter", 'H', kCtrlShift, 8),
      ch("Ctrl+i letter", 'i', kCtrl, 9),
      ch("Ctrl+m letter", 'm', kCtrl, 13),
      ch("Ctrl+[ bracket", '[', kCtrl, 27),
      ch("h without Ctrl", 'h', kNone, 'h'),
      ch("[ without Ctrl", '[', kNone, '['),
      none("Ctrl+Space gives NUL", false, 0, kCtrl),
      // Extended keys.
      ext("F1", true, GLUT_KEY_F1, kNone, 59),
      ext("F2", true, GLUT_KEY_F2, kNone, 60),
      ext("F3", true, GLUT_KEY_F3, kNone, 61),
      ext("F4", true, GLUT_KEY_F4, kNone, 62),
      ext("F5", true, GLUT_KEY_F5, kNone, 63),
      ext("F6", true, GLUT_KEY_F6, kNone, 64),
      ext("F7", true, GLUT_KEY_F7, kNone, 65),
      ext("F8", true, GLUT_KEY_F8, kNone, 66),
      ext("F9", true, GLUT_KEY_F9, kNone, 67),
      ext("F10", true, GLUT_KEY_F10, kNone, 68),
      ext("F11", true, GLUT_KEY_F11, kNone, 133),
      ext("F12", true, GLUT_KEY_F12, kNone, 134),
      ext("Shift+F1", true, GLUT_KEY_F1, kShift, 59),
      ext("Up", true, GLUT_KEY_UP, kNone, 72),
      ext("Down", true, GLUT_KEY_DOWN, kNone, 80),
      ext("Left", true, GLUT_KEY_LEFT, kNone, 75),
      ext("Right", true, GLUT_KEY_RIGHT, kNone, 77),
      ext("Home", true, GLUT_KEY_HOME, kNone, 71),
      ext("End", true, GLUT_KEY_END, kNone, 79),
      ext("PgUp", true, GLUT_KEY_PAGE_UP, kNone, 73),
      ext("PgDn", true, GLUT_KEY_PAGE_DOWN, kNone, 81),
      ext("Shift+PgDn", true, GLUT_KEY_PAGE_DOWN, kShift, 81),
      ext("Ins", true, GLUT_KEY_INSERT, kNone, 82),
      ext("keypad Delete", true, GLUT_KEY_DELETE, kNone, 83),
      // Modifiers and lock keys queue nothing.
      none("Shift left", true, GLUT_KEY_SHIFT_L),
      none("Shift right", true, GLUT_KEY_SHIFT_R, kShift),
      none("Ctrl left", true, GLUT_KEY_CTRL_L),
      none("Ctrl right", true, GLUT_KEY_CTRL_R, kCtrl),
      none("Alt left", true, GLUT_KEY_ALT_L),
      none("Alt right", true, GLUT_KEY_ALT_R, kAlt),
      none("Super left", true, GLUT_KEY_SUPER_L),
      none("Super right", true, GLUT_KEY_SUPER_R),
      none("Num Lock", true, GLUT_KEY_NUM_LOCK),
      none("keypad 5 without Num Lock", true, GLUT_KEY_BEGIN),
      none("unknown special", true, 0x7F),
      // Alt+Enter toggles full screen and is never a key.
      {"Alt+Enter", false, 13, kAlt, KeyAction::FullScreen, 0, 0},
      {"Alt+Ctrl+M", false, 'm', KeyMods{false, true, true}, KeyAction::FullScreen, 0, 0},
      ch("Alt+a still a key", 'a', kAlt, 'a'),
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const KeyResult got = c.special ? translate_glut_special(c.code, c.mods)
                                    : translate_glut_char(static_cast<unsigned char>(c.code), c.mods);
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
    bool special;
    int code;
    const std::string& text;
  };
  const Fixed cases[] = {
      {"Enter", false, 13, kKeyEnter},          {"Esc", false, 27, kKeyEsc},
      {"Backspace", false, 8, kKeyBackspace},   {"Up", true, GLUT_KEY_UP, kKeyUp},
      {"Down", true, GLUT_KEY_DOWN, kKeyDown},  {"F1", true, GLUT_KEY_F1, kKeyF1},
      {"F12", true, GLUT_KEY_F12, kKeyF12},
  };
  headless_begin();
  for (const Fixed& c : cases) {
    SCOPED_TRACE(c.what);
    const KeyResult got = c.special ? translate_glut_special(c.code, kNone)
                                    : translate_glut_char(static_cast<unsigned char>(c.code), kNone);
    ASSERT_EQ(got.action, KeyAction::Queue);
    ASSERT_TRUE(rt_queue_key(got.key));
    EXPECT_EQ(rt_read_key(), c.text);
  }
  EXPECT_EQ(rt_read_key(), "");
}

}  // namespace
