// The data-reading driver of a design run.
#include "input/design_run.hpp"

#include <string>

#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "input/options.hpp"

namespace input {

namespace {

void fallo_prefijo() {
  core::AVISOS_T("ATENCION_NoA", "En DatosTOEF");
  core::STATUS = 1;
}

}  // namespace

void DatosTOEF() {
  std::string half1(4, ' '), half2(4, ' ');
  // The || stops at a failed save, so the prefix is replaced only once the caller's halves are
  // held for the restore.
  if (core::COGPREF(half1, half2) != 0 || core::PONPREF(kPrefijoDatos1, kPrefijoDatos2) != 0) {
    fallo_prefijo();
    return;
  }

  core::Hooks& h = core::HOOKS;
  core::ORDENES.LecturaPendiente = 1;
  // LECDAT is called without testing STATUS; the tests start with its result.
  core::call_hook(h.LECDAT, 0);
  if (core::STATUS == 0) {
    core::ORDENES.AnalisisPedido = 1;
    core::call_hook(h.ULVOAN, 0);
  }
  // A failed step falls through the remaining tests instead of returning, which keeps the restore
  // below reachable.
  if (core::STATUS == 0) {
    int lines = 0;
    core::CABPAG(core::FICHSES.IFSAL, lines, 0);
    core::call_hook(h.UlvoEscDatos);
  }
  if (core::STATUS == 0) core::call_hook(h.ECARDI);
  if (core::STATUS == 0) core::call_hook(h.MDIOA);
  if (core::STATUS == 0) core::call_hook(h.MDIAO);
  if (core::STATUS == 0) core::call_hook(h.IntOA);

  // Runs whatever STATUS holds; a failure here overwrites it with 1, even after successful steps.
  if (core::PONPREF(half1, half2) != 0) fallo_prefijo();
}

}  // namespace input
