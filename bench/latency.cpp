// How long a typed key takes to reach the screen in the real program: each key
// is timed from its XTEST key-down to the first X DAMAGE notify on the
// program's window that covers more than 80 pixels, in the middle of the
// 1,000,000-line document, on an Xvfb server of its own (see bench/run). The
// program inherits the environment: QT_XCB_NO_MITSHM=1 has Qt send its frames
// through the socket, as to a server without shared memory.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "corpus.h"

namespace {

namespace fs = std::filesystem;

// The caret blinks every 500 ms, and a blink may repaint as much as a key does
// (the whole canvas, while every repaint is whole): keys are only sent early in
// a blink period, and a key whose damage comes near the next blink is dropped.
constexpr double kBlinkMs = 500, kBlinkMarginMs = 40;
constexpr double kQuietMs = 100;  // no damage for this long: the program is idle
constexpr int kMinArea = 80;      // a caret bar is 2 x line height, less than this

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

[[noreturn]] void Fail(const std::string& why) {
  throw std::runtime_error(why);
}

struct Size {
  int w, h;
  std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
};

struct Options {
  std::vector<std::string> programs;
  std::vector<Size> sizes{{817, 432}, {1280, 800}, {3840, 2160}};
  int keys = 200, warmup = 20, runs = 1;
  std::string display;  // empty: the first free one
};

void Usage() {
  fputs(
      "usage: latency_bench --program PATH [--program PATH]... [--sizes WxH,...]\n"
      "                     [--keys N] [--warmup N] [--runs N] [--display :N]\n"
      "Each run starts every program once per size, the programs alternating.\n",
      stderr);
  exit(2);
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) Usage();
    const std::string v = argv[++i];
    if (a == "--program") {
      o.programs.push_back(v);
    } else if (a == "--sizes") {
      o.sizes.clear();
      for (size_t at = 0; at <= v.size();) {
        const size_t comma = std::min(v.find(',', at), v.size());
        Size s{};
        if (sscanf(v.substr(at, comma - at).c_str(), "%dx%d", &s.w, &s.h) != 2) Usage();
        o.sizes.push_back(s);
        at = comma + 1;
      }
    } else if (a == "--keys") {
      o.keys = std::stoi(v);
    } else if (a == "--warmup") {
      o.warmup = std::stoi(v);
    } else if (a == "--runs") {
      o.runs = std::stoi(v);
    } else if (a == "--display") {
      o.display = v;
    } else {
      Usage();
    }
  }
  if (o.programs.empty() || o.keys < 1 || o.runs < 1) Usage();
  return o;
}

