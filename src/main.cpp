// Orvanta: the window runtime starts the tracker on its program thread.
#include "platform/window/window_runtime.h"
#include "tracker/startup.h"

int main(int argc, char** argv) { return rt_window_run(argc, argv, "Orvanta", tracker_main); }
