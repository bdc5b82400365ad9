#pragma once

// Start-up up to the progress file: the window's title and icon, the screen
// and the sprite sheet, the game tables, the work images and panel corners,
// the controls and the font, and the starting state with the default
// bindings. The program, its tests, benchmarks and fuzz targets all start
// the tracker with it; picture paths are relative to the working folder.
void set_up_tracker();

// Start-up, the saved progress when there is a file of it, and then the
// main loop; never returns.
void tracker_main();
