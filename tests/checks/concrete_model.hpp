// A design model of reinforced-concrete bars written straight into the
// pool, as the readers, the analysis and the design model leave it, for the
// member checks, the concrete element information and the cost objective.
//
// Design profile p (1..NPD) is geometric property p + 1 (property 1 is no
// design profile): its kind in TIPP, its section data as design variables
// of factor 1 and exponent 1, its strengths fck, fyk, fykt in SIGM and its
// five unit costs in COSH.  The bars form one group of rigid-jointed bars
// (and, when asked, a second group of pinned bars), material 1, each with
// its property, length, area and its twelve end forces in every load
// state (ESF, as the analysis stores them: FX1 > 0 and FX2 < 0 compress).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace concrete_model {

struct Perfil {
  std::string kind;            // "VHSR", "VHST", "PHSR", "PHSC"
  std::vector<double> datos;   // in the order of the kind
  float fck = 0, fyk = 0, fykt = 0;
  std::array<float, 5> costes{};  // c1 .. c5
};

struct Barra {
  int propiedad = 2;  // geometric property (design profile + 1)
  double longitud = 4, area = 0;
  std::vector<std::array<double, 12>> esfuerzos;  // per load state: FX1 FY1 FZ1 MX1 MY1 MZ1, FX2 .. MZ2
};

struct Modelo {
  std::vector<Perfil> perfiles;
  std::vector<Barra> barras;          // rigid-jointed bars, elements 1..n
  std::vector<Barra> articuladas;     // pinned bars after them
  int estados = 1;
};

namespace detail {
// Creates an array under a prefix and returns its position; 0 on failure.
inline int crea(std::string_view p1, std::string_view p2, std::string_view name, std::string_view type, int nf,
                int nc = 1, int np = 1) {
  core::PONPREF(p1, p2);
  int pos = 0;
  const int rc = core::CREA_C(name, type, nf, nc, np, pos);
  core::PONPREF("Vort", "ane ");
  return rc == 0 ? pos : 0;
}
}  // namespace detail

