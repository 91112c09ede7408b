// The search data of the discrete-profile runs.
#include "design/discrete_conditions.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/text.hpp"
#include "design/reader_support.hpp"

namespace design {

using namespace core::literals;

namespace {

// The size suffix of a sized code: "." and its third and fourth
// characters, or the fourth alone when the third is "0".
std::string sufijo(std::string_view code) {
  // Needs four characters. "TUB " has "B" in third place and gives ".B ", whose trailing blank is
  // lost in the blank-padded field.
  return code[2] == '0' ? "." + std::string(1, code[3]) : "." + std::string(code.substr(2, 2));
}

// The code keeps its padding blank because it is compared whole with four characters of TIPP.
struct Serie {
  std::string_view code, series, condition;
};
// Whole codes, in the order they are tried after the LS and LC families.
constexpr std::array<Serie, 10> kSeries{{{"TUBV", "TUBV", "T"},
                                         {"MIPE", "MIPE", "MIPE"},
                                         {"IPE ", "IPE", "IPE"},
                                         {"IPND", "IPND", "IPND"},
                                         {"IPNC", "IPNC", "IPNC"},
                                         {"IPN ", "IPN", "IPN"},
                                         {"HEB ", "HEB", "HEB"},
                                         {"UPNC", "UPNC", "UPNC"},
                                         {"UPNP", "UPNP", "UPNP"},
                                         {"UPN ", "UPN", "UPN"}}};

}  // namespace

int ECONDIS(int n, const char* TIPP, char* GAMAD, char* COND) {
  // All entries are blanked before any is filled, since the second loop can return half way.
  for (int i = 0; i < n; ++i) {
    core::put_field(GAMAD + 8 * i, 8, "");
    core::put_field(COND + 12 * i, 12, "");
  }
  for (int i = 0; i < n; ++i) {
    const std::string code(TIPP + 4 * i, 4);
    std::string series, condition;
    // Tested before the prefix: through sufijo this code would give ".0" instead of the plain
    // series name.
    if (code == "LS00") {
      series = condition = "L";
    } else if (code.starts_with("LS")) {
      series = "L";
      condition = sufijo(code);
    } else if (code == "LC00") {
      series = condition = "LC";
    } else if (code.starts_with("LC")) {
      series = "LC";
      condition = sufijo(code);
    } else if (code == "TUB ") {
      // Shares the TUBV series but takes a size suffix, so it is kept out of the table.
      series = "TUBV";
      condition = sufijo(code);
    } else {
      const auto it = std::find_if(kSeries.begin(), kSeries.end(), [&](const Serie& s) { return s.code == code; });
      if (it == kSeries.end()) {
        error({" ** ERROR **"});
        error({"    Tipo de perfil *", code, "* no valido"});
        // Properties are numbered from 1 in messages.
        error({"    Propiedad de diseño = "_l1, i + 1});
        core::ErrorIrrecuperable("ECONDIS");
        return 1;
      }
      series = it->series;
      condition = it->condition;
    }
    core::put_field(GAMAD + 8 * i, 8, series);
    core::put_field(COND + 12 * i, 12, condition);
  }
  return 0;
}

void CONDIS() {
  // TIPP must already be cut to the design properties, because its rows fix the size of the three
  // arrays.
  const int n = existe("TIPP") ? filas("TIPP") : 0;
  const int tipp = n > 0 ? busca("TIPP") : 0;
  // Without properties the arrays still get one row, left blank.
  const int rows = std::max(1, n);
  const int gamad = crea("GAMAD", "A8", rows), cond = crea("COND", "A12", rows), idperf = crea("IDPERF", "A12", rows);
  if ((n > 0 && tipp == 0) || gamad == 0 || cond == 0 || idperf == 0) {
    core::ErrorIrrecuperable("CONDIS");
    return;
  }
  // One entry is enough here: with no properties it is the only row, and otherwise ECONDIS blanks
  // all n.
  core::put_field(core::CHA8(gamad), 8, "");
  core::put_field(core::CHA12(cond), 12, "");
  // ECONDIS does not touch IDPERF, so all its rows are blanked here.
  for (int i = 0; i < rows; ++i) core::put_field(core::CHA12(idperf + i), 12, "");
  // The result is not tested because ECONDIS has already made its own report.
  if (n > 0) ECONDIS(n, core::CHA(tipp), core::CHA8(gamad), core::CHA12(cond));
}

}  // namespace design
