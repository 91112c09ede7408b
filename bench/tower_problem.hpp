// A generated design problem for the benchmarks of the optimisation: a
// square space tower of pinned bars, loaded as "Cargar datos" loads a design
// problem, with the start-up's order tables and the result arrays of the
// evaluation processor.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "bench_support.hpp"
#include "core/text.hpp"
#include "design/definitions.hpp"
#include "design/design_application.hpp"
#include "design/design_state.hpp"
#include "design/links.hpp"
#include "design/problem_load.hpp"
#include "input/options.hpp"
#include "input/problem_control.hpp"
#include "model_input/design_characteristics.hpp"
#include "model_input/reader.hpp"
#include "core/array_helpers.hpp"
#include "optimisation/evaluation.hpp"
#include "optimisation/normalisation.hpp"
#include "results/data_listing.hpp"

namespace bench_support {

// The data file, in dir, of a tower of about ne bars (whole panels of 16)
// and nhc load states: square levels of four nodes (2 m apart, 4 m wide),
// each panel braced by legs, rings and crossed face diagonals, nodal loads
// at the top; one design variable (a round tube's area) per leg, ring and
// diagonal kind of every band levels (50 unless asked), the weight as objective and a stress
// row for every bar in every state, reduced to one constraint per property
// and state unless asked otherwise.  The extra lines close the design data.
inline std::string tower_file(const std::filesystem::path& dir, int ne, int nhc, std::string_view extra = {},
                              bool reduced = true, int band = 50) {
  const std::string path =
      (dir / ("torre_" + std::to_string(ne) + "_" + std::to_string(nhc) + (reduced ? "r" : "") + (band == 50 ? "" : "_b" + std::to_string(band)) + ".dvt")).string();
  std::ofstream out(path, std::ios::binary);
  const int levels = std::max(2, ne / 16 + 1);
  auto node = [](int level, int corner) { return 1 + 4 * level + corner; };
  out << "*CONTROL DEL PROBLEMA\nIDPR = TORRE\nIDPU = TOEF\nTIPEJ = OPTIM\nTIPEST = EE_NA\nSISUNI = SI\n"
      << "*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n";
  const double x[4] = {0, 4, 4, 0}, y[4] = {0, 0, 4, 4};
  for (int l = 0; l < levels; ++l)
    for (int c = 0; c < 4; ++c) out << node(l, c) << ' ' << x[c] << ' ' << y[c] << ' ' << 2.0 * l << '\n';
  out << ">RESTRICCIONES\nTODO GX GY GZ\n{1 A 4} DX DY DZ\n>MATERIALES\n1 2.1E11 0 0.3 78500\n";
  const int bands = (levels + band - 1) / band, sets = 4 * bands;
  out << ">PROPIEDADES\n{1 A " << sets << "} 0.001 0 0 0 1.0E-6 1.0E-6\n>ELEMENTOS\nGRUP BNA\n";
  int bar = 0;
  auto line = [&](int a, int b, int kind, int level) {
    out << ++bar << ' ' << a << ' ' << b << " 1 " << 1 + kind + 4 * (level / band) << '\n';
  };
  for (int l = 0; l + 1 < levels; ++l)
    for (int c = 0; c < 4; ++c) {
      const int d = (c + 1) % 4;
      line(node(l, c), node(l + 1, c), 0, l);
      line(node(l + 1, c), node(l + 1, d), 1, l);
      line(node(l, c), node(l + 1, d), 2, l);
      line(node(l, d), node(l + 1, c), 3, l);
    }
  out << ">CARGAS\n";
  for (int s = 1; s <= nhc; ++s)
    out << "ESTADO \"Estado " << s << "\"\nCARGAS EN NUDOS\n{" << node(levels - 1, 0) << " A " << node(levels - 1, 3)
        << "} " << 100.0 * s << " " << 50.0 * s << " -1000\n";
  out << ">CARACTERISTICAS DE DISEÑO\nTENSIONES MAXIMAS\n1 A " << sets << " 2.6E8 2.6E8 2.6E8\n"
      << "*VARIABLES DE DISEÑO\n1 A " << sets << " A 0.0001 0.001 0.01\n"
      << ">TRANSFORMACION DE VARIABLES\nTRSV = OM1T\n>PROPIEDADES DE DISEÑO\n";
  for (int p = 1; p <= sets; ++p) out << p << ' ' << p << " TUBV AREA 0.0 1\n1.0 1 " << p << " 1.0\n";
  out << ">FUNCION OBJETIVO\nTIPF = PESO\n>RESTRICCIONES DE TENSION\n" << (reduced ? "ARESTT SI\n" : "")
      << "ELEMENTOS RESTRINGIDOS\n"
      << "TIPO = TENSION ELEMENTOS = TODOS\n" << extra << "*FIN\n";
  return path;
}

inline void crea(std::string_view name, std::string_view type, int n) {
  int pos = 0;
  core::CREA_C(name, type, std::max(1, n), 1, 1, pos);
}

// Loads the data file as "Cargar datos" loads a design problem, with the
// start-up's order tables, then makes the result arrays of the processor
// (the program's data set current).  false when it failed.
inline bool load_design_problem(const std::filesystem::path& dir, const std::string& path) {
  if (!bench_support::carga_diseno(path, dir / "Temporales")) return false;

  core::PONPREF("Vort", "ane ");
  optimisation::ORDPRO("MPEFDA", "MDIN", "PO");
  optimisation::MPEFDA();
  optimisation::ORDPRO("MPEFDA", "MDIN", "AO");
  return core::STATUS == 0;
}

// A loaded problem's variables normalised and its starting design
// evaluated (objective and design constraints); false when it failed.
inline bool evalua_diseno_inicial() {
  optimisation::MTRSVO();
  core::ESCMDE_1("IFOB", 1);
  core::MRESTI("RESD");
  for (std::string_view o : {"FOBD", "RESD", "BORR"}) optimisation::ORDPRO("MPEFDA", o, "PO");
  optimisation::MPEFDA();
  return core::STATUS == 0;
}

// The objective of the design evaluated last.
inline double fobj() {
  double f = 0.0;
  core::LECMDD_1("FOBJ", f);
  return f;
}

}  // namespace bench_support
