// A drag source for the end-to-end drop test, standing in for a file
// manager: it drops one file on a window over the X drag-and-drop protocol
// (XDND version 5), offering a copy, and waits, as a file manager does, for
// the window to say it has finished with the drop (XdndFinished). Each step
// is printed with the milliseconds since the start, so the test can tell
// whether the drop kept the source waiting, for instance while the window
// showed a message:
//   status: accepted
//   drop sent
//   finished: accepted copy
// Qt's own drag source returns before that message, so it cannot tell.
//
// Usage: drag_source WINDOW_ID X Y FILE
//   (X, Y: the drop point in the window's own coordinates)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const auto kStart = std::chrono::steady_clock::now();

void Say(const std::string& what) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - kStart)
                      .count();
  std::printf("%lld ms %s\n", static_cast<long long>(ms), what.c_str());
  std::fflush(stdout);
}

[[noreturn]] void Fail(const std::string& why) {
  Say("failed: " + why);
  std::exit(1);
}

struct Atoms {
  explicit Atoms(Display* display) {
    const auto atom = [display](const char* name) {
      return XInternAtom(display, name, False);
    };
    enter = atom("XdndEnter");
    position = atom("XdndPosition");
    status = atom("XdndStatus");
    drop = atom("XdndDrop");
    finished = atom("XdndFinished");
    selection = atom("XdndSelection");
    copy = atom("XdndActionCopy");
    uri_list = atom("text/uri-list");
  }
  Atom enter, position, status, drop, finished, selection, copy, uri_list;
};

class Source {
 public:
  Source(Display* display, Window target, std::string uri_list)
      : display_(display),
        atoms_(display),
        target_(target),
        uri_list_(std::move(uri_list)) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0,
                                  1, 1, 0, 0, 0);
    XSelectInput(display_, window_, PropertyChangeMask);
  }

  // A server time for the protocol's messages: the time of a property
  // change on our own window.
  Time ServerTime() {
    XChangeProperty(display_, window_, XA_WM_NAME, XA_STRING, 8, PropModeAppend,
                    nullptr, 0);
    XEvent event;
    XWindowEvent(display_, window_, PropertyChangeMask, &event);
    return event.xproperty.time;
  }

  void Send(Atom type, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display_;
    event.xclient.window = target_;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(window_);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display_, target_, False, NoEventMask, &event);
    XFlush(display_);
  }

  // Serves the file's URI to the window, and waits up to `seconds` for a
  // client message of `type`, which it returns.
  XClientMessageEvent WaitFor(Atom type, int seconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == SelectionRequest) Serve(event.xselectionrequest);
        if (event.type == ClientMessage && event.xclient.message_type == type) {
          return event.xclient;
        }
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) Fail("no answer from the window");
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left.count()));
    }
  }

  void Drop(int root_x, int root_y) {
    XSetSelectionOwner(display_, atoms_.selection, window_, ServerTime());
    Send(atoms_.enter, 5L << 24, static_cast<long>(atoms_.uri_list), 0, 0);
    const Time time = ServerTime();
    Send(atoms_.position, 0, (long{root_x} << 16) | root_y,
         static_cast<long>(time), static_cast<long>(atoms_.copy));
    const XClientMessageEvent status = WaitFor(atoms_.status, 10);
    if ((status.data.l[1] & 1) == 0) Fail("the window refused the drag");
    Say("status: accepted");
    Send(atoms_.drop, 0, static_cast<long>(ServerTime()), 0, 0);
    Say("drop sent");
    const XClientMessageEvent finished = WaitFor(atoms_.finished, 60);
    const bool accepted = (finished.data.l[1] & 1) != 0;
    const bool as_copy = static_cast<Atom>(finished.data.l[2]) == atoms_.copy;
    Say(std::string("finished: ") + (accepted ? "accepted" : "refused") +
        (as_copy ? " copy" : " other"));
  }

 private:
  void Serve(const XSelectionRequestEvent& request) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == atoms_.uri_list) {
      XChangeProperty(display_, request.requestor, request.property,
                      atoms_.uri_list, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(uri_list_.data()),
                      static_cast<int>(uri_list_.size()));
      reply.xselection.property = request.property;
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
  }

  Display* display_;
  Atoms atoms_;
  Window target_;
  Window window_;
  std::string uri_list_;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: drag_source WINDOW_ID X Y FILE\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) Fail("no X display");
  const auto target = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  int root_x = 0;
  int root_y = 0;
  Window child = 0;
  XTranslateCoordinates(display, target, DefaultRootWindow(display),
                        std::atoi(argv[2]), std::atoi(argv[3]), &root_x,
                        &root_y, &child);
  Source source(display, target, std::string("file://") + argv[4] + "\r\n");
  source.Drop(root_x, root_y);
  XCloseDisplay(display);
  return 0;
}
