// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The clock's tick timing and nothing else: read the time, then sleep 20 ms while the second
// is the same and 901 ms after a new one. side_by_side.sh runs it beside the clock to show
// what the wake-ups of that timing cost by themselves, with no window and no drawing.
#include <ctime>
#include <poll.h>

int main() {
    time_t previousSecond = -1;
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const bool newSecond = now.tv_sec != previousSecond;
        previousSecond = now.tv_sec;
        poll(nullptr, 0, newSecond ? 901 : 20);
    }
}
