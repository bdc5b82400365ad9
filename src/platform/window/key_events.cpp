#include "platform/window/key_events.h"

#include <bitset>
#include <climits>

// Xlibint.h: the hook on the conversion of events as they are read. It
// defines min and max as macros, so it comes after the standard headers.
#include <X11/XKBlib.h>
#include <X11/Xlibint.h>
#include <X11/keysym.h>
#undef min
#undef max

namespace {

constexpr int kMark = INT_MIN;  // no pointer position is ever this
enum PressFlag : int { kRepeat = 1, kShift = 2, kBackTab = 4 };

constexpr int kKeycodes = 256;  // X keycodes are 8-bit
constexpr int kGroups = 4;

using KeySet = std::bitset<kKeycodes>;

// The keyboard as the server maps it, read by read_keymap.
struct Keymap {
  KeySet modifier;    // a lone Shift, Ctrl, Alt, Super and the like
  KeySet pause;       // Pause or Break on any of the key's levels
  KeySet break_only;  // Break without Ctrl
  // The keys that type Shift+Tab, by keyboard group, without and with Shift.
  KeySet back_tab[kGroups][2];
  KeyCode tab[kGroups] = {};  // a key that types Tab in the group, unshifted
};

Keymap keymap;
KeySet held;
HaltControl halt{};
Bool (*convert_press)(Display*, XEvent*, xEvent*) = nullptr;
Bool (*convert_release)(Display*, XEvent*, xEvent*) = nullptr;

bool is_modifier(KeySym sym) {
  switch (sym) {
    case XK_Shift_L: case XK_Shift_R:
    case XK_Control_L: case XK_Control_R:
    case XK_Alt_L: case XK_Alt_R:
    case XK_Meta_L: case XK_Meta_R:
    case XK_Super_L: case XK_Super_R:
    case XK_Hyper_L: case XK_Hyper_R:
    case XK_ISO_Level3_Shift: case XK_ISO_Level5_Shift:
    case XK_Mode_switch:
      return true;
    default:
      return false;
  }
}

int group_of(unsigned state) { return static_cast<int>((state >> 13) & 3); }

// Turns a press of Shift+Tab into a press of Tab. The key is one that types
// Tab unshifted, in the press's group when the keymap has one there, else
// in the first group.
void make_plain_tab(XKeyEvent& key) {
  const int group = group_of(key.state);
  key.state &= ~static_cast<unsigned>(ShiftMask);
  if (keymap.tab[group] != 0) {
    key.keycode = keymap.tab[group];
  } else if (keymap.tab[0] != 0) {
    key.keycode = keymap.tab[0];
    key.state &= ~(3u << 13);
  }
}

Bool on_press_read(Display* display, XEvent* event, xEvent* wire) {
  if (!convert_press(display, event, wire)) return False;
  XKeyEvent& key = event->xkey;
  if (key.keycode >= kKeycodes) return True;
  const bool repeat = held.test(key.keycode);
  held.set(key.keycode);

  if (keymap.pause.test(key.keycode)) {
    if (!repeat)
      halt.pause_pressed((key.state & ControlMask) != 0 || keymap.break_only.test(key.keycode));
    return False;
  }
  if (halt.halted()) {
    if (keymap.modifier.test(key.keycode)) return True;  // freeglut queues no modifier
    if (!repeat) halt.resume();
    return False;  // the key that ends the halt goes no further, nor do repeats
  }

  int flags = repeat ? kRepeat : 0;
  const bool shift = (key.state & ShiftMask) != 0;
  if (shift) flags |= kShift;
  if (keymap.back_tab[group_of(key.state)][shift ? 1 : 0].test(key.keycode)) {
    make_plain_tab(key);
    flags |= kBackTab;
  }
  key.x = kMark;
  key.y = flags;
  return True;
}

Bool on_release_read(Display* display, XEvent* event, xEvent* wire) {
  if (!convert_release(display, event, wire)) return False;
  if (event->type == KeyRelease && event->xkey.keycode < kKeycodes) held.reset(event->xkey.keycode);
  return True;
}

}  // namespace

void read_keymap(Display* display) {
  if (display == nullptr) return;
  XkbDescPtr xkb = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
  if (xkb == nullptr) return;  // no keyboard extension: keys go as freeglut gives them
  Keymap next;
  // The key's symbol in a group, unshifted or with Shift, as XLookupString
  // (and so freeglut) would find it.
  auto typed = [xkb](int code, int group, bool shift) {
    unsigned int mods = 0;
    KeySym sym = NoSymbol;
    const unsigned state = (static_cast<unsigned>(group) << 13) | (shift ? ShiftMask : 0u);
    if (!XkbTranslateKeyCode(xkb, static_cast<KeyCode>(code), state, &mods, &sym)) return KeySym{NoSymbol};
    return sym;
  };
  for (int code = xkb->min_key_code; code <= xkb->max_key_code && code < kKeycodes; ++code) {
    const KeySym plain = typed(code, 0, false);
    if (is_modifier(plain)) next.modifier.set(code);
    if (plain == XK_Break) next.break_only.set(code);
    const KeySym* syms = XkbKeySymsPtr(xkb, code);
    for (int i = 0; i < XkbKeyNumSyms(xkb, code); ++i)
      if (syms[i] == XK_Pause || syms[i] == XK_Break) next.pause.set(code);
    for (int group = 0; group < kGroups; ++group) {
      const KeySym unshifted = typed(code, group, false);
      const KeySym shifted = typed(code, group, true);
      if (unshifted == XK_ISO_Left_Tab) next.back_tab[group][0].set(code);
      if (shifted == XK_ISO_Left_Tab || shifted == XK_Tab) next.back_tab[group][1].set(code);
      if (unshifted == XK_Tab && next.tab[group] == 0) next.tab[group] = static_cast<KeyCode>(code);
    }
  }
  XkbFreeKeyboard(xkb, 0, True);
  keymap = next;
}

void watch_key_events(Display* display, HaltControl control) {
  if (display == nullptr || convert_press != nullptr || control.pause_pressed == nullptr ||
      control.halted == nullptr || control.resume == nullptr)
    return;
  halt = control;
  read_keymap(display);
  convert_press = XESetWireToEvent(display, KeyPress, on_press_read);
  convert_release = XESetWireToEvent(display, KeyRelease, on_release_read);
}

void forget_held_keys() { held.reset(); }

PressFacts press_facts(int x, int y) {
  PressFacts facts;
  if (x != kMark) return facts;
  facts.marked = true;
  facts.repeat = (y & kRepeat) != 0;
  facts.shift = (y & kShift) != 0;
  facts.back_tab = (y & kBackTab) != 0;
  return facts;
}
