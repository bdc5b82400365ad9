// Key presses as freeglut's connection reads them. A hook on the connection
// sees every press and release of the window's keys in the order they were
// typed, as each is read and before freeglut turns it into a callback or
// drops it:
// - it keeps which keys are held, so that a held key's repeats (presses
//   with no release between) are told from new presses;
// - Pause and Break go no further: the first halts the program until the
//   next key press, the second ends it;
// - while the program is halted, the next press of any key but a lone
//   Shift, Ctrl, Alt or Super ends the halt and goes no further, whether or
//   not freeglut knows the key (Scroll Lock, Ctrl+Space);
// - Shift+Tab, and any key that types ISO_Left_Tab, is turned into a plain
//   Tab, which freeglut delivers (it drops ISO_Left_Tab, having no
//   character and no special key for it).
// What the hook found goes with the press as its pointer position, which
// the key callbacks get and nothing else uses: X coordinates are 16-bit,
// so a press the hook marked can never be mistaken for one it did not.
#pragma once

#include <X11/Xlib.h>

// What the hook found about the press a key callback is given.
struct PressFacts {
  bool marked = false;    // seen by the hook; nothing below holds otherwise
  bool repeat = false;    // the key was held down already
  bool shift = false;     // a Shift key was down (Caps Lock is not Shift)
  bool back_tab = false;  // Shift+Tab, delivered as Tab
};

// The program's halt, which the hook drives. Called on the thread that
// reads the connection; none of them may call Xlib.
struct HaltControl {
  void (*pause_pressed)(bool is_break);  // Pause pressed anew; Ctrl+Pause or Break: is_break
  bool (*halted)();
  void (*resume)();
};

// Hooks the connection's key events from now on, with the keymap as it is.
void watch_key_events(Display* display, HaltControl halt);

// Reads which keys are modifiers, Pause, Break and back tabs, from the
// keyboard as the server now maps it: at the start and after every change
// of the keymap. Any connection to the same server will do.
void read_keymap(Display* display);

// Forgets which keys are held: their releases go to another window once
// this one has lost the focus.
void forget_held_keys();

// What the hook found about a press, from the pointer position that a key
// callback was given.
PressFacts press_facts(int x, int y);