// Writes the model; false when an array could not be made.
inline bool escribe(const Modelo& m) {
  using detail::crea;
  const int npd = static_cast<int>(m.perfiles.size());
  const int nr = static_cast<int>(m.barras.size()), na = static_cast<int>(m.articuladas.size());
  const int ne = nr + na, ns = m.estados, npg = npd + 1;
  std::vector<const Barra*> todas;
  for (const Barra& b : m.barras) todas.push_back(&b);
  for (const Barra& b : m.articuladas) todas.push_back(&b);

  core::TamModelo& t = core::TAMMODELO;
  t = core::TamModelo{};
  t.NumNudos = 2 * ne;
  t.MaxNumNudo = 2 * ne;
  t.NumElementos = ne;
  t.NumGrupos = na > 0 ? 2 : 1;
  t.MaxElemsGrupo = std::max(nr, na);
  t.NumMateriales = 1;
  t.NumPropsMat = 8;
  t.NumPropiedades = npg;
  t.NumPropsElem = 22;
  t.NumEstadosSimples = ns;
  t.HayBNRE = 1;
  t.HayBNAE = na > 0 ? 1 : 0;
  t.TipoGrupo[0] = 2;
  if (na > 0) t.TipoGrupo[1] = 1;

  // The analysis data set: the groups and their incidences.
  int pos = crea("Ulvo", "90  ", "IGRU", "E", 4, t.NumGrupos);
  if (!pos) return false;
  const std::int32_t igru[8] = {2, nr, 0, 2, 1, na, 0, 2};
  std::copy(igru, igru + 4 * t.NumGrupos, core::IA(pos));
  for (int g = 0; g < t.NumGrupos; ++g) {
    const int n = g == 0 ? nr : na, first = g == 0 ? 0 : nr;
    if (n == 0) continue;
    std::string name(4, ' ');
    core::NOMBRE("IE", g + 1, name);
    if (!(pos = crea("Ulvo", "90  ", name, "E", n, 6))) return false;
    for (int e = 0; e < n; ++e) {
      const int k = first + e;
      const std::int32_t row[6] = {2 * k + 1, 2 * k + 2, 1, todas[static_cast<std::size_t>(k)]->propiedad, 0, 0};
      for (int c = 0; c < 6; ++c) *core::IA(pos + e + c * n) = row[c];
    }
  }

  // The program's model: elements, properties, lengths, strengths, forces.
  if (!(pos = crea("####", "####", "INFE", "E", ne, 6))) return false;
  for (int k = 0; k < ne; ++k) {
    const std::int32_t row[6] = {2 * k + 1, 2 * k + 2, 1, todas[static_cast<std::size_t>(k)]->propiedad, 0, 0};
    for (int c = 0; c < 6; ++c) *core::IA(pos + k + c * ne) = row[c];
  }
  if (!(pos = crea("####", "####", "PROE", "D", npg, 22))) return false;
  std::fill_n(core::DA(pos), 22 * npg, 0.0);
  for (const Barra* b : todas) *core::DA(pos + b->propiedad - 1) = b->area;
  if (!(pos = crea("####", "####", "LONG", "D", std::max(ne, 1)))) return false;
  for (int k = 0; k < ne; ++k) *core::DA(pos + k) = todas[static_cast<std::size_t>(k)]->longitud;
  if (!(pos = crea("####", "####", "PROM", "D", 1, 8))) return false;
  std::fill_n(core::DA(pos), 8, 0.0);
  if (!(pos = crea("####", "####", "SIGM", "R", std::max(npd, 1), 3))) return false;
  for (int p = 0; p < npd; ++p) {
    const Perfil& f = m.perfiles[static_cast<std::size_t>(p)];
    *core::RA(pos + p) = f.fck;
    *core::RA(pos + npd + p) = f.fyk;
    *core::RA(pos + 2 * npd + p) = f.fykt;
  }
  if (!(pos = crea("####", "####", "ESF", "D", std::max(ne, 1), 12, ns))) return false;
  std::fill_n(core::DA(pos), static_cast<std::size_t>(std::max(ne, 1)) * 12 * ns, 0.0);
  for (int k = 0; k < ne; ++k)
    for (int s = 0; s < ns; ++s) {
      const auto& F = todas[static_cast<std::size_t>(k)]->esfuerzos;
      if (static_cast<std::size_t>(s) >= F.size()) continue;
      for (int c = 0; c < 12; ++c) *core::DA(pos + k + c * ne + s * 12 * ne) = F[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)];
    }

  // The design data: profiles, their links to the design variables, costs.
  if (!(pos = crea("Vort", "ane ", "NPD", "E", 1))) return false;
  *core::IA(pos) = npd;
  const int n = std::max(npd, 1);
  int inpd = crea("Vort", "ane ", "INPD", "E", n), tipp = crea("Vort", "ane ", "TIPP", "A", n);
  int invp = crea("Vort", "ane ", "INVP", "E", n, 7), facp = crea("Vort", "ane ", "FACP", "R", n, 7);
  int exvp = crea("Vort", "ane ", "EXVP", "R", n, 7), cosh = crea("Vort", "ane ", "COSH", "R", n, 5);
  int vdis = crea("Vort", "ane ", "VDIS", "D", 7 * n), fobj = crea("Vort", "ane ", "FOBJ", "D", 1);
  if (!inpd || !tipp || !invp || !facp || !exvp || !cosh || !vdis || !fobj) return false;
  *core::DA(fobj) = -1;
  int v = 0;
  for (int p = 0; p < npd; ++p) {
    const Perfil& f = m.perfiles[static_cast<std::size_t>(p)];
    *core::IA(inpd + p) = p + 2;
    core::put_field(core::CHA(tipp + p), 4, f.kind);
    for (std::size_t k = 0; k < f.datos.size() && k < 7; ++k) {
      const int at = p + static_cast<int>(k) * npd;
      *core::DA(vdis + v) = f.datos[k];
      *core::IA(invp + at) = ++v;
      *core::RA(facp + at) = 1.0f;
      *core::RA(exvp + at) = 1.0f;
    }
    for (int c = 0; c < 5; ++c) *core::RA(cosh + p + c * npd) = f.costes[static_cast<std::size_t>(c)];
  }
  core::PONPREF("Vort", "ane ");
  return true;
}

}  // namespace concrete_model
