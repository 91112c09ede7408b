// The notice service: message boxes, the output files and the notice counter.
//
// Every notice goes through AVISOS.  The mode picks the box, the file and
// whether the notice counts; the counter limits the boxes (ten) and the
// notices (a thousand) of one run, since a program that keeps warning would
// otherwise bury the user in boxes.
#include "core/notices.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "platform/message_box.hpp"

namespace core {

using namespace literals;

namespace {

constexpr int kMaxLines = 24;         // lines shown or written of one notice
constexpr int kMaxChars = 79;         // characters used of each line
constexpr int kBoxLimit = 10;         // counted notices that may still show boxes
constexpr int kNoticeLimit = 1000;    // counted notices before the program ends
constexpr int kEarlyStopLimit = 4;    // counter value AVISOS_C still goes on with

constexpr int kMenuErrorsFile = 40158;
constexpr int kMenuWarningsFile = 40037;
constexpr int kMenuEvolutionFile = 40082;

enum class Target { Errors, Warnings, Evolution };

// What a mode asks for.
struct Route {
  bool box = false;
  std::string_view title;
  platform::BoxIcon icon = platform::BoxIcon::Stop;
  Target target = Target::Errors;
  bool listed = true;  // false: unknown mode, its box names it as not valid
};

// The first n characters of the mode, blank-padded as a fixed-length text.
bool prefix_is(std::string_view mode, std::string_view prefix) {
  return padded(mode, prefix.size()) == prefix;
}

bool is_unit_mode(std::string_view mode) {
  return prefix_is(mode, "IFAVS") || prefix_is(mode, "IFEVD") || prefix_is(mode, "IFERR");
}

bool is_counted(std::string_view mode) {
  const std::string_view t = trimmed(mode);
  return !(prefix_is(t, "SEGUIR") || is_unit_mode(t));
}

Route route_of(std::string_view mode) {
  const std::string_view m = trimmed(mode);
  if (m == "ERROR" || m == "ERROR_NoA")
    return {true, "Error", platform::BoxIcon::Stop, Target::Errors, true};
  if (m == "ATENCION" || m == "ATENCION_NoA")
    return {true, "Atención"_l1, platform::BoxIcon::Exclamation, Target::Warnings, true};
  if (m == "INFORMACION" || m == "INFORMACION_NoA")
    return {true, "Información"_l1, platform::BoxIcon::Information, Target::Warnings, true};
  if (m == "SEGUIR" || m == "SEGUIR_NoA") return {false, {}, {}, Target::Warnings, true};
  if (prefix_is(mode, "IFEVD")) return {false, {}, {}, Target::Evolution, true};
  if (prefix_is(mode, "IFAVS")) return {false, {}, {}, Target::Warnings, true};
  if (prefix_is(mode, "IFERR")) return {false, {}, {}, Target::Errors, true};
  return {true, "Error", platform::BoxIcon::Stop, Target::Errors, false};
}

// Raises STATUS to a failure value: 0 or less becomes 1, a failure stays.
void raise_status() {
  if (STATUS <= 0) STATUS = 1;
}

std::string joined_crlf(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view l : lines) {
    if (!out.empty()) out += "\r\n";
    out += l;
  }
  return out;
}

constexpr std::string_view kTooManyFinal = "Demasiados avisos de INFORMACIÓN o ATENCIÓN"_l1;
constexpr std::string_view kEndOfProgram = "Fin del programa";

// After the last box or notice: the program ends in order, as a failure.
// The emergency shutdown may itself give notices (saving the configuration
// file); those are only recorded, they do not start a second ending.
void end_after_too_many() {
  raise_status();
  static bool ending = false;
  if (ending) return;
  ending = true;
  struct Reset {
    ~Reset() { ending = false; }  // when the ending is thrown (tests), not exited
  } reset;
  emergency_exit();
}

// The notices of the lines of a DO loop (AgrupaAvisos): by key and text,
// the mode and first line of the notice and how many times it was given.
struct AvisoAgrupado {
  std::string mode, first;
  long count = 0;
};
struct Agrupacion {
  int key = 0;
  std::map<std::pair<int, std::string>, AvisoAgrupado> seen;
};
Agrupacion& agrupacion() {
  static Agrupacion a;
  return a;
}

// True when the notice is a repetition of one its loop line has given.
bool repeated(std::string_view mode, std::span<const std::string> lines, int NL) {
  Agrupacion& a = agrupacion();
  if (a.key <= 0) return false;
  std::string text(mode);
  const int n = std::clamp(NL, 0, static_cast<int>(lines.size()));
  for (int i = 0; i < n; ++i) text += "\n" + lines[static_cast<std::size_t>(i)];
  auto [at, fresh] = a.seen.try_emplace({a.key, std::move(text)});
  AvisoAgrupado& g = at->second;
  if (fresh) {
    g.mode = mode;
    if (n > 0) {
      const std::string_view first = trimmed(lines[0]);
      g.first = first.substr(std::min(first.find_first_not_of(' '), first.size()));
    }
  }
  ++g.count;
  return !fresh;
}

}  // namespace

void AgrupaAvisos(int key) {
  Agrupacion& a = agrupacion();
  if (key > 0) {
    a.key = key;
    return;
  }
  a.key = 0;
  std::map<std::pair<int, std::string>, AvisoAgrupado> seen;
  std::swap(seen, a.seen);
  for (const auto& [what, g] : seen) {
    if (g.count < 2) continue;
    const Target t = route_of(g.mode).target;
    const std::string_view unit = t == Target::Errors ? "IFERR" : t == Target::Evolution ? "IFEVD" : "IFAVS";
    AVISOS_T(unit, "Aviso repetido " + std::to_string(g.count) + " veces en el bucle DO, se da una vez: " + g.first);
  }
}