// A child process, ended (TERM, then KILL) and reaped when it goes.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
        const std::string& log, int keepFd = -1) {
    pid_ = fork();
    if (pid_ < 0) Fail("fork failed");
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // not left behind when the benchmark is stopped
      for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
      FILE* out = fopen(log.c_str(), "w");
      if (out) {
        dup2(fileno(out), 1);
        dup2(fileno(out), 2);
      }
      for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd) close(fd);
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      perror(args[0]);
      _exit(127);
    }
  }
  ~Child() {
    kill(pid_, SIGTERM);
    for (int i = 0; i < 200; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      usleep(10000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  pid_t Pid() const { return pid_; }
  bool Alive() const { return waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_;
};

// A temporary folder with everything the run writes, removed at the end.
struct Scratch {
  fs::path dir;
  Scratch() {
    std::string t = (fs::temp_directory_path() / "tidybas-latency-XXXXXX").string();
    if (!mkdtemp(t.data())) Fail("cannot make a temporary folder");
    dir = t;
  }
  ~Scratch() { fs::remove_all(dir); }
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Xvfb on the display asked for or the first free one, one screen large enough
// for every size; it tells on -displayfd that it is ready.
class Server {
 public:
  Server(const std::string& display, const std::vector<Size>& sizes, const Scratch& scratch) {
    int w = 0, h = 0;
    for (const Size& s : sizes) w = std::max(w, s.w), h = std::max(h, s.h);
    int fds[2];
    if (pipe(fds) != 0) Fail("pipe failed");
    std::vector<std::string> argv{
        "Xvfb",      "-displayfd", std::to_string(fds[1]),
        "-screen",   "0",          std::to_string(w) + "x" + std::to_string(h) + "x24",
        "-nolisten", "tcp"};
    if (!display.empty()) argv.insert(argv.begin() + 1, display);
    xvfb_ = std::make_unique<Child>(argv, std::vector<std::string>{},
                                    (scratch.dir / "xvfb.log").string(), fds[1]);
    close(fds[1]);
    std::string number;
    char c;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) Fail("Xvfb did not start: " + ReadAll(scratch.dir / "xvfb.log"));
    name_ = ":" + number;
    dpy_ = XOpenDisplay(name_.c_str());
    if (!dpy_) Fail("cannot open display " + name_);
    // A window looked at may be gone by then (Qt makes and drops some at start).
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int major, minor, error;
    if (!XDamageQueryExtension(dpy_, &damageEvent_, &error))
      Fail("the X server has no DAMAGE extension");
    if (!XTestQueryExtension(dpy_, &error, &error, &major, &minor))
      Fail("the X server has no XTEST extension");
  }
  ~Server() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  Display* dpy() const { return dpy_; }
  const std::string& Name() const { return name_; }
  int DamageNotifyType() const { return damageEvent_ + XDamageNotify; }

 private:
  std::unique_ptr<Child> xvfb_;
  std::string name_;
  Display* dpy_ = nullptr;
  int damageEvent_ = 0;
};

// What one program gave at one size.
struct Result {
  std::vector<double> ms;
  std::map<std::string, int> rects;  // how often each size of damage came first
  int dropped = 0;                   // keys not counted for coming too near a blink
};

struct Hit {
  double t;
  XRectangle r;
  int Area() const { return r.width * r.height; }
};

// One start of a program on the server: its window found, sized, the caret put
// in the middle of the document, then keys typed and timed.
class Session {
 public:
  Session(const Server& x, const std::string& program, const fs::path& file, const Scratch& scratch,
          Size size)
      : x_(x), dpy_(x.dpy()) {
    const fs::path state = scratch.dir / "state";
    fs::remove_all(state);  // no recovery copy of an earlier start to offer
    log_ = scratch.dir / "program.log";
    program_ = std::make_unique<Child>(
        std::vector<std::string>{program, file.string()},
        std::vector<std::string>{"DISPLAY=" + x.Name(), "QT_QPA_PLATFORM=xcb",
                                 "XDG_STATE_HOME=" + state.string()},
        log_.string());
    win_ = FindWindow(file.filename().string() + " - Form1");
    damage_ = XDamageCreate(dpy_, win_, XDamageReportRawRectangles);
    XMoveResizeWindow(dpy_, win_, 0, 0, size.w, size.h);
    XSetInputFocus(dpy_, win_, RevertToPointerRoot, CurrentTime);
    Settle(500);
    // The canvas is the window less 8 pixels each side, its scrollbar the
    // right 16 of it: a click on the track's middle shows the middle of the
    // document, a click far right in its text puts the caret at a line's end.
    Click(size.w - 16, size.h / 2);
    Settle(300);
    Click(size.w - 48, size.h / 2);
    Settle(300);
  }
  ~Session() {
    if (damage_) XDamageDestroy(dpy_, damage_);
    XSync(dpy_, True);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Letters and Backspaces, alternating; the first `warmup` keys are not kept.
  Result Type(int keys, int warmup) {
    Result r;
    const KeyCode letter = XKeysymToKeycode(dpy_, XK_x),
                  backspace = XKeysymToKeycode(dpy_, XK_BackSpace);
    double blink = -1e9, slowest = 0;
    for (int n = 0, typed = 0; n < warmup + keys; ++typed) {
      // The key's repaint and the quiet after it fit before the next blink,
      // so that the blink is seen to start the next period.
      if (NowMs() - blink + 2 * slowest + kQuietMs + kBlinkMarginMs > kBlinkMs)
        blink = WaitForBlink();
      const KeyCode key = typed % 2 ? backspace : letter;
      const double down = NowMs();
      XTestFakeKeyEvent(dpy_, key, True, CurrentTime);
      XFlush(dpy_);
      Hit d{};
      for (int small = 0; d.Area() <= kMinArea; ++small)
        if (!Next(down + 5000, d))
          Fail("no repaint within 5 s of a key (" + std::to_string(small) + " smaller damages)" +
               ProgramLog());
      XTestFakeKeyEvent(dpy_, key, False, CurrentTime);
      XFlush(dpy_);
      Quiet();
      const double took = d.t - down;
      if (d.t > blink + kBlinkMs - kBlinkMarginMs) {  // may be the blink
        ++r.dropped;
        continue;
      }
      if (n++ < warmup) continue;
      slowest = std::max(slowest, took);  // the first keys paint fonts in, and may be slow
      r.ms.push_back(took);
      ++r.rects[std::to_string(d.r.width) + "x" + std::to_string(d.r.height)];
    }
    return r;
  }

 private:
  std::string ProgramLog() const {
    const std::string text = ReadAll(log_);
    return text.empty() ? "" : "\nthe program wrote:\n" + text;
  }

  // The next damage notify before `deadline`; XDamageSubtract keeps the
  // server's record of damage empty, so every repaint reports afresh.
  bool Next(double deadline, Hit& d) {
    for (;;) {
      while (XPending(dpy_)) {
        XEvent e;
        XNextEvent(dpy_, &e);
        if (e.type != x_.DamageNotifyType()) continue;
        const auto& n = reinterpret_cast<const XDamageNotifyEvent&>(e);
        d = {NowMs(), n.area};
        XDamageSubtract(dpy_, damage_, None, None);
        return true;
      }
      const double left = deadline - NowMs();
      if (left <= 0) return false;
      const timespec wait{static_cast<time_t>(left / 1e3),
                          static_cast<long>(std::fmod(left, 1e3) * 1e6)};
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      ppoll(&p, 1, &wait, nullptr);
    }
  }

  // Waits until nothing has been damaged for kQuietMs.
  void Quiet() {
    Hit d;
    while (Next(NowMs() + kQuietMs, d)) {
    }
  }

  // The start of the next blink period: the next damage, the program being
  // idle already (a quiet spell ends every key and the setting up).
  // A caret that does not blink leaves every moment as good as another.
  double WaitForBlink() {
    Hit d;
    if (!Next(NowMs() + 2 * kBlinkMs, d)) return NowMs();
    const double t = d.t;
    Quiet();
    return t;
  }

  void Settle(double ms) {
    Hit d;
    const double until = NowMs() + ms;
    while (Next(until, d)) {
    }
    if (!program_->Alive()) Fail("the program ended" + ProgramLog());
  }

  void Click(int x, int y) {
    XTestFakeMotionEvent(dpy_, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
    XFlush(dpy_);
  }

  // The program's mapped top-level window, once its title names the loaded file.
  Window FindWindow(const std::string& title) {
    const Atom pidAtom = XInternAtom(dpy_, "_NET_WM_PID", False);
    const double until = NowMs() + 60000;
    while (NowMs() < until) {
      if (!program_->Alive()) Fail("the program ended" + ProgramLog());
      Window root, parent, *children = nullptr;
      unsigned count = 0;
      XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count);
      Window found = 0;
      for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy_, children[i], &a) || a.map_state != IsViewable) continue;
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &n, &after, &data) == Success &&
            data && n == 1 &&
            *reinterpret_cast<unsigned long*>(data) ==
                static_cast<unsigned long>(program_->Pid())) {
          char* name = nullptr;
          if (XFetchName(dpy_, children[i], &name) && name && title == name) found = children[i];
          if (name) XFree(name);
        }
        if (data) XFree(data);
      }
      if (children) XFree(children);
      if (found) return found;
      usleep(20000);
    }
    Fail("no window titled \"" + title + "\" within 60 s" + ProgramLog());
  }

  const Server& x_;
  Display* dpy_;
  fs::path log_;
  std::unique_ptr<Child> program_;
  Window win_ = 0;
  Damage damage_ = 0;
};

