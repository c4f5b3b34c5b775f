// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Reading the local time, as each tick does: through the system clock, which looks at
// /etc/localtime and works out the local time once a second, beside the bare
// clock_gettime and localtime_r of every reading. With TZ set there is no look.
// Most readings here fall in a second already looked at, as most of the clock's polls do.
#include "framework/components/LocalClock.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs the benchmark without TZ, or with it, and puts back what was there.
class ZoneFromEnvironment {
  public:
    explicit ZoneFromEnvironment(const char* tz) {
        if (const char* was = std::getenv("TZ"))
            saved_ = was, hadTz_ = true;
        if (tz)
            setenv("TZ", tz, 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ~ZoneFromEnvironment() {
        if (hadTz_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::string saved_;
    bool hadTz_ = false;
};

void BM_LocaltimeAlone(benchmark::State& state) {
    const ZoneFromEnvironment zone(nullptr);
    for (auto _ : state) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::tm local{};
        localtime_r(&now.tv_sec, &local);
        benchmark::DoNotOptimize(local);
    }
}
BENCHMARK(BM_LocaltimeAlone);

void BM_SystemClockFollowingTheZone(benchmark::State& state) {
    const ZoneFromEnvironment zone(nullptr);
    const TSystemClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(clock.Now());
}
BENCHMARK(BM_SystemClockFollowingTheZone);

void BM_SystemClockWithTz(benchmark::State& state) {
    const ZoneFromEnvironment zone("Europe/Berlin");
    const TSystemClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(clock.Now());
}
BENCHMARK(BM_SystemClockWithTz);

} // namespace
