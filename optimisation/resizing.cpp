// Resizing: MREDIM, MPROPS_V and EPROPS_V.
#include "optimisation/resizing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/array_helpers.hpp"
#include "core/notices.hpp"
#include "core/units.hpp"
#include "design/variable_info.hpp"
#include "design/transformation.hpp"
#include "model/databases.hpp"
#include "model/element_info.hpp"
#include "optimisation/discrete_profiles.hpp"
#include "optimisation/element_queries.hpp"
#include "optimisation/evaluation.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/methods.hpp"
#include "optimisation/normalisation.hpp"
#include "optimisation/objective.hpp"
#include "optimisation/pool_access.hpp"
#include "optimisation/violation_check.hpp"
#include "results/constraint_info.hpp"
#include "view3d/model_view.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

constexpr double kCrecimiento = 1.001;  // a selected variable grows past its profile to the next one
constexpr int kAncho = 50;              // width of the notices

std::size_t at(int i) { return static_cast<std::size_t>(i - 1); }

// Load state h is one of those chosen for resizing: every state when the
// problem has no choice of its own (ESTC_RED empty).
bool estado_elegido(std::span<const std::int32_t> ESTC_RED, int h) {
  if (ESTC_RED.empty()) return true;
  return h >= 1 && at(h) < ESTC_RED.size() && ESTC_RED[at(h)] == 1;
}

// The load states chosen for resizing (the ESTADOS line of its block), or
// none when the problem has no such choice or chose every state.
bool estados_elegidos(std::vector<std::int32_t>& chosen) {
  chosen.clear();
  if (!design::existe("ESTC_RED")) return true;
  Arreglo red;
  if (!busca_arreglo("ESTC_RED", red)) return false;
  const std::int32_t* p = core::IA(red.pos);
  if (std::all_of(p, p + red.size(), [](std::int32_t v) { return v == 1; })) return true;
  chosen.assign(p, p + red.size());
  return true;
}

// Some constraint of a load state chosen for resizing is violated beyond
// |ACC| (the check of MREVRE, kept to the chosen states).
bool violada_en_estados_elegidos(std::span<const std::int32_t> chosen, bool& violated) {
  violated = false;
  Arreglo icpd, rest, irest;
  double acc = 0.0;
  if (!busca_arreglo("ICPD", icpd) || icpd.size() < 2 || !busca_arreglo("REST", rest) ||
      !busca_arreglo("I_REST", irest) || irest.nc < 3 || !doble("ACC", acc))
    return false;
  const int nrest = std::min({core::IA(icpd.pos)[0], static_cast<int>(rest.size()), irest.nf});
  const double limit = -std::fabs(acc);
  for (int i = core::IA(icpd.pos)[1] + 1; i <= nrest; ++i) {
    const int h = core::IA(irest.pos)[at(i) + 2 * static_cast<std::size_t>(irest.nf)];
    if (core::DA(rest.pos)[at(i)] < limit && estado_elegido(chosen, h)) violated = true;
  }
  return true;
}

// The design variable of design property k and whether it is free; v 0
// when the property has none.
bool variable_libre(int k, int& v, bool& free) {
  int state = 0;
  double d = 0.0;
  std::string c;
  free = false;
  if (design::INF_VARS(k, "VDPD", v, d, c) != 0) return false;
  if (v < 1) return true;
  if (design::INF_VARS(v, "ESTV", state, d, c) != 0) return false;
  free = state == 1;
  return true;
}

// The design property of every property set (0 none), from INPD.
bool propiedades_de_diseno(int npd, int npg, std::vector<int>& kpd) {
  kpd.assign(at(npg + 1), 0);
  if (npd < 1) return true;
  Arreglo inpd;
  if (!busca_arreglo("INPD", inpd) || static_cast<int>(inpd.size()) < npd) return false;
  for (int k = npd; k >= 1; --k) {
    const int p = core::IA(inpd.pos)[at(k)];
    if (p >= 1 && p <= npg) kpd[at(p)] = k;
  }
  return true;
}