double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  const double at = q * (v.size() - 1);
  const size_t lo = static_cast<size_t>(at);
  return lo + 1 < v.size() ? v[lo] + (at - lo) * (v[lo + 1] - v[lo]) : v[lo];
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  try {
    Scratch scratch;
    const std::string text = JoinCrLf(RepeatedLines(1000000));
    if (text.empty()) Fail("BASIC_SOURCES names no example programs");
    const fs::path file = scratch.dir / "million.bas";
    std::ofstream(file, std::ios::binary) << text;
    Server x(o.display, o.sizes, scratch);

    std::map<std::pair<size_t, size_t>, Result> results;  // (size, program)
    for (size_t s = 0; s < o.sizes.size(); ++s)
      for (int run = 0; run < o.runs; ++run)
        for (size_t p = 0; p < o.programs.size(); ++p) {
          fprintf(stderr, "%s run %d: %s", o.sizes[s].Name().c_str(), run + 1,
                  o.programs[p].c_str());
          const double start = NowMs();
          Result got;
          // A start that goes wrong is tried once more, so that one stray
          // failure does not lose a long alternating run.
          for (int attempt = 1;; ++attempt) {
            try {
              got = Session(x, o.programs[p], file, scratch, o.sizes[s]).Type(o.keys, o.warmup);
              break;
            } catch (const std::exception& e) {
              if (attempt == 2) throw;
              fprintf(stderr, " failed: %s\nstarted again", e.what());
            }
          }
          fprintf(stderr, ", %.0f s, %d key%s not counted (near a blink)\n",
                  (NowMs() - start) / 1e3, got.dropped, got.dropped == 1 ? "" : "s");
          Result& r = results[{s, p}];
          r.ms.insert(r.ms.end(), got.ms.begin(), got.ms.end());
          for (const auto& [rect, count] : got.rects) r.rects[rect] += count;
        }

    printf(
        "\nTyped key to the first damage over %d pixels, in ms (%d keys x %d run%s each,\n"
        "x and Backspace alternating in the middle of the 1,000,000-line file)\n\n",
        kMinArea, o.keys, o.runs, o.runs > 1 ? "s" : "");
    printf("%-10s %8s %8s %8s  %-12s %s\n", "window", "median", "p90", "max", "damaged", "program");
    for (size_t s = 0; s < o.sizes.size(); ++s)
      for (size_t p = 0; p < o.programs.size(); ++p) {
        const Result& r = results[{s, p}];
        const auto common =
            std::max_element(r.rects.begin(), r.rects.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        printf("%-10s %8.1f %8.1f %8.1f  %-12s %s\n", o.sizes[s].Name().c_str(),
               Quantile(r.ms, 0.5), Quantile(r.ms, 0.9), Quantile(r.ms, 1), common->first.c_str(),
               o.programs[p].c_str());
      }
  } catch (const std::exception& e) {
    fprintf(stderr, "latency_bench: %s\n", e.what());
    return 1;
  }
}
