// The writers and readers of the graph-data files.
#include "graphs/graph_files.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "core/format.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "platform/encoding.hpp"

namespace graphs {

namespace {

// More design variables than any problem has: a header that claims them
// is not one of ours.
constexpr int kMaxVariablesXYZ = 100000;

// The lines of a text file, as Latin-1 texts.  A file still open on a unit
// of the program is flushed first, so that its last records are read.
std::optional<std::vector<std::string>> lineas_de(std::string_view path) {
  if (const int unit = core::unit_of_file(path); unit > 0) core::flush_unit(unit);
  std::ifstream in(core::host_path(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  if (platform::is_utf8_with_non_ascii(bytes)) bytes = platform::utf8_to_latin1(bytes);
  std::vector<std::string> lines;
  std::istringstream text(bytes);
  for (std::string l; std::getline(text, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(std::move(l));
  }
  return lines;
}

// A reader of free-format records over the lines of a file: a record's
// values are read in order, across lines when they run on, and the next
// record starts on the line after its last value.
class LectorLibre {
 public:
  explicit LectorLibre(const std::vector<std::string>& lines, std::size_t first = 0) : lines_(lines), line_(first) {}

  // The next record of n values, as texts; false when the file ends first.
  bool registro(std::size_t n, std::vector<std::string>& values) {
    values.clear();
    while (values.size() < n) {
      if (line_ >= lines_.size()) return false;
      valores_linea(lines_[line_++], n, values);
    }
    return true;
  }
  // The line the next record starts on.
  std::size_t linea() const { return line_; }

 private:
  static void valores_linea(std::string_view l, std::size_t n, std::vector<std::string>& values) {
    std::size_t i = 0;
    while (i < l.size() && values.size() < n) {
      const char c = l[i];
      if (c == ' ' || c == '\t' || c == ',') {
        ++i;
        continue;
      }
      if (c == '/') return;  // a slash ends the record
      if (c == '\'' || c == '"') {
        std::string s;
        ++i;
        while (i < l.size()) {
          if (l[i] == c) {
            if (i + 1 < l.size() && l[i + 1] == c) {
              s += c;
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          s += l[i++];
        }
        values.push_back(std::move(s));
        continue;
      }
      const std::size_t b = i;
      while (i < l.size() && l[i] != ' ' && l[i] != '\t' && l[i] != ',' && l[i] != '/') ++i;
      values.emplace_back(l.substr(b, i - b));
    }
  }

  const std::vector<std::string>& lines_;
  std::size_t line_;
};

bool entero(std::string_view t, long long& v) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc{} && p == t.data() + t.size();
}

bool entero(std::string_view t, int& v) {
  long long w = 0;
  if (!entero(t, w) || w < std::numeric_limits<int>::min() || w > std::numeric_limits<int>::max()) return false;
  v = static_cast<int>(w);
  return true;
}

// A real in any Fortran form (D or E exponents, a missing exponent letter
// as in "1.5+03" is not written by the program and is refused).
bool real(std::string_view t, double& v) {
  std::string s(t);
  for (char& c : s)
    if (c == 'D' || c == 'd') c = 'E';
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && errno != ERANGE;
}



}  // namespace

int EscCabeceraXYZ(int unit, int ngen, int npop, int nvar) { return core::write_list(unit, {ngen, npop, nvar}); }

int EscRegistroXYZ(int unit, int k, std::span<const double> x, double fp, double tope) {
  std::vector<core::FmtArg> rec;
  rec.reserve(x.size() + 2);
  rec.emplace_back(k);
  for (double v : x) rec.emplace_back(v);
  rec.emplace_back(static_cast<float>(std::min(fp, tope)));
  return core::write_record(unit, core::list_directed(rec));
}

int LeeArchivoXYZ(std::string_view path, DatosXYZ& d) {
  d = DatosXYZ{};
  const auto lines = lineas_de(path);
  if (!lines) return 1;
  LectorLibre in(*lines);
  std::vector<std::string> v;
  if (!in.registro(3, v) || !entero(v[0], d.ngen) || !entero(v[1], d.npop) || !entero(v[2], d.nvar) || d.ngen < 0 ||
      d.npop < 0 || d.nvar < 1 || d.nvar > kMaxVariablesXYZ) {
    d = DatosXYZ{};
    return 1;
  }
  const long long esperados = static_cast<long long>(d.ngen) * d.npop;
  const auto nvar = static_cast<std::size_t>(d.nvar);
  std::vector<double> fila(nvar);
  for (long long l = 0; l < esperados && in.registro(nvar + 2, v); ++l) {
    int k = 0;
    double z = 0.0;
    bool ok = entero(v[0], k) && real(v[nvar + 1], z);
    for (std::size_t j = 0; ok && j < nvar; ++j) ok = real(v[j + 1], fila[j]);
    if (!ok) break;
    d.x.insert(d.x.end(), fila.begin(), fila.end());
    d.z.push_back(static_cast<float>(z));
  }
  return 0;
}

std::string ValorEstudio(double v, std::string_view form) {
  return core::fmt(form, {static_cast<double>(static_cast<float>(v))});
}

std::string CabeceraEstudio(int casos, int por_punto, std::string_view titulo_x, std::string_view titulo_y,
                            std::string_view titulo, bool diseno) {
  return core::fmt(diseno ? "(I4)" : "(I6)", {casos}) +
         core::fmt("(I4,I2,A2,A24,A3,A24,A3,A100,A1)", {por_punto, 2, " '", core::padded(titulo_x, 24), "' '",
                                                        core::padded(titulo_y, 24), "' '", core::padded(titulo, 100),
                                                        "'"});
}

std::string LineaEstudio(const RegistroEstudio& r) {
  return core::fmt("(3I5)", {r.punto, r.externa, r.interna}) + ValorEstudio(r.x) + ValorEstudio(r.y) +
         ValorEstudio(r.FVOpt) + core::fmt("(I5)", {r.NIterDV}) + ValorEstudio(r.FPMedia, "(1PE15.6)") +
         ValorEstudio(r.MedFVOpt, "(1PE15.6)") + core::fmt("(I15)", {r.semilla});
}

std::vector<std::string> LineasDisenoEstudio(const RegistroEstudio& r, std::span<const double> variables) {
  std::vector<std::string> lines{"... Caso: " + LineaEstudio(r)};
  std::string linea;
  for (std::size_t k = 0; k < variables.size(); ++k) {
    linea += ValorEstudio(variables[k]);
    if ((k + 1) % 5 == 0 || k + 1 == variables.size()) {
      lines.push_back(std::move(linea));
      linea.clear();
    }
  }
  return lines;
}

int LeeArchivoEstudio(std::string_view path, DatosEstudio& d) {
  d = DatosEstudio{};
  const auto lines = lineas_de(path);
  if (!lines || lines->empty()) return 1;
  // The header is one line: three integers and the three quoted texts.
  LectorLibre cabecera(*lines);
  std::vector<std::string> v;
  if (!cabecera.registro(6, v) || !entero(v[0], d.casos) || !entero(v[1], d.por_punto) ||
      !entero(v[2], d.parametros)) {
    d = DatosEstudio{};
    return 1;
  }
  d.titulo_x = core::padded(v[3], 32);
  d.titulo_y = core::padded(v[4], 32);
  d.titulo = core::padded(v[5], 100);
  // One run a line, whatever follows its ninth value.
  for (std::size_t l = 1; l < lines->size(); ++l) {
    if (core::trimmed((*lines)[l]).empty()) break;
    LectorLibre in(*lines, l);
    if (!in.registro(9, v) || in.linea() != l + 1) break;
    RegistroEstudio r;
    if (!entero(v[0], r.punto) || !entero(v[1], r.externa) || !entero(v[2], r.interna) || !real(v[3], r.x) ||
        !real(v[4], r.y) || !real(v[5], r.FVOpt) || !entero(v[6], r.NIterDV) || !real(v[7], r.FPMedia) ||
        !real(v[8], r.MedFVOpt))
      break;
    d.registros.push_back(r);
  }
  return 0;
}

std::optional<std::string> RutaArchivoEstudio(std::string_view carpeta, std::string_view prefijo,
                                              std::string_view titulo) {
  const std::string_view t = core::trimmed(titulo);
  if (t.empty() || t == "." || t.find("..") != std::string_view::npos) return std::nullopt;
  for (const char ch : t) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|')
      return std::nullopt;
  }
  return std::string(core::trimmed(carpeta)) + std::string(prefijo) + std::string(t) + ".grf";
}

}  // namespace graphs
