// The information services as the steel, buckling and tower checks ask
// them: one value per question, and every failed question ending in the
// fatal-error report of the routine that asked.
//
// A check makes one Consultas with its own name and asks through it:
//
//     Consultas q("rest_pm_t");
//     double A = 0.0;
//     if (!q.real(e, "A   ", A)) return;   // the report is made, STATUS = 1
//
// Element data come from Inf_elems, end forces from inf_esfs, node
// coordinates from InfNudos, counts from inf_pc_a; each keeps the caller's
// owner prefix.  The results buffers live in the object.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/format.hpp"
#include "core/state.hpp"

namespace checks {

using Punto3 = std::array<double, 3>;

class Consultas {
 public:
  explicit Consultas(std::string_view routine) : routine_(routine) {}

  // A double, an integer or a text answer of Inf_elems about element e.
  bool real(int e, std::string_view order, double& v);
  bool entero(int e, std::string_view order, int& v);
  bool texto(int e, std::string_view order, std::string& v);
  // The two end nodes of bar e.
  bool nudos(int e, int& n1, int& n2);
  // The first value of an inf_esfs order for element e in state s ("FX1 " ...).
  bool fuerza(int e, int s, std::string_view order, double& v);
  // The values of "ESF1", "ESF2" (6) or "ESFE" (12), zeros beyond the
  // answer; count, when given, the number of values answered.
  bool fuerzas(int e, int s, std::string_view order, std::span<double> out, int* count = nullptr);
  // The coordinates of node number n.
  bool coordenadas(int n, Punto3& X);
  // An inf_pc_a count ("NHC ", "NE  ", "NDIM" ...).
  bool cuenta(std::string_view order, int& v);

  // The fatal-error report under the routine's name; always false.
  bool fallo() const;
  std::string_view rutina() const { return routine_; }

 private:
  std::string routine_;
  std::vector<std::int32_t> ires_ = std::vector<std::int32_t>(16);
  std::vector<double> dres_ = std::vector<double>(16);
  std::string cres_;
};

// A notice of a few lines (AVISOS, each line of up to 79 characters).
void avisos(std::string_view mode, std::initializer_list<std::string> lines);

// The errors file's unit (FICHSES.IFERR), -1 while it is not open.
inline int unidad_errores() { return core::FICHSES.IFERR > 0 ? core::FICHSES.IFERR : -1; }

// Writes a list-directed record to the errors file when it is open.
template <class... A>
void linea_errores(A&&... items) {
  if (const int u = unidad_errores(); u > 0) core::write_list(u, {core::FmtArg(items)...});
}

}  // namespace checks
