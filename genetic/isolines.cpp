// The iso-line method's module state, its parameter group and the
// program's services that a run uses.
#include "genetic/isolines.hpp"

#include <cstdint>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "analysis/plane_element.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "model/element_info.hpp"
#include "platform/toolkit.hpp"
#include "results/displacement_info.hpp"
#include "results/stress_info.hpp"
#include "view3d/colour_range.hpp"
#include "view3d/model_view.hpp"
#include "view3d/primitives.hpp"
#include "view3d/view_state.hpp"

namespace genetic {

using namespace core::literals;

namespace {

// Counted in bytes. aviso_fallo cuts or pads every line of its notice to this width before handing
// the lines over.
constexpr int kAnchoAviso = 70;
constexpr std::string_view kGrupo = "OPTIMISO";

// The span points at the variable itself, not at a copy, so whatever the group reader writes
// through it lands directly in the setting. The variable must outlive the span, which holds for
// the fields of the global OPTIMISO.
template <class T>
std::span<T> one(T& v) {
  return std::span<T>(&v, 1);
}

// The settings that divide an iteration number, count classes or rows: a
// value the run cannot use is refused at once.
struct Limite {
  std::string_view nombre;
  // A member pointer lets one row read the value from OPTIMISO and the default from a freshly
  // built OptimIso.
  int OptimIso::*campo;
  int minimo, maximo;
};
// Both bounds are inclusive. NDIVH stops at kClasesHistograma because a histogram column has
// exactly that many cells: class 101 of column 1 would fall on index 100, which is class 1 of
// column 2.
constexpr Limite kLimites[] = {{"INCREPVALS", &OptimIso::INCREPVALS, 1, INT32_MAX},
                               {"INCREPMATE", &OptimIso::INCREPMATE, 1, INT32_MAX},
                               {"INCREPREDV", &OptimIso::INCREPREDV, 1, INT32_MAX},
                               {"MITER", &OptimIso::MITER, 1, INT32_MAX},
                               {"NUMITERR", &OptimIso::NUMITERR, 1, INT32_MAX},
                               {"NDIVH", &OptimIso::NDIVH, 2, kClasesHistograma}};

// The settings of the group to their defaults; the drawing switches and
// the module state stay.
void pon_valores_defecto(OptimIso& o) {
  // Starts from a fresh object and carries over only what must survive, so a new setting is reset
  // without further work, while a new state field has to be added to this list or each load clears
  // it.
  OptimIso d;
  d.DIBISO = o.DIBISO;
  d.DIBMATERIAL = o.DIBMATERIAL;
  d.FactorEAnt = std::move(o.FactorEAnt);
  d.ValRefIso = o.ValRefIso;
  d.EvolOptIso = std::move(o.EvolOptIso);
  // Travels with EvolOptIso because it is the column stride of that table; a table with another
  // row count would be read at the wrong cells.
  d.FilasEvol = o.FilasEvol;
  d.HistOptIso = o.HistOptIso;
  d.IterIso = o.IterIso;
  d.iterC = o.iterC;
  d.iterVR = o.iterVR;
  o = std::move(d);
}

// The first two lines are fixed and carry the error number. The caller supplies the third, which
// stays blank when there is no hint to give.
void aviso_fallo(int iostat, std::string_view tercera) {
  std::vector<std::string> lines{
      "En lectura de datos de OptimIso",
      core::fmt("('   En lectura de NML: iostat = ',I5)", {iostat}),
      std::string(tercera),
      "",
  };
  for (std::string& l : lines) l = core::padded(l.substr(0, std::min<std::size_t>(l.size(), kAnchoAviso)), kAnchoAviso);
  core::AVISOS("ATENCION_NoA", lines, kAnchoAviso, static_cast<int>(lines.size()));
}

}  // namespace

// Indices outside the table give 0, so a reader may ask for rows before any run has sized the
// history.
float OptimIso::evol(int i, int c) const {
  if (i < 1 || i > FilasEvol || c < 1 || c > kColumnasEvolIso) return 0.0f;
  // Row fastest: with 500 rows, value (3, 2) is at (2 - 1) * 500 + 3 - 1 = 502.
  return EvolOptIso[static_cast<std::size_t>((c - 1) * FilasEvol + i - 1)];
}

// Unlike evol there is no range check. EvolOptIso must already be sized for FilasEvol rows and the
// indices must lie inside it.
float& OptimIso::evol_ref(int i, int c) { return EvolOptIso[static_cast<std::size_t>((c - 1) * FilasEvol + i - 1)]; }

// Replaces everything, the history and the accepted factors included, whereas pon_valores_defecto
// keeps the module state.
void IniOptimIso() { OPTIMISO = OptimIso{}; }

// The same entries serve to read the group and to echo it, so a setting missing here is neither
// read nor echoed. The array size has to follow the number of rows.
std::array<input::EntradaGrupo, 30> EntradasOptimIso() {
  OptimIso& o = OPTIMISO;
  return {{{"FACEMIN", one(o.FACEMIN)},
           {"EGAUSS", one(o.EGAUSS)},
           {"PROMREF", one(o.PROMREF)},
           {"DIBISO", one(o.DIBISO)},
           {"DIBMATERIAL", one(o.DIBMATERIAL)},
           {"CRECER", one(o.CRECER)},
           {"IMAGENESOPTIMISO", one(o.IMAGENESOPTIMISO)},
           {"INCREPVALS", one(o.INCREPVALS)},
           {"INCREPMATE", one(o.INCREPMATE)},
           {"INCREPREDV", one(o.INCREPREDV)},
           {"FUNREF", one(o.FUNREF)},
           {"REFISO", one(o.REFISO)},
           {"FACMINREF", one(o.FACMINREF)},
           {"FACMAXREF", one(o.FACMAXREF)},
           {"FACINCVALREF", one(o.FACINCVALREF)},
           {"MITER", one(o.MITER)},
           {"MAXCAMBIO", one(o.MAXCAMBIO)},
           {"MAXREDV", one(o.MAXREDV)},
           {"FRACR", one(o.FRACR)},
           {"NUMITERR", one(o.NUMITERR)},
           {"MAXINCREDV", one(o.MAXINCREDV)},
           {"MITERREDV", one(o.MITERREDV)},
           {"MITERC", one(o.MITERC)},
           {"INCREDVA", one(o.INCREDVA)},
           {"FACITERREDV", one(o.FACITERREDV)},
           {"PORFILT", one(o.PORFILT)},
           {"NDIVH", one(o.NDIVH)},
           {"NUTEER", one(o.NUTEER)},
           {"REPFICT", one(o.REPFICT)},
           {"PGNUDOREF", one(o.PGNUDOREF)}}};
}

int LecDatosOptimIso(std::string_view aviso) {
  OptimIso& o = OPTIMISO;
  // Comes before the read so that a setting the group leaves out takes its default and not the
  // value of the problem loaded before. It also means that a file without the group leaves the
  // defaults in place.
  pon_valores_defecto(o);
  const std::array<input::EntradaGrupo, 30> entries = EntradasOptimIso();

  const int unit = core::FICHSES.IFENT;
  // Starts as "not found", so a data file that is not open or cannot be rewound ends in the same
  // -1 as a file without the group.
  input::LecturaGrupo r{-1, false, {}};
  if (unit > 0 && core::unit_is_open(unit) && core::rewind_unit(unit) == 0) {
    r = input::LeeGrupoUnidad(unit, kGrupo, entries);
    core::rewind_unit(unit);
  }
  if (!r.encontrado) {
    if (core::same_text(aviso, "SI")) core::AVISOS_T("ATENCION_NoA", "Fin de archivo. No hay datos de OptimIso");
    return -1;
  }
  if (r.iostat != 0) {
    // Only the error code for an unknown name adds the hint about a misspelt parameter; other
    // codes leave the third line blank.
    aviso_fallo(r.iostat, r.iostat == input::kGrupoNombre ? "   Posiblemente hay algún nombre de parámetro mal"_l1 : "");
    return 1;
  }
  // A value that the run cannot use goes back to its default.
  const OptimIso d;
  // The first value out of range ends the load with 1. For example, INCREPMATE = 0 is below its
  // minimum of 1, returns to 10, and the notice still shows the 0 because v was taken before the
  // reset.
  for (const Limite& l : kLimites) {
    const int v = o.*l.campo;
    if (v >= l.minimo && v <= l.maximo) continue;
    o.*l.campo = d.*l.campo;
    aviso_fallo(input::kGrupoValor, std::string("   Valor no válido de "_l1) + std::string(l.nombre) + " = " + std::to_string(v));
    return 1;
  }
  // Reached only after the limits have passed, so the echo shows the values in force, defaults
  // included. Without an evolution file the echo is skipped and the load still succeeds.
  if (const int evd = core::FICHSES.IFEVD; evd > 0)
    for (const std::string& line : input::TextoGrupo(kGrupo, entries)) core::write_record(evd, line);
  return 0;
}

// Clears the engine's flag and factors together with the view's switches, so neither side goes on
// using factors that are gone. The history and ValRefIso are left alone and can still be shown
// after a run.
void LiberaFactorE() {
  analysis::EstadoIsolineas& iso = analysis::ISOLINEAS;
  iso.EnCurso = 0;
  iso.NumFactores = 0;
  iso.F = {};
  OPTIMISO.DIBISO = OPTIMISO.DIBMATERIAL = false;
  view3d::ISOLINEAS_VISTA.Activas = 0;
}

ServiciosIso servicios_programa() {
  // The lambdas capture nothing and work on the program's global state, so the returned object can
  // be copied and kept freely.
  ServiciosIso s;
  s.elementos = [](std::vector<int>& tipo, std::vector<int>& infd, std::vector<double>& area,
                   std::vector<double>& espesor) {
    std::array<std::int32_t, 1> n{};
    std::array<double, 1> d{};
    std::string word;
    if (model::Inf_elems(1, "NE  ", n, d, word) != 0) return 1;
    const int ne = n[0];
    // At least one cell, so the buffer is never empty even for a model without elements.
    std::vector<std::int32_t> flags(static_cast<std::size_t>(std::max(ne, 1)));
    // Both orders share one buffer, which is copied out before the next request overwrites it. The
    // word "VECT" asks for all elements in one call and is set again for each order.
    for (const auto& [order, out] : {std::pair{"TIPA", &tipo}, std::pair{"INFD", &infd}}) {
      word = "VECT";
      if (ne > 0 && model::Inf_elems(1, order, flags, d, word) != 0) return 1;
      out->assign(flags.begin(), flags.begin() + ne);
    }
    area.assign(static_cast<std::size_t>(ne), 0.0);
    espesor.assign(static_cast<std::size_t>(ne), 0.0);
    // Areas and thicknesses are asked for one element at a time. Element numbers start at 1 and
    // the vectors at 0, hence e - 1.
    for (int e = 1; e <= ne; ++e) {
      if (model::Inf_elems(e, "AREA", n, d, word) != 0) return 1;
      area[static_cast<std::size_t>(e - 1)] = d[0];
      if (model::Inf_elems(e, "ESPB", n, d, word) != 0) return 1;
      espesor[static_cast<std::size_t>(e - 1)] = d[0];
    }
    return 0;
  };
  s.analiza = [] {
    analysis::OrdenAnalisis("OPT_ISO");
    analysis::ULVOAN(0);
  };
  s.desplazamiento_y = [](int node, double& dy) {
    int flag = 0;
    std::array<double, 1> v{};
    const int rc = results::inf_desp(node, 1, "DY  ", flag, v);
    // Assigned whatever the return code is, so the caller has to test the code before using dy.
    dy = v[0];
    return rc;
  };
  s.tensiones = [](std::string_view order, std::span<double> values) {
    int flag = 0;
    // "VECT" makes the call fill the table for all elements; tensiones_elemento leaves it out and
    // gets the nodes of one element.
    return results::inf_Tens(1, 1, order, flag, values, "VECT");
  };
  s.tensiones_elemento = [](int element, std::string_view order, std::span<double> values) {
    int flag = 0;
    return results::inf_Tens(element, 1, order, flag, values);
  };
  s.vista_tensiones = [](int component, double vmin, double vmax) {
    view3d::TipoResul& r = view3d::TIPO_RESUL;
    // The component is changed only for this drawing and put back at the end. Tipo and TipoVista
    // stay at "TENS".
    const int before = r.CompTension;
    r.Tipo = "TENS";
    view3d::ATRIB_DIBUJO.TipoVista = "TENS";
    r.CompTension = component;
    view3d::PreprocesoModelo();
    // Takes the maximum first, the reverse of this lambda's own parameters.
    view3d::RangoUniforme(vmax, vmin, 0.0, "TENS");
    view3d::DibujoModelo();
    r.CompTension = before;
  };
  s.refresca = [] { view3d::RefrescarModelo(); };
  s.guarda_imagen = [](std::string_view file) {
    // A run also draws into the function windows, so the main window is made current before its
    // picture is saved.
    platform::select_window(platform::kMainWindow);
    platform::save_window_image(platform::kMainWindow, file);
  };
  return s;
}

}  // namespace genetic
