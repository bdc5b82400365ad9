#include "platform/window/glut_keys.h"

#include <GL/freeglut.h>

namespace {

KeyResult queue_char(uint8_t ch) { return {KeyAction::Queue, KeyEntry{ch, 0}}; }
KeyResult queue_scan(uint8_t code) { return {KeyAction::Queue, KeyEntry{0, code}}; }

}  // namespace

KeyResult translate_glut_char(unsigned char ch, KeyMods mods) {
  // Ctrl with H, I, M or [ is Backspace, Tab, Enter or Esc. X11 usually
  // hands over the control character already; some set-ups give the letter.
  if (mods.ctrl) {
    switch (ch) {
      case 'h': case 'H': ch = 8; break;
      case 'i': case 'I': ch = 9; break;
      case 'm': case 'M': ch = 13; break;
      case '[': ch = 27; break;
      default: break;
    }
  }
  if (ch == 13 && mods.alt) return {KeyAction::FullScreen, {}};
  if (ch == 0) return {};                       // Ctrl+Space and the like: no key text
  if (ch == 127) return queue_scan(scan::kDel);  // X11 types Delete as DEL
  if (ch == 9 && mods.shift) return queue_scan(scan::kBackTab);
  return queue_char(ch);
}

KeyResult translate_glut_special(int key, KeyMods) {
  if (key >= GLUT_KEY_F1 && key <= GLUT_KEY_F10)
    return queue_scan(static_cast<uint8_t>(scan::kF1 + (key - GLUT_KEY_F1)));
  switch (key) {
    case GLUT_KEY_F11: return queue_scan(scan::kF11);
    case GLUT_KEY_F12: return queue_scan(scan::kF12);
    case GLUT_KEY_UP: return queue_scan(scan::kUp);
    case GLUT_KEY_DOWN: return queue_scan(scan::kDown);
    case GLUT_KEY_LEFT: return queue_scan(scan::kLeft);
    case GLUT_KEY_RIGHT: return queue_scan(scan::kRight);
    case GLUT_KEY_HOME: return queue_scan(scan::kHome);
    case GLUT_KEY_END: return queue_scan(scan::kEnd);
    case GLUT_KEY_PAGE_UP: return queue_scan(scan::kPgUp);
    case GLUT_KEY_PAGE_DOWN: return queue_scan(scan::kPgDn);
    case GLUT_KEY_INSERT: return queue_scan(scan::kIns);
    case GLUT_KEY_DELETE: return queue_scan(scan::kDel);  // keypad Delete
    default: return {};  // Shift, Ctrl, Alt, Super, Num Lock, keypad 5, ...
  }
}
