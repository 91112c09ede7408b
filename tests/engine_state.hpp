// What the analysis and results fixtures do around every test: the standard
// files opened, the model, analysis and problem state of the program reset,
// a fresh pool with its work files, no message box and no hook; and the same
// state put back at the end.  Each fixture then sets its own extras.
#pragma once

#include <gtest/gtest.h>

#include "analysis/analysis_state.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/work_files.hpp"
#include "input/problem_control.hpp"
#include "platform/message_box.hpp"
#include "standard_files.hpp"

namespace testsupport {

inline void start_engine_test(StandardFiles& files) {
  core::FICHSES = {};
  ASSERT_NO_FATAL_FAILURE(files.open(true));
  core::STATUS = 0;
  core::ESTADO = {};
  core::TAMMODELO = {};
  core::GDLNUDO = {};
  core::ESTADO_MODELO = {};
  core::ORDENES = {};
  fresh_pool_with_work_files(files);
  input::ParamsAnalisis = {};
  input::ParamsCP = {};
  platform::clear_message_boxes();
  core::HOOKS = {};
  analysis::PasosAnalisis.fill(0);
  analysis::LiberaAnalisis();
}

inline void finish_engine_test(StandardFiles& files) {
  core::CierraArchivosTrabajo();
  files.close();
  core::HOOKS = {};
  core::FICHSES = {};
  core::STATUS = 0;
  core::ESTADO = {};
  core::TAMMODELO = {};
  core::ORDENES = {};
  analysis::LiberaAnalisis();
  analysis::PasosAnalisis.fill(0);
  input::ParamsAnalisis = {};
  core::INIMD();
}

}  // namespace testsupport
