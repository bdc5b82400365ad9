#pragma once

// Opens the window on this (the main) thread, starts program on a program
// thread and runs SDL's event loop. The process ends when the window is
// closed (exit code 0); this function returns only when no window can be
// opened (1, said on standard error). The working folder is the program's
// own; when another process of the program already runs from it, the
// window shows only the error that says so (naming the program) and the
// process ends.
int rt_window_run(int argc, char** argv, const char* name, void (*program)());
