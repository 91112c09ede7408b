#include <cstdio>
#include "core/shell/dispatcher.hpp"
#include "core/shell/program.hpp"
#include "core/shell/startup.hpp"
#include "core/shell/windows.hpp"
#include "platform/dialogs.hpp"
#include "input/problem_control.hpp"
#include "shell_support.hpp"

namespace {
namespace fs = std::filesystem;
const fs::path kExamples = fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples";

class Probe : public shell_test::InstalledFolder {
 protected:
  void SetUp() override {
    InstalledFolder::SetUp();
    shell::InstalaEnganches();
    shell::IniVortane();
    shell::PreparaVentanaPrincipal();
    shell::AbreVentanas("TODO");
  }
  void TearDown() override {
    shell::ESTADO_MENUS = {};
    analysis::ESTADO_RESULTADOS = {};
    input::ParamsCP = {};
    input::ParamsAnalisis = {};
    InstalledFolder::TearDown();
  }
  static void command(int n) {
    platform::select_window(platform::kMainWindow);
    platform::REGMENSAJE m;
    m.value1 = n;
    shell::ProcesaMensajesMenu(m);
  }
};

std::vector<double> dbl(std::string_view name) {
  int nf, nc, np, w; std::string t;
  if (core::TAMANO(name, nf, nc, np, t, w) != 0) return {};
  std::vector<double> v(static_cast<std::size_t>(nf) * nc * np);
  core::LECMDD(name, std::span<double>(v.data(), v.size()));
  return v;
}
std::vector<int> ent(std::string_view name) {
  int nf, nc, np, w; std::string t;
  if (core::TAMANO(name, nf, nc, np, t, w) != 0) return {};
  std::vector<int> v(static_cast<std::size_t>(nf) * nc * np);
  core::LECMDE(name, std::span<std::int32_t>(v.data(), v.size()));
  return v;
}

TEST_F(Probe, Dump) {
  const char* f = std::getenv("EJEMPLO");
  input::CARPETAS.ArchivoInicio = (kExamples / (f ? f : "celosia.dvt")).string();
  core::STATUS = -5;
  command(40145);
  core::STATUS = 0;
  command(40120);
  core::PONPREF("Ulvo", "90  ");
  std::vector<int> necu = ent("NECU");
  int nn = core::TAMMODELO.NumNudos;
  for (int s = 1; s <= 9; ++s) {
    char name[8]; std::snprintf(name, sizeof name, "DE%02d", s);
    std::vector<double> de = dbl(name);
    if (de.empty()) continue;
    std::printf("%s\n", name);
    for (int n = 0; n < nn; ++n) {
      std::printf("  node %2d:", n + 1);
      for (int g = 0; g < 6; ++g) {
        int q = necu[static_cast<std::size_t>(n + g * nn)];
        std::printf(" %12.5e", q > 0 ? de[static_cast<std::size_t>(q - 1)] : 0.0);
      }
      std::printf("\n");
    }
  }
  for (const auto& l : platform::transcript()) if (l.rfind("Caja", 0) == 0) std::printf("%s\n", l.c_str());
}
}  // namespace
