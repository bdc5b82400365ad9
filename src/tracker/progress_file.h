#pragma once

// tracker.dat: 398 bytes, read once at start-up and written every pass.
void load_progress();
void save_progress();
