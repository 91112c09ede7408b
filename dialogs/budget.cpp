// The budget dialog 210: the pricing of the elements and the dialog's loop.
#include "dialogs/budget.hpp"

#include <array>
#include <cstdint>
#include <unordered_map>

#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "dialogs/grid_output.hpp"
#include "dialogs/real_fields.hpp"
#include "input/problem_control.hpp"
#include "input/units_systems.hpp"
#include "model/element_info.hpp"
#include "platform/toolkit.hpp"

namespace dialogs {

using namespace core::literals;

namespace {

// Prices the elements of the model by weight and shows the result as a grid with totals.
// CalculaPresupuesto queries the elements one by one, converts them to metres and kiloponds with
// the factors from FactoresUnidades, and multiplies the weight by the price per kilopond from
// PrecioKp. It gives a row per element or a row per profile within a family. The dialog's loop
// keeps prices, mode and factors in EstadoPresupuesto and has rellena recompute everything when
// prices are applied or the mode changes.
constexpr int D = kDialogoPresupuesto, G = kRejillaPresupuesto;
constexpr std::string_view kFormatoPrecio = "(f8.2)", kFormatoTotal = "(en12.3)";

// The kiloponds of a kilonewton and the metres of an inch, as single-precision numbers.
constexpr double kKpPorKN = static_cast<double>(101.833f);
constexpr double kMetrosPorPulgada = static_cast<double>(0.0254f);
// Serves two cases in FactoresUnidades: the system "US-B", and any system whose units cannot be
// resolved.
constexpr FactoresPresupuesto kFactoresUSB{0.454, kMetrosPorPulgada};

// Specific weights that turn a price per m3 into one per kp.
constexpr double kKpM3Hormigon = 2500.0, kKpM3Madera = 500.0;

// Holds the result buffers of the element queries. They are reused, so a value must be copied out
// before the next call of pide.
struct Consulta {
  std::array<std::int32_t, 27> ires{};
  std::array<double, 27> dres{};
  std::string cres;
  bool pide(int e, std::string_view order) { return model::Inf_elems(e, order, ires, dres, cres) == 0; }
  // A fixed length makes equal labels equal strings, which the family and profile lookups rely on.
  std::string texto(std::size_t length) const { return core::padded(cres, length).substr(0, length); }
};

// The profiles of one family in the order they appeared, with an index.
struct Familia {
  std::vector<PartidaPresupuesto> perfiles;
  // Maps a profile name to its position in perfiles. Positions stay valid when the vector grows,
  // which pointers would not.
  std::unordered_map<std::string, std::size_t> indice;
};

// The set outlives a single calculation, so an unknown kind is reported once per dialog run,
// however many elements have it and however often the budget is recomputed.
void aviso_tipo(const std::string& kind, std::set<std::string>& avisados) {
  if (!avisados.insert(kind).second) return;
  core::AVISOS_T("ATENCION", "Presupuesto: material de tipo desconocido (" + std::string(core::trimmed(kind)) +
                                 "), con precio 0");
}

}  // namespace

// F turns the system's force unit into kiloponds and M its length unit into metres. For "cmkp" a
// length of 500 becomes 5 m.
FactoresPresupuesto FactoresUnidades(std::string_view system) {
  const std::string s(core::trimmed(system));
  if (s == "SI") return {kKpPorKN / 1000.0, 1.0};
  if (s == "mkN") return {kKpPorKN, 1.0};
  if (s == "mt") return {1000.0, 1.0};
  if (s == "cmkp") return {1.0, 0.01};
  if (s == "mkp") return {1.0, 1.0};
  if (s == "mmkN") return {kKpPorKN, 0.001};
  if (s == "US-B") return kFactoresUSB;
  // Another system of the units service: from its own force and length units.
  std::string force(8, ' '), length(8, ' ');
  FactoresPresupuesto f;
  // The unit names must be found before their factors can be asked for, and the short-circuit
  // keeps that order. One failure discards both factors, so a half-converted pair is not returned.
  if (input::UNISIS(s, "FUERZA", force) != 0 || input::UNISIS(s, "LONGITUD", length) != 0 ||
      input::FACUNI(force, "kp", f.F) != 0 || input::FACUNI(length, "m", f.M) != 0)
    return kFactoresUSB;
  return f;
}

// Steel and aluminium prices are already per kilopond, and "-" counts as steel. Concrete and
// timber prices are per cubic metre and use a fixed specific weight, not the element's own: 100
// per m3 of concrete gives 0.04 per kp. For an unknown kind price is left untouched and the result
// is false.
bool PrecioKp(std::string_view kind, const PreciosUnitarios& p, double& price) {
  const std::string_view k = core::trimmed(kind);
  if (k == "ACERO" || k == "-") {
    price = p.acero;
  } else if (k == "HORMIGÓN"_l1) {
    price = p.hormigon / kKpM3Hormigon;
  } else if (k == "ALUMINIO") {
    price = p.aluminio;
  } else if (k == "MADERA") {
    price = p.madera / kKpM3Madera;
  } else {
    return false;
  }
  return true;
}

// Returns 1 at the first failed query. out then holds the totals of the elements already done;
// their rows are there in element mode, while in group mode the rows are still missing, because
// they are written at the end.
int CalculaPresupuesto(bool grupos, const PreciosUnitarios& prices, const FactoresPresupuesto& factors,
                       std::set<std::string>& avisados, Presupuesto& out) {
  out = Presupuesto{};
  std::vector<Familia> familias;
  std::unordered_map<std::string, std::size_t> indice;
  Consulta q;
  const int elementos = core::TAMMODELO.NumElementos;
  // In element mode there is one row per element, so the size is known. The maximum guards the
  // unsigned conversion against a negative count.
  if (!grupos) out.filas.reserve(static_cast<std::size_t>(std::max(elementos, 0)));
  for (int e = 1; e <= elementos; ++e) {
    PartidaPresupuesto p;
    p.numero = e;
    if (!q.pide(e, "TIPM")) return 1;
    p.material = q.texto(12);
    if (!q.pide(e, "CALM")) return 1;
    p.calidad = q.texto(12);
    if (!q.pide(e, "GAMA")) return 1;
    p.familia = q.texto(8);
    if (!q.pide(e, "PERF")) return 1;
    p.perfil = q.texto(8);
    if (!q.pide(e, "LONG")) return 1;
    // Copied at once, because the next query reuses dres.
    const double longitud = q.dres[0];
    if (!q.pide(e, "Rho ")) return 1;
    const double rho = q.dres[0];
    if (!q.pide(e, "A   ")) return 1;
    const double area = q.dres[0];
    p.longitud = longitud * factors.M;
    // rho times area is force per length in model units, so F converts the force and the division
    // by M the length. In "cmkp", 0.00785 x 100 = 0.785 kp/cm, and dividing by 0.01 gives 78.5
    // kp/m.
    p.peso_metro = rho * area * factors.F / factors.M;
    p.peso = p.longitud * p.peso_metro;
    if (!PrecioKp(p.material, prices, p.precio)) {
      // The element still counts in the length and weight totals, with a cost of 0.
      p.precio = 0.0;
      aviso_tipo(p.material, avisados);
    }
    p.coste = p.peso * p.precio;
    // Totals are summed per element before any grouping, so both modes give the same ones.
    out.longitud += p.longitud;
    out.peso += p.peso;
    out.coste += p.coste;
    if (!grupos) {
      out.filas.push_back(std::move(p));
      continue;
    }
    // A new family is given the position it is about to take, so the append must follow directly.
    // The third new family gets 2 while familias still has two entries.
    const auto [f, nueva] = indice.try_emplace(p.familia, familias.size());
    if (nueva) familias.emplace_back();
    // Taken after the possible append, which may move the families and would leave an earlier
    // reference dangling.
    Familia& fam = familias[f->second];
    // Profiles are looked up inside their family, so the same profile name in two families gives
    // two rows.
    const auto [r, nuevo] = fam.indice.try_emplace(p.perfil, fam.perfiles.size());
    if (nuevo) {
      fam.perfiles.push_back(std::move(p));
      continue;
    }
    // A profile seen before: its sums grow; kind, quality, weight per metre
    // and price are the last element's.
    PartidaPresupuesto& s = fam.perfiles[r->second];
    // The sums are added to the stored row, which keeps its place in the order of first
    // appearance.
    s.longitud += p.longitud;
    s.peso += p.peso;
    s.coste += p.coste;
    s.material = std::move(p.material);
    s.calidad = std::move(p.calidad);
    s.peso_metro = p.peso_metro;
    s.precio = p.precio;
  }
  for (Familia& fam : familias)
    for (PartidaPresupuesto& p : fam.perfiles) {
      // Replaces the element number with the row number, from 1. Elements IPE 200, HEB 100 and IPE
      // 300 come out as rows IPE 200, IPE 300 and HEB 100, since families stay together.
      p.numero = static_cast<int>(out.filas.size()) + 1;
      out.filas.push_back(std::move(p));
    }
  return 0;
}

namespace {

// Lives for one run of the dialog, so edited prices and the chosen mode are gone once it closes.
struct EstadoPresupuesto {
  PreciosUnitarios precios;
  FactoresPresupuesto factores;
  bool grupos = true;
  bool mostrado = false;
  std::set<std::string> avisados;
};

// Computes the budget and shows it; 1 when an element query failed.
int rellena(EstadoPresupuesto& s) {
  platform::set_radio_button(D, s.grupos ? kRadioGrupos : kRadioElementos);
  pon_real(D, kCampoPrecioAcero, s.precios.acero, kFormatoPrecio);
  pon_real(D, kCampoPrecioAluminio, s.precios.aluminio, kFormatoPrecio);
  pon_real(D, kCampoPrecioHormigon, s.precios.hormigon, kFormatoPrecio);
  pon_real(D, kCampoPrecioMadera, s.precios.madera, kFormatoPrecio);
  Presupuesto b;
  // The status is held back until the grid and totals are written, so after a failed query the
  // partial result is still put in the fields before 1 is returned.
  const int status = CalculaPresupuesto(s.grupos, s.precios, s.factores, s.avisados, b);
  EscritorRejilla w(D, G);
  // An element adds at most one row, in either mode, so this count leaves 25 to spare.
  w.empieza(core::TAMMODELO.NumElementos + 25);
  for (const PartidaPresupuesto& p : b.filas) {
    if (!w.fila()) break;
    w.entero(1, p.numero);
    w.texto(2, core::trimmed(p.material));
    w.texto(3, core::trimmed(p.calidad));
    w.texto(4, core::trimmed(p.familia));
    w.texto(5, core::trimmed(p.perfil));
    w.real(6, p.longitud);
    w.real(7, p.peso_metro);
    w.real(8, p.peso);
    w.real(9, p.precio);
    w.real(10, p.coste);
  }
  w.termina();
  pon_real(D, kCampoLongitudTotal, b.longitud, kFormatoTotal);
  pon_real(D, kCampoPesoTotal, b.peso, kFormatoTotal);
  pon_real(D, kCampoCosteTotal, b.coste, kFormatoTotal);
  if (status != 0) return 1;
  // The first successful fill shows the window, so it appears with its contents; later fills leave
  // it where the user put it.
  if (!s.mostrado) {
    platform::show_dialog_modeless(D, std::make_pair(-1, 100));
    s.mostrado = true;
  }
  return 0;
}

// A price field left: its value becomes the price (applied by "Aplicar").
bool lee_precio(EstadoPresupuesto& s, int field) {
  double* price = field == kCampoPrecioAcero      ? &s.precios.acero
                  : field == kCampoPrecioAluminio ? &s.precios.aluminio
                  : field == kCampoPrecioHormigon ? &s.precios.hormigon
                  : field == kCampoPrecioMadera   ? &s.precios.madera
                                                  : nullptr;
  // False tells the loop that the field is not a price, and the loop then tries the mode buttons.
  if (!price) return false;
  *price = lee_real(D, field, *price, kFormatoPrecio);
  return true;
}

}  // namespace

void dia_Presupuesto() {
  EstadoPresupuesto s;
  // Read once, before the first fill needs it, and kept for the whole run.
  s.factores = FactoresUnidades(input::ParamsCP.SISUNI);
  platform::enable_message_kind(platform::kFieldChange);
  if (!platform::load_dialog(D)) return;
  if (rellena(s) != 0) {
    core::STATUS = 1;
    platform::unload_dialog(D);
    return;
  }
  int kind = 0;
  platform::REGMENSAJE msg;
  while (MensajeDialogo(kind, msg)) {
    if (msg.value3 != D) continue;
    if (kind == platform::kPushButton) {
      if (msg.value1 == kBotonSalirPresupuesto || msg.value1 == platform::kDialogCloseBox) break;
      // Edited prices reach the grid here, or earlier if the mode is changed, since both recompute
      // with the stored prices.
      if (msg.value1 == kBotonAplicar && rellena(s) != 0) {
        core::STATUS = 1;
        break;
      }
    } else if (kind == platform::kFieldChange && !lee_precio(s, msg.value1)) {
      // The mode follows the radio button the user changed.
      bool grupos = s.grupos;
      if (msg.value1 == kRadioGrupos) grupos = platform::field_checked(D, kRadioGrupos);
      // Either button gives the same answer. If both report one change, the second finds the mode
      // already set and the test below avoids a second calculation.
      if (msg.value1 == kRadioElementos) grupos = !platform::field_checked(D, kRadioElementos);
      if (grupos == s.grupos) continue;
      s.grupos = grupos;
      if (rellena(s) != 0) {
        core::STATUS = 1;
        break;
      }
    }
  }
  // Every way out of the loop comes here, including the failures that set STATUS, so the dialog is
  // unloaded once.
  platform::unload_dialog(D);
}

}  // namespace dialogs
