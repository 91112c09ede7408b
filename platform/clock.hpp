// Clocks and sleep of the program, behind one replaceable interface.
//
// Everything that reads the time or waits (the splash pause, PAUSA, the
// status-bar timer, the processor-time stamps) goes through clock(), so that
// a test can install a VirtualClock and never wait for real.
#pragma once

#include <cstdint>

namespace platform {

// Local wall-clock date and time with milliseconds.
struct WallTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual WallTime wall_now() = 0;           // local date and time
  virtual double monotonic_seconds() = 0;    // elapsed real time, arbitrary origin
  virtual double cpu_seconds() = 0;          // processor time of the process
  virtual void sleep_ms(std::int64_t ms) = 0;
};

// The clock in use: the system clock unless a test installed another.
Clock& clock();
// Installs a clock (borrowed, not owned); nullptr goes back to the system clock.
void set_clock(Clock* c);

// The processor time the process has used, in seconds.
double process_cpu_seconds();

// A clock that only moves when told to.  Sleeping advances the wall and
// monotonic times by the time slept; processor time moves only through
// advance_cpu, as a sleeping process uses none, unless the clock is told to
// give the process's own processor time (a scripted run of the program:
// its dates and timer are the script's, the processor times its own).
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(WallTime start = {2026, 1, 15, 10, 30, 0, 0});
  WallTime wall_now() override;
  double monotonic_seconds() override { return elapsed_; }
  double cpu_seconds() override { return process_cpu_ ? process_cpu_seconds() : cpu_; }
  void sleep_ms(std::int64_t ms) override;

  void advance(double seconds);          // wall and monotonic time
  void advance_cpu(double seconds) { cpu_ += seconds; }
  void use_process_cpu_time(bool on) { process_cpu_ = on; }
  std::int64_t slept_ms() const { return slept_ms_; }

 private:
  WallTime start_;
  double elapsed_ = 0.0;
  double cpu_ = 0.0;
  bool process_cpu_ = false;
  std::int64_t slept_ms_ = 0;
};

}  // namespace platform
