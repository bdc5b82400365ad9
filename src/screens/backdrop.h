// The darkened picture behind every dialog and screen opened from the main
// screen.
#pragma once

// The screen as last drawn, copied into the backdrop image and darkened by
// half. Returns with the screen as the source and the backdrop as the
// destination.
void capture_backdrop();
// The first step of every dialog's frame: the screen cleared to the
// background colour and the backdrop copied onto it whole. The screen is left
// as the destination.
void draw_backdrop();