// A notice of lines shown at the width of the resizing notices.
void aviso(std::initializer_list<std::string> lines) {
  std::vector<std::string> l;
  for (const std::string& s : lines) l.push_back(core::padded(s, kAncho));
  core::AVISOS("ATENCION", l, kAncho, static_cast<int>(l.size()));
}

}  // namespace

int EPROPS_V(std::span<double> VDIS, std::span<const double> DMIN, std::span<const double> DMAX, int NPD,
             std::span<std::int32_t> INDPV, int& change, int mode, double t, int NHC,
             std::span<const std::int32_t> ESTC_RTP, std::span<const std::int32_t> ESTC_RE,
             std::span<const std::int32_t> ESTC_RED) {
  const auto falla = [] { return fatal("EPROPS_V"), 0; };
  change = 0;
  int unused = 0;
  if (!restriccion_entero(0, 0, "A_IM", unused)) return falla();
  const int nvd = static_cast<int>(VDIS.size());
  const auto dentro = [&](int v) { return v >= 1 && v <= nvd && at(v) < DMIN.size() && at(v) < DMAX.size(); };

  if (mode == 1) {
    for (int k = 1; k <= NPD; ++k) {
      int v = 0;
      bool free = false;
      if (!variable_libre(k, v, free)) return falla();
      if (free && dentro(v)) VDIS[at(v)] = DMIN[at(v)];
    }
    M_VDISC(1);
    return 0;
  }

  // The scanned load states: those the user chose for resizing (ESTC_RED)
  // in which the stress or the slenderness family is evaluated.  A violated
  // constraint of any chosen state sets the change flag once one state is
  // scanned; only those of a scanned state select the property of their
  // element.  The constraints of the states not chosen are left alone.
  const auto elegido = [&](int h) { return estado_elegido(ESTC_RED, h); };
  const auto escaneado = [&](int h) {
    const auto uno = [&](std::span<const std::int32_t> s) { return h >= 1 && at(h) < s.size() && s[at(h)] == 1; };
    return h <= NHC && elegido(h) && (uno(ESTC_RTP) || uno(ESTC_RE));
  };
  bool any = false;
  for (int h = 1; h <= NHC; ++h) any = any || escaneado(h);

  const results::TablasRestricciones* tables = nullptr;
  ElementosModelo elements;
  std::vector<int> kpd;
  int nrd = 0;
  if (any) {
    if (results::tablas_rests(tables) != 0 || !restriccion_entero(0, 0, "NRD ", nrd) || !elementos_modelo(elements))
      return falla();
    int npg = 0;
    if (!tamano_modelo("NPG ", npg) || !propiedades_de_diseno(NPD, npg, kpd)) return falla();
  }
  nrd = any ? std::min({nrd, tables->I_REST.nf, static_cast<int>(tables->REST.v.size())}) : 0;
  std::map<int, std::string> words;  // the TIPR of each kind code met
  std::string word;
  double d = 0.0;
  int i = 0;
  for (int k = 1; k <= nrd; ++k) {
    const double g = tables->REST.v[at(k)];
    if (!(g < t)) continue;
    const int h = tables->I_REST.at(k, 3);
    if (!elegido(h)) continue;
    change = 1;
    if (!escaneado(h)) continue;
    const int code = tables->I_REST.at(k, 1);
    auto known = words.find(code);
    if (known == words.end()) {
      if (results::INF_R(k, 0, "TIPR", i, d, word, *tables) != 0) return falla();
      known = words.emplace(code, core::padded(word, 4)).first;
    }
    const std::string& type = known->second;
    if (type == "TENS" || type == "PAND" || type == "ESBE") {
      int element = 0;
      if (results::INF_R(tables->I_REST.at(k, 2), h, type == "ESBE" ? "NERE" : "NERT", element, d, word, *tables) != 0 ||
          element < 1 || element > elements.ne)
        return falla();
      const int p = elements.propiedad[at(element)];
      const int dp = p >= 1 && at(p) < kpd.size() ? kpd[at(p)] : 0;
      if (dp >= 1 && dp <= NPD && at(dp) < INDPV.size()) INDPV[at(dp)] = 1;
    } else if (type == "DESP") {
      registro(" ** ERROR **");
      registro("    Hay restricciones de desplazamiento");
      registro("    REDIMENSIONADO no valido");
      return falla();
    }
  }

  // The selected properties grow; a property whose variable is not free
  // cannot.
  bool failed = false;
  int selected = 0;
  std::vector<int> grown;
  for (int k = 1; k <= NPD && at(k) < INDPV.size(); ++k) {
    if (INDPV[at(k)] != 1) continue;
    ++selected;
    int v = 0;
    bool free = false;
    if (!variable_libre(k, v, free)) return falla();
    if (free && dentro(v)) {
      VDIS[at(v)] *= kCrecimiento;
      grown.push_back(k);
    } else {
      registro("** ERROR ** en Redimensionado");
      registro("   Se intenta cambiar la propiedad ", k);
      registro("   asociada a la variable (no libre)", v);
      failed = true;
    }
  }
  if (failed) return falla();
  if (selected == 0) return 0;

  // Each grown property moves to the next profile of its series.
  M_VDISC(1);
  if (core::STATUS != 0) return 0;
  for (int k : grown) {
    int v = 0;
    bool free = false;
    if (!variable_libre(k, v, free)) return falla();
    if (DMAX[at(v)] < VDIS[at(v)]) {
      registro("** ERROR ** en Redimensionado");
      registro("   La propiedad ", k);
      registro("   asociada a la variable ", v);
      registro("   con valor ", VDIS[at(v)]);
      registro("   excede el valor maximo", DMAX[at(v)]);
      failed = true;
    }
  }
  if (failed) return falla();
  return selected;
}

