// The tracker's lasting globals, and their reset to the zero-filled state of
// process start.
#include "tracker/state.h"

#include "game/controls.h"
#include "game/game_tables.h"
#include "screens/controls_screen.h"
#include "screens/count_dialog.h"
#include "screens/turn_dialog.h"
#include "text/font.h"
#include "tracker/main_loop.h"

ProgressState progress;
AnimationState anim;
ScreenImages images;

void reset_tracker_state() {
  progress = ProgressState{};
  anim = AnimationState{};
  images = ScreenImages{};
  game = GameTables{};
  controls = ControlTables{};
  fonts = FontTables{};
  highlight = HighlightState{};
  count_dialog = CountDialogState{};
  turn_dialog = TurnDialogState{};
  main_key = std::string{};
}
