// The questions of the member checks to the information services.
#include "checks/steel_queries.hpp"

#include <algorithm>

#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/text.hpp"
#include "model/element_info.hpp"
#include "model/info_services.hpp"
#include "model/node_info.hpp"
#include "results/force_info.hpp"

namespace checks {

// Turns questions to the information services into bool results: a nonzero return code leads
// through fallo to the fatal report, and otherwise the answer is copied to the caller. The buffers
// ires_, dres_ and cres_ are shared by the questions of one Consultas, so each answer is copied
// out before the next question overwrites it.
void avisos(std::string_view mode, std::initializer_list<std::string> lines) {
  std::vector<std::string> v;
  for (const std::string& l : lines) v.push_back(core::padded(l, 79));
  core::AVISOS(mode, v, 79, static_cast<int>(v.size()));
}

bool Consultas::fallo() const {
  // The constant false lets a failed question report and return in one statement.
  core::ErrorIrrecuperable(routine_);
  return false;
}

bool Consultas::real(int e, std::string_view order, double& v) {
  if (model::Inf_elems(e, order, ires_, dres_, cres_) != 0) return fallo();
  v = dres_[0];
  return true;
}

bool Consultas::entero(int e, std::string_view order, int& v) {
  if (model::Inf_elems(e, order, ires_, dres_, cres_) != 0) return fallo();
  v = ires_[0];
  return true;
}

bool Consultas::texto(int e, std::string_view order, std::string& v) {
  // Starting from four blanks keeps an earlier text answer from showing through.
  cres_.assign(4, ' ');
  if (model::Inf_elems(e, order, ires_, dres_, cres_) != 0) return fallo();
  v = cres_;
  return true;
}

bool Consultas::nudos(int e, int& n1, int& n2) {
  if (model::Inf_elems(e, "NUDS", ires_, dres_, cres_) != 0) return fallo();
  n1 = ires_[0];
  n2 = ires_[1];
  return true;
}

bool Consultas::fuerza(int e, int s, std::string_view order, double& v) {
  int count = 0;
  // Cleared first, so a value left by an earlier question cannot pass for this answer.
  dres_[0] = 0.0;
  if (results::inf_esfs(e, s, order, count, dres_) != 0) return fallo();
  v = dres_[0];
  return true;
}

bool Consultas::fuerzas(int e, int s, std::string_view order, std::span<double> out, int* answered) {
  int count = 0;
  std::fill(dres_.begin(), dres_.end(), 0.0);
  if (results::inf_esfs(e, s, order, count, dres_) != 0) return fallo();
  if (answered) *answered = count;
  // The caller's span is touched only after success. If it is longer than the buffer of 16, the
  // rest stays zero.
  std::fill(out.begin(), out.end(), 0.0);
  std::copy_n(dres_.begin(), std::min(out.size(), dres_.size()), out.begin());
  return true;
}

bool Consultas::coordenadas(int n, Punto3& X) {
  if (model::InfNudos(n, "COOR", ires_, dres_, cres_) != 0) return fallo();
  X = {dres_[0], dres_[1], dres_[2]};
  return true;
}

bool Consultas::cuenta(std::string_view order, int& v) {
  double d = 0.0;
  std::string c;
  // The service writes the count straight into v; the real and text answers are discarded.
  if (model::inf_pc_a(0, order, v, d, c) != 0) return fallo();
  return true;
}

}  // namespace checks
