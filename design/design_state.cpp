// The design model's state between loads.
#include "design/design_state.hpp"

#include <string>

#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/shape_models.hpp"

namespace design {

using namespace core::literals;

void IniEstadoDiseno() {
  core::ESTADO_OPTIM.DisenoCambiado = 1;
  // A fresh object returns every member to its default, so a flag added to the struct is reset
  // too; DisenoCambiado lives in another structure and is set apart.
  ESTADO_DISENO = EstadoDiseno{};
  IniModeloForma();
}

void RutinaNoDisponible(std::string_view routine) {
  core::AVISOS_T("ATENCION", std::string(routine) + std::string(": no disponible en esta versión"_l1));
  core::STATUS = 1;
}

}  // namespace design
