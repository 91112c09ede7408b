// EDMALLA: the mesh definition "fichgen.dat" into DEFINICION_MALLA, with its
// echo in "fichgen.rst", and the units of the two files.
#include "model/mesh_input.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "input/files.hpp"
#include "input/logical_units.hpp"

namespace model {

namespace {

constexpr std::string_view kRutina = "EDMALLA";
constexpr int kCamposSuperelemento = 15;

// A unit of zero or below turns the write into a no-op, so the reporting helpers can be called
// without first checking that the errors file has a unit.
void escribe(int unit, std::string_view format, std::initializer_list<core::FmtArg> items) {
  if (unit > 0) core::write_fmt(unit, format, items);
}

void blancos(int unit, int n = 1) {
  if (unit > 0)
    for (int i = 0; i < n; ++i) core::write_record(unit, "");
}

// The unit a mesh file is open on, or a logical unit it is opened on now.
int unidad_fichero(std::string_view name, int& unit) {
  const std::string path = RutaFicheroMalla(name);
  // A file that is already open keeps its unit and its position. Repeated calls therefore share
  // one connection, and a caller that needs the start of the file must rewind it itself.
  if (const int open_on = core::unit_of_file(path); open_on > 0) {
    unit = open_on;
    return 0;
  }
  int u = 0;
  if (input::UNILOG("ABRIR ", u) != 0) return 1;
  if (const int rc = core::open_unit(u, path, core::OpenStatus::Unknown, core::Form::Formatted); rc != 0) {
    escribe(core::FICHSES.IFERR, "(1X,'No se puede abrir el archivo ',A,' (',I6,')')", {path, rc});
    // The logical unit obtained above is given up again before the failure is returned; the
    // caller's unit stays unassigned.
    input::UNILOG("CERRAR", u);
    return 1;
  }
  unit = u;
  return 0;
}

// Free-format statements read from the definition file, one or more records
// each, with the line count for the reports.
class Lector {
 public:
  explicit Lector(int unit) : unit_(unit) {}

  // The next record whole; false at the end of the file.
  bool linea(std::string& record) {
    if (core::read_record(unit_, record) != 0) return false;
    // Only a successful read raises the count, so a report of an unexpected end of file names the
    // last line that was read.
    ++numero_;
    return true;
  }

  // The first n values of the next statement: records are read until n
  // values are gathered; what follows them on the last record is not read.
  bool valores(int n, std::vector<std::string>& out) {
    // With n = 3 and the records "1 0.5" and "2.0 7", out becomes 1, 0.5, 2.0 and the 7 is lost,
    // because the next call starts on a new record. Blank records add nothing and are passed over.
    // At the end of the file out may be partly filled, so it must not be used after false.
    out.clear();
    std::string record;
    while (static_cast<int>(out.size()) < n) {
      if (!linea(record)) return false;
      std::size_t i = 0;
      while (i < record.size() && static_cast<int>(out.size()) < n) {
        // Commas count as blanks, and runs of separators collapse: "1,,2" yields two values, not
        // an empty one between them. The carriage return keeps files with CR LF line ends from
        // gluing it to the last value.
        const auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r'; };
        while (i < record.size() && separator(record[i])) ++i;
        const std::size_t start = i;
        while (i < record.size() && !separator(record[i])) ++i;
        if (i > start) out.emplace_back(record.substr(start, i - start));
      }
    }
    return true;
  }

  int numero() const { return numero_; }

 private:
  int unit_;
  int numero_ = 0;
};

// Accepts an optional sign and decimal digits only, so "5.0" is refused. v is untouched on
// failure.
bool entero(std::string_view s, int& v) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i == s.size()) return false;
  long long acc = 0;
  for (std::size_t k = i; k < s.size(); ++k) {
    if (s[k] < '0' || s[k] > '9') return false;
    acc = acc * 10 + (s[k] - '0');
    // Testing after each digit stops the accumulator long before it could overflow. The bound
    // applies to the magnitude, so -2147483648 is refused too.
    if (acc > 2147483647LL) return false;
  }
  v = static_cast<int>(s[0] == '-' ? -acc : acc);
  return true;
}

