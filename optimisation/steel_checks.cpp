// The steel member checks the constraint evaluation calls, while they are
// not part of the program.
#include "optimisation/steel_checks.hpp"

#include "design/design_state.hpp"

namespace optimisation {

namespace {

// Returning 1 lets each routine below report and fail in a single expression.
int no_disponible(std::string_view routine) {
  design::RutinaNoDisponible(routine);
  return 1;
}

}  // namespace

int Inf_Pandeo(int, std::string_view order, int&, double&, std::string&) {
  const std::string_view o = order.substr(0, 4);
  // Only the first four characters count, and a shorter order is simply not matched. The output
  // arguments are left untouched on both paths.
  if (o == "A_IM" || o == "C_IM") return 0;
  return no_disponible("Inf_Pandeo");
}

// The value argument is not written, so a caller must test the return before using it.
int REST_PM_TP(int, int, std::string_view, double&) { return no_disponible("REST_PM_TP"); }
int RESTT_ASCE(int, int, double&) { return no_disponible("RESTT_ASCE"); }
int RESTE_ASCE(int, int, float, float, double&) { return no_disponible("RESTE_ASCE"); }
int REST_PM(int, double&) { return no_disponible("REST_PM"); }
int dten_eb(int, int, double&) { return no_disponible("dten_eb"); }
// Neither REST nor I_REST is filled and k does not advance.
int MRESTPG_V(std::span<double>, std::span<std::int32_t>, int, int, int&) { return no_disponible("MRESTPG_V"); }
int mrestpl_v(std::span<double>, std::span<std::int32_t>, int, int, int&) { return no_disponible("mrestpl_v"); }
int MTORNIL() { return no_disponible("MTORNIL"); }

}  // namespace optimisation
