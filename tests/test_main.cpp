// Test entry point shared by every test binary: no test waits for real time
// and no test can end the test process.
#include <gtest/gtest.h>

#include "platform/clock.hpp"
#include "platform/process.hpp"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  static platform::VirtualClock clock;
  platform::set_clock(&clock);
  platform::throw_on_exit();
  return RUN_ALL_TESTS();
}
