// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The tick through the real window: the four kinds of second the clock lives through.
// Each runs with and without the repaint that follows the tick (argument "repaint"); with
// it, the counter repaint_px is the number of window pixels repainted per tick.
#include "bench/BenchWindow.h"

#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
constexpr int kHour = 10;
constexpr int kMinute = 30;
constexpr int kLastMinute = 59;
constexpr int kQuarterSeconds[] = {15, 30, 45};

long long Area(const QRegion& region) {
    long long area = 0;
    for (const QRect& rect : region)
        area += static_cast<long long>(rect.width()) * rect.height();
    return area;
}

QRegion Box(const TLabel& label) {
    const TRect box = label.BoundsRect();
    return QRegion(box.Left, box.Top, box.Width(), box.Height());
}

bool Repainting(const benchmark::State& state) {
    return state.range(0) != 0;
}

void Finish(benchmark::State& state, const BenchWindow& window, long long repainted) {
    if (!window.Error().empty())
        state.SkipWithError(window.Error().c_str());
    if (Repainting(state))
        state.counters["repaint_px"] =
            benchmark::Counter(static_cast<double>(repainted), benchmark::Counter::kAvgIterations);
}

// Runs tick(i) for iteration i, followed by the repaint when asked.
template <class Tick> void Measure(benchmark::State& state, BenchWindow& window, Tick tick) {
    const bool repaint = Repainting(state);
    RepaintMeter meter(window.Widget());
    long long i = 0;
    for (auto _ : state) {
        tick(i++);
        if (repaint)
            window.Repaint();
    }
    Finish(state, window, meter.pixels);
}

// What a second that only moves the circling label repaints, over one cycle of seconds
// 1-59, against the label's old and new boxes. Untimed; printed once.
struct LabelRepaint {
    long long repainted = 0; // pixels in the paint events
    long long boxes = 0;     // pixels in the label's old and new boxes, inside the window
    long long outside = 0;   // repainted pixels outside those boxes
    int ticks = 0;
};

LabelRepaint CheckLabelRepaint() {
    BenchWindow window(kHour, kMinute, 0);
    RepaintMeter meter(window.Widget());
    const QRegion client(window.Widget()->rect());
    const TLabel& label = *window.Form().MayLabel;
    LabelRepaint result;
    for (int second = 1; second <= 59; ++second) {
        const QRegion before = Box(label);
        meter.lastRegion = QRegion();
        const long long from = meter.pixels;
        window.TickAt(kHour, kMinute, second);
        window.Repaint();
        const QRegion boxes = (before | Box(label)) & client;
        result.repainted += meter.pixels - from;
        result.boxes += Area(boxes);
        result.outside += Area(meter.lastRegion - boxes);
        ++result.ticks;
    }
    return result;
}

// Seconds 1-59 of 10:30: the only change is the circling label's step.
void BM_SecondMovesLabel(benchmark::State& state) {
    static const LabelRepaint check = [] {
        const LabelRepaint result = CheckLabelRepaint();
        std::printf("A second that moves the label, over %d seconds: %.0f pixels repainted per "
                    "second, %.0f in the label's old and new boxes, %lld repainted outside them "
                    "in all (window: 199 x 199 = 39601)\n",
                    result.ticks, double(result.repainted) / result.ticks,
                    double(result.boxes) / result.ticks, result.outside);
        return result;
    }();
    BenchWindow window(kHour, kMinute, 0);
    Measure(state, window,
            [&](long long i) { window.TickAt(kHour, kMinute, 1 + static_cast<int>(i % 59)); });
    if (Repainting(state)) {
        state.counters["label_boxes_px"] = double(check.boxes) / check.ticks;
        state.counters["outside_boxes_px"] = double(check.outside);
    }
}

// A new minute among 1-58: face restored, hands drawn, time label placed, pieces laid.
// The tick only looks at the minute when the second changed, so the new minutes begin
// alternately at second 0 and second 1 instead of after an untimed second 59.
void BM_MinuteChange(benchmark::State& state) {
    BenchWindow window(kHour, 0, 30);
    Measure(state, window, [&](long long i) {
        window.TickAt(kHour, 1 + static_cast<int>(i % 58), static_cast<int>(i % 2));
    });
}

// Second 0 of minute 0: the whole photograph, the hands drawn twice, the date and the hour
// count. The last second of the hour before is set up untimed.
void BM_MinuteZero(benchmark::State& state) {
    BenchWindow window(kHour, kLastMinute, 58);
    const bool repaint = Repainting(state);
    RepaintMeter meter(window.Widget());
    long long repainted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.TickAt(kHour, kLastMinute, 59);
        window.Repaint();
        const long long from = meter.pixels;
        state.ResumeTiming();
        window.TickAt(kHour + 1, 0, 0);
        if (repaint)
            window.Repaint();
        repainted += meter.pixels - from;
    }
    Finish(state, window, repainted);
}

// Seconds 15, 30 and 45 of minute 59: one quarter of the photograph laid over the face.
void BM_LastMinuteQuarter(benchmark::State& state) {
    BenchWindow window(kHour, kLastMinute, 1);
    Measure(state, window,
            [&](long long i) { window.TickAt(kHour, kLastMinute, kQuarterSeconds[i % 3]); });
}
} // namespace

BENCHMARK(BM_SecondMovesLabel)->ArgName("repaint")->Arg(0)->Arg(1);
BENCHMARK(BM_MinuteChange)->ArgName("repaint")->Arg(0)->Arg(1);
BENCHMARK(BM_MinuteZero)->ArgName("repaint")->Arg(0)->Arg(1);
BENCHMARK(BM_LastMinuteQuarter)->ArgName("repaint")->Arg(0)->Arg(1);
