// The questions the objective and the constraints ask of the model.
#include "optimisation/element_queries.hpp"

#include <array>
#include <cstdint>

#include "core/text.hpp"
#include "model/element_info.hpp"
#include "model/info_services.hpp"
#include "optimisation/steel_checks.hpp"
#include "results/force_info.hpp"

namespace optimisation {

namespace {

// Room for the answers of one order (the largest, "PROE", is one row).
constexpr std::size_t kRespuesta = 32;

// One order of Inf_elems, its answers kept.
struct Respuesta {
  std::array<std::int32_t, kRespuesta> ires{};
  std::array<double, kRespuesta> dres{};
  std::string cres;
  bool pide(int element, std::string_view order) { return model::Inf_elems(element, order, ires, dres, cres) == 0; }
};

}  // namespace

bool dato_elemento(int element, std::string_view order, double& value) {
  Respuesta r;
  if (!r.pide(element, order)) return false;
  value = r.dres[0];
  return true;
}

bool entero_elemento(int element, std::string_view order, int& value) {
  Respuesta r;
  if (!r.pide(element, order)) return false;
  value = r.ires[0];
  return true;
}

bool texto_elemento(int element, std::string_view order, std::string& word) {
  Respuesta r;
  if (!r.pide(element, order)) return false;
  word = core::padded(std::string_view(r.cres).substr(0, std::min<std::size_t>(4, r.cres.size())), 4);
  return true;
}

bool esfuerzo_elemento(int element, int state, std::string_view order, double& value) {
  std::array<double, 12> out{};
  int count = 0;
  if (results::inf_esfs(element, state, order, count, out) != 0) return false;
  value = out[0];
  return true;
}

bool dato_pandeo(int element, std::string_view order, double& value) {
  int i = 0;
  std::string text;
  return Inf_Pandeo(element, order, i, value, text) == 0;
}

bool tamano_modelo(std::string_view order, int& value) {
  double d = 0.0;
  std::string c;
  return model::inf_pc_a(0, order, value, d, c) == 0;
}

}  // namespace optimisation
