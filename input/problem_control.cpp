// The problem-control block, the analysis parameters and the unit labels.
#include "input/problem_control.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/block_services.hpp"
#include "input/files.hpp"
#include "input/line_items.hpp"
#include "input/switches.hpp"
#include "input/units_systems.hpp"

namespace input {

using namespace core::literals;

namespace {

// AVISOS receives this width beside the lines, and aviso pads every line to it, so the two agree.
constexpr int kLinea = 80;  // characters of a notice line

constexpr std::array<std::string_view, 11> kTiposEjecucion{
    "AMEF", "OPTIM", "OPTCON", "TEST", "VDISC", "VDISC_RU", "VINT", "OPTIMI", "VDISCI", "OPT_AG", "OPT_ISO"};

// The notice on a refused TIPEST spells these texts out again by hand, so a new type has to be
// added in both places.
constexpr std::array<std::string_view, 12> kTiposEstructura{
    "EP_NA_XY", "EP_NA_XZ", "EP_NA_YZ", "EP_NR_XY", "EP_NR_XZ", "EP_NR_YZ",
    "EM_NR_XY", "EM_NR_XZ", "EM_NR_YZ", "EE_NA",    "EE_NR",    "EP_EF_XY"};

// Each system accepted here also has a row in kEtiquetas. One added here alone would pass the
// check, and EtiquetasUnidades would then find no row and keep the previous labels. UNISIS also
// knows "cmkN", which this list does not accept.
constexpr std::array<std::string_view, 7> kSistemas{"SI", "mkp", "cmkp", "mt", "mkN", "mmkN", "US-B"};

// value, blank-padded to width, is one of the accepted texts (each padded too).
template <std::size_t N>
bool one_of(std::string_view value, std::size_t width, const std::array<std::string_view, N>& accepted) {
  const std::string v = core::padded(value, width);
  // Both sides have the same width, so the whole text must match and not just its beginning: at
  // width 8, "VDISC   " and "VDISC_RU" are different types. Upper and lower case differ.
  return std::any_of(accepted.begin(), accepted.end(),
                     [&](std::string_view a) { return core::padded(a, width) == v; });
}

// A text lookup into field (padded to width first): an absent or mistyped
// identifier leaves the field as it was.  The control block does not test
// its lookups one by one, so the service result is not needed.
void lee_texto(std::string_view identifier, std::string& field, std::size_t width) {
  // The lookup writes through a span over the string's own characters and cannot lengthen it, so
  // the field must have its full width beforehand.
  field = core::padded(field, width);
  int status = 0;
  (void)VarBloqueA(identifier, std::span<char>(field.data(), field.size()), INTERRUPTORES.VA, status);
}

// The texts one after the other.
std::string junta(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}

// A notice of 80-character lines.
template <std::size_t N>
void aviso(std::string_view mode, const std::array<std::string, N>& lines) {
  std::array<std::string, N> padded_lines;
  for (std::size_t i = 0; i < N; ++i) padded_lines[i] = core::padded(lines[i], kLinea);
  core::AVISOS(mode, padded_lines, kLinea, static_cast<int>(N));
}

// Steps 3 to 7 of the control-block reader, on the rows of "BLOQUE".
void lee_valores_control() {
  RegistroControl& cp = ParamsCP;

  // The identifiers name output and work files: an unsafe one is refused
  // before anything can use it, and the previous value stays.  So is one
  // longer than its field or with a blank inside, which cut to the field
  // would name the files of another problem.
  const auto identificador = [](std::string_view id, std::string& field, std::size_t width) {
    lee_texto(id, field, width);
    std::string whole;
    int status = 0;
    // field holds at most width characters, so the length can only be judged on the whole text.
    // When that text cannot be fetched, the value now in field is checked instead, which for an
    // absent identifier is the previous one.
    if (VarBloqueTexto(id, whole, 0, status) != 0 || status != 0) whole = field;
    return CompruebaIdentificador(id, whole, width) == 0;
  };
  // The lookup overwrites its argument before the check is made, so it works on a copy. NOMPROG,
  // and IDPU below, change only once the identifier is accepted.
  std::string idpr = NOMPROG;
  if (identificador("IDPR", idpr, 8)) NOMPROG = idpr;
  lee_texto("TITU", cp.TITU, 80);
  core::CABECERA.TITU = cp.TITU;
  std::string idpu = cp.IDPU;
  if (identificador("IDPU", idpu, 4)) cp.IDPU = idpu;
  lee_texto("TIPP_OPT", cp.TIPP_OPT, 4);
  lee_texto("ID_MOD", cp.ID_MOD, 8);
  lee_texto("TIPEJ", cp.TIPEJ, 8);

  if (!one_of(cp.TIPEJ, 8, kTiposEjecucion)) {
    // The 45 blanks of the last line are the 12 of the indent plus the 33 characters of "Tipos
    // válidos para optimización: ", so the continued list starts under its first entry.
    aviso("SEGUIR",
          std::array<std::string, 5>{
              std::string("** ERROR ** en PARÁMETROS DE CONTROL"_l1),
              junta({"            Tipo de ejecución: "_l1, core::padded(cp.TIPEJ, 8), " no válida"_l1}),
              std::string("            Tipo válido para análisis: AMEF"_l1),
              std::string("            Tipos válidos para optimización: OPTIM, OPTCON, TEST, VDISC, VINT"_l1),
              std::string(45, ' ') + "OPTIMI, VDISCI, OPT_AG, OPT_ISO"});
    // STATUS is only ever raised in this function, so a later valid value cannot hide an earlier
    // refusal. Unlike the identifiers, a refused type stays in the record.
    core::STATUS = 1;
  }

  lee_texto("TIPEST", cp.TIPEST, 8);
  if (!one_of(cp.TIPEST, 8, kTiposEstructura)) {
    const std::string indent(27, ' ');
    aviso("ATENCION_NoA",
          std::array<std::string, 6>{
              junta({"** ERROR ** Tipo de estructura: ", core::padded(cp.TIPEST, 8), " no válido"_l1}),
              std::string("            Tipos válidos: EP_NA_XY EP_NA_XZ EP_NA_YZ"_l1),
              indent + "EP_NR_XY EP_NR_XZ EP_NR_YZ", indent + "EM_NR_XY EM_NR_XZ EM_NR_YZ",
              indent + "EE_NA    EE_NR", indent + "EP_EF_XY"});
    core::STATUS = 1;
  }

  lee_texto("PAEF", cp.PAEF, 4);
  // The field was just padded to 4 characters, the length of "ULVO", so a direct comparison is
  // enough.
  if (cp.PAEF != "ULVO") {
    aviso("ATENCION",
          std::array<std::string, 2>{
              junta({"** ERROR ** Programa de análisis: "_l1, cp.PAEF, " no válido"_l1}),
              std::string("            Programa válido: ULVO"_l1)});
    core::STATUS = 1;
  }

  lee_texto("SISUNI", cp.SISUNI, 4);
  if (one_of(cp.SISUNI, 4, kSistemas)) {
    // Labels follow only an accepted system. After a refusal SISUNI holds the refused text while
    // UNIDADES keeps its previous labels.
    EtiquetasUnidades();
  } else {
    aviso("ATENCION_NoA",
          std::array<std::string, 2>{junta({"Sistema de unidades: ", cp.SISUNI, " no válido"_l1}),
                                     std::string("Sistemas válidos: SI mkp cmkp mt mkN US-B"_l1)});
    core::STATUS = 1;
  }
}

// The labels of one units system: length, force, moment, stress, area,
// second moment of area, section modulus, specific weight.
struct EtiquetasSistema {
  std::string_view system;
  // Must equal the length of system, because the leading characters are compared with the whole of
  // that text; with another count the row would never match.
  std::size_t compared;  // leading characters of SISUNI compared
  // EtiquetasUnidades takes these by position, so their order is fixed.
  std::array<std::string_view, 8> labels;
};

constexpr std::array<EtiquetasSistema, 7> kEtiquetas{{
    {"SI", 2, {"m", "N", "N*m", "N/m2", "m2", "m4", "m3", "N/m3"}},
    {"mkN", 3, {"m", "kN", "kN*m", "kN/m2", "m2", "m4", "m3", "kN/m3"}},
    {"mmkN", 4, {"mm", "kN", "kN*mm", "kN/mm2", "mm2", "mm4", "mm3", "kN/mm3"}},
    {"mkp", 3, {"m", "kp", "kp*m", "kp/m2", "m2", "m4", "m3", "kp/m3"}},
    {"cmkp", 4, {"cm", "kp", "kp*cm", "kp/cm2", "cm2", "cm4", "cm3", "kp/cm3"}},
    {"mt", 2, {"m", "t", "t*m", "t/m2", "m2", "m4", "m3", "t/m3"}},
    {"US-B", 4, {"in", "lb", "lb*in", "lb/in2", "in2", "in4", "in3", "lb/in3"}},
}};

// The longest labels, such as "kN/mm2", fill this width exactly.
constexpr std::size_t kEtiqueta = 6;  // characters of a unit label

}  // namespace

std::string_view TipoProblema(std::string_view TIPEJ) {
  // Testing only the beginning makes trailing blanks harmless: "OPT_ISO " gives "ANAL", "OPTIM   "
  // gives "DISE". The views returned refer to literals and stay valid.
  return TIPEJ.starts_with("AMEF") || TIPEJ.starts_with("OPT_ISO") ? "ANAL" : "DISE";
}

void LecParamsCP() {
  core::STATUS = 0;
  const core::Fichses& f = core::FICHSES;

  int status = 0;
  const int copy = CopiaBloque(f.NFENT, "BLOQUE", ".*PARAMETROS_CONTROL_PROBLEMA.*CONTROL DEL PROBLEMA.",
                               ".*.EOF.", "TEXTO", 0, status);
  if (copy != 0 || status != 0) {
    core::AVISOS_T("ATENCION_NoA", "No hay instrucción *CONTROL DEL PROBLEMA"_l1);
    core::STATUS = 1;
  } else {
    lee_valores_control();
  }

  int deleted = 0;
  // The deletion runs whether or not the block was found.
  if (BorraBloque(0, deleted) != 0) {
    core::ErrorIrrecuperable("LecParamsCP");
    return;
  }

  // Only now, after its check, is the execution type upper-cased.
  RegistroControl& cp = ParamsCP;
  cp.TIPEJ = core::padded(cp.TIPEJ, 8);
  MAYUSC(cp.TIPEJ);
  // TipoProblema tells upper from lower case, so this must follow MAYUSC. It also runs after a
  // refusal or a missing block, using whatever TIPEJ then holds.
  cp.TIPPROB = std::string(TipoProblema(cp.TIPEJ));
}

void LECANA() {
  core::Fichses& f = core::FICHSES;
  auto fatal = [] { core::ErrorIrrecuperable("LECANA"); };

  int status = 0;
  if (BuscaBloque(f.NFENT, "*PARAMETROS_ANALISIS", "//", "//", "TEXTO", f.IFENT, 0, status) != 0) {
    fatal();
    return;
  }
  // The second spelling is searched only when the first was not found. Its call overwrites status,
  // so the test below judges the last search made.
  if (status != 0 &&
      BuscaBloque(f.NFENT, "*PARAMETROS DE ANALISIS", "//", "//", "TEXTO", f.IFENT, 0, status) != 0) {
    fatal();
    return;
  }
  if (status != 0) {
    core::AVISOS_T("ATENCION", "No existe: *PARAMETROS DE ANALISIS");
    core::STATUS = 1;
    return;
  }

  if (CopiaBloque(f.NFENT, "BLOQUE", ".>TIPO_ANALISIS.>TIPO DE ANALISIS.", ".*.>.EOF.", "LINEA", 0, status) !=
      0) {
    fatal();
    return;
  }
  if (status != 0) return;

  // The values are read into a copy; a refused one leaves the record whole.
  RegistroAnalisis a = ParamsAnalisis;
  // Four characters give each lookup a full-width span and let the checks below compare directly
  // with four-letter texts.
  a.TIPAN = core::padded(a.TIPAN, 4);
  a.METAN = core::padded(a.METAN, 4);
  a.GD = core::padded(a.GD, 4);
  a.GFA = core::padded(a.GFA, 4);
  const int va = INTERRUPTORES.VA;
  auto text = [](std::string& s) { return std::span<char>(s.data(), s.size()); };
  std::int32_t ninc = a.NINC, nec = a.NEC;
  int st = 0;
  // The chain stops at the first call that fails, so "BLOQUE" is deleted only after every lookup
  // has succeeded. Only the results are tested; st is overwritten by each call.
  const bool failed = VarBloqueA("TIPAN", text(a.TIPAN), va, st) != 0 ||
                      VarBloqueA("METAN", text(a.METAN), va, st) != 0 ||
                      VarBloqueA("GD", text(a.GD), va, st) != 0 || VarBloqueA("GFA", text(a.GFA), va, st) != 0 ||
                      VarBloqueE("NINC", ninc, va, st) != 0 || VarBloqueE("NEC", nec, va, st) != 0 ||
                      VarBloqueD("TOLC", a.TOLC, va, st) != 0 || VarBloqueD("FACM", a.FACM, va, st) != 0 ||
                      BorraBloque(0, st) != 0;
  if (failed) {
    fatal();
    return;
  }
  a.NINC = ninc;
  a.NEC = nec;

  // Refusals are collected rather than returned at once, so one run reports every bad value.
  bool refused = false;
  if (a.TIPAN != "LINE" && a.TIPAN != "NOLI") {
    core::AVISOS_T("SEGUIR", junta({"Tipo de análisis: "_l1, a.TIPAN, " no válido"_l1}));
    refused = true;
  }
  // METAN matters only for a nonlinear analysis; with TIPAN "LINE" any text passes.
  if (a.TIPAN == "NOLI" && a.METAN != "INCR" && a.METAN != "INC1" && a.METAN != "INC2") {
    core::AVISOS_T("SEGUIR", junta({"Método de análisis no lineal: "_l1, a.METAN, " no válido"_l1}));
    refused = true;
  }
  // Zero increments are accepted.
  if (a.NINC < 0) {
    core::AVISOS_T("SEGUIR", "Número de incrementos de carga no válido"_l1);
    refused = true;
  }
  if (refused) {
    core::STATUS = 1;
    return;
  }
  ParamsAnalisis = a;
}

void EtiquetasUnidades() {
  Unidades& u = UNIDADES;
  auto label = [](std::string_view text) { return core::padded(text, kEtiqueta); };
  // These three do not depend on the system, so they are set even when SISUNI is unknown.
  u.ANGULO = label("rad");
  u.TEMPERATURA = label("ºC"_l1);
  u.DILATACION = label("m/m ºC"_l1);

  const std::string system = core::padded(ParamsCP.SISUNI, 4);
  const EtiquetasSistema* found = nullptr;
  // No system text in the table begins with another, so the order of the rows does not affect the
  // match. For "mmkN" the row "mkN" compares "mmk" and fails, and the next row matches.
  for (const EtiquetasSistema& e : kEtiquetas)
    if (system.compare(0, e.compared, e.system) == 0) {
      found = &e;
      break;
    }
  if (found == nullptr) return;

  const auto& l = found->labels;
  // For "mkN " this gives LONGITUD "m     ", MOMENTO "kN*m  " and TENSION "kN/m2 ".
  u.LONGITUD = label(l[0]);
  u.FUERZA = label(l[1]);
  u.MOMENTO = label(l[2]);
  u.TENSION = label(l[3]);
  u.AREA = label(l[4]);
  u.MOM_INER = label(l[5]);
  u.MOD_RESI = label(l[6]);
  u.PESO_ESP = label(l[7]);
  u.MOMENTO2 = u.MOMENTO;

  // The groups hold copies of the labels, so they must be built after them, and a label changed
  // later does not reach them.
  u.ESFUERZOS = {u.FUERZA, u.FUERZA, u.FUERZA, u.MOMENTO, u.MOMENTO, u.MOMENTO};
  u.FUERZAS_NUDO = u.ESFUERZOS;
  u.DESPLAZAMIENTOS = {u.LONGITUD, u.LONGITUD, u.LONGITUD, u.ANGULO, u.ANGULO, u.ANGULO};
  // The position is the property number less one: element 12, property 13, is a length, and
  // element 18, property 19, has a blank label. Inserting an entry would shift the units of all
  // later properties.
  u.PROPIEDADES = {u.AREA,     u.AREA,     u.AREA,     u.MOM_INER, u.MOM_INER, u.MOM_INER,
                   u.MOM_INER, u.MOD_RESI, u.MOD_RESI, u.MOD_RESI, u.MOM_INER, u.MOM_INER,
                   u.LONGITUD, u.LONGITUD, u.LONGITUD, u.LONGITUD, u.TENSION,  u.TENSION,
                   label(""),  u.PESO_ESP, u.DILATACION, u.TENSION};
}

}  // namespace input
