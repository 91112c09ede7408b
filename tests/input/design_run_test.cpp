#include "input/design_run.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "test_support.hpp"
#include "standard_files.hpp"

namespace {

constexpr int kErr = 89, kAvs = 90, kSal = 91;

// Test hooks that record each step with the prefix it ran under and the
// order flags it saw; the step named in fail_at sets STATUS to 2.
class DesignRun : public testing::Test {
 protected:
  void SetUp() override {
    core::FICHSES = {};
    core::ESTADO = {};
    core::STATUS = 0;
    core::ORDENES = {};
    ASSERT_NO_FATAL_FAILURE(files_.open());
    ASSERT_EQ(core::INIMD(), 0);
    core::UNIMD();
    ASSERT_EQ(core::PONPREF("Call", "er  "), 0);

    core::Hooks& h = core::HOOKS;
    h.LECDAT = [this](int arg) { step("LECDAT", arg); };
    h.ULVOAN = [this](int arg) { step("ULVOAN", arg); };
    h.UlvoEscDatos = [this] { step("UlvoEscDatos"); };
    h.ECARDI = [this] { step("ECARDI"); };
    h.MDIOA = [this] { step("MDIOA"); };
    h.MDIAO = [this] { step("MDIAO"); };
    h.IntOA = [this] { step("IntOA"); };
  }
  void TearDown() override {
    core::Hooks& h = core::HOOKS;
    h.LECDAT = nullptr;
    h.ULVOAN = nullptr;
    h.UlvoEscDatos = nullptr;
    h.ECARDI = nullptr;
    h.MDIOA = nullptr;
    h.MDIAO = nullptr;
    h.IntOA = nullptr;
    files_.close();
    core::FICHSES = {};
    core::STATUS = 0;
    core::ORDENES = {};
    ASSERT_EQ(core::INIMD(), 0);
  }

  std::string out(int unit) const { return files_.path(unit); }

  static std::string prefix() {
    std::string a(4, ' '), b(4, ' ');
    EXPECT_EQ(core::COGPREF(a, b), 0);
    return a + b;
  }

  void step(const std::string& name, int arg = 0) {
    const core::Ordenes& o = core::ORDENES;
    calls_.push_back(name + " " + prefix() + " " + std::to_string(arg) + " " +
                     std::to_string(o.LecturaPendiente) + std::to_string(o.AnalisisPedido));
    if (name == fail_at_) core::STATUS = 2;
  }

  testsupport::StandardFiles files_{"vortane_designrun", {.err = kErr, .avs = kAvs, .sal = kSal}};
  std::vector<std::string> calls_;
  std::string fail_at_;
};

TEST_F(DesignRun, EveryStepRunsInOrderUnderTheDataSetPrefix) {
  input::DatosTOEF();
  EXPECT_EQ(core::STATUS, 0);
  // The reader clears nothing here, so the flags stay set once raised.
  const std::vector<std::string> expected{
      "LECDAT Vortane  0 10", "ULVOAN Vortane  0 11", "UlvoEscDatos Vortane  0 11", "ECARDI Vortane  0 11",
      "MDIOA Vortane  0 11",  "MDIAO Vortane  0 11",  "IntOA Vortane  0 11"};
  EXPECT_EQ(calls_, expected);
  EXPECT_EQ(prefix(), "Caller  ");
  // A new page of the results file comes before the data listing.
  core::flush_unit(kSal);
  std::ifstream in(out(kSal), std::ios::binary);
  std::string first;
  std::getline(in, first);
  EXPECT_NE(first.find("gina"), std::string::npos);
}

TEST_F(DesignRun, TheFirstFailingStepEndsTheSequence) {
  const std::vector<std::string> order{"LECDAT", "ULVOAN", "UlvoEscDatos", "ECARDI", "MDIOA", "MDIAO", "IntOA"};
  for (std::size_t i = 0; i < order.size(); ++i) {
    calls_.clear();
    core::STATUS = 0;
    core::ORDENES = {};
    fail_at_ = order[i];
    input::DatosTOEF();
    EXPECT_EQ(core::STATUS, 2) << fail_at_;  // as the step left it
    ASSERT_EQ(calls_.size(), i + 1) << fail_at_;
    EXPECT_EQ(calls_.back().substr(0, fail_at_.size()), fail_at_);
    EXPECT_EQ(prefix(), "Caller  ") << fail_at_;
  }
  // Failing at the analysis data: the analysis was never asked for.
  EXPECT_EQ(core::ORDENES.AnalisisPedido, 1);
  core::ORDENES = {};
  fail_at_ = "LECDAT";
  input::DatosTOEF();
  EXPECT_EQ(core::ORDENES.AnalisisPedido, 0);
}

}  // namespace
