// The node and element results dialogs 127 and 126.
#include "dialogs/result_viewers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "analysis/analysis_state.hpp"
#include "checks/buckling.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "dialogs/grid_output.hpp"
#include "input/units_systems.hpp"
#include "model/element_info.hpp"
#include "model/info_services.hpp"
#include "platform/toolkit.hpp"
#include "results/displacement_info.hpp"
#include "results/force_info.hpp"
#include "results/nodal_force_info.hpp"
#include "results/stress_info.hpp"
#include "view3d/view_state.hpp"

namespace dialogs {

using namespace core::literals;

namespace {

// Shows the results of one node or one element for one load state and refills the dialog when
// either spin changes. dia_ResultadosNudos and dia_ResultadosElementos open through abre, which
// also fetches the number of load states, do a first fill and then enter bucle, which calls the
// same fill routine again. Results that cannot be had are shown as blanks and STATUS is cleared,
// so the viewer stays open. A failed model query, or a buckling plane without a name, sets STATUS
// to 1 and ends the viewer.
constexpr std::string_view kFormato = "(en12.3)";
constexpr std::string_view kBlanco = " ";
constexpr int kYDialogo = 150;

std::string unidad(std::string_view label) { return "(" + std::string(core::trimmed(label)) + ")"; }

std::string valor(double v) { return core::fmt(kFormato, {v}); }

// Reads three consecutive values from v, so the caller passes the start of a triple: 3, 4, 0 gives
// 5.
double modulo(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A count of the element-group service; false when it fails.
bool cuenta(std::string_view order, int& n) {
  double dres = 0.0;
  std::string cres;
  return model::inf_pc_a(0, order, n, dres, cres) == 0;
}

// The load state the model view showed last, within 1 .. states.
int estado_inicial(int estados) { return std::clamp(view3d::ATRIB_DIBUJO.EstadoCarga, 1, std::max(estados, 1)); }

// Each successful fill ends here, so the focus goes back to the given button after every spin
// change.
void muestra(int dialog, int focus) {
  platform::show_dialog_modeless(dialog, std::make_pair(-1, kYDialogo));
  platform::set_field_focus(dialog, focus);
}

// Serves the dialog's messages, refilling after a change of one of its two
// spins: 0 when the user leaves, 1 when a refill failed.
template <class Rellena>
int bucle(int dialog, int spin1, int spin2, int salir, Rellena&& rellena) {
  // Carries the outcome of the last refill past BucleTabla; the lambda writes it by reference.
  int result = 0;
  const auto campo = [&](int field) {
    if (field != spin1 && field != spin2) return true;
    // Both spins are read whichever one changed, because a fill needs the node or element together
    // with its load state.
    result = rellena(platform::field_integer(dialog, spin1), platform::field_integer(dialog, spin2));
    return result == 0;
  };
  // The three zeros stand where the data tables dialog passes its print and save buttons; this
  // dialog has only the exit button, and the output callback is empty.
  BucleTabla(dialog, {0, 0, 0, salir}, [](std::string_view) {}, campo, [](int) {}, [] { return true; });
  return result;
}

// ---- nodes ---------------------------------------------------------------------------

int rellena_nudo(int nudo, int ec, int estados) {
  constexpr int D = kDialogoResultadosNudos;
  platform::set_field_integer(D, kCampoNudoMostrado, nudo);
  int nudos = 0;
  if (!cuenta("NU  ", nudos)) {
    core::STATUS = 1;
    return 1;
  }
  // Node numbers may have gaps: the spin runs to the largest one.
  platform::set_field_range(D, kCampoNudoMostrado, 1, std::max(nudos, core::TAMMODELO.MaxNumNudo));
  platform::set_field_range(D, kCampoECNudo, 1, estados);
  platform::set_field_integer(D, kCampoECNudo, ec);

  static constexpr std::array<std::string_view, 8> kDesp{"DX", "DY", "DZ", "|D|", "GX", "GY", "GZ", "|G|"};
  static constexpr std::array<std::string_view, 8> kFuer{"FX", "FY", "FZ", "|F|", "MX", "MY", "MZ", "|M|"};
  // The component of each of the eight columns (the magnitudes take the third's unit).
  static constexpr std::array<int, 8> kComp{0, 1, 2, 2, 3, 4, 5, 5};
  const input::Unidades& u = input::UNIDADES;
  for (std::size_t i = 0; i < 8; ++i) {
    // Eight columns share six units: column 3, the first magnitude, maps to component 2, and
    // column 7 to component 5.
    const auto c = static_cast<std::size_t>(kComp[i]);
    platform::set_field_text(D, kCabecerasDesp[i], kDesp[i]);
    platform::set_field_text(D, kUnidadesDesp[i], unidad(u.DESPLAZAMIENTOS[c]));
    platform::set_field_text(D, kCabecerasFuerzas[i], kFuer[i]);
    platform::set_field_text(D, kUnidadesFuerzas[i], unidad(u.FUERZAS_NUDO[c]));
  }

  // The eight values of a group: the three components and their magnitude, twice.
  auto pon = [&](const int (&fields)[8], const std::array<double, 6>& v) {
    // Fields come in fours and values in threes: for half 1, v[3] to v[5] go to fields 4 to 6 and
    // their magnitude to field 7.
    for (int half = 0; half < 2; ++half) {
      for (int c = 0; c < 3; ++c)
        platform::set_field_text(D, fields[4 * half + c], valor(v[static_cast<std::size_t>(3 * half + c)]));
      platform::set_field_text(D, fields[4 * half + 3], valor(modulo(&v[static_cast<std::size_t>(3 * half)])));
    }
  };
  std::array<double, 6> d{};
  int flag = 0;
  if (results::inf_desp(nudo, ec, "DESN", flag, d) == 0) {
    pon(kValoresDesp, d);
  } else {
    for (int f : kValoresDesp) platform::set_field_text(D, f, kBlanco);
  }
  // Missing displacements are an ordinary case here. Left set, STATUS would outlive a fill that
  // reports success.
  core::STATUS = 0;

  std::array<std::int32_t, 6> marcas{}, ignoradas{};
  std::array<double, 6> f{}, r{};
  // Both answers are needed: "FUNU" gives the forces shown, "REAC" the marks that colour them. If
  // either fails, the whole group is blanked.
  if (results::inf_funu(nudo, ec, "FUNU", ignoradas, f) == 0 && results::inf_funu(nudo, ec, "REAC", marcas, r) == 0) {
    pon(kValoresFuerzas, f);
    for (int half = 0; half < 2; ++half) {
      int restringidos = 0;
      for (int c = 0; c < 3; ++c) {
        const bool fijo = marcas[static_cast<std::size_t>(3 * half + c)] == 1;
        // Adds up the marks of the triple so that the magnitude is coloured as soon as one
        // component is: marks 1 0 1 colour the first and third fields and the magnitude.
        restringidos += marcas[static_cast<std::size_t>(3 * half + c)];
        platform::set_field_colours(D, kValoresFuerzas[4 * half + c], fijo ? kColorRestringido : 0,
                                    platform::kDefaultColour);
      }
      platform::set_field_colours(D, kValoresFuerzas[4 * half + 3], restringidos != 0 ? kColorRestringido : 0,
                                  platform::kDefaultColour);
    }
  } else {
    for (int field : kValoresFuerzas) {
      platform::set_field_text(D, field, kBlanco);
      // The colours are reset along with the texts, otherwise the restraint colour of the node
      // shown before would stay on the empty fields.
      platform::set_field_colours(D, field, 0, platform::kDefaultColour);
    }
  }
  core::STATUS = 0;
  muestra(D, kBotonSalirNudos);
  return 0;
}

// ---- elements ------------------------------------------------------------------------

struct Elemento {
  // These buffers hold the latest answer only; texto copies its text out, while numbers must be
  // taken from ires before the next question.
  std::array<std::int32_t, 27> ires{};
  std::array<double, 27> dres{};
  std::string cres;
  // A text answer of the element service; false when it fails.
  bool texto(int e, std::string_view order, std::string& out) {
    if (model::Inf_elems(e, order, ires, dres, cres) != 0) return false;
    out = cres;
    return true;
  }
  bool enteros(int e, std::string_view order) { return model::Inf_elems(e, order, ires, dres, cres) == 0; }
};

// The end forces or stresses of one end: a node and six values, or blanks.
void pon_extremo(int D, int node_field, int node, const int (&fields)[6], const std::array<bool, 6>& shown,
                 const double* values) {
  platform::set_field_integer(D, node_field, node);
  for (std::size_t c = 0; c < 6; ++c)
    platform::set_field_text(D, fields[c], shown[c] && values ? valor(values[c]) : std::string(kBlanco));
}

// Fills the element dialog in stages: identity, end forces, then stresses. Types other than BNAE
// and BNRE pass through the same stages, but their forces and stresses stay blank and the result
// services are not asked.
int rellena_elemento(int e, int ec, int estados) {
  constexpr int D = kDialogoResultadosElementos;
  Elemento s;
  std::string tipa;
  if (!s.texto(e, "TIPA", tipa) || !s.enteros(e, "NUDS")) {
    core::STATUS = 1;
    return 1;
  }
  const std::string tipo(core::trimmed(std::string_view(tipa).substr(0, std::min<std::size_t>(4, tipa.size()))));
  // Saved now because the "KGRU" question below overwrites ires, and both ends are needed again
  // for forces and stresses.
  const int n1 = s.ires[0], n2 = s.ires[1];
  platform::set_field_integer(D, kCampoElemMostrado, e);
  int elementos = 0;
  if (!cuenta("NE  ", elementos) || !s.enteros(e, "KGRU")) {
    core::STATUS = 1;
    return 1;
  }
  platform::set_field_range(D, kCampoElemMostrado, 1, elementos);
  platform::set_field_range(D, kCampoECElem, 1, estados);
  platform::set_field_integer(D, kCampoGrupo, s.ires[0]);
  platform::set_field_text(D, kCampoTipo, core::padded(tipo, 4));
  platform::set_field_text(D, kRotuloEC, RotuloEstadoCarga(ec));
  platform::set_field_integer(D, kCampoECElem, ec);
  platform::set_field_integer(D, kCampoNumEC, estados);

  const bool bnae = tipo == "BNAE", bnre = tipo == "BNRE";
  const input::Unidades& u = input::UNIDADES;
  // End forces: a pinned bar has its axial force only.
  static constexpr std::array<std::string_view, 6> kEsf{"N", "Vy", "Vz", "Mx", "My", "Mz"};
  std::array<bool, 6> esf{};
  for (std::size_t c = 0; c < 6; ++c) {
    // BNRE shows all six forces, BNAE only the first, and any other type none.
    esf[c] = bnre || (bnae && c == 0);
    platform::set_field_text(D, kCabecerasEsf[c], esf[c] ? kEsf[c] : kBlanco);
    platform::set_field_text(D, kUnidadesEsf[c], esf[c] ? unidad(u.ESFUERZOS[c]) : std::string(kBlanco));
  }
  std::array<double, 12> v{};
  for (int extremo = 1; extremo <= 2; ++extremo) {
    int count = 0;
    // For a type that is no bar, the && stops before the service is called. When ok is false a
    // null pointer goes to pon_extremo, so old contents of v are never shown as results.
    const bool ok = (bnae || bnre) && results::inf_esfs(e, ec, extremo == 1 ? "ESF1" : "ESF2", count, v) == 0;
    pon_extremo(D, extremo == 1 ? kNudoEsf1 : kNudoEsf2, extremo == 1 ? n1 : n2, extremo == 1 ? kEsfuerzos1 : kEsfuerzos2,
                esf, ok ? v.data() : nullptr);
    core::STATUS = 0;
  }

  // Linear stresses are computed on demand, when displacements exist but the stresses do not yet.
  // This has to come before the inf_Tens calls below.
  if (analysis::ESTADO_RESULTADOS.HayDesplazamientos != 0 && analysis::ESTADO_RESULTADOS.TensionesLineales == 0)
    analysis::OrdenAnalisis("CalcLTen");
  core::STATUS = 0;
  // Stresses: the second and third are those of the element's two buckling
  // planes, named by the buckling service.
  std::array<std::string, 6> ten_titulos{"Tensiones_x", "", "", "Txy", "Txz", "TEVM"};
  // Fills titles 1 and 2, left empty above, from orders "PP1 " and "PP2 ". Unlike a missing
  // result, a failure here ends the fill, and the dialog with it.
  for (int plano = 1; plano <= 2 && (bnae || bnre); ++plano) {
    int ires = 0;
    double dres = 0.0;
    std::string nombre;
    if (checks::Inf_Pandeo(e, plano == 1 ? "PP1 " : "PP2 ", ires, dres, nombre) != 0) {
      core::STATUS = 1;
      return 1;
    }
    ten_titulos[static_cast<std::size_t>(plano)] = core::padded(nombre, 4).substr(0, 4);
  }
  std::array<bool, 6> ten{};
  for (std::size_t c = 0; c < 6; ++c) {
    // BNAE leaves out indices 3 and 4, Txy and Txz, and keeps the other four; BNRE shows all six.
    ten[c] = bnre || (bnae && c != 3 && c != 4);
    platform::set_field_text(D, kCabecerasTen[c], ten[c] ? ten_titulos[c] : std::string(kBlanco));
    platform::set_field_text(D, kUnidadesTen[c], ten[c] ? unidad(u.TENSION) : std::string(kBlanco));
  }
  for (int extremo = 1; extremo <= 2; ++extremo) {
    int flag = 0;
    const bool ok = (bnae || bnre) && results::inf_Tens(e, ec, extremo == 1 ? "TEN1" : "TEN2", flag, v) == 0;
    pon_extremo(D, extremo == 1 ? kNudoTen1 : kNudoTen2, extremo == 1 ? n1 : n2, extremo == 1 ? kTensiones1 : kTensiones2,
                ten, ok ? v.data() : nullptr);
    core::STATUS = 0;
  }
  muestra(D, kBotonSalirElementos);
  return 0;
}

// Opens a viewer: the dialog and the number of load states; false (STATUS
// 1, the dialog unloaded) when that number cannot be had.
bool abre(int dialog, int& estados) {
  // Unloads the dialog itself when the count fails, so its callers just return 1. If loading fails
  // there is nothing to unload, and STATUS is not touched here.
  platform::enable_message_kind(platform::kFieldChange);
  if (!platform::load_dialog(dialog)) return false;
  if (!cuenta("NHC ", estados)) {
    core::STATUS = 1;
    platform::unload_dialog(dialog);
    return false;
  }
  return true;
}

}  // namespace

// Load states are numbered simple first, then combined, then envelopes. With 3 simple and 2
// combined, state 3 is simple, 4 and 5 are combined and 6 is an envelope.
std::string_view RotuloEstadoCarga(int estado) {
  const core::TamModelo& t = core::TAMMODELO;
  if (estado <= t.NumEstadosSimples) return "EC (Simple)";
  if (estado <= t.NumEstadosSimples + t.NumEstadosCombinados) return "EC (Combinado)";
  return "EC (Envolvente)";
}

int dia_ResultadosNudos(int nudo) {
  constexpr int D = kDialogoResultadosNudos;
  int estados = 0;
  if (!abre(D, estados)) return 1;
  // A number below 1 is raised to 1. If this first fill fails, the loop is never entered, so the
  // dialog is unloaded here.
  if (rellena_nudo(std::max(nudo, 1), estado_inicial(estados), estados) != 0) {
    platform::unload_dialog(D);
    return 1;
  }
  // The number of load states is fetched once on opening and reused by every refill; the reference
  // capture holds because bucle returns before estados goes out of scope.
  return bucle(D, kCampoNudoMostrado, kCampoECNudo, kBotonSalirNudos,
               [&](int n, int ec) { return rellena_nudo(n, ec, estados); });
}

int dia_ResultadosElementos(int elemento) {
  constexpr int D = kDialogoResultadosElementos;
  int estados = 0;
  if (!abre(D, estados)) return 1;
  // Same opening sequence as for nodes; the element number has no upper check here, so one the
  // service rejects ends the viewer at once with 1.
  if (rellena_elemento(std::max(elemento, 1), estado_inicial(estados), estados) != 0) {
    platform::unload_dialog(D);
    return 1;
  }
  return bucle(D, kCampoElemMostrado, kCampoECElem, kBotonSalirElementos,
               [&](int e, int ec) { return rellena_elemento(e, ec, estados); });
}

void DialogoNoImplementado(std::string_view nombre) {
  core::AVISOS_T("SEGUIR", std::string("Diálogo didUlvo no implementado: "_l1) + std::string(nombre));
}

}  // namespace dialogs
