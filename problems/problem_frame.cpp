// The frame of the built-in design problems: the dispatch of their readers,
// the problem dimensions and the response-function scalars, the labelled
// parameter lines.
#include "problems/problem_frame.hpp"

#include <cmath>
#include <vector>

#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/format.hpp"
#include "input/block_services.hpp"
#include "input/data_line.hpp"
#include "input/problem_control.hpp"
#include "problems/footing_data.hpp"
#include "problems/girder_data.hpp"
#include "problems/legs_data.hpp"

namespace problems {

using namespace core::literals;

namespace {

// Smallest magnitude a divisor may have in cociente and minimo; a zero divisor then gives a huge
// quotient, up to 1e14 times the dividend, instead of an infinity.
constexpr double kSuelo = 1.0e-14;

// The built-in problems and their readers, by identifier.
struct Lector {
  std::string_view id;
  void (*leer)();
};
// Datos_PU compares each id whole with an identifier padded to four characters, so an id written
// here must be exactly four characters long to be found.
constexpr Lector kLectores[] = {{"CIM2", Datos_Cim2}, {"CIM5", Datos_Cim5}, {"VA10", DATOS_VA10}};

// The refusal of an identifier: two 80-character lines shown 60 wide.
void identificador_no_valido(std::string_view kind, std::string_view id) {
  const std::vector<std::string> lines{
      core::padded(" ** ERROR ** en Datos_PU", 80),
      core::padded(std::string(kind) + core::padded(id, 4) + std::string(" * no válido"_l1), 80)};
  core::AVISOS("ATENCION_NoA", lines, 60, 2);
  // Datos_PU cleared STATUS on entry, so this 1 tells its caller that no reader ran.
  core::STATUS = 1;
}

const input::LineItem& item(int k) { return input::LINEA_DATOS.item(k); }

}  // namespace

void Datos_PU() {
  core::STATUS = 0;
  const std::string id = core::padded(input::ParamsCP.IDPU, 4);
  for (const Lector& l : kLectores)
    if (id == l.id) return l.leer();
  // Only the wording of the notice depends on the prefix: "CIM7" is reported as a foundation type,
  // "VA20" as a girder type, and any other text as a user problem.
  if (id.starts_with("CIM"))
    identificador_no_valido("    Tipo de cimentación * "_l1, id);
  else if (id.starts_with("VA"))
    identificador_no_valido("    Tipo de viga armada * ", id);
  else
    identificador_no_valido("    Tipo de problema de usuario * ", id);
}

bool VariablePositiva(std::string_view problem, std::string_view reader, std::string_view name, int v,
                      bool zero_allowed) {
  int icpd = 0, pmin = 0, pvd = 0, pmax = 0;
  // A number below 1 names no variable, so there is nothing to check and the answer is true.
  if (v < 1) return true;
  if (core::BUSCA("ICPD", icpd) != 0 || core::BUSCA("DMIN", pmin) != 0 || core::BUSCA("VDIS", pvd) != 0 ||
      core::BUSCA("DMAX", pmax) != 0) {
    core::ErrorIrrecuperable(reader);
    return false;
  }
  // A number above the count that FijaDimensiones left in ICPD(3) also passes, before v - 1 is
  // used as an index into the three arrays.
  if (v > core::IA(icpd)[2]) return true;
  const double lo = core::DA(pmin)[v - 1], x = core::DA(pvd)[v - 1], hi = core::DA(pmax)[v - 1];
  // Both comparisons are false for a NaN, so an undefined value or bound is refused too. With
  // bounds 0 and 10 and a start of 5, the variable passes only when zero_allowed is set, because
  // the lower bound is tested like the start.
  const auto bien = [zero_allowed](double d) { return zero_allowed ? d >= 0.0 : d > 0.0; };
  if (bien(lo) && bien(x) && bien(hi)) return true;
  const std::vector<std::string> lines{
      core::padded(std::string(problem) + ": la magnitud " + std::string(name) + " (variable " + std::to_string(v) +
                       ") ha de ser " + (zero_allowed ? "no negativa" : "positiva"),
                   80),
      core::padded("   Cota inferior, valor y cota superior:" + core::fmt("(3(1X,G12.5))", {lo, x, hi}), 80)};
  core::AVISOS("ATENCION_NoA", lines, 79, 2);
  core::ErrorIrrecuperable(reader);
  return false;
}

void Variables_PU() {
  const std::string id = core::padded(input::ParamsCP.IDPU, 4);
  if (id == "VA10") return VariablesVA10();
  if (id == "CIM2") return VariablesCim2();
}

void st_memoria_repfuns(int constraints, int variables) {
  struct Escalar {
    std::string_view name, type;
  };
  // The type letters match the writers used below: E for the counts written by ESCMDE_1, A for the
  // text written by ESCMDA and L for the logical written by ESCMDL_1. A scalar added here also
  // needs its starting value below.
  constexpr Escalar kEscalares[] = {{"NREST", "E"}, {"NVGU", "E"}, {"NRGU", "E"}, {"TFUN", "A"},  {"NVP", "E"},
                                    {"NVG", "E"},   {"NVM", "E"},  {"NPD", "E"},  {"NRT", "E"},   {"NRE", "E"},
                                    {"NRD", "E"},   {"NREG", "E"}, {"LPESOM", "L"}};
  for (const Escalar& e : kEscalares) {
    int pos = 0;
    if (core::CREA_C(e.name, e.type, 1, 1, 1, pos) != 0) return core::ErrorIrrecuperable("st_memoria_repfuns");
  }
  // The chain stops at the first write that fails and ok carries that failure through the
  // remaining writes. For 12 constraints and 3 variables, NREST and NRGU get 12 and NVGU gets 3.
  bool ok = core::ESCMDE_1("NREST", constraints) == 0 && core::ESCMDE_1("NRGU", constraints) == 0 &&
            core::ESCMDE_1("NVGU", variables) == 0 && core::ESCMDL_1("LPESOM", false) == 0;
  for (std::string_view name : {"NVP", "NVG", "NVM", "NPD", "NRT", "NRE", "NRD", "NREG"})
    ok = ok && core::ESCMDE_1(name, 0) == 0;
  // The kind of objective of the general model does not apply: a blank
  // text rather than the bytes of a cleared array.
  ok = ok && core::ESCMDA("TFUN", "    ", 4) == 0;
  if (!ok) core::ErrorIrrecuperable("st_memoria_repfuns");
}

bool FijaDimensiones(std::string_view reader, int constraints, int variables) {
  int flag = 0, pos = 0;
  if (core::EXISTE("ICPD", flag) != 0) {
    core::ErrorIrrecuperable(reader);
    return false;
  }
  if (flag == 0) {
    if (core::CREA("ICPD", "E", 6, 1, 1, pos) != 0) {
      core::ErrorIrrecuperable(reader);
      return false;
    }
    // Only a new array is cleared. One that already exists keeps its entries 4 to 6, since only
    // the first three are written below.
    std::fill_n(core::IA(pos), 6, 0);
  } else if (core::BUSCA("ICPD", pos) != 0) {
    core::ErrorIrrecuperable(reader);
    return false;
  }
  std::int32_t* icpd = core::IA(pos);
  icpd[0] = constraints;
  icpd[1] = 0;
  icpd[2] = variables;
  st_memoria_repfuns(constraints, variables);
  // st_memoria_repfuns returns nothing, so its outcome is read from STATUS; a non-zero STATUS left
  // by an earlier step gives false here as well.
  return core::STATUS == 0;
}

// ---- labelled lines ------------------------------------------------------------

bool LineaParametros::lee(int n) {
  // The step is set before the line is read, because numero, entero and palabra use it to place
  // value k. Two labelled values need four items, and value 2 is item 4; further items on the line
  // are ignored.
  paso_ = 2;
  return input::LeeLineaDatos() == 0 && input::LINEA_DATOS.nitems >= 2 * n;
}

bool LineaParametros::lee_sin_etiquetas(int n) {
  paso_ = 1;
  return input::LeeLineaDatos() == 0 && input::LINEA_DATOS.nitems >= n;
}

bool LineaParametros::numero(int k, double& v) const {
  const input::LineItem& it = item(paso_ * k);
  if (!it.is_number()) return false;
  // An integer is exact as it was read; a real keeps every digit written.
  v = it.kind_is(input::kinds::ENTE) ? static_cast<double>(it.ival) : it.dval;
  // An infinite or undefined real is refused here, although v has already been overwritten by
  // then.
  return std::isfinite(v);
}

bool LineaParametros::entero(int k, int& v) const {
  const input::LineItem& it = item(paso_ * k);
  // A real is refused even when its value is whole, so nothing is rounded silently.
  if (!it.kind_is(input::kinds::ENTE)) return false;
  v = it.ival;
  return true;
}

std::string LineaParametros::palabra(int k, std::size_t width) const {
  return core::padded(item(paso_ * k).text_w(8).substr(0, width), width);
}

// ---- sections ------------------------------------------------------------------

Lectura BuscaSeccion(std::string_view header, bool desde_el_principio) {
  core::Fichses& f = core::FICHSES;
  // A failed rewind is reported as a service failure, not as an absent header, so that the reader
  // can tell the two apart.
  if (desde_el_principio && f.IFENT > 0 && core::rewind_unit(f.IFENT) != 0) return Lectura::Servicio;
  int status = 0;
  // Two results come back: the return value says whether the search itself worked, status whether
  // the header was found.
  if (input::BuscaBloque(f.NFENT, header, "//", "//", "TEXTO", f.IFENT, 1, status) != 0) return Lectura::Servicio;
  return status == 0 ? Lectura::Ok : Lectura::Falta;
}

Lectura LineaMal(std::string_view seccion) {
  core::write_list(core::FICHSES.IFERR, {std::string(" ** ERROR ** Línea incompleta o con un dato no válido en "_l1) +
                                             std::string(seccion)});
  return Lectura::Datos;
}

Lectura LeeCampos(std::string_view seccion, std::initializer_list<Campo> campos, bool etiquetas) {
  LineaParametros l;
  const int n = static_cast<int>(campos.size());
  // The number of items is checked before any field is stored, so a short line leaves every
  // destination as it was.
  if (!(etiquetas ? l.lee(n) : l.lee_sin_etiquetas(n))) return LineaMal(seccion);
  int k = 0;
  for (const Campo& c : campos) {
    // Values are counted from 1, as the items of the line are.
    ++k;
    bool ok = true;
    if (double* const* d = std::get_if<double*>(&c))
      ok = l.numero(k, **d);
    else if (int* const* i = std::get_if<int*>(&c))
      ok = l.entero(k, **i);
    else if (const Palabra* w = std::get_if<Palabra>(&c))
      *w->destino = l.palabra(k, w->ancho);
    // Fields ahead of the bad one have already been stored: if the third of four is wrong, the
    // first two hold new values and the fourth its old one.
    if (!ok) return LineaMal(seccion);
  }
  return Lectura::Ok;
}

// ---- echo ------------------------------------------------------------------------

void EcoDatos::blanco() { core::write_fmt(unit_, "()", {}); }
void EcoDatos::texto(std::string_view t) { core::write_fmt(unit_, "(2X,A)", {t}); }
void EcoDatos::valor(std::string_view label, double v, std::string_view unit) {
  // Two blanks and the 39-column label put the value in columns 42 to 51, with the unit right
  // after it.
  core::write_fmt(unit_, "(2X,A39,F10.3,A)", {core::padded(label, 39), v, unit});
}
void EcoDatos::entero(std::string_view label, int v, std::string_view form) {
  // The form is spliced into the format, so "I5" gives "(2X,A39,I5)"; it must be a valid edit
  // descriptor for one integer.
  core::write_fmt(unit_, std::string("(2X,A39,") + std::string(form) + ")", {core::padded(label, 39), v});
}
void EcoDatos::palabra(std::string_view label, std::string_view w) {
  core::write_fmt(unit_, "(2X,A39,A10)", {core::padded(label, 39), w});
}
void EcoDatos::exponente(std::string_view label, double v, std::string_view unit) {
  core::write_fmt(unit_, "(2X,A39,E12.5,A)", {core::padded(label, 39), v, unit});
}

// ---- constraint values ---------------------------------------------------------

double cociente(double a, double b) {
  // Zero counts as positive: cociente(1, 0) is 1e14, while a divisor of -1e-20 gives -1e14.
  if (std::abs(b) < kSuelo) b = b < 0 ? -kSuelo : kSuelo;
  return a / b;
}

// Negative when the limit is broken: for xmin = 10, x = 12 gives 0.2 and x = 8 gives -0.2. A zero
// or negative xmin divides by 1e-14, which keeps the sign but makes the value very large.
double minimo(double x, double xmin) { return (x - xmin) / std::max(xmin, kSuelo); }

// Same sign rule as minimo for a positive limit: for xmax = 10, x = 8 gives 0.2 and x = 12 gives
// -0.2.
double maximo(double x, double xmax) { return 1.0 - cociente(x, xmax); }

}  // namespace problems
