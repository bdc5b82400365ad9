// Turns freeglut's key callbacks into the runtime's key entries. Pure, so the
// whole table can be checked without a window.
#pragma once

#include "platform/backend.h"

struct KeyMods {
  // A Shift key is held (Caps Lock alone is not Shift). Tab comes with
  // Shift only as the marked press of key_events.h.
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

enum class KeyAction {
  Ignore,      // queue nothing (modifier, lock key, unknown key)
  Queue,       // queue `key`
  FullScreen,  // Alt+Enter: toggle full screen, never queued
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

// freeglut's keyboard callback: the character as the keyboard typed it
// (X11 has already applied Shift, Caps Lock and Ctrl).
KeyResult translate_glut_char(unsigned char ch, KeyMods mods);
// freeglut's special callback: a GLUT_KEY_* code.
KeyResult translate_glut_special(int key, KeyMods mods);
