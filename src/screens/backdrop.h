// What the dialogs and screens opened from the main screen stand on: the
// darkened backdrop, and the black box that grows when one of them opens.
#pragma once

// The screen as last drawn, copied into the backdrop image and darkened by
// half. Returns with the screen as the source and the backdrop as the
// destination.
void capture_backdrop();
// The first step of every dialog's frame: the screen cleared to the
// background colour and the backdrop copied onto it whole. The screen is left
// as the destination.
void draw_backdrop();
// The opening: a black box growing over the main screen's last frame, drawn
// straight onto the screen, four frames long. Frame i (0 to 3) adds the box
// from (left - grow_x * i, top - grow_y * i) to (right + grow_x * i,
// bottom + grow_y * i) over the smaller ones and presents it. No key is
// read meanwhile: keys pressed now wait in the queue.
void draw_opening(int left, int top, int right, int bottom, int grow_x, int grow_y);
