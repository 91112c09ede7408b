// Logical units 31..45 and the opening and closing of files by name.
//
// Invariant: a unit flagged in use is either connected to a file opened
// here or was handed out to a caller that opens it itself; every failure
// path gives back the unit it took, so a failed open never leaks a unit.
#include "input/logical_units.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "core/file_errors.hpp"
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

std::string header_text(int code) { return core::fmt("(A,I4,')')", {"** ERROR ** En unidades lógicas ("_l1, code}); }

// An error of the logical units: the header with its code and the detail
// lines, list-directed on the errors file.  Before the errors file is open
// (it may be the very file that failed) they go to a box instead, so that
// the user still learns which file failed and why.
void error_lines(int code, std::initializer_list<std::initializer_list<core::FmtArg>> details) {
  std::vector<std::string> lines{core::list_directed({header_text(code)})};
  for (const auto& d : details) lines.push_back(core::list_directed(d));
  if (core::FICHSES.IFERR > 0) {
    for (const std::string& l : lines) core::write_record(core::FICHSES.IFERR, l);
    return;
  }
  std::size_t nc = 0;
  for (const std::string& l : lines) nc = std::max(nc, l.size());
  core::AVISOS("ERROR", lines, static_cast<int>(nc), static_cast<int>(lines.size()));
}

void error_detail(std::initializer_list<core::FmtArg> items) {
  if (core::FICHSES.IFERR > 0) core::write_list(core::FICHSES.IFERR, items);
}

// The two lines of a failed open or close: the operation with the file and
// its status, then the reason in the program's words.
void io_failure(int code, std::string_view operation, std::string_view file, int rc) {
  error_lines(code, {{operation, file, " (", rc, ")"}, {"   ", core::MotivoFallo(rc)}});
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
  error_lines(code, {{"   Forma incorrecta (", letter.substr(0, 1), ") para el archivo ", core::trimmed(name)}});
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
    error_lines(2000, {{"   No hay unidades libres"}});
    return 1;
  }
  if (o == "CERRAR") {
    if (unit < kFirstLogicalUnit || unit > kLastLogicalUnit) {
      error_lines(2010, {{"   Unidad ", unit, " inexistente"}});
      return 1;
    }
    in_use[unit - kFirstLogicalUnit] = false;
    return 0;
  }
  error_lines(2020, {{"   Operacion incorrecta para UNILOG: ", order}});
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
    io_failure(open_code, "   Fallo en open de ", file, rc);
    give_back(u);
    return 1;
  }
  unit = u;
  return 0;
}

}  // namespace

int CREARARCH(std::string_view name, std::string_view form, int& unit) {
  if (ESCONSOLA(name, unit) == 1) return 0;

  // A file to be written that cannot be (read-only) fails here, before the work.
  return open_on_free_unit(name, form, core::OpenStatus::Write, 1010, 1000, unit);
}

int ABRIRARCH(std::string_view name, std::string_view form, int& unit) {
  if (ESCONSOLA(name, unit) == 1) return 0;

  const std::string_view n = core::trimmed(name);
  if (!core::file_exists(n)) {
    // Something that is there but no file (a folder) is no missing file.
    if (core::path_exists(n)) {
      io_failure(1120, "   Fallo en open de ", n, EISDIR);
      return 1;
    }
    error_lines(1100, {{"   El archivo ", n, " no existe"}});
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
    io_failure(1220, "   Fallo en close de ", n, rc);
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
