// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Two days on the clock, second by second as its timer sees them, through two midnights and a
// change of daylight saving time, with the window repainted as the event loop would: the heap
// stays level from hour to hour, and every change of the hour that comes with a change of the
// minute is counted exactly once.
#include "engine/LabelGeometry.h"
#include "tests/support/FormFixture.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TaggedPictures.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <cstddef>
#include <ctime>
#include <malloc.h>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_HEAP_FROM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_HEAP_FROM_ASAN 1
#endif
#endif
#ifdef QUORVEL_HEAP_FROM_ASAN
// From the sanitizer runtime; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes held on the heap. AddressSanitizer brings its own allocator, which glibc's
// statistics do not see.
long long HeapInUse() {
#ifdef QUORVEL_HEAP_FROM_ASAN
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long long>(mallinfo2().uordblks);
#endif
}

std::tm Local(std::time_t instant) {
    std::tm local{};
    localtime_r(&instant, &local);
    return local;
}

std::string Describe(const std::tm& t) {
    std::ostringstream out;
    out << t.tm_mday << "." << t.tm_mon + 1 << ". " << t.tm_hour << ":" << t.tm_min << ":"
        << t.tm_sec << (t.tm_isdst > 0 ? " summer time" : " standard time");
    return out.str();
}

struct SoakCase {
    const char* name;
    const char* zone;
    int year, month, day; // the run starts at half a minute past noon of this day, local time
    // The wall clock at the change of daylight saving time: the hour of its last second
    // before the change (always at minute 59) and the hour that follows.
    int hourBeforeChange, hourAfterChange;
    int hourCountAtEnd; // from 0, as with no settings file; the start counts one
};

constexpr int kSecondsPerHour = 60 * 60;
constexpr int kHours = 48;
// After a new second the timer sleeps 901 ms and then polls every 20 ms: about four polls
// that still see the old second.
constexpr int kPollsPerSecond = 4;
// Qt's font and glyph caches fill while the first texts are drawn; the run is measured
// from there.
constexpr int kWarmUpHours = 3;
// Far above what those caches still add later in the run (a few KiB, at new dates), far
// below what anything kept per minute would add over two days.
constexpr long long kHeapSlack = 32 * 1024;

// Qt scales a picture drawn at another size in its global thread pool, which starts one more
// thread whenever its threads are all busy for a moment, as a loaded machine makes them by
// chance. Each new thread keeps some 20 KiB of the heap (its own data and the allocator's
// cache for that thread) as long as it runs: steps that tell of the machine, not of the
// clock. The run keeps the pool at one thread that does not end, and gives it back after.
class OnePoolThread {
  public:
    OnePoolThread()
        : pool_(QThreadPool::globalInstance()), maxThreads_(pool_->maxThreadCount()),
          expiry_(pool_->expiryTimeout()) {
        pool_->setMaxThreadCount(1);
        pool_->setExpiryTimeout(-1);
    }
    ~OnePoolThread() {
        pool_->setMaxThreadCount(maxThreads_);
        pool_->setExpiryTimeout(expiry_);
    }
    OnePoolThread(const OnePoolThread&) = delete;
    OnePoolThread& operator=(const OnePoolThread&) = delete;

  private:
    QThreadPool* pool_;
    int maxThreads_;
    int expiry_;
};

class Soak : public BasicFormFixture<TForm1>, public ::testing::WithParamInterface<SoakCase> {};

