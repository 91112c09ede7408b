// What the combined and the envelope load states share.
#include "analysis/derived_states.hpp"

#include "analysis/analysis_state.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"

namespace analysis {

int fallo_pool(std::string_view routine) {
  core::ErrorIrrecuperable(routine);
  // Not 1: paso_estados takes 1 as a quantity that could not be combined and, with report 0, would
  // raise the fatal error a second time; after 0 it stops on STATUS instead.
  return 0;
}

bool hay_planos() {
  const core::TamModelo& t = core::TAMMODELO;
  return t.HayEPTP != 0 || t.HayEPDP != 0;
}

bool crea_nueva(const std::string& name, int nf, int nc, int np, TablaD& t) {
  int flag = 0, pos = 0;
  // The return value tells a pool failure, flag whether the array exists, so a missing array just
  // skips the deletion.
  if (core::EXISTE(name, flag) != 0) return false;
  if (flag == 1 && core::BORRA(name) != 0) return false;
  if (core::CREA(name, "D", nf, nc, np, pos) != 0) return false;
  return busca_tabla(name, t) == Busqueda::Encontrada;
}

void falta_estado(std::string_view cabecera, std::string_view what, std::string_view para, int i, bool blank_line) {
  lineas_error({cabecera, what});
  linea_error("(A,I11)", {para, i});
  if (blank_line) lineas_error({""});
}

int paso_estados(std::string_view routine, int count, int report, std::string_view none, std::string_view status,
                 std::initializer_list<int (*)()> routines, std::string_view closing) {
  // Set before the count is looked at, so a prefix failure returns 1 even when there are no states
  // to derive.
  PrefijoAnalisis prefijo;
  if (!prefijo.ok()) {
    core::ErrorIrrecuperable(routine);
    return 1;
  }
  if (count <= 0) {
    if (report != 0) core::write_fmt(core::FICHSES.IFEVD, "(A)", {none});
    return 0;
  }
  texto_estado(status);
  for (int (*r)() : routines) {
    if (r() == 1) {
      // With any other report the step still returns 1, but raises no fatal error here.
      if (report == 0) core::ErrorIrrecuperable(routine);
      return 1;
    }
    // A failure already reported (the pool's or a work file's): nothing more is derived.
    if (core::STATUS != 0) return 1;
  }
  // Reached only when no routine returned 1 or left STATUS set, so the closing record marks a
  // complete step.
  if (!closing.empty()) core::write_list(core::FICHSES.IFEVD, {closing});
  return 0;
}

}  // namespace analysis