// Fortran double-precision exponents are rewritten first, since strtof does not know them: "1.5D2"
// becomes "1.5E2" and gives 150. The whole text must be consumed, and overflow, infinity and NaN
// are refused.
bool real(std::string_view s, float& v) {
  std::string t(s);
  for (char& c : t)
    if (c == 'D' || c == 'd') c = 'E';
  char* end = nullptr;
  const float f = std::strtof(t.c_str(), &end);
  if (t.empty() || end != t.c_str() + t.size() || !std::isfinite(f)) return false;
  v = f;
  return true;
}

// A fault of the file: where and what, on the errors file, then the fatal
// report.  Returns 1.
int defecto(const Lector& in, std::string_view what) {
  const int u = core::FICHSES.IFERR;
  escribe(u, "(1X,'Error en el archivo ',A,', linea ',I5)", {kFicheroDefinicionMalla, in.numero()});
  escribe(u, "(1X,A)", {what});
  core::ErrorIrrecuperable(kRutina);
  return 1;
}

// Used where a declared size or option is refused; the message carries its own layout and, unlike
// defecto, no line number.
int limite(std::string_view format, std::initializer_list<core::FmtArg> items) {
  escribe(core::FICHSES.IFERR, format, items);
  core::ErrorIrrecuperable(kRutina);
  return 1;
}

}  // namespace

// The folder and the name are joined as they are, so the folder text has to end in its own
// separator.
std::string RutaFicheroMalla(std::string_view name) {
  return std::string(core::trimmed(input::CARPETAS.DirTemporales)) + std::string(name);
}

int UnidadDefinicionMalla(int& unit) { return unidad_fichero(kFicheroDefinicionMalla, unit); }
int UnidadInformeMalla(int& unit) { return unidad_fichero(kFicheroInformeMalla, unit); }

