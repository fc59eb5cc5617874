// Starts a program, waits for the first frame it draws into a top-level window
// (the first X DAMAGE report), closes that window as a desktop does and prints
// the CPU the program used from exec to exit: "user_ms sys_ms".
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kTimeoutMs = 60000;

double Ms(const timeval& t) {
  return t.tv_sec * 1e3 + t.tv_usec / 1e3;
}

void CloseWindow(Display* dpy, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, w, False, NoEventMask, &e);
  XFlush(dpy);
}

// The next event, or false when none came within the time out.
bool NextEvent(Display* dpy, XEvent& e) {
  while (!XPending(dpy)) {
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    if (poll(&p, 1, kTimeoutMs) <= 0) return false;
  }
  XNextEvent(dpy, &e);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs("usage: first_frame PROGRAM [ARG...]\n", stderr);
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    fputs("first_frame: no X display\n", stderr);
    return 2;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
    fputs("first_frame: the X server has no DAMAGE extension\n", stderr);
    return 2;
  }
  // A window may go before it is watched: that error is no concern here.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const Window root = DefaultRootWindow(dpy);
  // Watching before the program exists, so that no window of it is missed.
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  const pid_t pid = fork();
  if (pid == 0) {
    close(ConnectionNumber(dpy));
    execvp(argv[1], argv + 1);
    perror(argv[1]);
    _exit(127);
  }
  bool closed = false;
  XEvent e;
  while (!closed && NextEvent(dpy, e)) {
    if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
      // Watched from its creation: its first picture comes after it is mapped.
      XDamageCreate(dpy, e.xcreatewindow.window, XDamageReportNonEmpty);
      XFlush(dpy);
    } else if (e.type == damageEvent + XDamageNotify) {
      CloseWindow(dpy, reinterpret_cast<XDamageNotifyEvent&>(e).drawable);
      closed = true;
    }
  }
  if (!closed) {
    fputs("first_frame: no frame within a minute\n", stderr);
    kill(pid, SIGKILL);
  }
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  XCloseDisplay(dpy);
  if (!closed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "first_frame: %s did not end normally (status %d)\n", argv[1], status);
    return 1;
  }
  printf("%.3f %.3f\n", Ms(ru.ru_utime), Ms(ru.ru_stime));
  return 0;
}
