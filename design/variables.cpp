// The design variables: datosg_vt and the reader of their block.
#include "design/variables.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/problem_options.hpp"
#include "design/reader_support.hpp"
#include "input/block_services.hpp"
#include "input/data_line.hpp"
#include "input/problem_control.hpp"

namespace design {

using namespace core::literals;

namespace {

// Reads the block of design variables into pool arrays and leaves the counts and sizes that later
// design steps use. The number of variables is unknown until the block ends, so datosg_vt creates
// the arrays at their largest size, lets edatosg_vt fill them through spans, and afterwards cuts
// them down. Within the reader, Lectura takes the lines one at a time and gathers the totals that
// check the numbering; then optimisation variables are assigned and the transformation and scaling
// are read. Failures in the reader travel back to datosg_vt through STATUS.
constexpr int kTexto = 8;  // characters of a label and of a discretisation kind

// Also ends the runs that find no variables or too many. The result is 1, which datosg_vt discards
// with void(...) because it returns nothing.
int fallo_pool() {
  core::ErrorIrrecuperable("datosg_vt");
  return 1;
}

// The error exit of the reader: STATUS 1 and its notice.
void salida_error() {
  core::STATUS = 1;
  core::AVISOS_T("ATENCION_NoA", "Error en edatosg_vt");
}

// The value of I_VDIS(k, c) at the reader's full size.
std::int32_t& ivdis(const ArraysVariables& a, int k, int c) {
  return a.I_VDIS[static_cast<std::size_t>((k - 1) + (c - 1) * kMaxVariables)];
}
// Turns a 1-based number into an index. k must be at least 1, since 0 would wrap to a huge
// unsigned value.
std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

// The discretisation kinds, compared on 4 characters as written.
constexpr std::array<std::string_view, 6> kTipos{"CONT", "NENT", "ESP1", "SRIG", "Vesk", "AISC"};

// The record of a line the reader cannot take.
void texto_incorrecto() {
  error({" ** ERROR**"});
  error({"    Texto incorrecto en variables"});
  error({linea(80)});
}

// The label of variable i of a range: the label as written, "-" and i.
std::string etiqueta_rango(std::string_view label, int i) {
  return core::padded(std::string(core::trimmed(label)) + "-" + std::to_string(i), kTexto);
}

// One variable line; false after its records (the caller takes the error
// exit).  The factors are those in force.
struct Lectura {
  const ArraysVariables& a;
  // Factors for minimum, initial value and maximum. They stay in force for the following variable
  // lines until another factor line replaces them.
  std::array<double, 3> fac{1.0, 1.0, 1.0};
  // The highest number given and how many variables the lines define, a range from 4 to 6 adding
  // 3. edatosg_vt compares the two once the block has ended.
  int highest = 0, count = 0;
  // Indexed by the variable number itself, so entry 0 is unused and the size is one above the
  // limit.
  std::vector<bool> defined = std::vector<bool>(kMaxVariables + 1, false);
  // The first variable found defined twice, 0 while there is none.
  int repeated = 0;