int MPROPS_V(int& change, int mode) {
  const auto falla = [] { return fatal("MPROPS_V"), 0; };
  change = 0;
  double acc = 0.0;
  int npd = 0, nvd = 0, nhc = 0;
  double dd = 0.0;
  std::string c;
  if (!doble("ACC", acc) || !entero("NPD", npd) || design::INF_VARS(0, "NVD ", nvd, dd, c) != 0 ||
      !tamano_modelo("NHC ", nhc))
    return falla();
  const double t = -2.0 * std::fabs(acc);
  int pos = 0;
  if (design::borra("INDPV") != 0 || core::CREA("INDPV", "E", std::max(1, npd), 1, 1, pos) != 0) return falla();
  std::fill_n(core::IA(pos), std::max(1, npd), 0);
  Arreglo vdis, dmin, dmax, rtp, re, indpv;
  std::vector<std::int32_t> chosen;
  if (!busca_arreglo("VDIS", vdis) || !busca_arreglo("DMIN", dmin) || !busca_arreglo("DMAX", dmax) ||
      !busca_arreglo("ESTC_RTP", rtp) || !busca_arreglo("ESTC_RE", re) || !busca_arreglo("INDPV", indpv) ||
      static_cast<int>(vdis.size()) < nvd || !estados_elegidos(chosen))
    return falla();
  const int enlarged = EPROPS_V({core::DA(vdis.pos), static_cast<std::size_t>(nvd)}, {core::DA(dmin.pos), dmin.size()},
                                {core::DA(dmax.pos), dmax.size()}, npd,
                                {core::IA(indpv.pos), static_cast<std::size_t>(std::max(0, npd))}, change, mode, t, nhc,
                                {core::IA(rtp.pos), rtp.size()}, {core::IA(re.pos), re.size()}, chosen);
  const int status = core::STATUS;
  if (design::borra("INDPV") != 0 && status == 0) return falla();
  return enlarged;
}

