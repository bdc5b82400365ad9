#pragma once

// Opens the window on this (the main) thread, starts program on a program
// thread and runs freeglut's event loop. The process ends when the window is
// closed (exit code 0); this function does not return.
int rt_window_run(int argc, char** argv, void (*program)());
