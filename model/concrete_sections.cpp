// Reinforced-concrete sections from design variables: the section data of a
// design property and its gross-section properties in PROE.
#include "model/concrete_sections.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace model {

using namespace core::literals;

namespace {

// Fields of DATSEC for each kind; 0 for a kind that is none of the four.
int campos(std::string_view kind) {
  // The comparison is exact, so a kind with trailing blanks or in lower case gives 0, which
  // datsec_h turns into the fatal report.
  if (kind == "VHSR") return 5;
  if (kind == "VHST") return 7;
  if (kind == "PHSR") return 4;
  if (kind == "PHSC") return 3;
  return 0;
}

// Field k of a section record, counted from 1 as in the list of fields. There is no range check:
// the record must hold the fields of its kind.
double d(std::span<const double> v, int k) { return v[static_cast<std::size_t>(k - 1)]; }

// Torsion constant of a rectangle a x b as a closed box of wall min(a, b)/6.
double caja(double a, double b) {
  // The closed-tube formula 4 A^2 t / perimeter with A = a b and perimeter 2 (a + b). For 0.6 x
  // 0.3, t = 0.05 and the result is 2 * 0.05 * 0.0324 / 0.9 = 0.0036.
  double t = 0;
  ESPEF_R(t, a, b);
  return 2.0 * t * a * a * b * b / (a + b);
}

// Only writes the lines; both callers follow it with their own fatal report.
void tipo_no_implementado(std::string_view rutina, std::string_view kind) {
  const int ierr = core::FICHSES.IFERR;
  core::write_list(ierr, {" ** ERROR ** Se ha intentado acceder a la"});
  core::write_list(ierr, {"   subrutina ", rutina, " con un tipo de perfil"});
  core::write_list(ierr, {"   (", kind, ") no implementado incorrecto"});
}

}  // namespace

void ESPEF_R(double& t, double a, double b) { t = std::min(a, b) / 6.0; }
void ESPEF_C(double& t, double dd) { t = dd / 6.0; }
void ESPEF_T(double& t_f, double& t_w, double H, double HF, double B, double BW) {
  t_f = std::min(HF, B) / 6.0;
  t_w = std::min(BW, H - HF) / 6.0;
}

void PROPH_VHSR(std::span<const double> v, PropHormigon& p) {
  // Only the dimensions enter; the reinforcement fields that follow them in the record do not
  // change the gross section.
  const double H = d(v, 1), B = d(v, 2);
  p = PropHormigon{H * B, 0.0, 0.0, caja(H, B), H * B * B * B / 12.0, H * H * H * B / 12.0};
}

void PROPH_PHSR(std::span<const double> v, PropHormigon& p) {
  const double H = d(v, 1), B = d(v, 2);
  // For H = 0.5 and B = 0.3, Iy = 0.003125 and Iz = 0.001125; the beam version gives the same two
  // numbers the other way round.
  p = PropHormigon{H * B, 0.0, 0.0, caja(H, B), H * H * H * B / 12.0, H * B * B * B / 12.0};
}

void PROPH_PHSC(std::span<const double> v, PropHormigon& p) {
  const double D = d(v, 1);
  // A wall of D/6 on both sides leaves Di = 2D/3: D = 0.6 gives a wall of 0.1 and Di = 0.4. Only
  // the torsion constant uses the tube; the area and the bending inertias are those of the full
  // circle.
  const double Di = D - 2.0 * D / 6.0;  // inner diameter of the torsion tube
  const double D4 = D * D * D * D, Di4 = Di * Di * Di * Di;
  p = PropHormigon{kPi * D * D / 4.0, 0.0, 0.0, kPi * D4 / 32.0 - kPi * Di4 / 32.0, kPi * D4 / 64.0, kPi * D4 / 64.0};
}

void PROPH_VHST(std::span<const double> v, PropHormigon& p) {
  const double H = d(v, 1), HF = d(v, 2), B = d(v, 3), BW = d(v, 4);
  // H includes the flange. With H = 0.6, HF = 0.2, B = 0.8, BW = 0.4 the web is 0.4 high, web and
  // flange have 0.16 each, and yc = (0.032 + 0.08) / 0.32 = 0.35.
  const double hw = H - HF;  // web height
  // Height of the centroid above the bottom of the web.
  const double yc = (hw * hw * BW / 2.0 + HF * B * (HF / 2.0 + hw)) / (hw * BW + HF * B);
  double tf = 0, tw = 0;
  ESPEF_T(tf, tw, H, HF, B, BW);
  p.A = H * BW + (B - BW) * HF;
  p.Ay = p.Az = 0.0;
  // Each rectangle of the T as a closed box of its outer dimensions.
  p.It = 2.0 * tw * BW * BW * hw * hw / (hw + BW) + 2.0 * tf * HF * HF * B * B / (HF + B);
  // Web and flange are both centred on this axis, so no transfer terms are needed.
  p.Iy = BW * BW * BW * hw / 12.0 + B * B * B * HF / 12.0;
  // Distances from the common centroid to those of web and flange, for the transfer terms of Iz.
  // In the example above they are 0.35 - 0.2 = 0.15 and 0.6 - 0.1 - 0.35 = 0.15.
  const double aw = yc - hw / 2.0, af = H - HF / 2.0 - yc;
  p.Iz = aw * aw * BW * hw + BW * hw * hw * hw / 12.0 + af * af * B * HF + B * HF * HF * HF / 12.0;
}

