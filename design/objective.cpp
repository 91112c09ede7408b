// The objective block.
#include "design/objective.hpp"

#include <array>
#include <string>

#include "core/fatal.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/reader_support.hpp"
#include "input/block_services.hpp"
#include "input/data_line.hpp"

namespace design {

using namespace core::literals;

namespace {
// Works through the objective block on one shared current line: the title is found, the kind is
// taken and checked against the table below, and for the kinds with costs the factor lines are
// stored by property number. The listing is written only after those checks have passed. A failure
// sets STATUS or raises the fatal report and returns at once, so the caller's arrays may then be
// partly filled.
constexpr std::array<std::string_view, 7> kTipos{"PESO", "VOLU", "LONG", "SUPE", "COST", "COSC", "COSH"};
constexpr std::array<std::string_view, 1> kClaves{"TIPF"};
}  // namespace

void efuno(std::string& kind, char* TCOS, float* COST, float* COSH, int npg) {
  for (std::string_view l : {" ", "", " *******************************", " INTERFASE ANALISIS/OPTIMIZACION",
                             " *******************************"})
    resultado(l);
  kind = "PESO";

  // The title may already be the current line, and then no search is made. A negative search
  // result is a read failure; another nonzero one means the title is missing, which is fatal.
  if (!(empieza(1, ">FUN") && empieza(2, "OBJE"))) {
    const int found = busca_texto(">FUNCION OBJETIVO");
    if (found < 0) {
      core::STATUS = 1;
      return;
    }
    if (found != 0) {
      core::ErrorIrrecuperable("efuno");
      return;
    }
  }

  if (lee_linea_bloque(kClaves) != 0) {
    core::STATUS = 1;
    return;
  }
  // In "TIPF = COST" the kind is item 3, in "TIPF COST" item 2. Padding to four characters lets it
  // compare equal to the entries of kTipos.
  if (core::trimmed(item(1).text80()) == "TIPF") {
    const int k = valor_clave(1, "TIPF") != 0 ? 3 : 2;
    kind = core::padded(item(k).text4(), 4);
  }
  if (std::find(kTipos.begin(), kTipos.end(), kind) == kTipos.end()) {
    error({"**ERROR** Funcion Objetivo *", kind, "* no valida"});
    core::STATUS = 1;
    return;
  }

  const bool cost = kind == "COST" || kind == "COSC", concrete = kind == "COSH";
  if (cost || concrete) {
    if (input::LeeLineaDatos() != 0) {
      core::STATUS = 1;
      return;
    }
    if (!(empieza(1, "FACT") && palabra4(2, "DE") && empieza(3, "COST"))) {
      error({"** ERROR **"});
      error({"   Falta la instruccion FACTORES DE COSTE"});
      core::ErrorIrrecuperable("efuno");
      return;
    }
    int count = 0;
    if (input::LeeLineaDatos() != 0) {
      core::STATUS = 1;
      return;
    }
    while (!es_palabra(1)) {
      const int p1 = item(1).ival;
      // "2 A 5 ..." gives p2 = 5 with the values from item 4; "2 ..." gives p2 = 2 with the values
      // from item 2.
      const bool range = es_palabra(2) && item(2).text4() == "A   ";
      const int p2 = range ? item(3).ival : p1, first = range ? 4 : 2;
      // Tested before storing, because p - 1 indexes the caller's arrays directly. The message
      // shows the bound that failed: with npg = 4, "0 A 2" reports 0 and "3 A 6" reports 6.
      if (p1 < 1 || p2 > npg) {
        error({" ** ERROR ** en FACTORES DE COSTE."});
        error({"    Nº de factores "_l1, p1 < 1 ? p1 : p2, " excesivo"});
        error({"    Rango válido de 1 a "_l1, npg, "."});
        core::ErrorIrrecuperable("efuno");
        return;
      }
      for (int p = p1; p <= p2; ++p) {
        if (cost) {
          core::put_field(TCOS + 4 * (p - 1), 4, item(first).text4());
          COST[p - 1] = item(first + 1).rval;
        } else {
          // Stored by columns of npg values: with npg = 3, the fifth factor of property 2 goes to
          // index 1 + 4 * 3 = 13.
          for (int f = 0; f < 5; ++f) COSH[(p - 1) + f * npg] = item(first + f).rval;
        }
      }
      count += p2 - p1 + 1;
      if (input::LeeLineaDatos() != 0) {
        core::STATUS = 1;
        return;
      }
    }
    // The sum of the line lengths must equal npg: for npg = 4, "1 A 3" and "4" give 3 + 1.
    if (count != npg) {
      error({"** ERROR ** en FACTORES DE COSTE."});
      error({"   Numero de factores (", count, " ) distinto "});
      error({"   del numero de propiedades (", npg, " )"});
      core::ErrorIrrecuperable("efuno");
      return;
    }
  }

  for (std::string_view l : {"", "", "", " Funcion Objetivo", " ****************", ""}) resultado(l);
  resultado(" Tipo de Funcion Objetivo      " + std::string(8, ' ') + kind);
  if (cost) {
    for (std::string_view l : {"", "", " Factores de coste", " Prop.    Tipo      Factor",
                               " -------------------------"})
      resultado(l);
    for (int p = 1; p <= npg; ++p)
      resultado("(1X,I5,4X,A4,E12.5)", {p, std::string_view(TCOS + 4 * (p - 1), 4), COST[p - 1]});
  } else if (concrete) {
    for (std::string_view l : {"", "", " Factores de coste para hormigon",
                               " Prop.        F!        CH        CE       CAL       CAT",
                               " -------------------------------------------------------"})
      resultado(l);
    for (int p = 1; p <= npg; ++p)
      resultado("(1X,I5,5F10.1)", {p, COSH[p - 1], COSH[(p - 1) + npg], COSH[(p - 1) + 2 * npg],
                                   COSH[(p - 1) + 3 * npg], COSH[(p - 1) + 4 * npg]});
  }
}

}  // namespace design
