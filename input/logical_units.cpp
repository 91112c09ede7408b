// Logical units 31..45 and the opening and closing of files by name.
//
// Invariant: a unit flagged in use is either connected to a file opened
// here or was handed out to a caller that opens it itself; every failure
// path gives back the unit it took, so a failed open never leaks a unit.
#include "input/logical_units.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"

namespace input {

using namespace core::literals;

namespace {

constexpr int kUnitCount = kLastLogicalUnit - kFirstLogicalUnit + 1;
constexpr std::size_t kConsoleTest = 7;  // characters compared by ESCONSOLA

// Flags of the units 31..45: true = in use.
std::array<bool, kUnitCount> in_use{};

struct ConsoleWord {
  std::string_view word;
  int unit;
};
constexpr std::array<ConsoleWord, 12> kConsoleWords{{
    {"TECLADO", core::kKeyboardUnit},
    {"PANTALLA", core::kScreenUnit},
    {"teclado", core::kKeyboardUnit},
    {"pantalla", core::kScreenUnit},
    {"Teclado", core::kKeyboardUnit},
    {"Pantalla", core::kScreenUnit},
    {"KEYBOARD", core::kKeyboardUnit},
    {"SCREEN", core::kScreenUnit},
    {"keyboard", core::kKeyboardUnit},
    {"screen", core::kScreenUnit},
    {"Keyboard", core::kKeyboardUnit},
    {"Screen", core::kScreenUnit},
}};

void error_header(int code) {
  if (core::FICHSES.IFERR <= 0) return;
  core::write_list(core::FICHSES.IFERR,
                   {core::fmt("(A,I4,')')", {"** ERROR ** En unidades lógicas ("_l1, code})});
}

void error_detail(std::initializer_list<core::FmtArg> items) {
  if (core::FICHSES.IFERR > 0) core::write_list(core::FICHSES.IFERR, items);
}

void unit_failure_line(std::string_view name) {
  error_detail({"          Durante la apertura de ", core::trimmed(name)});
}

bool form_of(std::string_view letter, core::Form& form) {
  if (letter.substr(0, 1) == "F") {
    form = core::Form::Formatted;
    return true;
  }
  if (letter.substr(0, 1) == "U") {
    form = core::Form::Unformatted;
    return true;
  }
  return false;
}

void wrong_form(int code, std::string_view letter, std::string_view name) {
  error_header(code);
  error_detail({"   Forma incorrecta (", letter.substr(0, 1), ") para el archivo ",
                core::trimmed(name)});
}

void give_back(int unit) {
  core::close_unit(unit);
  int u = unit;
  UNILOG("CERRAR", u);
}

}  // namespace

int UNILOG(std::string_view order, int& unit) {
  const std::string o = core::padded(order, 6);
  if (o == "ABRIR ") {
    for (int k = 0; k < kUnitCount; ++k) {
      const int u = kFirstLogicalUnit + k;
      if (in_use[k] || core::unit_is_open(u)) continue;
      in_use[k] = true;
      unit = u;
      return 0;
    }
    error_header(2000);
    error_detail({"   No hay unidades libres"});
    return 1;
  }
  if (o == "CERRAR") {
    if (unit < kFirstLogicalUnit || unit > kLastLogicalUnit) {
      error_header(2010);
      error_detail({"   Unidad ", unit, " inexistente"});
      return 1;
    }
    in_use[unit - kFirstLogicalUnit] = false;
    return 0;
  }
  error_header(2020);
  error_detail({"   Operacion incorrecta para UNILOG: ", order});
  return 1;
}

int ESCONSOLA(std::string_view name, int& unit) {
  // The callers' names are 256-character fields, so the first seven
  // characters are compared, blank-padded.
  const std::string head = core::padded(name, kConsoleTest);
  for (const ConsoleWord& w : kConsoleWords) {
    if (core::padded(w.word, kConsoleTest) == head) {
      unit = w.unit;
      return 1;
    }
  }
  return 0;
}

namespace {

// Takes a free logical unit and opens the file on it in the given form; a
// failure gives the unit back and reports with the caller's two error codes.
int open_on_free_unit(std::string_view name, std::string_view form, core::OpenStatus how,
                      int form_code, int open_code, int& unit) {
  int u = 0;
  if (UNILOG("ABRIR ", u) == 1) {
    unit_failure_line(name);
    return 1;
  }
  core::Form f;
  if (!form_of(form, f)) {
    wrong_form(form_code, form, name);
    give_back(u);
    return 1;
  }
  const std::string_view file = core::trimmed(name);
  const int rc = core::open_unit(u, file, how, f);
  if (rc != 0) {
    error_header(open_code);
    error_detail({"   Fallo en open de", file, " (", rc, ")"});
    give_back(u);
    return 1;
  }
  unit = u;
  return 0;
}

}  // namespace

int CREARARCH(std::string_view name, std::string_view form, int& unit) {
  if (ESCONSOLA(name, unit) == 1) return 0;

  return open_on_free_unit(name, form, core::OpenStatus::Unknown, 1010, 1000, unit);
}

int ABRIRARCH(std::string_view name, std::string_view form, int& unit) {
  if (ESCONSOLA(name, unit) == 1) return 0;

  const std::string_view n = core::trimmed(name);
  if (!core::file_exists(n)) {
    error_header(1100);
    error_detail({"   El archivo ", n.substr(0, 55), " no existe"});
    return 1;
  }
  if (const int open_on = core::unit_of_file(n); open_on > 0) {
    unit = open_on;
    return 0;
  }

  return open_on_free_unit(name, form, core::OpenStatus::Old, 1130, 1120, unit);
}

int CERRARARCH(std::string_view name) {
  int console = 0;
  if (ESCONSOLA(name, console) == 1) return 0;

  const std::string_view n = core::trimmed(name);
  // A file still open is closed even when it has vanished from the disk,
  // so that its unit is not lost.
  const int u = core::unit_of_file(n);
  if (u <= 0) {
    if (!core::file_exists(n)) {
      const std::array<std::string, 2> lines{
          std::string("** ERROR ** En unidades lógicas (1200)"_l1),
          "   El archivo:" + std::string(n) + " no existe"};
      const int nc = static_cast<int>(std::max(lines[0].size(), lines[1].size()));
      core::AVISOS("SEGUIR_NoA", lines, nc, 2);
      core::STATUS = 1;
    }
    return 0;
  }

  if (const int rc = core::close_unit(u); rc != 0) {
    error_header(1220);
    error_detail({"   Fallo en close de", n, " (", rc, ")"});
    int back = u;
    UNILOG("CERRAR", back);  // the unit is disconnected all the same
    return 1;
  }
  int back = u;
  return UNILOG("CERRAR", back);
}

bool logical_unit_in_use(int unit) {
  return unit >= kFirstLogicalUnit && unit <= kLastLogicalUnit &&
         in_use[unit - kFirstLogicalUnit];
}

void reset_logical_units() {
  for (int k = 0; k < kUnitCount; ++k) {
    if (in_use[k]) core::close_unit(kFirstLogicalUnit + k);
    in_use[k] = false;
  }
}

}  // namespace input