  bool linea_variables() {
    // A range is written as first number, A, last number, and the remaining items move two places
    // to the right. For a single variable the last number is read from item 1 again, so m equals k
    // and the loop below runs once.
    const bool range = es_palabra(2) && item(2).text4() == "A   ";
    const int kitem_last = range ? 3 : 1;
    const int label_item = range ? 4 : 2, first_value = range ? 5 : 3;
    const int state_item = range ? 8 : 6, kind_item = range ? 9 : 7;
    if (!es_entero(1) || !es_entero(kitem_last)) {
      texto_incorrecto();
      return false;
    }
    const int k = item(1).ival, m = item(kitem_last).ival;
    // Both ends are tested before anything is stored, because the loop writes at these numbers
    // into arrays of kMaxVariables rows.
    if (m > kMaxVariables || k > kMaxVariables) {
      error({" ** ERROR **  Superado el número máximo de variables de diseño"_l1});
      error({"    kvf =", std::max(k, m)});
      error({"    mvdis =", kMaxVariables});
      return false;
    }
    if (k < 1) {
      error({" ** ERROR **  Número de variable de diseño no válido"_l1});
      error({"    kvf =", k});
      return false;
    }
    for (int v = first_value; v < first_value + 3; ++v)
      if (!es_numero(v)) {
        texto_incorrecto();
        return false;
      }
    const double dmin = item(first_value).dval, dini = item(first_value + 1).dval,
                 dmax = item(first_value + 2).dval;
    const std::string label(item(label_item).text8());

    // A line without a state word gives an active variable. A word in this place must be one of
    // the two states, so a discretisation kind such as NENT written here is refused.
    int state = 1;
    if (es_palabra(state_item)) {
      if (item(state_item).begins_with("ACTIVA")) {
        state = 1;
      } else if (item(state_item).begins_with("INACTIVA")) {
        state = 0;
      } else {
        error({" ** ERROR**"});
        error({"    Texto incorrecto en variables"});
        error({linea(80)});
        return false;
      }
    }
    // This text is stored in TDIS when the line names no kind.
    std::string kind = core::padded("No", kTexto);
    if (es_palabra(kind_item)) {
      const std::string_view k4 = item(kind_item).text4();
      if (std::find(kTipos.begin(), kTipos.end(), k4) == kTipos.end()) {
        const std::array<std::string, 3> lines{
            core::padded("Tipo de variable discreta:" + std::string(k4) + " incorrecto", 80),
            core::padded("Tipos válidos: CONT, NENT, ESP1, SRIG, Vesk, AISC"_l1, 80), linea(80)};
        core::AVISOS("SEGUIR", lines, 80, 3);
        return false;
      }
      kind = core::padded(k4, kTexto);
    }

    for (int i = k; i <= m; ++i) {
      // The stored values are already multiplied by the factors: an initial value of 2 with factor
      // 1.5 is kept as 3. The factors themselves go to FACV for the listing.
      a.DMIN[at(i)] = dmin * fac[0];
      a.VDIS[at(i)] = dini * fac[1];
      a.DMAX[at(i)] = dmax * fac[2];
      for (int f = 0; f < 3; ++f) a.FACV[at(i) + static_cast<std::size_t>(f * kMaxVariables)] = fac[static_cast<std::size_t>(f)];
      // The test is made on the scaled values, since factors can break an order that was right as
      // written: 1, 2, 3 with factors 1, 2, 1 becomes 1, 4, 3 and is refused. Equal values pass,
      // and edatosg_vt later treats a variable with all three equal as fixed. Variables stored
      // earlier in the same range are not undone.
      if (a.VDIS[at(i)] < a.DMIN[at(i)] || a.VDIS[at(i)] > a.DMAX[at(i)] || a.DMIN[at(i)] > a.DMAX[at(i)]) {
        aviso({" ** ERROR **  en datos de variables de diseño"_l1});
        aviso({"    Valores variable ", i, " no validos"});
        aviso({"    Dmin =", a.DMIN[at(i)], "    Dini =", a.VDIS[at(i)]});
        aviso({"    Dmax =", a.DMAX[at(i)]});
        return false;
      }
      // Labels lie one after another in fields of kTexto characters. In a range the number is
      // appended to tell them apart, so AREA over 3 to 5 gives AREA-3, AREA-4 and AREA-5.
      core::put_field(a.TXVD.data() + at(i) * kTexto, kTexto, range ? etiqueta_rango(label, i) : label);
      core::put_field(a.TDIS.data() + at(i) * kTexto, kTexto, kind);
      ivdis(a, i, 3) = state;
      if (defined[static_cast<std::size_t>(i)] && repeated == 0) repeated = i;
      defined[static_cast<std::size_t>(i)] = true;
    }
    count += m - k + 1;
    highest = std::max(highest, m);
    return true;
  }

