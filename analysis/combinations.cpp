// Combined load states (COMBI): weighted sums of the simple cases' results,
// with the quantities that are not linear in the displacements recomputed
// from the sums.
#include "analysis/combinations.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/derived_states.hpp"
#include "analysis/element_forces.hpp"
#include "analysis/plane_stresses.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"

namespace analysis {

namespace {

constexpr std::string_view kCabecera = " ** ERROR ** En estados combinados";
constexpr double kMinimo = 1.0e-12;                       // floor of a bar's area and modulus
constexpr double kMinimoSimple = 1.1754943508222875e-38;  // smallest normal single-precision number

// ESCO for the NECC combinations of NECS cases: 0 found, 1 missing (the
// three lines are written), 2 pool failure.
int coeficientes(Ponderaciones& w, std::string_view falta, std::string_view durante) {
  w.NECS = core::TAMMODELO.NumEstadosSimples;
  w.NECC = core::TAMMODELO.NumEstadosCombinados;
  const Busqueda b = busca_tabla("ESCO", w.ESCO);
  if (b == Busqueda::FalloPool) return 2;
  if (b == Busqueda::Ausente || w.ESCO.nf < w.NECC || w.ESCO.nc * std::max(w.ESCO.np, 1) < w.NECS) {
    lineas_error({kCabecera, falta, durante});
    return 1;
  }
  return 0;
}

// dst += c·(array `stem` of case k) for every case k with a factor c != 0
// in combination i.  A case's array must pass `usable`.  0; 1 after
// missing(k); a pool failure is the fatal report with `routine`, 0.
template <class Usable, class Missing>
int suma_casos(const Ponderaciones& w, int i, std::string_view stem, std::span<double> dst,
               std::string_view routine, Usable&& usable, Missing&& missing) {
  for (int k = 1; k <= w.NECS; ++k) {
    const double c = w(i, k);
    if (!(c != 0.0)) continue;  // a case with factor 0 is not even looked at
    TablaD src;
    const Busqueda b = busca_tabla(nombre_familia(stem, k), src);
    if (b == Busqueda::FalloPool) return fallo_pool(routine);
    if (b == Busqueda::Ausente || src.size() < dst.size() || !usable(src)) {
      missing(k);
      return 1;
    }
    const double* s = src.p;
    for (std::size_t j = 0; j < dst.size(); ++j) dst[j] += c * s[j];
  }
  return 0;
}

// The message of a case whose array is missing.
void falta_caso(std::string_view what, std::string_view para, int k, bool blank_line) {
  falta_estado(kCabecera, what, para, k, blank_line);
}

// The element groups of the model with their tables, for the recomputed
// quantities.
struct Grupos {
  TablaE IGRU;
  int NGE = 0;
  std::vector<GrupoRecuperacion> g;
  TablaD PROM, PROE, LONG;
};

// IGRU, every IEgg and the material, section and length tables: 0, 1 when
// something is missing (its message is written), 2 pool failure.
int carga_grupos(Grupos& gs) {
  const core::TamModelo& t = core::TAMMODELO;
  const Busqueda b = busca_tabla("IGRU", gs.IGRU);
  if (b == Busqueda::FalloPool) return 2;
  if (b == Busqueda::Ausente || gs.IGRU.nf < 4) {
    lineas_error({kCabecera, "    Falta informacion de grupos de elementos"});
    return 1;
  }
  gs.NGE = std::min(t.NumGrupos, gs.IGRU.nc * std::max(gs.IGRU.np, 1));
  for (auto [table, key] : {std::pair<TablaD*, std::string_view>{&gs.PROM, "PROM"}, {&gs.PROE, "PROE"},
                            {&gs.LONG, "LONG"}})
    if (busca_tabla(key, *table) == Busqueda::FalloPool) return 2;
  int first = 1;
  for (int g = 1; g <= gs.NGE; ++g) {
    GrupoRecuperacion grp = grupo_igru(gs.IGRU, g, first);
    if (grp.count < 1 || grp.last > t.NumElementos) {
      lineas_error({kCabecera, "    La informacion de grupos"});
      linea_error("(A,I11,A)", {"    contiene un numero de elementos fuera de rango (", grp.count, ")"});
      linea_error("(A,I11)", {"    Para el grupo ", g});
      return 1;
    }
    first = grp.last + 1;
    const Busqueda bi = busca_tabla(nombre_familia("IE", g), grp.IE);
    if (bi == Busqueda::FalloPool) return 2;
    if (bi == Busqueda::Ausente || grp.IE.nf < grp.count || grp.IE.nc < grp.nodes + 2) {
      lineas_error({kCabecera, "    Falta informacion de elementos"});
      linea_error("(A,I11,A)", {"    (Para el grupo ", g, ")"});
      return 1;
    }
    gs.g.push_back(std::move(grp));
  }
  return 0;
}

void falta_elemento(int e) {
  lineas_error({kCabecera, "    Falta informacion de material o seccion"});
  linea_error("(A,I11)", {"    Para el elemento", e});
}

// The strain-energy density of the combined pinned bars from their combined
// axial force, as the element-force step computes it.  0, or 1 after its
// message.
int energia_barras(const TablaD& ES, const Grupos& gs) {
  if (ES.nf < 2 || ES.nc < 2) return 0;
  for (const GrupoRecuperacion& grp : gs.g) {
    if (grp.kind != 1) continue;
    for (int e = grp.first; e <= std::min(grp.last, ES.np); ++e) {
      double A = 0.0, E = 0.0;
      if (!valor_elemento(grp, e, "A", gs.PROM, gs.PROE, gs.LONG, A) ||
          !valor_elemento(grp, e, "E", gs.PROM, gs.PROE, gs.LONG, E)) {
        falta_elemento(e);
        return 1;
      }
      A = std::max(A, kMinimo);
      E = std::max(E, kMinimo);
      const double N = -entrada3(ES, 1, 1, e);
      const double u = (N / A) * (N / A) * 0.5 / E;
      entrada3(ES, 2, 1, e) = u >= kMinimoSimple ? static_cast<double>(static_cast<float>(u)) : kMinimoSimple;
      entrada3(ES, 2, 2, e) = 0.0;
    }
  }
  return 0;
}

// Components 4..10 of every point of the combined plane elements from their
// combined sigma X, sigma Y, tau XY.  0, or 1 after its message.
int derivadas_planos(const TablaD& TE, const Grupos& gs) {
  if (TE.nf < 10) return 0;
  for (const GrupoRecuperacion& grp : gs.g) {
    if (grp.kind != 3) continue;
    const bool strain = grp.plane_kind == 2;
    const int points = std::min(grp.nodes + 5, TE.nc);
    double A = 0.0, t = 1.0;  // an element whose area or thickness is not known takes the previous one's
    for (int e = grp.first; e <= std::min(grp.last, TE.np); ++e) {
      valor_elemento(grp, e, "AREA", gs.PROM, gs.PROE, gs.LONG, A);
      valor_elemento(grp, e, "ESPB", gs.PROM, gs.PROE, gs.LONG, t);
      double E = 0.0, nu = 0.0;
      if (!valor_elemento(grp, e, "E", gs.PROM, gs.PROE, gs.LONG, E) ||
          !valor_elemento(grp, e, "Nu", gs.PROM, gs.PROE, gs.LONG, nu)) {
        falta_elemento(e);
        return 1;
      }
      const double factor = E > 0.0 ? 0.25 * A * t / (2.0 * E) : 0.0;
      for (int p = 1; p <= points; ++p) {
        std::span<double, 10> v(&entrada3(TE, 1, p, e), 10);
        completa_punto(v, strain ? nu * (v[0] + v[1]) : 0.0, factor);
      }
    }
  }
  return 0;
}

}  // namespace

// ---- kernels ----------------------------------------------------------------------------------

int MSDEKH(const Ponderaciones& w, int i, std::span<double> DE) {
  return suma_casos(w, i, "DE", DE, "MSDEKH", [](const TablaD&) { return true; }, [](int k) {
    falta_caso("    Falta informacion de desplazamientos", "    Para el estado", k, true);
  });
}

namespace {

// ES / TE: the first two dimensions of the new array, NE elements.
int suma_elementos(const Ponderaciones& w, int i, std::string_view stem, const TablaD& T, int NE,
                   std::string_view routine, std::string_view what) {
  const int count = std::clamp(NE, 0, T.np);
  const std::span<double> dst(T.p, static_cast<std::size_t>(T.nf) * static_cast<std::size_t>(T.nc) *
                                       static_cast<std::size_t>(count));
  return suma_casos(
      w, i, stem, dst, routine, [&](const TablaD& s) { return s.nf == T.nf && s.nc == T.nc; },
      [&](int k) { falta_caso(what, "    Para el estado de cargas", k, false); });
}

}  // namespace

int MSESKH(const Ponderaciones& w, int i, const TablaD& ES, int NE) {
  return suma_elementos(w, i, "ES", ES, NE, "MSESKH", "    Falta informacion de esfuerzos");
}

int MSTEKH(const Ponderaciones& w, int i, const TablaD& TE, int NE) {
  return suma_elementos(w, i, "TE", TE, NE, "MSTEKH", "    Falta informacion de tensiones");
}

int MSFUKH(const Ponderaciones& w, int i, std::span<double> FU, std::span<double> RE) {
  const auto any = [](const TablaD&) { return true; };
  const int r = suma_casos(w, i, "FU", FU, "MSFUKH", any, [](int k) {
    falta_caso("    Falta informacion de fuerzas en nudos", "    Para el estado", k, false);
  });
  if (r != 0 || core::STATUS != 0) return r;
  return suma_casos(w, i, "RE", RE, "MSFUKH", any, [](int k) {
    falta_caso("    Falta informacion de reacciones", "    Para el estado", k, false);
  });
}

// ---- one routine per quantity --------------------------------------------------------------------

int MSDESE() {
  PrefijoAnalisis prefijo;
  if (!prefijo.ok()) return fallo_pool("MSDESE");
  const int NEQ = core::TAMMODELO.NumEcuaciones;
  if (NEQ <= 0) return 0;
  Ponderaciones w;
  switch (coeficientes(w, "    Falta informacion de coeficientes de ponderacion",
                       "    durante el calculo de desplazamientos")) {
    case 1: return 1;
    case 2: return fallo_pool("MSDESE");
  }
  for (int i = 1; i <= w.NECC; ++i) {
    TablaD DE;
    if (!crea_nueva(nombre_familia("DE", w.NECS + i), NEQ, 1, 1, DE)) return fallo_pool("MSDESE");
    if (MSDEKH(w, i, DE.span().first(static_cast<std::size_t>(NEQ))) == 1) return 1;
    if (core::STATUS != 0) return 0;
  }
  return 0;
}

int MSESFE() {
  PrefijoAnalisis prefijo;
  if (!prefijo.ok()) return fallo_pool("MSESFE");
  TablaD ES01;
  const Busqueda b = busca_tabla("ES01", ES01);
  if (b == Busqueda::FalloPool) return fallo_pool("MSESFE");
  if (b == Busqueda::Ausente) {
    lineas_error({" * ATENCION * En estados combinados", "   No hay informacion de esfuerzos"});
    return 0;
  }
  const int nf = ES01.nf, nc = ES01.nc, np = ES01.np;
  Ponderaciones w;
  switch (coeficientes(w, "    Falta informacion de los coeficientes de ponderacion",
                       "    Durante el calculo de esfuerzos en elementos")) {
    case 1: return 1;
    case 2: return fallo_pool("MSESFE");
  }
  // The pinned bars' energy density is recomputed from the combined force.
  Grupos gs;
  const bool barras = core::TAMMODELO.HayBNAE != 0;
  if (barras) {
    switch (carga_grupos(gs)) {
      case 1: return 1;
      case 2: return fallo_pool("MSESFE");
    }
  }
  const int NE = core::TAMMODELO.NumElementos;
  for (int i = 1; i <= w.NECC; ++i) {
    TablaD ES;
    if (!crea_nueva(nombre_familia("ES", w.NECS + i), nf, nc, np, ES)) return fallo_pool("MSESFE");
    if (MSESKH(w, i, ES, NE) == 1) return 1;
    if (core::STATUS != 0) return 0;
    if (barras && energia_barras(ES, gs) != 0) return 1;
  }
  return 0;
}

int MSTENE() {
  PrefijoAnalisis prefijo;
  if (!prefijo.ok()) return fallo_pool("MSTENE");
  if (!hay_planos()) return 0;
  TablaD TE01;
  const Busqueda b = busca_tabla("TE01", TE01);
  if (b == Busqueda::FalloPool) return fallo_pool("MSTENE");
  if (b == Busqueda::Ausente) {
    lineas_error({" * ATENCION * En estados combinados", "   No hay informacion de tensiones"});
    return 0;
  }
  const int nf = TE01.nf, nc = TE01.nc, np = TE01.np;
  Ponderaciones w;
  switch (coeficientes(w, "    Falta informacion de los coeficientes de ponderacion",
                       "    Durante el calculo de tensiones en elementos")) {
    case 1: return 1;
    case 2: return fallo_pool("MSTENE");
  }
  // What the derived components and the nodal smoothing read.
  Grupos gs;
  switch (carga_grupos(gs)) {
    case 1: return 1;
    case 2: return fallo_pool("MSTENE");
  }
  const core::TamModelo& t = core::TAMMODELO;
  SuavizadoNodal z;
  const Busqueda bn = busca_tabla("NUDI", z.NUDI);
  if (bn == Busqueda::FalloPool) return fallo_pool("MSTENE");
  if (bn == Busqueda::Ausente) {
    lineas_error({kCabecera, "    Falta informacion de numeracion de nudos"});
    return 1;
  }
  z.NUMNUD = static_cast<int>(std::min<std::size_t>(z.NUDI.size(), static_cast<std::size_t>(std::max(t.MaxNumNudo, 0))));
  z.NU = t.NumNudos;
  z.NE = t.NumElementos;
  z.PROM = gs.PROM;
  z.PROE = gs.PROE;
  z.LONG = gs.LONG;
  for (int i = 1; i <= w.NECC; ++i) {
    const int s = w.NECS + i;
    TablaD TE;
    if (!crea_nueva(nombre_familia("TE", s), nf, nc, np, TE)) return fallo_pool("MSTENE");
    if (MSTEKH(w, i, TE, t.NumElementos) == 1) return 1;
    if (core::STATUS != 0) return 0;
    if (derivadas_planos(TE, gs) != 0) return 1;
    // The nodal stresses of the combined state, smoothed as a simple case's.
    const std::string tn = nombre_familia("TN", s);
    z.s = s;
    z.TE = TE;
    if (!crea_nueva(tn, 10, std::max(z.NU, 1), 1, z.TN)) return fallo_pool("MSTENE");
    bool sin_planos = false;
    if (MTTNKH(z, gs.IGRU, gs.NGE, sin_planos) != 0) return 1;
    if (sin_planos && core::BORRA(tn) != 0) return fallo_pool("MSTENE");
  }
  return 0;
}

int MSFNUE() {
  PrefijoAnalisis prefijo;
  if (!prefijo.ok()) return fallo_pool("MSFNUE");
  Ponderaciones w;
  switch (coeficientes(w, "    Falta informacion de coeficientes de ponderacion",
                       "    Durante el calculo de fuerzas en nudos")) {
    case 1: return 1;
    case 2: return fallo_pool("MSFNUE");
  }
  const int NEQ = std::max(core::TAMMODELO.NumEcuaciones, 0), NR = std::max(core::TAMMODELO.NumGdlRestringidos, 0);
  for (int i = 1; i <= w.NECC; ++i) {
    TablaD FU, RE;
    if (!crea_nueva(nombre_familia("FU", w.NECS + i), std::max(NEQ + NR, 1), 1, 1, FU) ||
        !crea_nueva(nombre_familia("RE", w.NECS + i), std::max(NR, 1), 1, 1, RE))
      return fallo_pool("MSFNUE");
    if (MSFUKH(w, i, FU.span().first(static_cast<std::size_t>(NEQ + NR)), RE.span().first(static_cast<std::size_t>(NR))) == 1)
      return 1;
    if (core::STATUS != 0) return 0;
  }
  return 0;
}

// ---- the step ------------------------------------------------------------------------------------

int COMBI(int report) {
  return paso_estados("COMBI", core::TAMMODELO.NumEstadosCombinados, report,
                      " * ATENCION * No existen estados combinados", "Estados combinados ...",
                      {MSDESE, MSESFE, MSTENE, MSFNUE});
}

}  // namespace analysis
