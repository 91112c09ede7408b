/*
 * Reads the system's clocks and keeps the one clock in use, a pointer that starts at the system
 * clock and that set_clock can turn to a substitute. Real times come from the C++ chrono clocks,
 * and processor time from the POSIX process clock. The virtual clock never waits: sleeping adds to
 * an elapsed count, from which wall_now works out the time of day.
 */
#include "platform/clock.hpp"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

namespace {

class SystemClock final : public Clock {
 public:
  WallTime wall_now() override {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // The local time of a second is worked out once: the page headers of a
    // long listing read the clock thousands of times a second.
    thread_local std::time_t last = -1;
    // Each thread has its own copy, so the cached second needs no lock.
    thread_local std::tm tm{};
    if (t != last) {
      localtime_r(&t, &tm);
      last = t;
    }
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
            static_cast<int>(ms)};
  }
  double monotonic_seconds() override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
  double cpu_seconds() override { return process_cpu_seconds(); }
  void sleep_ms(std::int64_t ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

SystemClock system_clock_instance;
Clock* current = &system_clock_instance;

}  // namespace

double process_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

Clock& clock() { return *current; }
void set_clock(Clock* c) { current = c ? c : &system_clock_instance; }

VirtualClock::VirtualClock(WallTime start) : start_(start) {}

WallTime VirtualClock::wall_now() {
  // Days are not carried into the date: a test runs for minutes, not days.
  WallTime w = start_;
  // Elapsed seconds are rounded to milliseconds and added to the start's time of day: 10:30:00
  // plus 90.5 s is 37800000 + 90500 = 37890500 ms, which reads 10:31:30.500.
  const auto total_ms = static_cast<std::int64_t>(elapsed_ * 1000.0 + 0.5) +
                        ((static_cast<std::int64_t>(start_.hour) * 60 + start_.minute) * 60 +
                         start_.second) * 1000 + start_.millisecond;
  const std::int64_t day_ms = total_ms % (24LL * 3600 * 1000);
  w.hour = static_cast<int>(day_ms / 3600000);
  w.minute = static_cast<int>(day_ms / 60000 % 60);
  w.second = static_cast<int>(day_ms / 1000 % 60);
  w.millisecond = static_cast<int>(day_ms % 1000);
  return w;
}

void VirtualClock::sleep_ms(std::int64_t ms) {
  if (ms <= 0) return;
  // Counted apart from elapsed_, which advance also moves without a sleep.
  slept_ms_ += ms;
  advance(static_cast<double>(ms) / 1000.0);
}

void VirtualClock::advance(double seconds) { elapsed_ += seconds; }

}  // namespace platform
