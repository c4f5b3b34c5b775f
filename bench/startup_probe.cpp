// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Times a program's start-up as a user sees it: from exec to its top-level window being
// viewable, and from exec to the first painted picture in it.
//
// Usage: startup_probe [--save FILE.ppm] program [arguments...]
// Prints "mapped_ms painted_ms" and ends the program with SIGTERM.
//
// The window is the first top-level window whose _NET_WM_PID is the started process (Qt sets
// it when it creates the window). It counts as mapped once it is viewable, which under a
// reparenting window manager is when the manager's frame around it is mapped too; every
// structure event on the root (and on the window itself) triggers a look. The picture counts
// as painted once any pixel of the window is not black: the window has no background of its
// own, so until the program draws, it shows the black root of a fresh X server. --save writes
// the window as it was at that moment, to check what was painted.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kGiveUp = std::chrono::seconds(20);
constexpr int kEventWaitMs = 5;
constexpr int kPaintPollUs = 2000;
constexpr unsigned long kRgbMask = 0xffffff;

// Windows can vanish between an event and the look at them; such errors are expected.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

bool OwnedBy(Display* display, Window window, pid_t pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                         &format, &count, &after, &data) == Success;
    bool owned = read && type == XA_CARDINAL && format == 32 && count == 1 &&
                 static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data)
        XFree(data);
    return owned;
}

bool Viewable(Display* display, Window window, XWindowAttributes& attributes) {
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// Counts the pixels that are not black; optionally writes the image as a binary PPM.
long NonBlackPixels(Display* display, Window window, int width, int height, const char* save) {
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    long count = 0;
    FILE* out = save ? std::fopen(save, "wb") : nullptr;
    if (out)
        std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y) & kRgbMask;
            count += pixel != 0;
            if (out) {
                const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                              static_cast<unsigned char>(pixel >> 8),
                                              static_cast<unsigned char>(pixel)};
                std::fwrite(rgb, 1, 3, out);
            }
        }
    if (out)
        std::fclose(out);
    XDestroyImage(image);
    return count;
}

void WaitForEvents(Display* display) {
    if (XPending(display))
        return;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, kEventWaitMs);
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

int Fail(pid_t pid, const char* what) {
    std::fprintf(stderr, "startup_probe: %s\n", what);
    Stop(pid);
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    int first = 1;
    const char* save = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--save") == 0) {
        save = argv[2];
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: startup_probe [--save FILE.ppm] program [arguments...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("startup_probe: fork");
        return 1;
    }
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        std::perror("startup_probe: exec");
        _exit(127);
    }

    // Top-level windows created since the start, and whether they are known to be the program's.
    std::vector<Window> candidates;
    std::vector<Window> ours;
    Window window = None;
    XWindowAttributes attributes{};
    while (window == None) {
        if (Clock::now() - start > kGiveUp)
            return Fail(pid, "no window was mapped");
        WaitForEvents(display);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
                !event.xcreatewindow.override_redirect)
                candidates.push_back(event.xcreatewindow.window);
        }
        for (auto it = candidates.begin(); it != candidates.end();) {
            if (OwnedBy(display, *it, pid)) {
                // Its own map event still comes if a window manager reparents it.
                XSelectInput(display, *it, StructureNotifyMask);
                ours.push_back(*it);
                it = candidates.erase(it);
            } else {
                ++it;
            }
        }
        for (Window w : ours)
            if (Viewable(display, w, attributes)) {
                window = w;
                break;
            }
    }
    const Clock::time_point mapped = Clock::now();

    while (NonBlackPixels(display, window, attributes.width, attributes.height, nullptr) == 0) {
        if (Clock::now() - start > kGiveUp)
            return Fail(pid, "the window stayed black");
        usleep(kPaintPollUs);
    }
    const Clock::time_point painted = Clock::now();
    if (save)
        NonBlackPixels(display, window, attributes.width, attributes.height, save);

    std::printf("%.1f %.1f\n", Milliseconds(start, mapped), Milliseconds(start, painted));
    Stop(pid);
    XCloseDisplay(display);
    return 0;
}
