// Fixture of the option tests: the state the start-up leaves before the
// option set-up (global prefix, order tables of "****", standard files in a
// temporary folder, default configuration), with a virtual clock of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/configuration.hpp"
#include "input/files.hpp"
#include "input/problem_control.hpp"
#include "input/switches.hpp"
#include "platform/clock.hpp"
#include "platform/message_box.hpp"
#include "standard_files.hpp"

namespace input_test {

// The order arrays that the order set-up leaves before the option set-up:
// ODER and OSOP, 15 texts of "****" under the current prefix.
inline void crea_tablas_orden() {
  for (const char* table : {"ODER", "OSOP"}) {
    int pos = 0;
    ASSERT_EQ(core::CREA(table, "A4", 15, 1, 1, pos), 0);
    for (int i = 0; i < 15; ++i) core::put_field(core::CHA(pos + i), 4, "****");
  }
}

class OptionsTest : public testing::Test {
 protected:
  // The four standard files are named "f<unit>".
  OptionsTest(std::string_view tag, testsupport::StandardUnits units) : files_(tag, units, {"f"}) {}

  void SetUp() override {
    core::FICHSES = {};
    ASSERT_NO_FATAL_FAILURE(files_.open());
    core::STATUS = 0;
    core::ESTADO = {};
    core::CABECERA = {};
    core::reset_page_and_time_state();
    platform::clear_message_boxes();
    previous_clock_ = &platform::clock();
    platform::set_clock(&clock_);
    input::CONFIGURACION = {};
    input::INTERRUPTORES = {};
    input::ParamsCP = {};
    input::ParamsAnalisis = {};
    input::NOMPROG = "VORTANE ";
    core::HOOKS.EscBarraEstado = nullptr;
    reinicia_pool();
  }
  void TearDown() override {
    core::HOOKS.EscBarraEstado = nullptr;
    input::INTERRUPTORES = {};
    input::ParamsCP = {};
    input::ParamsAnalisis = {};
    input::NOMPROG = "VORTANE ";
    input::CONFIGURACION = {};
    platform::set_clock(previous_clock_);
    files_.close();
    core::FICHSES = {};
    core::STATUS = 0;
    core::CABECERA = {};
    ASSERT_EQ(core::INIMD(), 0);
  }

  // The pool as a load leaves it before the option set-up.
  static void reinicia_pool() {
    ASSERT_EQ(core::INIMD(), 0);
    core::UNIMD();
    ASSERT_EQ(core::PONPREF("####", "####"), 0);
    crea_tablas_orden();
  }

  std::string path(int unit) const { return files_.path(unit); }
  std::vector<std::string> records(int unit) { return files_.records(unit); }

 private:
  testsupport::StandardFiles files_;
  platform::VirtualClock clock_;
  platform::Clock* previous_clock_ = nullptr;
};

}  // namespace input_test
