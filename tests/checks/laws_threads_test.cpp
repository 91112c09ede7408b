// The force and stress laws of a space truss read and analysed as "Cargar
// datos" and "Analizar" do it: on one, two and eight threads the laws are
// the same to the bit, the buckling coefficients are asked of the same bars
// in the same order, the bar stresses TEnn are the same, and the warnings
// file gets the same notices.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysed_model.hpp"
#include "analysis/threads.hpp"
#include "space_truss.hpp"

namespace {

struct Leyes {
  std::vector<float> esfuerzos, tensiones;
  std::vector<std::string> avisos;
  std::vector<std::pair<int, std::string>> pandeo;  // the coefficients asked
  std::vector<double> TE;                            // the bar stresses TEnn of every state
  std::vector<double> TEN;                           // the program's copy of the stresses
};

// The program's copy of the element stresses, TEN, seen under every prefix.
std::vector<double> copia_tensiones() {
  core::GuardaPrefijo prefix;
  core::PONPREF("####", "####");
  int pos = 0, nf = 0, nc = 0, np = 0, words = 0;
  std::string type(4, ' ');
  EXPECT_EQ(core::BUSCA("TEN", pos), 0);
  EXPECT_EQ(core::TAMANO("TEN", nf, nc, np, type, words), 0);
  const double* ten = core::DA(pos);
  return {ten, ten + static_cast<std::size_t>(nf) * nc * np};
}

// The arrays TEnn of the simple cases, one after the other.
std::vector<double> tensiones_barras() {
  std::vector<double> v;
  analysis::PrefijoAnalisis prefix;
  for (int s = 1; s <= core::TAMMODELO.NumEstadosSimples; ++s) {
    std::string name(4, ' ');
    int pos = 0, nf = 0, nc = 0, np = 0, words = 0;
    std::string type(4, ' ');
    EXPECT_EQ(core::NOMBRE("TE", s, name), 0);
    EXPECT_EQ(core::BUSCA(name, pos), 0) << name;
    EXPECT_EQ(core::TAMANO(name, nf, nc, np, type, words), 0) << name;
    const double* te = core::DA(pos);
    v.insert(v.end(), te, te + static_cast<std::size_t>(nf) * nc * np);
  }
  return v;
}

std::vector<float> valores(const results::LeyesEsfuerzos& L) {
  std::vector<float> v;
  for (int i = 1; i <= L.puntos(); ++i)
    for (int c = 1; c <= results::kComponentesLey; ++c)
      for (int s = 1; s <= L.NHC(); ++s)
        for (int e = 1; e <= L.NE(); ++e) v.push_back(L(e, s, c, i));
  return v;
}

std::vector<float> valores(const results::LeyesTensiones& L) {
  std::vector<float> v;
  for (int k = 1; k <= results::kPuntosSeccion; ++k)
    for (int i = 1; i <= L.puntos(); ++i)
      for (int c = 1; c <= results::kComponentesLey; ++c)
        for (int s = 1; s <= L.NHC(); ++s)
          for (int e = 1; e <= L.NE(); ++e) v.push_back(L(e, s, c, i, k));
  return v;
}

class LawThreads : public checks_test::AnalysedModel {
 protected:
  void TearDown() override {
    analysis::HILOS_CALCULO = {};
    AnalysedModel::TearDown();
  }
  // The laws computed again on the given threads, and the notices they
  // gave; status the status each computation must end with.
  Leyes leyes(int threads, int status = 0) {
    analysis::HILOS_CALCULO.Hilos = threads;
    const std::size_t before = warnings().size();
    std::vector<std::pair<int, std::string>> asked;
    // The buckling service, but for the bars past 1000, whose coefficients
    // cannot be had.
    results::ENGANCHES_LEYES.Inf_Pandeo = [&](int e, std::string_view o, int& IERR, double& v, std::string& t) {
      asked.emplace_back(e, std::string(o));
      if (checks::Inf_Pandeo(e, o, IERR, v, t) != 0 || e > 1000) IERR = 1;
    };
    results::CalculoLeyesEsfuerzos("Todos");
    EXPECT_EQ(core::STATUS, 0);
    results::CalculoLeyesTensiones("Todos");
    EXPECT_EQ(core::STATUS, status);
    core::STATUS = 0;
    Leyes l{valores(results::LEYES.LeyEsfs), valores(results::LEYES.LeyTens), warnings(), asked,
            tensiones_barras(), copia_tensiones()};
    l.avisos.erase(l.avisos.begin(), l.avisos.begin() + static_cast<std::ptrdiff_t>(before));
    return l;
  }
};

TEST_F(LawThreads, OneTwoAndEightThreadsGiveTheSameLawsAndNotices) {
  // Six bays: 1854 bars, several runs of elements on every thread count.
  std::vector<std::string> lines;
  std::istringstream text(testsupport::celosia_espacial(6, "CUBO").text);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  analyse(lines);
  ASSERT_GT(core::TAMMODELO.NumElementos, 3 * 512);

  const Leyes one = leyes(1);
  ASSERT_EQ(one.tensiones.size(), static_cast<std::size_t>(core::TAMMODELO.NumElementos) * 2 * 6 * 21 * 4);
  ASSERT_GE(one.TEN.size(), static_cast<std::size_t>(core::TAMMODELO.NumElementos) * 2 * 2);
  ASSERT_GT(one.pandeo.size(), 100u);
  ASSERT_EQ(one.TE.size(), static_cast<std::size_t>(core::TAMMODELO.NumElementos) * 2 * 6 * 2);
  EXPECT_TRUE(has(one.avisos, "No se pueden calcular los coeficientes de pandeo en el plano 2"));
  for (int threads : {2, 8}) {
    SCOPED_TRACE(threads);
    const Leyes other = leyes(threads);
    ASSERT_EQ(other.esfuerzos.size(), one.esfuerzos.size());
    ASSERT_EQ(other.tensiones.size(), one.tensiones.size());
    EXPECT_EQ(std::memcmp(other.esfuerzos.data(), one.esfuerzos.data(), one.esfuerzos.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(other.tensiones.data(), one.tensiones.data(), one.tensiones.size() * sizeof(float)), 0);
    EXPECT_EQ(other.avisos, one.avisos);
    EXPECT_EQ(other.pandeo, one.pandeo);
    ASSERT_EQ(other.TE.size(), one.TE.size());
    EXPECT_EQ(std::memcmp(other.TE.data(), one.TE.data(), one.TE.size() * sizeof(double)), 0);
    ASSERT_EQ(other.TEN.size(), one.TEN.size());
    EXPECT_EQ(std::memcmp(other.TEN.data(), one.TEN.data(), one.TEN.size() * sizeof(double)), 0);
  }
}

// A bar far into the model whose property set does not exist: its data
// are refused by the element service, whose notices, and the laws' own,
// come in the same order on every thread count, with the bar's stresses
// zero and those of the bars after it computed.
TEST_F(LawThreads, ABarWithoutItsSectionGivesTheSameNoticesOnEveryThreadCount) {
  std::vector<std::string> lines;
  std::istringstream text(testsupport::celosia_espacial(6, "CUBO").text);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  analyse(lines);
  const int NE = core::TAMMODELO.NumElementos;
  const int bar = 1500;
  ASSERT_GT(NE, bar + 100);
  {
    analysis::PrefijoAnalisis prefix;
    std::string name(4, ' ');
    int pos = 0, nf = 0, nc = 0, np = 0, words = 0;
    std::string type(4, ' ');
    ASSERT_EQ(core::NOMBRE("IE", 1, name), 0);
    ASSERT_EQ(core::BUSCA(name, pos), 0);
    ASSERT_EQ(core::TAMANO(name, nf, nc, np, type, words), 0);
    ASSERT_EQ(nf, NE);
    core::IA(pos)[3 * nf + bar - 1] = 99;  // the property set, after the two nodes and the material
  }

  const Leyes one = leyes(1, 1);
  EXPECT_TRUE(has(one.avisos, "** ERROR ** En TensionesElemento"));
  // The element service's own notice on the property set it cannot find.
  bool service = false;
  for (const std::string& line : one.avisos) service = service || line.find("conjunto de propiedades") != std::string::npos;
  EXPECT_TRUE(service);
  const auto law = [&](const Leyes& l, int e) { return l.tensiones[static_cast<std::size_t>(e - 1)]; };
  EXPECT_EQ(law(one, bar), 0.0f);
  EXPECT_NE(law(one, bar + 1), 0.0f);
  for (int threads : {2, 8}) {
    SCOPED_TRACE(threads);
    const Leyes other = leyes(threads, 1);
    EXPECT_EQ(other.avisos, one.avisos);
    EXPECT_EQ(other.pandeo, one.pandeo);
    ASSERT_EQ(other.tensiones.size(), one.tensiones.size());
    EXPECT_EQ(std::memcmp(other.tensiones.data(), one.tensiones.data(), one.tensiones.size() * sizeof(float)), 0);
  }
}

}  // namespace
