// The fatal-error report, page headers, beep, pause, processor-time stamps
// and clocks.
#include "core/fatal.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "platform/clock.hpp"
#include "platform/sound.hpp"

namespace core {

using namespace literals;

namespace {

constexpr std::size_t kLineWidth = 80;
constexpr std::size_t kStampName = 8;
constexpr std::size_t kMaxStamps = 15;

// Page counters of the results and evolution listings.
int pages_results = 0;
int pages_evolution = 0;

struct Stamp {
  std::string name;  // 8 characters
  float time = 0.0f;
};
std::vector<Stamp> stamps;  // in order of creation, at most kMaxStamps
float time_origin = 0.0f;   // T0 of "INICIAL"
float clock_start = 0.0f;   // start of CRONO

float cpu_now() { return static_cast<float>(platform::clock().cpu_seconds()); }

// Stamps whose closing is reported in the listings.
bool reported_name(std::string_view name8) {
  const std::string_view six = name8.substr(0, 6);
  return six == "MPSIST" || six == "MPEFDA" || six == "MPAPRO" || six == "MRESTT" ||
         six == "TIEMPO" || name8.substr(0, 4) == "TODO";
}

void report_span(std::string_view name8, float t, float now) {
  constexpr std::string_view kReport =
      "(2X,'*Tiempos* ',A8,' / Te ',F10.2,'/ Ts ',F10.2,'/ T. emp. ',F10.2,'/ seg.')";
  const float start = t - time_origin;
  const float end = now - time_origin;
  const float span = end - start;
  write_fmt(FICHSES.IFEVD, kReport, {name8, start, end, span});
  write_fmt(FICHSES.IFSAL, kReport, {name8, start, end, span});
}

// The text of the last page header of each kind (the first page's, the
// next pages'), for the titles it was written with: the next header of the
// same titles is that text with its page number, time and date written over
// their fields.
struct HeaderText {
  std::string titulo, TITU;
  std::string text;
  std::size_t page_end = 0, stamp_end = 0;  // ends of the page number's and the date's records

