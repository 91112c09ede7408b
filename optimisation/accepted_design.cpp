// The last accepted design of a run, as the pool array "VDISAC".
#include "optimisation/accepted_design.hpp"

#include <string>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "design/reader_support.hpp"
#include "design/transformation.hpp"

namespace optimisation {

namespace {

constexpr std::string_view kCopia = "VDISAC";

bool analizado = false;  // the accepted design was analysed by the run

}  // namespace

int iteracion_del_metodo() {
  const core::EstadoOptimizacion& st = core::ESTADO_OPTIM;
  std::string cabg(4, ' ');
  if (core::LECMDA_1("CABG", cabg, 4) != 0) return st.Iteracion;
  if (cabg == "SRAT") return st.ITERSR;
  if (cabg == "ESCV") return st.ITERESC;
  if (cabg == "SUBP" || cabg == "RFAP") return st.ITERSUB;
  return st.Iteracion;
}

namespace {

// The copy lives beside the design arrays, under the program's prefix.
struct PrefijoDiseno : core::GuardaPrefijo {
  PrefijoDiseno() { set("####", "####"); }
};

}  // namespace

void inicia_diseno_aceptado() {
  analizado = false;
  const PrefijoDiseno prefix;
  if (design::existe("VDIS")) core::COPIMD("VDIS", kCopia);
}

void guarda_diseno_aceptado() {
  const PrefijoDiseno prefix;
  if (!design::existe("VDIS") || core::COPIMD("VDIS", kCopia) != 0) return;
  analizado = true;
}

bool repone_diseno_aceptado() {
  const PrefijoDiseno prefix;
  if (!design::existe(kCopia) || core::COPIMD(kCopia, "VDIS") != 0) return false;
  design::MTRSDX("VDIS", "VOPT", 4, 4);
  return analizado;
}

}  // namespace optimisation