void ReiniciaAgrupacionAvisos() { agrupacion() = {}; }

void AVISOS(std::string_view mode, std::span<const std::string> lines, int NC, int NL) {
  if (repeated(mode, lines, NL)) return;
  // Before the standard files are open there is nowhere to write: only a
  // box, with every line, since none of it is kept anywhere else (the
  // file a failure names is often on the second line).
  if (FICHSES.IFERR <= 0) {
    const int n = std::clamp(NL, 1, std::min(kMaxLines, static_cast<int>(lines.size())));
    std::string text;
    for (int i = 0; i < n && !lines.empty(); ++i) {
      if (i > 0) text += "\r\n";
      text += lines[static_cast<std::size_t>(i)];
    }
    platform::message_box("Error", text, platform::BoxIcon::Stop);
    return;
  }

  const int nc = std::clamp(NC, 0, kMaxChars);
  const int nl = std::clamp(NL, 0, std::min(kMaxLines, static_cast<int>(lines.size())));
  std::vector<std::string> used;
  used.reserve(static_cast<std::size_t>(nl));
  for (int i = 0; i < nl; ++i) used.push_back(padded(lines[static_cast<std::size_t>(i)], nc));

  std::string message;
  for (std::size_t i = 0; i < used.size(); ++i) {
    if (i > 0) message += "\r\n";
    message += used[i];
  }

  if (mode.find("_NoA") == std::string_view::npos && !is_unit_mode(mode) &&
      HOOKS.EscLineaVentanaTexto)
    HOOKS.EscLineaVentanaTexto(message);

  Target target = Target::Warnings;
  if (ESTADO.CONTADOR_AVISOS <= kBoxLimit) {
    const Route r = route_of(mode);
    if (r.box) {
      if (r.listed) {
        platform::message_box(r.title, message, r.icon);
      } else {
        std::string text = "** ERROR en AVISOS () Modo * ";
        text += mode;
        text += " * no válido "_l1;
        platform::message_box(r.title, padded(text, 50), r.icon);
      }
    }
    target = r.target;
  }

  int unit = FICHSES.IFAVS;
  int menu_item = kMenuWarningsFile;
  if (target == Target::Errors) {
    unit = FICHSES.IFERR;
    menu_item = kMenuErrorsFile;
  } else if (target == Target::Evolution) {
    unit = FICHSES.IFEVD;
    menu_item = kMenuEvolutionFile;
  }
  for (const std::string& line : used) write_list(unit, {line});
  if (HOOKS.ActElementosBH) HOOKS.ActElementosBH(menu_item, "Activo");

  if (is_counted(mode)) ++ESTADO.CONTADOR_AVISOS;

  if (ESTADO.CONTADOR_AVISOS > kNoticeLimit) {
    platform::message_box("Error", joined_crlf({kTooManyFinal, kEndOfProgram}),
                          platform::BoxIcon::Stop);
    end_after_too_many();
  } else if (ESTADO.CONTADOR_AVISOS == kBoxLimit) {
    ESTADO.CONTADOR_AVISOS = kBoxLimit + 1;
    platform::message_box(
        "Error",
        joined_crlf({"Demasiados avisos de INFORMACION o ATENCION", "Se escribe en archivo de avisos"}),
        platform::BoxIcon::Information);
  }
}

void AVISOS_T(std::string_view mode, std::string_view text) {
  // The pieces are as wide as AVISOS keeps a line, so that no character of
  // the text is lost between two of them (a file name that ends a piece).
  constexpr std::size_t kWidth = kMaxChars;
  constexpr std::size_t kBufferLines = 25;
  const std::string_view t = trimmed(text);
  const std::size_t T = t.size();

  const std::size_t nl = std::clamp<std::size_t>((T + kWidth - 1) / kWidth, 1, kBufferLines);
  std::vector<std::string> lines(nl, std::string(kWidth, ' '));
  for (std::size_t k = 0; k < nl; ++k) {
    const std::size_t from = k * kWidth;
    if (from >= T) break;
    lines[k] = padded(t.substr(from, kWidth), kWidth);
  }
  int nc = static_cast<int>(kWidth);
  if (T < kWidth) nc = static_cast<int>(T) + 2;
  AVISOS(mode, lines, nc, static_cast<int>(nl));
}

void AVISOS_C(std::string_view mode, std::span<const std::string> lines, int NC, int NL) {
  AVISOS(mode, lines, NC, NL);
  const std::string_view m = trimmed(mode);
  if (m == "ERROR") {
    const std::array<std::string, 1> fatal{"ERROR FATAL. Fin del programa"};
    AVISOS("ERROR", fatal, 50, 1);
    raise_status();
  } else if (m == "SEGUIR") {
    return;
  }
  const int c = ESTADO.CONTADOR_AVISOS;
  ESTADO.CONTADOR_AVISOS = c + 1;
  if (c <= kEarlyStopLimit) return;

  const std::array<std::string, 2> end{std::string(kTooManyFinal), std::string(kEndOfProgram)};
  AVISOS("ERROR_NoA", end, 50, 2);
  end_after_too_many();
}

void AVISOS_CT(std::string_view mode, std::string_view text) {
  const std::string_view t = trimmed(text);
  const std::array<std::string, 1> line{padded(t, 80)};
  const int nc = static_cast<int>(std::min<std::size_t>(t.size(), 70)) + 10;
  AVISOS_C(mode, line, nc, 1);
}

}  // namespace core
