/* A window manager of the smallest kind, for the end-to-end scripts only.
 *
 *   mini_wm watch   becomes the display's window manager (a plain one: it
 *                   sets no EWMH property). At each map request it prints,
 *                   flushed, what the window says of itself at that moment:
 *                     map 0x400001 title="Orvanta" icon=32x32 instance="Orvanta" class="Orvanta" pid=1234
 *                   (the title from _NET_WM_NAME, else WM_NAME; the icon's
 *                   size is that of the first picture in _NET_WM_ICON; a
 *                   property that is absent shows as title=(missing),
 *                   icon=(missing) and so on), then maps the window. It honours
 *                   configure requests as asked, and runs until killed. A
 *                   first line "ready" says it manages the display.
 *   mini_wm stale   starts as an EWMH manager does (a window of its own named
 *                   by _NET_SUPPORTING_WM_CHECK on the root and on itself,
 *                   _NET_SUPPORTED on the root) and quits at once: the root
 *                   is left naming a window that is gone, as a desktop is
 *                   after its manager quit. Prints "left 0x200001".
 *   mini_wm close WINDOW
 *                   asks the window to close as a manager's close button
 *                   does (WM_DELETE_WINDOW), or fails when the window does
 *                   not take that request.
 *
 * Watch and stale end with exit code 2 when the display cannot be opened or
 * another manager runs on it. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int redirect_refused = 0;

/* Windows may vanish between a request and our answer to it: every error
 * but the one that says another manager holds the root is of no concern. */
static int on_error(Display* display, XErrorEvent* error) {
  (void)display;
  if (error->error_code == BadAccess && error->request_code == X_ChangeWindowAttributes)
    redirect_refused = 1;
  return 0;
}

/* Takes the root's substructure redirection, which only one client at a time
 * may hold; false when another manager has it. */
static int become_manager(Display* display, Window root) {
  XSetErrorHandler(on_error);
  XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display, False);
  return !redirect_refused;
}

/* The window's title as a task bar shows it, quoted: _NET_WM_NAME in UTF-8,
 * else WM_NAME; the buffer stays as it is when the window has neither. */
static void read_title(Display* display, Window window, char* title, size_t size) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = NULL;
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  int found = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                         utf8, &type, &format, &count, &left, &data) == Success &&
      type == utf8 && format == 8 && data != NULL) {
    snprintf(title, size, "\"%.*s\"", (int)count, (const char*)data);
    found = 1;
  }
  if (data != NULL) XFree(data);
  if (found) return;
  char* name = NULL;
  if (XFetchName(display, window, &name) && name != NULL) {
    snprintf(title, size, "\"%s\"", name);
    XFree(name);
  }
}

/* The size of the first picture in _NET_WM_ICON (width, height, then the
 * pixels, picture after picture), as "32x32"; the buffer stays as it is when
 * there is none. */
static void read_icon_size(Display* display, Window window, char* icon, size_t size) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = NULL;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 2, False,
                         XA_CARDINAL, &type, &format, &count, &left, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 2 && data != NULL) {
    /* Xlib hands 32-bit items over as longs. */
    const unsigned long* items = (const unsigned long*)data;
    snprintf(icon, size, "%lux%lu", items[0], items[1]);
  }
  if (data != NULL) XFree(data);
}

static void print_map_request(Display* display, Window window) {
  char title[1100] = "(missing)", icon[64] = "(missing)";
  char instance[256] = "(missing)", class_name[256] = "(missing)", pid[32] = "(missing)";
  read_title(display, window, title, sizeof title);
  read_icon_size(display, window, icon, sizeof icon);
  XClassHint hint = {NULL, NULL};
  if (XGetClassHint(display, window, &hint)) {
    snprintf(instance, sizeof instance, "\"%s\"", hint.res_name ? hint.res_name : "");
    snprintf(class_name, sizeof class_name, "\"%s\"", hint.res_class ? hint.res_class : "");
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = NULL;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1,
                         False, XA_CARDINAL, &type, &format, &count, &left, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 1 && data != NULL)
    /* Xlib hands 32-bit items over as longs. */
    snprintf(pid, sizeof pid, "%lu", *(unsigned long*)data);
  if (data != NULL) XFree(data);
  printf("map 0x%lx title=%s icon=%s instance=%s class=%s pid=%s\n", window, title, icon, instance,
         class_name, pid);
  fflush(stdout);
}

