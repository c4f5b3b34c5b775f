// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Prints every place and size a top-level window shows at on the X screen, in the order the X
// server makes the changes, for drag_across_monitors.sh. A line "x,y,WIDTHxHEIGHT" is the window
// itself in screen pixels; under a window manager a second field, "frame x,y,WIDTHxHEIGHT", is
// the frame the manager put it in, which shows as well. A line is printed at the start and after
// each change, until the window goes or the program is ended.
// Usage: quorvel_window_places WINDOW-ID
//
// One connection watches the window and each window above it, so the changes of the frame and of
// the window inside it arrive in one stream, in the server's own order: two watchers, one for
// each, could not tell which came first.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace {

struct Box {
    xcb_window_t id = XCB_NONE;
    int x = 0, y = 0, width = 0, height = 0, border = 0;
};

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The window and its ancestors below the root, the window first, each watched for changes.
std::vector<Box> Watch(xcb_connection_t* connection, xcb_window_t window) {
    std::vector<Box> chain;
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    for (xcb_window_t id = window;;) {
        xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr),
            &std::free);
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr), &std::free);
        if (!geometry || !tree)
            return {};
        chain.push_back({id, geometry->x, geometry->y, geometry->width, geometry->height,
                         geometry->border_width});
        if (tree->parent == tree->root || tree->parent == XCB_NONE)
            return chain;
        id = tree->parent;
    }
}

std::string Describe(const std::vector<Box>& chain) {
    // Each window lies at its offset from the inside corner of its parent; the place is that of
    // the window's own inside, its picture.
    int x = 0, y = 0;
    for (const Box& box : chain) {
        x += box.x + box.border;
        y += box.y + box.border;
    }
    const Box& window = chain.front();
    std::string line = std::to_string(x) + "," + std::to_string(y) + "," +
                       std::to_string(window.width) + "x" + std::to_string(window.height);
    if (chain.size() > 1) {
        const Box& frame = chain.back();
        line += " frame " + std::to_string(frame.x) + "," + std::to_string(frame.y) + "," +
                std::to_string(frame.width + 2 * frame.border) + "x" +
                std::to_string(frame.height + 2 * frame.border);
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    std::vector<Box> chain = Watch(connection, window);
    if (chain.empty()) {
        std::fprintf(stderr, "%s: no window %s\n", argv[0], argv[1]);
        return 1;
    }
    std::string shown = Describe(chain);
    std::printf("%s\n", shown.c_str());
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const Reply<xcb_generic_event_t> held(event, &std::free);
        const int type = event->response_type & 0x7f;
        if (type == XCB_DESTROY_NOTIFY &&
            reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == window)
            return 0;
        if (type == XCB_REPARENT_NOTIFY) {
            chain = Watch(connection, window);
            if (chain.empty())
                return 0;
        } else if (type == XCB_CONFIGURE_NOTIFY && !(event->response_type & 0x80)) {
            // Sent events are a window manager's word on a place, not a change on the screen.
            const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            for (Box& box : chain) {
                if (box.id == configure->window) {
                    box.x = configure->x;
                    box.y = configure->y;
                    box.width = configure->width;
                    box.height = configure->height;
                    box.border = configure->border_width;
                }
            }
        } else {
            continue;
        }
        const std::string now = Describe(chain);
        if (now != shown) {
            shown = now;
            std::printf("%s\n", shown.c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}