int ciclos_redimensionado() {
  int npd = 0;
  Arreglo gamad, cond;
  if (!entero("NPD", npd) || !busca_arreglo("GAMAD", gamad) || !busca_arreglo("COND", cond)) return model::kMaxPer + 1;
  std::set<std::pair<std::string, std::string>> series;
  for (int k = 1; k <= npd && at(k) < gamad.size() && at(k) < cond.size(); ++k) {
    int v = 0;
    bool free = false;
    if (variable_libre(k, v, free) && free)
      series.emplace(design::lee_texto(gamad.pos, 8, k), design::lee_texto(cond.pos, 12, k));
  }
  // A series that cannot be read counts as the longest the look-ups hold.
  int longest = 1;
  model::DatabaseBuffers buffers(model::kMaxPer, model::kMaxProp, model::kMaxRel);
  model::DatabaseArrays& t = buffers.arrays();
  std::vector<int> eligible(static_cast<std::size_t>(model::kMaxPer), 0);
  for (const auto& [name, condition] : series) {
    int status = 0, loaded = 0;
    const std::string path = model::database_path(core::trimmed(name), ".PER", status, false);
    if (status == 0) model::LEEPER(path, t, loaded, status, "NO");
    if (loaded != 1 ||
        model::ACCOND(path, t, core::trimmed(name), condition, std::span<int>(eligible.data(), static_cast<std::size_t>(t.nPer))) != 0) {
      longest = model::kMaxPer;
      continue;
    }
    longest = std::max(longest, static_cast<int>(std::count(eligible.begin(), eligible.begin() + t.nPer, 1)));
  }
  return longest + 1;
}

namespace {

// The words of the drawing, then the model and its windows redrawn.
bool redibuja() {
  if (!palabras_dibujo("REDI", "IVF ")) return !fatal("MREDIM");
  view3d::RepMF();
  return true;
}

// The resizing table of the cycle on the results file.
bool tabla(int cycle) {
  const int u = core::FICHSES.IFSAL;
  int npd = 0;
  if (!entero("NPD", npd)) return false;
  if (u <= 0) return true;
  core::write_fmt(u, "(/,/,' REDIMENSIONADO. Iteracion numero ',I4)", {cycle});
  core::write_record(u, " " + std::string(37, '*'));
  core::write_record(u, " kpg  kpd        Perfil        area");
  core::write_record(u, " " + std::string(34, '='));
  std::array<std::int32_t, 4> ires{};
  std::array<double, 4> dres{};
  for (int k = 1; k <= npd; ++k) {
    std::string cres(12, ' ');
    if (model::Inf_elems(-k, "KGKD", ires, dres, cres) != 0) return false;
    const int kpg = ires[0];
    // The profile of the property set that carries the design property.
    cres.assign(12, ' ');
    double area = 0.0;
    if (model::Inf_elems(-kpg, "PERF", ires, dres, cres) != 0 || !dato_elemento(-kpg, "A   ", area)) return false;
    core::write_fmt(u, "(1X,I3,2X,I3,2X,A12,E12.5)", {kpg, k, core::padded(cres, 12).substr(0, 12), area});
  }
  return true;
}

// The best design met put back: VDIS1 into VDIS, its profiles applied and
// VOPT in line.
bool restaura_mejor() {
  if (core::COPIMD("VDIS1", "VDIS") != 0) return false;
  M_VDISC(1);
  return core::STATUS == 0;
}

// What a run leaves on every way out: the continuous treatment of the
// properties back and the caller's iteration count.
class FinRedimensionado {
 public:
  FinRedimensionado() : saved_(core::ESTADO_OPTIM.Iteracion) { core::ESTADO_OPTIM.Iteracion = 0; }
  ~FinRedimensionado() {
    core::ESCMDL_1("DISCP", false);
    core::ESTADO_OPTIM.Iteracion = saved_;
  }
  FinRedimensionado(const FinRedimensionado&) = delete;
  FinRedimensionado& operator=(const FinRedimensionado&) = delete;

 private:
  int saved_;
};

}  // namespace