// The sections are read strictly in file order: control records, polar origins, supernodes,
// superelements. Each relies on the one before, as polar supernodes need the origins and
// superelements need the supernodes. Returns 0, or 1 after the fatal report, in which case
// DEFINICION_MALLA may be partly overwritten. The argument is ignored.
int EDMALLA(std::string_view /*mode*/) {
  DefinicionMalla& m = DEFINICION_MALLA;
  int dat = 0, rst = 0;
  if (UnidadDefinicionMalla(dat) != 0 || UnidadInformeMalla(rst) != 0) {
    core::ErrorIrrecuperable(kRutina);
    return 1;
  }
  // The unit may have been open already and stand anywhere in the file.
  core::rewind_unit(dat);
  m.xoff.fill(0.0f);
  m.yoff.fill(0.0f);
  m.x.fill(0.0f);
  m.y.fill(0.0f);
  m.sup.fill(Superelemento{});

  Lector in(dat);
  const char* const kFin = "Fin de archivo inesperado";
  std::string l1, l2, l3, l4, l5;
  // The first and third records are read only to step over them; the second is the title and the
  // fourth holds the three counts.
  if (!in.linea(l1) || !in.linea(l2) || !in.linea(l3) || !in.linea(l4)) return defecto(in, kFin);
  m.titulo = core::padded(l2, 60);
  const std::string c4 = core::padded(l4, 39);
  std::int32_t nsup = 0, nnud = 0, nsist = 0;
  // Fixed columns, counted from 1: 9-13, 22-26 and 35-39. Padding to 39 characters keeps the last
  // field inside the string when the record is short.
  if (!core::read_integer_field(std::string_view(c4).substr(8, 5), nsup) ||
      !core::read_integer_field(std::string_view(c4).substr(21, 5), nnud) ||
      !core::read_integer_field(std::string_view(c4).substr(34, 5), nsist))
    return defecto(in, "Datos de control no validos");
  if (!in.linea(l5)) return defecto(in, kFin);
  const std::string c5 = core::padded(l5, 38);
  std::int32_t timp = 0, oren = 0;
  if (!core::read_integer_field(std::string_view(c5).substr(8, 5), timp) ||
      !core::read_integer_field(std::string_view(c5).substr(21, 5), oren))
    return defecto(in, "Datos de control no validos");
  m.NSUP = nsup;
  m.NNUD = nnud;
  m.NSIST = nsist;
  m.TIMP = timp;
  m.OREN = oren;
  // The output option sits in columns 35-38 and is compared below exactly, so lower case is
  // refused.
  m.TSAL = c5.substr(34, 4);

  // The upper limits are tested before any count drives a loop, because the tables are indexed by
  // numbers checked against these counts.
  if (m.NSUP > kMaxSuperelementos)
    return limite("(1X,'Numero de superelementos a generar (',I4,')',/,1X,'superior al maximo permitido (',I4,')')",
                  {m.NSUP, kMaxSuperelementos});
  if (m.NNUD > kMaxSupernudos)
    return limite("(1X,'Numero de nodos de superelementos (',I4,')',/,1X,'superior al maximo permitido (',I4,')')",
                  {m.NNUD, kMaxSupernudos});
  if (m.NSIST > kMaxSistemas)
    return limite("(/,/,5X,'Numero de Sistemas de coordenadas auxiliares ',/,5X,'superior al permitido.')", {});
  if (m.TSAL != "STAN" && m.TSAL != "ULVO")
    return limite("(/,/,5X,'Tipo de salida de datos ',A4,' no valida')", {m.TSAL});
  // Zero auxiliary systems is valid; at least one superelement and one supernode are required.
  if (m.NSUP < 1 || m.NNUD < 1 || m.NSIST < 0) return defecto(in, "Datos de control no validos");
  m.capacidad_vecinos = 24;
  const bool stan = m.TSAL == "STAN";

  if (stan) {
    blancos(rst);
    escribe(rst, "(10X,'NUMERO DE SUPERELEMENTOS INTRODUCIDOS=',I3)", {m.NSUP});
    escribe(rst, "(10X,'NUMERO DE SUPERNUDOS INTRODUCIDOS=',I4)", {m.NNUD});
    escribe(rst, "(10X,'NUMERO DE SISTEMAS POLARES AUXILIARES=',I4)", {m.NSIST});
    escribe(rst, "(10X,'OPCION DE ELEMENTOS DE ORDEN VARIABLE=',I3)", {m.TIMP});
    escribe(rst, "(10X,'OPCION DE RENUMERACION=',I3)", {m.OREN});
    blancos(rst, 3);
    escribe(rst, "(10X,'SISTEMAS DE COORDENADAS POLARES AUXILIARES')", {});
    blancos(rst);
    escribe(rst, "(1X,'NUMERO DEL SISTEMA   X OFFSET       Y OFFSET')", {});
    blancos(rst);
  }

  std::string header;
  std::vector<std::string> v;
  // Each section starts with a heading record that is skipped; this one must be present even when
  // there are no auxiliary systems.
  if (!in.linea(header)) return defecto(in, kFin);
  for (int s = 1; s <= m.NSIST; ++s) {
    if (!in.valores(3, v)) return defecto(in, kFin);
    int k = 0;
    float xo = 0.0f, yo = 0.0f;
    if (!entero(v[0], k) || !real(v[1], xo) || !real(v[2], yo)) return defecto(in, "Dato no valido");
    if (k < 1 || k > kMaxSistemas) return defecto(in, "Numero de sistema fuera de rango");
    // Stored under the number given in the record, not by reading order; a repeated number
    // replaces the earlier origin.
    m.xoff[static_cast<std::size_t>(k - 1)] = xo;
    m.yoff[static_cast<std::size_t>(k - 1)] = yo;
    if (stan) {
      blancos(rst, 2);
      escribe(rst, "(5X,I5,10X,F10.5,5X,F10.5)", {k, xo, yo});
    }
  }

  if (!in.linea(header)) return defecto(in, kFin);
  // Marks the supernodes that were given coordinates, so that a superelement cannot refer to one
  // still holding the zeros set above.
  std::array<bool, kHuecoSupernudos> definido{};
  for (int s = 1; s <= m.NNUD; ++s) {
    if (!in.valores(4, v)) return defecto(in, kFin);
    int k = 0, n = 0;
    float a = 0.0f, b = 0.0f;
    if (!entero(v[0], k) || !entero(v[1], n) || !real(v[2], a) || !real(v[3], b))
      return defecto(in, "Dato no valido");
    // Only the upper bound is tested, since zero or a negative number selects Cartesian
    // coordinates. A system without a record of its own keeps a zero origin.
    if (k > kMaxSistemas) return defecto(in, "Numero de sistema fuera de rango");
    if (n < 1 || n > m.NNUD) return defecto(in, "Numero de supernudo fuera de rango");
    const std::size_t i = static_cast<std::size_t>(n - 1);
    if (k <= 0) {
      m.x[i] = a;
      m.y[i] = b;
    } else {
      // Polar: radius a, angle b in degrees about the origin of system k.
      const float t = static_cast<float>(static_cast<double>(b) * 3.14159265359 / 180.0);
      // With a = 2, b = 90 and an origin of (1, 0), the point lands at about (1, 2).
      m.x[i] = a * std::cos(t) + m.xoff[static_cast<std::size_t>(k - 1)];
      m.y[i] = a * std::sin(t) + m.yoff[static_cast<std::size_t>(k - 1)];
    }
    definido[i] = true;
  }

  escribe(rst, "(1X,'TITULO ',A1,A60,A1)", {"\"", m.titulo, "\""});
  if (stan) {
    blancos(rst);
    escribe(rst, "(1X,'COORDENADAS DE LA MALLA INTRODUCIDAS')", {});
    blancos(rst);
    escribe(rst, "(1X,'NUMERO      X-COORD        Y-COORD')", {});
    for (int n = 1; n <= m.NNUD; ++n)
      escribe(rst, "(2X,I3,5X,F10.5,5X,F10.5)",
              {n, m.x[static_cast<std::size_t>(n - 1)], m.y[static_cast<std::size_t>(n - 1)]});
  } else {
    escribe(rst, "(1X,'COORDENADAS')", {});
  }

  if (!in.linea(header)) return defecto(in, kFin);
  std::array<bool, kMaxSuperelementos> leido{};
  int tipo_mayor = 0;
  for (int s = 1; s <= m.NSUP; ++s) {
    // Fifteen integers: number, rows, columns, node step, eight supernode places, material,
    // geometry and type. With step 2 the last four supernode places must still hold integers, but
    // they are not used.
    if (!in.valores(kCamposSuperelemento, v)) return defecto(in, kFin);
    std::array<int, kCamposSuperelemento> f{};
    for (int i = 0; i < kCamposSuperelemento; ++i)
      if (!entero(v[static_cast<std::size_t>(i)], f[static_cast<std::size_t>(i)]))
        return defecto(in, "Dato no valido");
    const int j = f[0];
    if (j < 1 || j > m.NSUP) return defecto(in, "Numero de superelemento fuera de rango");
    Superelemento se;
    se.filas = f[1];
    se.columnas = f[2];
    se.paso = f[3];
    if (se.paso != 1 && se.paso != 2) return defecto(in, "Paso de nudos no valido");
    if (se.filas < 1 || se.columnas < 1) return defecto(in, "Numero de divisiones no valido");
    const int defining = se.paso == 1 ? 8 : 4;
    for (int q = 0; q < defining; ++q) {
      const int n = f[static_cast<std::size_t>(4 + q)];
      if (n < 1 || n > m.NNUD || !definido[static_cast<std::size_t>(n - 1)])
        return defecto(in, "Supernudo no definido");
      // Step 1 fills positions 0 to 7 in order. Step 2 spreads four corners over 0, 2, 4 and 6,
      // where MESH looks for corners under either step; it then computes the midside points from
      // them.
      se.nudos[static_cast<std::size_t>(q * se.paso)] = n;
    }
    se.material = f[12];
    se.geometria = f[13];
    se.tipo = f[14];
    if (se.tipo < 1 || se.tipo > 5) return defecto(in, "Tipo de elemento no valido");
    m.sup[static_cast<std::size_t>(j - 1)] = se;
    leido[static_cast<std::size_t>(j - 1)] = true;
    tipo_mayor = std::max(tipo_mayor, se.tipo);
  }
  // Exactly NSUP records were read, so a repeated number necessarily leaves another one missing
  // and is caught here.
  for (int j = 1; j <= m.NSUP; ++j)
    if (!leido[static_cast<std::size_t>(j - 1)]) return defecto(in, "Superelemento no definido");
  // The smaller capacity is kept for meshes of types 1 and 2 alone with the transition option off;
  // otherwise the 24 set above stands.
  if (m.TIMP == 0 && tipo_mayor < 3) m.capacidad_vecinos = 8;
  return 0;
}

}  // namespace model
