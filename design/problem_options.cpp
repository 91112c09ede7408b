// The reduction, transformation and scaling options of a design problem.
#include "design/problem_options.hpp"

#include <algorithm>
#include <string>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/reader_support.hpp"
#include "input/block_services.hpp"
#include "input/data_line.hpp"
#include "input/number_lists.hpp"
#include "input/switches.hpp"

namespace design {

using namespace core::literals;

namespace {

// Three readers share one pattern: set or keep defaults, copy the sub-block into "BLOQUE", take
// its values by key, delete the copy, then search for any further titled data and write a listing.
// The reduction options go to named pool arrays, while the transformation and scaling options go
// to the caller's ArraysVariables and LecturaVariables. Each reader returns 0 or 1, and a missing
// sub-block is not an error in any of them.
constexpr std::string_view kFinales = ".*.>.EOF.";

// Copies a sub-block into "BLOQUE": 0 copied, 2 not found, 3 no final
// text; -1 when the block service failed.
int copia(std::string_view titles, std::string_view mode) {
  // The service's return value says whether it worked and status says what it found. Both are
  // folded into one number, so callers must test for a negative result before comparing with 0.
  int status = 0;
  if (input::CopiaBloque(core::FICHSES.NFENT, "BLOQUE", titles, kFinales, mode, 0, status) != 0) return -1;
  return status;
}

// Called after the last valor of a sub-block and before the search for further titles. Only the
// return value of the service counts; status is not looked at.
bool borra_bloque() {
  int status = 0;
  return input::BorraBloque(0, status) == 0;
}

// Reads out.size() numbers in free format from the lines that follow.
// false when a line cannot be read or holds something else.
bool lee_valores(std::span<double> out) {
  // Values may spread over several lines, and what is left on the last line is ignored: for five
  // values, lines of three and four numbers give 3 + 2. An empty span reads no line. On failure
  // the numbers already read stay in out.
  std::size_t got = 0;
  while (got < out.size()) {
    if (input::LeeLineaDatos() != 0) return false;
    for (int k = 1; k <= nitems() && got < out.size(); ++k) {
      if (!es_numero(k)) return false;
      out[got++] = item(k).dval;
    }
  }
  return true;
}

// Reads one integer in free format.
bool lee_entero(int& n) {
  // Only the first item of the line counts, and n keeps its old value on failure.
  if (input::LeeLineaDatos() != 0 || !es_entero(1)) return false;
  n = item(1).ival;
  return true;
}

// A Fortran A edit sets text shorter than its field to the right, so labels are padded to the full
// field width to stay at the left margin.
std::string etiqueta(std::string_view text, std::size_t width) { return core::padded(text, width); }

}  // namespace

// ---- reduction ----------------------------------------------------------------------

int lee_opciones_reduccion(bool general, int total) {
  // The fatal report carries the name "datosg_vt", not that of this function.
  auto fallo = [] {
    core::ErrorIrrecuperable("datosg_vt");
    return 1;
  };
  // The arrays must exist before guarda can write to them by name. PRPD has six places, of which
  // guarda fills the first four.
  if (crea("ICON", "E", 6) == 0 || crea("REDRI", "A", 1) == 0 || crea("MAXDRI", "D", 1) == 0 ||
      crea("IMPRED", "A", 1) == 0 || crea("IMPRIN", "A", 1) == 0 || crea("PRPD", "D", 6) == 0)
    return fallo();

  std::string redenr = "NO", redri = "NO  ", impred = "NO  ", imprin = "NO  ", impdat = "SI  ";
  double vmaxro = 1.0, maxdri = 1.0e-8;
  // In a problem that is not general the limits follow total: 12 gives a minimum of 1 and a
  // maximum of 12, while 0 gives 0 and 0.
  std::int32_t nminro = general ? 1 : std::min(1, total), nmaxro = general ? 1 : total, nminrp = 1;

  // Runs once for the defaults and again for the final values, overwriting the same arrays. PRPD
  // is looked up on each call, and its integer limits are stored as doubles: the defaults with
  // total = 12 become 1.0, 1.0, 12.0, 1.0, in the order VMAXRO, NMINRO, NMAXRO, NMINRP.
  auto guarda = [&] {
    if (core::ESCMDA("REDRI", redri, 4) != 0 || core::ESCMDD_1("MAXDRI", maxdri) != 0 ||
        core::ESCMDA("IMPRED", impred, 4) != 0 || core::ESCMDA("IMPRIN", imprin, 4) != 0)
      return false;
    const int p = busca("PRPD");
    if (p == 0) return false;
    double* prpd = core::DA(p);
    prpd[0] = vmaxro;
    prpd[1] = nminro;
    prpd[2] = nmaxro;
    prpd[3] = nminrp;
    return true;
  };
  // The defaults stand whether or not the sub-block is there.
  if (!guarda()) return fallo();

  const int found = copia(".>REDUCCION_PROBLEMA_DISEÑO.>REDUCCION DEL PROBLEMA DE DISE."_l1, "TEXTO");
  if (found < 0) return fallo();
  // A sub-block without its final text (3) is handled like a missing one (2) here, whereas
  // lee_escalado refuses it.
  if (found != 0) {
    error({" * ATENCION * No hay informacion de REDUCCION DEL PROBLEMA DE DISEÑO"_l1});
    // Without the sub-block no limit of the user stands: every constraint
    // may be retained, so that the constraints that must be (the least of
    // each property) always fit, whatever their number.
    nmaxro = kMaxRestricciones;
    if (!guarda()) return fallo();
    return 0;
  }
  const bool read = valor("REDENR", redenr) && valor("VMAXRO", vmaxro) && valor("NMINRO", nminro) &&
                    valor("NMAXRO", nmaxro) && valor("NMINRP", nminrp) && valor("REDRI", redri) &&
                    valor("MAXDRI", maxdri) && valor("IMPRED", impred) && valor("IMPRIN", imprin) &&
                    valor("IMPDAT", impdat);
  // The second guarda is needed because valor has changed only the local variables. REDENR and
  // IMPDAT are not stored; they steer the steps below.
  if (!read || !borra_bloque() || !guarda()) return fallo();

  // Asking for chosen constraints makes their list compulsory: without its title the read ends in
  // the fatal report. The title is only located, so a further line is read before MLISTA builds
  // IRDC. When MLISTA itself fails, 1 is returned without the report.
  if (core::trimmed(redenr) == "SI") {
    const int at = busca_texto("RESTRICCIONES A CONSIDERAR");
    if (at < 0) return fallo();
    if (at != 0) {
      error({" *ERROR* No hay informacion de RESTRICCIONES A CONSIDERAR"});
      return fallo();
    }
    int list_error = 0;
    if (input::LeeLineaDatos() != 0) return fallo();
    if (input::MLISTA(1, "IRDC", 1, input::kListHigh, "SI", list_error) != 0) return 1;
    if (list_error != 0) {
      error({"** ERROR ** en lista IRDC (ierr=", list_error, ")"});
      return fallo();
    }
  }

  // IMPDAT starts as "SI", so the listing appears unless the data say otherwise. In F12.5 the
  // default MAXDRI of 1.0e-8 shows as 0.00000.
  if (core::trimmed(impdat) == "SI") {
    const std::string title = " Datos para Reduccion Problema de Diseno";
    for (std::string_view l : {std::string_view(""), std::string_view(""), std::string_view(title)}) resultado(l);
    resultado(regla(title, '='));
    resultado("(A52,F12.5)", {etiqueta(" Valor maximo para considerar la restriccion:", 52), vmaxro});
    resultado("(A52,I4)", {etiqueta(" Numero minimo de restricciones de optimizacion:", 52), nminro});
    resultado("(A52,I4)", {etiqueta(" Numero maximo de restricciones de optimizacion:", 52), nmaxro});
    resultado("(A52,I4)", {etiqueta(" Numero minimo de restricciones por propiedad:", 52), nminrp});
    resultado("(A52,A4)", {etiqueta(" Reduccion de restricciones \"iguales\":", 52), redri});
    resultado("(A52,F12.5)", {etiqueta(" Diferencia maxima para restricciones \"iguales\":", 52), maxdri});
    resultado("(A52,A4)", {etiqueta(" Impresion de resultados de la reduccion:", 52), impred});
    resultado("(A52,A4)", {etiqueta(" Impresion de restricciones independientes:", 52), imprin});
  }
  return 0;
}

// ---- transformation -------------------------------------------------------------------

int lee_transformacion(const ArraysVariables& a, LecturaVariables& r) {
  // Defaults are set before the search, so they stand when the sub-block is missing.
  r.TRSVAR = core::padded("OM1T", 8);
  r.IMPTRSV = core::padded("NO", 4);
  const int found = copia(".>TRANSFORMACION DE VARIABLES.", "LINEA");
  if (found < 0) return 1;
  if (found != 0) {
    error({" * ATENCION * No hay informacion de TRANSFORMACION DE VARIABLES"});
    return 0;
  }
  if (!(valor("TRSV", r.TRSVAR) && valor("IMPTRSV", r.IMPTRSV)) || !borra_bloque()) return 1;

  const int nvd = r.NVD;
  // A view into r.TRSVAR, taken after valor has finished with the string; changing TRSVAR later in
  // this function would upset it.
  const std::string_view t = r.TRSVAR;
  if (t.substr(0, 4) == "DATO") {
    // Only the diagonal is read from the data, so the off-diagonal terms rely on this clearing.
    // Columns of MTRS lie kMaxVariables apart, not nvd: row 2 of column 3 is at 1 + 2 *
    // kMaxVariables.
    for (int i = 0; i < nvd; ++i) {
      a.VCD0[static_cast<std::size_t>(i)] = 0.0;
      for (int j = 0; j < nvd; ++j) a.MTRS[static_cast<std::size_t>(i + j * kMaxVariables)] = 0.0;
    }
    const int vector = busca_texto("VECTOR DE CONSTANTES");
    if (vector < 0) return 1;
    if (vector != 0) {
      error({" * ATENCION * No hay informacion de VECTOR DE CONSTANTES"});
      return 0;
    }
    if (!lee_valores(a.VCD0.first(static_cast<std::size_t>(nvd)))) return 1;
    const int matrix = busca_texto("MATRIZ DE TRANSFORMACION");
    if (matrix < 0) return 1;
    if (matrix != 0) {
      error({" * ATENCION * No hay informacion de MATRIZ DE TRANSFORMACION"});
      return 0;
    }
    // One value per variable is read, and value i goes to row i of column i.
    std::vector<double> diagonal(static_cast<std::size_t>(nvd));
    if (!lee_valores(diagonal)) return 1;
    for (int i = 0; i < nvd; ++i)
      a.MTRS[static_cast<std::size_t>(i + i * kMaxVariables)] = diagonal[static_cast<std::size_t>(i)];
  } else if (!(t.substr(0, 4) == "OM1T" || t.substr(0, 6) == "OM1D0T" || t.substr(0, 5) == "int01" ||
               t.substr(0, 4) == "NULA")) {
    error({" ** ERROR **"});
    error({"    Transformacion de variables (", t, ") no valida"});
    error({"    Transformaciones válidas: OM1T OM1D0T int01 NULA"_l1});
    return 1;
  } else {
    // The named transformations take no constants from the file, so VCD0 and MTRS are left alone
    // and the listing below is skipped.
    return 0;
  }

  // The listing of a transformation given by data.
  const std::string title = " Transformacion de Variables";
  for (std::string_view l : {std::string_view(""), std::string_view(""), std::string_view(title)}) resultado(l);
  resultado(regla(title, '='));
  resultado("");
  resultado("(A46,A6)", {etiqueta(" Tipo de transformacion (Escalado)", 46), t.substr(0, 6)});
  resultado("(A46,A4)", {etiqueta(" Impresion de transformacion de variables", 46), r.IMPTRSV});
  resultado("");
  // Writes six values to a record and the rest on a shorter last one: eight values give records of
  // six and two.
  auto seis = [](std::span<const double> v) {
    for (std::size_t i = 0; i < v.size(); i += 6) {
      std::string record = " ";
      for (std::size_t j = i; j < std::min(v.size(), i + 6); ++j) record += core::fmt("(F12.5)", {v[j]});
      resultado(record);
    }
  };
  const std::string vector_title = " Vector de Constantes (D0)";
  for (std::string_view l : {std::string_view(""), std::string_view(""), std::string_view(vector_title)}) resultado(l);
  resultado(regla(vector_title, '-'));
  seis(a.VCD0.first(static_cast<std::size_t>(nvd)));
  const std::string matrix_title = " Matriz de Transformacion (TRS)";
  for (std::string_view l : {std::string_view(""), std::string_view(""), std::string_view(matrix_title)}) resultado(l);
  resultado(regla(matrix_title, '-'));
  // Gathers the nvd x nvd part without the gaps between columns, since seis needs consecutive
  // values. Records run on across columns: with nvd = 4 the 16 values print as 6, 6 and 4, the
  // first record ending with two values of column 2.
  std::vector<double> columns;
  columns.reserve(static_cast<std::size_t>(nvd) * static_cast<std::size_t>(nvd));
  for (int j = 0; j < nvd; ++j)
    for (int i = 0; i < nvd; ++i) columns.push_back(a.MTRS[static_cast<std::size_t>(i + j * kMaxVariables)]);
  seis(columns);
  return 0;
}

// ---- scaling ------------------------------------------------------------------------------

int lee_escalado(const ArraysVariables& a, LecturaVariables& r) {
  // Cleared first, so the count stays 0 unless constraint factors are really read.
  r.factores_escala = 0;
  const int found = copia(".>ESCALADO DE FUNCIONES.", "LINEA");
  if (found < 0) return 1;
  bool reading = true;
  if (found == 0) {
    // ESFO and ESRE are four-character fields without a terminator, so they pass through strings
    // for valor. They are written back only when the whole read succeeds, whereas SCBO and FE_FO
    // are read in place.
    std::string esfo(a.ESFO, 4), esre(a.ESRE, 4);
    const bool read = valor("SCBOU", *a.SCBO) && valor("ESCF", esfo) && valor("FE_FO", *a.FE_FO) &&
                      valor("ESCR", esre);
    if (!read || !borra_bloque()) return 1;
    core::put_field(a.ESFO, 4, esfo);
    core::put_field(a.ESRE, 4, esre);
    // The sign of SCBO chooses the source: a negative value has the factors read from the data,
    // zero is replaced by 1000, and a positive value stands.
    if (*a.SCBO < 0.0) {
      const int objective = busca_texto("ESCALADO DE LA FUNCION OBJETIVO");
      if (objective < 0) return 1;
      if (objective != 0) {
        error({" * ATENCION * No hay informacion de ESCALADO DE LA FUNCION OBJETIVO"});
        // Without the objective's factor the constraint factors are not looked for either.
        reading = false;
      } else if (!lee_valores(std::span<double>(a.SCF, 1))) {
        return 1;
      }
      if (reading) {
        const int constraints = busca_texto("ESCALADO DE LAS RESTRICCIONES");
        if (constraints < 0) return 1;
        if (constraints != 0) {
          error({" * ATENCION * No hay informacion de ESCALADO DE LAS RESTRICCIONES"});
        } else {
          int n = 0;
          if (!lee_entero(n)) return 1;
          // The limit is tested before SCG.first(n) takes that many places. A count of zero or
          // less reads no factors and is stored as 0.
          if (n > kMaxRestricciones) {
            error({" **ERROR**, num. excesivo de factores de escala de restricciones"});
            error({" nresto= ", n, " (max. ", kMaxRestricciones, ")"});
            return 1;
          }
          if (n >= 1 && !lee_valores(a.SCG.first(static_cast<std::size_t>(n)))) return 1;
          r.factores_escala = std::max(n, 0);
        }
      }
    } else if (*a.SCBO == 0.0) {
      *a.SCBO = 1000.0;
    }
  } else if (found == 2) {
    // A missing sub-block leaves the caller's values as they came, and the replacement of zero by
    // 1000 is not made. With CHEDAT on, the title is noted on the IFEVD file.
    if (input::INTERRUPTORES.CHEDAT && core::FICHSES.IFEVD > 0)
      core::write_fmt(core::FICHSES.IFEVD, "(A)", {">ESCALADO DE FUNCIONES (E)"});
  } else {
    error({" **ERROR**. No hay texto final"});
    return 1;
  }

  const std::string title = " Escalado de Funcion Objetivo y Restricciones";
  for (std::string_view l : {std::string_view(""), std::string_view(""), std::string_view(title)}) resultado(l);
  resultado(regla(title, '='));
  resultado("(A41,F12.5)", {etiqueta(" Valor de referencia para escalado", 41), *a.SCBO});
  // A12 sets the four characters to the right, in line with the F12.5 values.
  resultado("(A41,A12)", {etiqueta(" Escalado de Funcion Objetivo", 41), std::string_view(a.ESFO, 4)});
  resultado("(A41,F12.5)", {etiqueta(" Factor de escala para Funcion Objetivo", 41), *a.FE_FO});
  resultado("(A41,A12)", {etiqueta(" Escalado de Restricciones", 41), std::string_view(a.ESRE, 4)});
  return 0;
}

}  // namespace design