  // A factor line: "FAC_MIN a FAC_INI b FAC_MAX c", or with "=" after each
  // word.  false after its records.
  bool linea_factores() {
    // With equals signs the values are items 3, 6 and 9, without them items 2, 4 and 6. The second
    // item alone decides which form is read.
    const bool equals = nitems() >= 2 && core::trimmed(item(2).text80()) == "=";
    const std::array<int, 3> places = equals ? std::array<int, 3>{3, 6, 9} : std::array<int, 3>{2, 4, 6};
    // All three places are checked before fac changes, so a refused line leaves the earlier
    // factors whole.
    for (int p : places)
      if (!es_numero(p)) {
        texto_incorrecto();
        return false;
      }
    for (std::size_t f = 0; f < 3; ++f) fac[f] = item(places[f]).dval;
    return true;
  }
};

// The listing of the design variables on the results file.
void listado(const ArraysVariables& a, int nvd) {
  const std::string title = " Variables de Diseno";
  for (std::string_view l : {std::string_view(""), std::string_view(""), std::string_view(title)}) resultado(l);
  resultado(regla(title, '='));
  resultado(" num. Variable     Val. minimo     Val. inicial      Val. maximo     Estado");
  resultado(" ---- --------     -----------     ------------      -----------     ------");
  // Zeros make the first variable print its factors unless they are all 0. After that a factor
  // line appears when a variable's factors differ from the last ones printed.
  std::array<double, 3> last{0.0, 0.0, 0.0};
  for (int k = 1; k <= nvd; ++k) {
    std::array<double, 3> f{};
    for (std::size_t c = 0; c < 3; ++c) f[c] = a.FACV[at(k) + c * kMaxVariables];
    if (f != last) {
      resultado("(' Factores:','      fac_min= ',F6.3,'   fac_ini= ',F6.3,'   fac_max= ',F6.3)", {f[0], f[1], f[2]});
      last = f;
    }
    const int state = ivdis(a, k, 3);
    // The third text is for state -1, given to an active variable whose limits leave it no room.
    // The listing must therefore follow the assignment of states in edatosg_vt.
    const std::string_view text = state == 1 ? "  ACTIVA" : state == 0 ? "INACTIVA" : "INAC_LIM";
    resultado("(1X,I3,2X,A8,1X,F15.8,2F17.8,3X,A8)",
              {k, std::string_view(a.TXVD.data() + at(k) * kTexto, kTexto), a.DMIN[at(k)], a.VDIS[at(k)],
               a.DMAX[at(k)], text});
  }
}

}  // namespace

LecturaVariables edatosg_vt(const ArraysVariables& a) {
  LecturaVariables out;
  const int found = busca_texto("*VARIABLES DE DISE");
  if (found < 0) {
    salida_error();
    return out;
  }
  // A missing block gets a notice here, not the error exit. datosg_vt stops later on finding fewer
  // than one variable.
  if (found != 0) {
    core::AVISOS_T("ATENCION", "No hay informacion de VARIABLES DE DISEÑO"_l1);
    return out;
  }

  Lectura r{a};
  // NVD and NOPT are still unset at each use of this exit, so the caller has STATUS to tell it of
  // the failure.
  const auto fail = [&out] {
    salida_error();
    return out;
  };
  auto next = [] {
    if (input::LeeLineaDatos() == 0) return true;
    core::AVISOS_T("SEGUIR", "En lectura de variables de diseño"_l1);
    return false;
  };
  if (!next()) return fail();
  // A line that does not start with a word is a variable line. The first word other than FAC_MIN
  // ends the block, and its line remains the current one because no further line is read.
  for (;;) {
    if (!es_palabra(1)) {
      if (!r.linea_variables()) return fail();
    } else if (empieza(1, "FAC_MIN")) {
      if (!r.linea_factores()) return fail();
    } else {
      break;
    }
    // A failed read is an error even after valid variables, so the block has to be followed by a
    // line that starts with another word.
    if (!next()) return fail();
  }

  if (r.highest < 1) {
    error({" **ERROR** en definicion de variables"});
    error({"           No hay variables definidas"});
    return fail();
  }
  // Finds gaps in the numbering: variables 1, 2 and 4 give a count of 3 against a highest number
  // of 4.
  if (r.count != r.highest) {
    error({" **ERROR** en la definicion de variables."});
    error({"           Introducidas ", r.count, " variables"});
    error({"           Numeradas hasta la variable ", r.highest});
    return fail();
  }
  // The count alone can miss a repetition: 1, 1 and 3 give a count of 3 and a highest number of 3
  // although 2 is missing. Equal totals and no repetition together prove that 1 to NVD are each
  // defined once.
  if (r.repeated > 0) {
    error({" **ERROR** en la definicion de variables."});
    error({"           Variable ", r.repeated, " repetida"});
    return fail();
  }

  out.NVD = r.highest;
  for (int k = 1; k <= out.NVD; ++k) {
    if (ivdis(a, k, 3) != 1) continue;
    // The reader has already ensured minimum <= initial <= maximum, so this fails when the three
    // are equal. Such a variable cannot move: it becomes -1 and gets no optimisation variable.
    if (a.DMIN[at(k)] < a.VDIS[at(k)] || a.DMAX[at(k)] > a.VDIS[at(k)]) {
      ++out.NOPT;
      // INDV and column 4 of I_VDIS are inverse tables. If variables 1 and 3 can move and 2 is
      // fixed, INDV holds 1, 3 and column 4 holds 1, 0, 2.
      a.INDV[at(out.NOPT)] = k;
      ivdis(a, k, 4) = out.NOPT;
    } else {
      ivdis(a, k, 3) = -1;
      ivdis(a, k, 4) = 0;
    }
  }
  // With nothing free to move there is no optimisation, so STATUS is set and the sub-blocks are
  // not read.
  if (out.NOPT < 1) {
    core::AVISOS_T("ERROR", " Error en lectura de variables de optimización"_l1);
    core::STATUS = 1;
    return out;
  }

  listado(a, out.NVD);
  // The order matters: scaling is not read after a failed transformation. Both receive out with
  // its counts already set.
  if (lee_transformacion(a, out) != 0 || lee_escalado(a, out) != 0) salida_error();
  return out;
}

void datosg_vt() {
  const bool toef = core::padded(input::ParamsCP.IDPU, 4) == "TOEF";

  // 1. The problem dimensions: made here for the general model, by the
  // built-in problem's reader otherwise.
  int total = 0;
  bool icpd = existe("ICPD");
  if (icpd) {
    const int pos = busca("ICPD");
    if (pos == 0) return void(fallo_pool());
    total = core::IA(pos)[0];
  } else if (toef) {
    if (crea("ICPD", "E", 6) == 0) return void(fallo_pool());
    icpd = true;
  } else {
    // Reading goes on after this record with icpd false. The run ends further down, where the
    // counts have no ICPD to go to.
    error({" ** ERROR **. No existe ICPD"});
    error({"    Debe crearse en la subrutina de"});
    error({"    datos del problema ", core::padded(input::ParamsCP.IDPU, 4)});
  }

  // 2. The reduction options.
  if (lee_opciones_reduccion(toef, total) != 0) return;

  // 3. The design-variable arrays at their largest size.
  struct Creacion {
    std::string_view name, type;
    int nf, nc;
  };
  // The order of this list is fixed by the numbers used with pos below: VDIS is entry 7 and FACV
  // entry 18. A new array belongs at the end, or those numbers must change with it.
  constexpr std::array<Creacion, 19> kArrays{{{"SCBO", "D", 1, 1},
                                              {"SCF", "D", 1, 1},
                                              {"SCG", "D", kMaxRestricciones, 1},
                                              {"TRSVAR", "A8", 1, 1},
                                              {"IMPTRSV", "A", 1, 1},
                                              {"VCD0", "D", kMaxVariables, 1},
                                              {"MTRS", "D", kMaxVariables, kMaxVariables},
                                              {"VDIS", "D", kMaxVariables, 1},
                                              {"I_VDIS", "E", kMaxVariables, 4},
                                              {"TXVD", "A8", kMaxVariables, 1},
                                              {"TDIS", "A8", kMaxVariables, 1},
                                              {"DMIN", "D", kMaxVariables, 1},
                                              {"DMAX", "D", kMaxVariables, 1},
                                              {"ESFO", "A", 1, 1},
                                              {"FE_FO", "D", 1, 1},
                                              {"SCFO", "D", 1, 1},
                                              {"ESRE", "A", 1, 1},
                                              {"INDV", "E", kMaxVariables, 1},
                                              {"FACV", "D", kMaxVariables, 3}}};
  std::array<int, kArrays.size()> pos{};
  for (std::size_t i = 0; i < kArrays.size(); ++i)
    if ((pos[i] = crea(kArrays[i].name, kArrays[i].type, kArrays[i].nf, kArrays[i].nc)) == 0) return void(fallo_pool());
  const auto n = [](int count) { return static_cast<std::size_t>(count); };
  // These spans hold raw pool addresses at the largest size. They serve edatosg_vt alone and must
  // not be used once arrays are deleted or cut down.
  const ArraysVariables a{
      .VDIS = {core::DA(pos[7]), n(kMaxVariables)},
      .DMIN = {core::DA(pos[11]), n(kMaxVariables)},
      .DMAX = {core::DA(pos[12]), n(kMaxVariables)},
      .TXVD = {core::CHA8(pos[9]), n(kMaxVariables * kTexto)},
      .TDIS = {core::CHA8(pos[10]), n(kMaxVariables * kTexto)},
      .I_VDIS = {core::IA(pos[8]), n(kMaxVariables * 4)},
      .INDV = {core::IA(pos[17]), n(kMaxVariables)},
      .FACV = {core::DA(pos[18]), n(kMaxVariables * 3)},
      .MTRS = {core::DA(pos[6]), n(kMaxVariables * kMaxVariables)},
      .VCD0 = {core::DA(pos[5]), n(kMaxVariables)},
      .SCBO = core::DA(pos[0]),
      .SCF = core::DA(pos[1]),
      .FE_FO = core::DA(pos[14]),
      .SCG = {core::DA(pos[2]), n(kMaxRestricciones)},
      .ESFO = core::CHA(pos[13]),
      .ESRE = core::CHA(pos[16]),
  };
  // Every scaling option has its default before any sub-block is read.
  *a.SCBO = 1000.0;
  *a.FE_FO = 0.0;
  core::put_field(a.ESFO, 4, "SI");
  core::put_field(a.ESRE, 4, "NO");

  // 4, 5. The variables and their sub-blocks.
  const LecturaVariables r = edatosg_vt(a);
  // The factors have done their work once the listing is written. The deletion comes before the
  // STATUS test, so FACV also goes when the reading failed.
  if (core::BORRA("FACV") != 0) return void(fallo_pool());
  if (core::STATUS != 0) return;

  // 6, 7. The transformation words and the counts.
  if (core::ESCMDA("TRSVAR", core::padded(r.TRSVAR, 8), 8) != 0 ||
      core::ESCMDA("IMPTRSV", core::padded(r.IMPTRSV, 4), 4) != 0)
    return void(fallo_pool());
  // Positions are looked up after the deletion instead of being kept from before it. The third
  // entries written here are the counts that Transformacion reads back.
  const int picpd = icpd ? busca("ICPD") : 0, picon = busca("ICON");
  if (picpd == 0 || picon == 0) return void(fallo_pool());
  core::IA(picpd)[2] = r.NVD;
  core::IA(picon)[2] = r.NOPT;

  // 8, 9. A problem needs design variables, and no more than the limit.
  if (r.NVD < 1) {
    // This also catches a data file without the block, which edatosg_vt lets through with a
    // notice.
    error({" ** ERROR ** No hay variables definidas"});
    return void(fallo_pool());
  }
  if (r.NVD > kMaxVariables) {
    error({" ** ERROR ** en dimensionado"});
    error({"    Número de variables ("_l1, r.NVD, ")"});
    error({"    superior al máximo permitido ("_l1, kMaxVariables, ")"});
    return void(fallo_pool());
  }

  // 10, 11. Every array to the variables defined.
  if (r.NVD < kMaxVariables) {
    for (std::string_view name : {"DMAX", "DMIN", "TDIS", "TXVD", "VDIS", "VCD0"})
      if (ajusta(name, r.NVD) != 0) return void(fallo_pool());
    if (ajusta("I_VDIS", r.NVD, 4) != 0 || ajusta("MTRS", r.NVD, r.NVD) != 0) return void(fallo_pool());
  }
  // These are created at their final size, since NOPT is known by now. VOPT is created here but
  // gets no values in this routine.
  for (std::string_view name : {"VOPT", "XLV", "XUV"})
    if (crea(name, "D", r.NOPT) == 0) return void(fallo_pool());
  if (r.NOPT < kMaxVariables) {
    if (ajusta("INDV", r.NOPT) != 0) return void(fallo_pool());
    // ICON is searched for again because arrays have been created and resized since picon was
    // taken.
    const int p = busca("ICON");
    if (p == 0) return void(fallo_pool());
    core::IA(p)[2] = r.NOPT;
  }

  // 12. The constraint scale factors read.
  if (r.factores_escala == 0) {
    if (core::BORRA("SCG") != 0) return void(fallo_pool());
  } else if (r.factores_escala < kMaxRestricciones) {
    if (ajusta("SCG", r.factores_escala) != 0) return void(fallo_pool());
  }
}

}  // namespace design