_Noreturn static void watch(Display* display) {
  printf("ready\n");
  fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapRequest) {
      print_map_request(display, event.xmaprequest.window);
      XMapWindow(display, event.xmaprequest.window);
    } else if (event.type == ConfigureRequest) {
      const XConfigureRequestEvent* request = &event.xconfigurerequest;
      XWindowChanges changes;
      changes.x = request->x;
      changes.y = request->y;
      changes.width = request->width;
      changes.height = request->height;
      changes.border_width = request->border_width;
      changes.sibling = request->above;
      changes.stack_mode = request->detail;
      XConfigureWindow(display, request->window, (unsigned int)request->value_mask, &changes);
    } else if (event.type == CirculateRequest) {
      if (event.xcirculaterequest.place == PlaceOnTop)
        XRaiseWindow(display, event.xcirculaterequest.window);
      else
        XLowerWindow(display, event.xcirculaterequest.window);
    }
  }
}

static int leave_stale_root(Display* display, Window root) {
  /* The next client to connect is likely handed our range of ids, and its
   * first windows take the ids we used first. Windows made only to be
   * dropped put the check window's id far into the range, so that it stays
   * a window that does not exist. */
  for (int i = 0; i < 4096; ++i) XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  const Window check = XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0);
  const Atom check_atom = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  XChangeProperty(display, root, check_atom, XA_WINDOW, 32, PropModeReplace,
                  (const unsigned char*)&check, 1);
  XChangeProperty(display, check, check_atom, XA_WINDOW, 32, PropModeReplace,
                  (const unsigned char*)&check, 1);
  const char* const name = "mini_wm";
  XChangeProperty(display, check, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  (const unsigned char*)name, (int)strlen(name));
  const char* supported_names[] = {"_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME",
                                   "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN",
                                   "_NET_ACTIVE_WINDOW"};
  enum { count = sizeof supported_names / sizeof supported_names[0] };
  Atom supported[count];
  for (int i = 0; i < count; ++i) supported[i] = XInternAtom(display, supported_names[i], False);
  XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32,
                  PropModeReplace, (const unsigned char*)supported, count);
  XSync(display, False);
  printf("left 0x%lx\n", check);
  fflush(stdout);
  /* Closing the connection destroys the window; the root's properties stay. */
  XCloseDisplay(display);
  return 0;
}

static int ask_to_close(Display* display, Window window) {
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Atom* taken = NULL;
  int count = 0, takes_delete = 0;
  if (XGetWMProtocols(display, window, &taken, &count)) {
    for (int i = 0; i < count; ++i) takes_delete |= taken[i] == delete_window;
    XFree(taken);
  }
  if (!takes_delete) {
    fprintf(stderr, "mini_wm: window 0x%lx does not take WM_DELETE_WINDOW\n", window);
    XCloseDisplay(display);
    return 1;
  }
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)delete_window;
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}

int main(int argc, char** argv) {
  const char* const mode = argc >= 2 ? argv[1] : "";
  Window to_close = 0;
  if (strcmp(mode, "close") == 0 && argc == 3) {
    char* end = NULL;
    to_close = (Window)strtoul(argv[2], &end, 0);
    if (*end != '\0') to_close = 0;
  }
  const int known = argc == 2 && (strcmp(mode, "watch") == 0 || strcmp(mode, "stale") == 0);
  if (!known && to_close == 0) {
    fprintf(stderr, "usage: %s watch | stale | close WINDOW\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "mini_wm: cannot open display '%s'\n", XDisplayName(NULL));
    return 2;
  }
  if (to_close != 0) {
    XSetErrorHandler(on_error);
    return ask_to_close(display, to_close);
  }
  const Window root = DefaultRootWindow(display);
  if (!become_manager(display, root)) {
    fprintf(stderr, "mini_wm: another window manager runs on '%s'\n", XDisplayName(NULL));
    return 2;
  }
  if (strcmp(mode, "watch") == 0) watch(display);
  return leave_stale_root(display, root);
}