int datsec_h(int s, std::span<double> DATSEC, std::string_view kind, const TerminosDiseno& td) {
  const int n = campos(kind);
  if (n == 0) {
    tipo_no_implementado("datsec_h", kind);
    core::ErrorIrrecuperable("EDATSEC_H");
    return 1;
  }
  if (static_cast<int>(DATSEC.size()) < n) {
    core::ErrorIrrecuperable("EDATSEC_H");  // the caller's record is too small
    return 1;
  }
  // The terms are written as they are read, so a failure leaves the earlier fields filled. Entries
  // beyond the fields of the kind are not touched.
  for (int k = 1; k <= n; ++k)
    if (td.termino(s, k, true, DATSEC[static_cast<std::size_t>(k - 1)], "EDATSEC_H") != 0) {
      core::ErrorIrrecuperable("EDATSEC_H");
      return 1;
    }
  return 0;
}

int EDATSEC_H(int s, std::span<double> DATSEC) {
  TerminosDiseno td;
  // The tables must be located before tipo and termino can read them.
  if (td.buscar() != 0) {
    core::ErrorIrrecuperable("EDATSEC_H");
    return 1;
  }
  const std::string_view kind = td.tipo(s);
  if (kind.empty()) {
    core::write_list(core::FICHSES.IFERR, {" ** ERROR ** En EDATSEC_H: no existe la propiedad de diseño"_l1, s});
    core::ErrorIrrecuperable("EDATSEC_H");
    return 1;
  }
  return datsec_h(s, DATSEC, kind, td);
}

int EPPROP_H(int s, std::string_view kind, std::span<const double> DATSEC, const Tabla<double>& PROE, int rows) {
  PropHormigon p;
  if (kind == "VHSR") {
    PROPH_VHSR(DATSEC, p);
  } else if (kind == "VHST") {
    PROPH_VHST(DATSEC, p);
  } else if (kind == "PHSR") {
    PROPH_PHSR(DATSEC, p);
  } else if (kind == "PHSC") {
    PROPH_PHSC(DATSEC, p);
  } else {
    tipo_no_implementado("epprop_h", kind);
    core::ErrorIrrecuperable("EPPROP_H");
    return 1;
  }
  // The row and the six columns are checked before anything is written, so a refused property
  // leaves PROE as it was.
  if (s < 1 || s > rows || PROE.n2 < 6) {
    core::write_list(core::FICHSES.IFERR, {" ** ERROR ** En EPPROP_H: la propiedad de diseño"_l1, s});
    core::write_list(core::FICHSES.IFERR, {"   no tiene fila en PROE; filas:", rows});
    core::ErrorIrrecuperable("EPPROP_H");
    return 1;
  }
  const double v[6] = {p.A, p.Ay, p.Az, p.It, p.Iy, p.Iz};
  for (int j = 1; j <= 6; ++j) PROE(s, j) = v[j - 1];
  return 0;
}

int MPPROP_H(int s) {
  // Seven values are room for the longest kind, the T beam; shorter kinds leave zeros at the end.
  std::array<double, kDatosSeccion> DATSEC{};
  if (EDATSEC_H(s, DATSEC) != 0) return 1;
  TerminosDiseno td;
  int pos = 0, nf = 0, nc = 0, np = 0, words = 0;
  std::string type;
  if (td.buscar() != 0 || core::BUSCA("PROE", pos) != 0 || core::TAMANO("PROE", nf, nc, np, type, words) != 0) {
    core::ErrorIrrecuperable("MPPROP_H");
    return 1;
  }
  // A view of the pool array and not a copy: what EPPROP_H writes goes straight into PROE.
  const Tabla<double> PROE{{core::DA(pos), static_cast<std::size_t>(nf) * nc}, nf, nc};
  return EPPROP_H(s, td.tipo(s), DATSEC, PROE, nf);
}

int EPROE_H(int npd, std::span<const char> TIPV) {
  // Limited to the whole four-character entries that TIPV holds, so 10 characters allow two
  // properties even if npd is larger. The loop stops at the first failure, with the earlier rows
  // already written.
  const int n = std::min(npd, static_cast<int>(TIPV.size() / 4));
  for (int s = 1; s <= n; ++s)
    if (std::string_view(TIPV.data() + 4 * static_cast<std::size_t>(s - 1), 4) == "VARS" && MPPROP_H(s) != 0) return 1;
  return 0;
}

int MPROE_H() {
  int npd = 0, pos = 0, nf = 0, nc = 0, np = 0, words = 0;
  std::string type;
  if (core::LECMDE_1("NPD", npd) != 0 || core::BUSCA("TIPV", pos) != 0 ||
      core::TAMANO("TIPV", nf, nc, np, type, words) != 0) {
    core::ErrorIrrecuperable("MPROE_H");
    return 1;
  }
  // The character count is four per entry times the three dimensions of TIPV.
  return EPROE_H(npd, {core::CHA(pos), static_cast<std::size_t>(4) * nf * nc * np});
}

}  // namespace model