TEST_P(Soak, TwoDaysSecondBySecond) {
    const SoakCase& c = GetParam();
    ScopedTimeZone zone(c.zone);
    clock.Set(c.year, c.month, c.day, 12, 0, 30);
    // Without the zone's rules the run would never meet a change of daylight saving time.
    ASSERT_NE(Local(clock.epoch).tm_isdst, Local(clock.epoch + 24 * kSecondsPerHour).tm_isdst)
        << "time zone " << c.zone << " is not installed (Debian package tzdata)";

    const OnePoolThread onePoolThread;
    TForm1* form = CreateWindow();
    TagPictures(form);
    Tick();
    QCoreApplication::processEvents();
    ASSERT_EQ(form->hourCount, 1);

    std::tm shown = Local(clock.epoch);
    int expectedCount = 1;
    int changesOfDaylightSaving = 0;
    std::vector<long long> heapAtHour; // [h]: after h simulated hours
    heapAtHour.reserve(kHours + 1);
    heapAtHour.push_back(HeapInUse());
    for (int second = 1; second <= kHours * kSecondsPerHour; ++second) {
        clock.Advance(1);
        const std::tm now = Local(clock.epoch);
        // What a person reading the wall clock would call a new minute and a new hour.
        const bool newMinute = now.tm_min != shown.tm_min || now.tm_hour != shown.tm_hour;
        const bool newHour = newMinute && now.tm_hour != shown.tm_hour;
        const int countBefore = form->hourCount;

        Tick();
        for (int poll = 0; poll < kPollsPerSecond; ++poll)
            Tick();
        QCoreApplication::processEvents(); // the repaint that follows the tick

        expectedCount += newHour ? 1 : 0;
        ASSERT_EQ(form->hourCount, expectedCount) << "at " << Describe(now);

        if (now.tm_isdst != shown.tm_isdst) {
            ++changesOfDaylightSaving;
            SCOPED_TRACE("from " + Describe(shown) + " to " + Describe(now));
            EXPECT_EQ(shown.tm_hour, c.hourBeforeChange);
            EXPECT_EQ(shown.tm_min, 59);
            EXPECT_EQ(now.tm_hour, c.hourAfterChange);
            EXPECT_EQ(now.tm_min, 0);
            // A new minute in any case: minute 0 is drawn, the whole photograph over the face.
            EXPECT_EQ(form->TimeLabel->Caption.value(), TimeText(c.hourAfterChange, 0));
            EXPECT_NE(form->ImageFront->Canvas->GetPixel(2, 2) >> 16, TColor(kFaceTag));
            // A new hour only when the hour's number changed: the hour that summer time
            // gives back reads the same number and is not counted again.
            EXPECT_EQ(form->hourCount - countBefore,
                      c.hourBeforeChange != c.hourAfterChange ? 1 : 0);
        }
        shown = now;
        if (second % kSecondsPerHour == 0)
            heapAtHour.push_back(HeapInUse());
    }

    EXPECT_EQ(changesOfDaylightSaving, 1);
    EXPECT_EQ(form->hourCount, c.hourCountAtEnd);
    EXPECT_EQ(form->Timer->Interval, 20);

    // No hour from the warmed-up state on holds much more than that state did.
    std::ostringstream trend;
    for (int h = kWarmUpHours; h <= kHours; ++h)
        trend << " " << h << "h:" << heapAtHour[h] - heapAtHour[kWarmUpHours];
    for (int h = kWarmUpHours; h <= kHours; ++h) {
        ASSERT_LE(heapAtHour[h] - heapAtHour[kWarmUpHours], kHeapSlack)
            << "heap growth in bytes since hour " << kWarmUpHours << ":" << trend.str();
    }
}

const SoakCase kSoakCases[] = {
    // Summer time ends at 3:00: the wall clock goes from 2:59:59 back to 2:00:00. The
    // minute changes, the hour's number does not. 48 hours pass, 47 hour numbers change.
    {"AutumnBerlin", "Europe/Berlin", 2024, 10, 26, 2, 2, 1 + 47},
    // Summer time begins at 2:00: the wall clock jumps from 1:59:59 to 3:00:00, one change
    // of the hour that is counted once. 48 hours pass, 48 hour numbers change.
    {"SpringBerlin", "Europe/Berlin", 2024, 3, 30, 1, 3, 1 + 48},
};

INSTANTIATE_TEST_SUITE_P(Clock, Soak, ::testing::ValuesIn(kSoakCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