  void keep(std::string_view written, bool first) {
    text.assign(written);
    titulo = CABECERA.titulo;
    TITU = CABECERA.TITU;
    // The page number ends the first record with text, the date the next.
    page_end = text.find('\n', first ? 0 : 2);
    stamp_end = page_end == std::string::npos ? std::string::npos : text.find('\n', page_end + 1);
    if (stamp_end == std::string::npos || page_end < 5 || stamp_end < page_end + 24) text.clear();
  }
  // The fields of an Iw edit of a value that fits them; false (the text
  // left part written) for one that does not, which the formatter writes.
  bool put(int page, int hour, int minutes, int seconds, int ms, int day, int month, int year) {
    const auto field = [this](std::size_t end, int w, int v) {
      if (v < 0) return false;
      for (int i = 1; i <= w; ++i, v /= 10)
        text[end - static_cast<std::size_t>(i)] = (v == 0 && i > 1) ? ' ' : static_cast<char>('0' + v % 10);
      return v == 0;
    };
    const std::size_t e = stamp_end;
    return field(page_end, 5, page) && field(e - 21, 2, hour) && field(e - 18, 2, minutes) &&
           field(e - 15, 2, seconds) && field(e - 11, 3, ms) && field(e - 8, 2, day) && field(e - 5, 2, month) &&
           field(e, 4, year);
  }
};
HeaderText first_header, next_header;

}  // namespace

void ErrorIrrecuperable(std::string_view name) {
  if (FICHSES.IFERR > 0) {
    const std::string heading =
        fmt("('** ERROR ** irrecuperable: ',A12,' nError: ',I4)", {name, ESTADO.NERROR});
    write_list(FICHSES.IFERR, {padded(heading, kLineWidth)});
  }

  std::array<std::string, 4> lines;
  lines[0] = padded(fmt("('** ERROR ** irrecuperable. nError =',I5)", {ESTADO.NERROR}), kLineWidth);
  lines[1] = padded("   Detectado en: " + std::string(name.substr(0, 26)), kLineWidth);
  lines[2] = padded("   Ver archivo: " + std::string(trimmed(FICHSES.NFERR)), kLineWidth);
  lines[3] = padded("   Fin del proceso", kLineWidth);

  ESTADO.NERROR = -1;
  AVISOS("ERROR_NoA", lines, 80, 4);
  STATUS = 1;
}

void CABPAG(int unit, int& lines, int mode) {
  if (mode == 1) {
    if (unit == FICHSES.IFSAL)
      pages_results = 0;
    else if (unit == FICHSES.IFEVD)
      pages_evolution = 0;
    return;
  }
  RecordBlock block(unit);
  CABPAG(block, lines);
}

void CABPAG(RecordBlock& block, int& lines) { CABPAG(block, block.unit(), lines); }

void CABPAG(RecordBlock& block, int unit, int& lines) {
  lines = 5;
  int page = 1;
  if (unit == FICHSES.IFSAL)
    page = ++pages_results;
  else if (unit == FICHSES.IFEVD)
    page = ++pages_evolution;

  int day, month, year, hour, minutes, seconds, ms;
  FechaHora(day, month, year, hour, minutes, seconds, ms);
  const bool first = page == 1;
  HeaderText& kept = first ? first_header : next_header;
  if (kept.text.empty() || kept.titulo != CABECERA.titulo || kept.TITU != CABECERA.TITU ||
      !kept.put(page, hour, minutes, seconds, ms, day, month, year)) {
    static const CompiledFormat kFirst(
        "(1X,A30,40X,'Página ',I5/1X,A59,I2,':',I2,':',I2,':',I3,' ',I2,'-',I2,'-',I4/)"_l1);
    static const CompiledFormat kNext(
        "(//1X,A30,40X,'Página ',I5/1X,A59,I2,':',I2,':',I2,':',I3,' ',I2,'-',I2,'-',I4/)"_l1);
    // The texts are fixed-length fields: pad them so that A30 and A59 take
    // their first characters instead of right-justifying a short text.
    const std::string titulo = padded(CABECERA.titulo, 32), TITU = padded(CABECERA.TITU, 80);
    const std::array<FmtArg, 10> items{titulo, page, TITU, hour, minutes, seconds, ms, day, month, year};
    const std::size_t start = block.size();
    (first ? kFirst : kNext).append(block, items);
    kept.keep(block.text().substr(start), first);
    return;
  }
  block.append_text(kept.text);
}

void PITIDO(int n) {
  for (int i = 0; i < n; ++i) platform::beep(4000, 200);
}

void PAUSA(float seconds) {
  const float ms = seconds * 1000.0f;
  if (!(ms >= 1.0f)) return;  // nothing to wait for (also a NaN)
  const float kMaxMs = 9.0e18f;
  platform::clock().sleep_ms(static_cast<std::int64_t>(std::min(ms, kMaxMs)));
}

void TIEMPOS(std::string_view name) {
  // The processor time is read only where it is kept or reported: the
  // optimisation stamps its steps many times a second, and the clock of a
  // process with many threads is not cheap to read.
  const std::string name8 = padded(name, kStampName);
  const std::string_view key = trimmed(name8);

  if (key == "INICIAL") {
    time_origin = cpu_now();
    stamps.clear();
    return;
  }
  if (key == "TODO") {
    const float now = cpu_now();
    const std::vector<Stamp> open = std::move(stamps);
    stamps.clear();
    for (const Stamp& s : open) report_span(name8, s.time, now);
    return;
  }

  const auto same = [&](const Stamp& s) { return s.name == name8; };
  if (auto it = std::find_if(stamps.begin(), stamps.end(), same); it != stamps.end()) {
    const float t = it->time;
    std::erase_if(stamps, same);
    if (reported_name(name8)) report_span(name8, t, cpu_now());
    return;
  }

  if (stamps.size() >= kMaxStamps) {
    if (FICHSES.IFERR > 0)
      write_fmt(FICHSES.IFERR,
                "(/,' ** AVISO **',/,' Almacenamiento de tiempos excedido',/,"
                "' Posible error en tiempos de: ',A8)",
                {name8});
    stamps[kMaxStamps - 1] = {name8, cpu_now()};
  } else {
    stamps.push_back({name8, cpu_now()});
  }
}

void CRONO(std::string_view order, int& hours, int& minutes, int& seconds, int& milliseconds) {
  const std::string o = upper_az(padded(order, 6));
  const float now = cpu_now();
  if (o == "INICIO") {
    clock_start = now;
  } else if (o == "TIEMPO") {
    float e = now - clock_start;
    hours = static_cast<int>(e / 3600.0f);
    e = e - static_cast<float>(hours) * 3600.0f;
    minutes = static_cast<int>(e / 60.0f);
    e = e - static_cast<float>(minutes) * 60.0f;
    seconds = static_cast<int>(e);
    milliseconds = static_cast<int>((e - static_cast<float>(seconds)) * 1000.0f);
  }
}

void FechaHora(int& day, int& month, int& year, int& hour, int& minutes, int& seconds,
               int& milliseconds) {
  const platform::WallTime w = platform::clock().wall_now();
  day = w.day;
  month = w.month;
  year = w.year;
  hour = w.hour;
  minutes = w.minute;
  seconds = w.second;
  milliseconds = w.millisecond;
}

void PorcentajeRealizado(float total, float done, float& last) {
  const float p = done * 100.0f / total;
  if (!std::isfinite(p)) return;  // no total to measure against
  if (p >= last + 1.0f) {
    write_fmt(FICHSES.IFEVD, "('+',' realizado ',F6.2,' %')", {p});
    last = p;
  }
}

void reset_page_and_time_state() {
  pages_results = 0;
  pages_evolution = 0;
  stamps.clear();
  time_origin = 0.0f;
  clock_start = 0.0f;
}

}  // namespace core