void MREDIM(int evaluate_first, int redraw, int report) {
  const auto falla = [] { fatal("MREDIM"); };
  int unused = 0, nvpa = 0;
  double d = 0.0;
  std::string c;
  if (!restriccion_entero(0, 0, "A_IM", unused) || design::INF_VARS(0, "NVPA", nvpa, d, c) != 0) return falla();
  if (nvpa < 1) {
    aviso({"** AVISO ** en mredim", "   No hay variables de propiedades", "   asociadas a variables activas"});
    return;
  }
  asegura_perfiles_discretos();
  if (core::STATUS != 0) return;

  const FinRedimensionado fin;
  int& cycle = core::ESTADO_OPTIM.Iteracion;
  MTRSVO();
  if (core::STATUS != 0) return;
  M_VDISC(1);
  if (core::STATUS != 0) return;
  if (core::COPIMD("VDIS", "VDIS1") != 0) return falla();
  const int limit = ciclos_redimensionado();
  std::vector<std::int32_t> chosen;
  if (!estados_elegidos(chosen)) return falla();

  double best = 0.0;
  if (evaluate_first != 0) {
    M_FUNCS(1);
    if (core::STATUS != 0) return;
    if (!doble("FOBJ", best)) return falla();
    if (!imprime_evaluacion()) return;
    if (redraw != 0 && !redibuja()) return;
  }

  // A stop request puts back the best design met before the run ends.
  const auto parada = [] {
    if (core::STATUS != 10) return false;
    core::STATUS = 0;
    if (!restaura_mejor() && core::STATUS == 0) fatal("MREDIM");
    if (core::STATUS == 0) core::STATUS = 10;
    return true;
  };

  bool first = true;
  for (;;) {
    if (cycle >= limit) {
      const std::string count = core::fmt("(I5)", {limit});
      if (first) {
        aviso({"** AVISO ** en mredim", std::string("   Alcanzado el número máximo de ciclos"_l1) + count,
               std::string("   No se ha obtenido un diseño factible"_l1)});
        return;
      }
      aviso({"** AVISO ** en mredim", std::string("   Alcanzado el número máximo de ciclos"_l1) + count,
             std::string("   Se conserva el mejor diseño factible"_l1)});
      if (!restaura_mejor()) {
        if (!parada() && core::STATUS == 0) falla();
        return;
      }
      M_FUNCS(0);
      if (parada() || core::STATUS != 0) return;
      if (report != 0) redibuja();
      return;
    }
    ++cycle;
    int change = 0;
    MPROPS_V(change, 1);
    if (core::STATUS != 0) return;
    int enlarged = 0;
    do {
      change = 0;
      Arreglo oiao;
      if (!busca_arreglo("OIAO", oiao) || oiao.size() < 3) return falla();
      core::put_field(core::CHA(oiao.pos), 4, "FUNV");
      core::put_field(core::CHA(oiao.pos + 1), 4, "RESV");
      core::put_field(core::CHA(oiao.pos + 2), 4, "BORR");
      OPER_SUB();
      if (core::STATUS != 0) return;
      if (core::MRESTI("RESD") != 0) return;
      IntAO();
      if (parada() || core::STATUS != 0) return;
      enlarged = MPROPS_V(change, 0);
      if (core::STATUS != 0) return;
    } while (change == 1 && enlarged > 0);

    M_FUNCS(0);
    if (parada() || core::STATUS != 0) return;
    int violated = 0, stop = 0;
    double worst = 0.0;
    MREVRE(violated, stop, worst);
    if (core::STATUS != 0) return;
    // A choice of load states sizes the design for those states only.
    if (violated != 0 && !chosen.empty()) {
      bool chosen_violated = false;
      if (!violada_en_estados_elegidos(chosen, chosen_violated)) return falla();
      if (!chosen_violated) violated = 0;
    }
    if (violated != 0) {
      if (redraw != 0 && !redibuja()) return;
      continue;
    }

    double f = 0.0;
    if (!doble("FOBJ", f)) return falla();
    const bool improved = first || f < best;
    if (improved) {
      best = f;
      if (core::COPIMD("VDIS", "VDIS1") != 0) return falla();
    } else if (f > best) {
      if (core::COPIMD("VDIS1", "VDIS") != 0) return falla();
      design::MTRSDX("VDIS", "VOPT", 4, 4);
      if (core::STATUS != 0) return;
      M_FUNCS(0);
      if (parada() || core::STATUS != 0) return;
      if (report != 0) redibuja();
      return;
    }
    if (redraw != 0 || (report != 0 && !improved)) {
      if (!redibuja()) return;
      if (!tabla(cycle)) return falla();
      if (!imprime_evaluacion()) return;
    }
    if (!restriccion_entero(0, 0, "C_IM", unused)) return falla();
    first = false;
    if (!improved) return;
  }
}

}  // namespace optimisation
