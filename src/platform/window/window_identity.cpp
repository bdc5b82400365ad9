#include "platform/window/window_identity.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "platform/rt.h"

void name_window(Display* display, Window window, const std::string& program_name) {
  if (display == nullptr || window == 0) return;
  // The one round trip first: the changes then leave together, with the
  // connection's next flush.
  const Atom net_wm_pid = XInternAtom(display, "_NET_WM_PID", False);
  std::string instance = rt_lower_case(program_name);
  std::string class_name = program_name;
  XClassHint hint;
  hint.res_name = instance.data();
  hint.res_class = class_name.data();
  XSetClassHint(display, window, &hint);

  // A process id means something only with the machine it runs on.
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof(host) - 1) != 0 || host[0] == '\0') return;
  XChangeProperty(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(host),
                  static_cast<int>(std::strlen(host)));
  // Xlib takes 32-bit items as longs.
  const unsigned long pid = static_cast<unsigned long>(getpid());
  XChangeProperty(display, window, net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
}
