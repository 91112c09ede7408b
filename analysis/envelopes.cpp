// Envelope load states (ENVOL): the extreme of every result entry over the
// states an envelope covers, by the criterion of its component.
#include "analysis/envelopes.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/derived_states.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/saved_arrays.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/work_files.hpp"

namespace analysis {

using namespace core::literals;

namespace {

constexpr std::string_view kCabecera = " ** ERROR ** En estados envolventes";
constexpr int kColumnas = 12;  // criteria of an envelope

// The switch between the two storage modes: it decides whether Entrada may go to work files and
// whether MendE also writes each envelope's displacements to one.
bool en_archivos() { return core::ORDENES.MatricesEnArchivo != 0; }

// An array the step reads.  With the results in work files, one that is not
// in the pool is restored from its work file when there is one, and leaves
// the pool again with this object.
class Entrada {
 public:
  // Construction only records the name; the pool is first touched by trae(), so a failure can be
  // returned to the caller instead of being lost in a constructor.
  explicit Entrada(std::string name) : name_(std::move(name)) {}
  ~Entrada() {
    // Only a copy this object restored is deleted. An array that was already in the pool belongs
    // to someone else and must survive the look-up.
    if (restaurada_) core::BORRA(name_);
  }
  // A copy would carry the same restaurada_ flag, and both destructors would then delete the same
  // pool array.
  Entrada(const Entrada&) = delete;
  Entrada& operator=(const Entrada&) = delete;

  const std::string& name() const { return name_; }
  // Puts the array in the pool when it can be had: true (also when it is
  // nowhere), false when the pool or the work file failed.
  bool trae() {
    int flag = 0;
    // The pool is asked before the work file, so an array already in memory is not restored over
    // and is not marked for deletion. A second call on a restored array also ends here, with
    // restaurada_ still set.
    if (core::EXISTE(name_, flag) != 0) return false;
    if (flag == 1 || !en_archivos()) return true;
    int answer = 0;
    if (core::EXISTF(name_, answer) != 0) return false;
    // Being nowhere is not a failure at this level: the look-up that follows finds nothing and
    // reports Ausente, which the callers turn into their missing-data message.
    if (answer == 0) return true;
    int pos = 0;
    if (core::COPIAM(name_, pos) != 0) return false;
    // Set only once COPIAM has succeeded, so a failed restore leaves the destructor nothing to
    // delete.
    restaurada_ = true;
    return true;
  }
  template <class T>
  Busqueda busca(Tabla<T>& t) {
    if (!trae()) return Busqueda::FalloPool;
    return busca_tabla(name_, t);
  }

 private:
  std::string name_;
  bool restaurada_ = false;
};

// CRIT (type "A"): Encontrada, Ausente, FalloPool.
Busqueda busca_criterios(Entrada& in, CriteriosEstados& c) {
  c = {};
  if (!in.trae()) return Busqueda::FalloPool;
  int flag = 0;
  if (core::EXISTE(in.name(), flag) != 0) return Busqueda::FalloPool;
  if (flag == 0) return Busqueda::Ausente;
  int nf = 0, nc = 0, np = 0, words = 0, pos = 0;
  std::string type;
  if (core::TAMANO(in.name(), nf, nc, np, type, words) != 0) return Busqueda::FalloPool;
  // An array of that name with another type counts as missing, so the user gets the missing-data
  // message and not a pool failure.
  if (core::trimmed(type) != "A") return Busqueda::Ausente;
  if (core::BUSCA(in.name(), pos) != 0) return Busqueda::FalloPool;
  c.words = core::CHA(pos);
  c.nf = nf;
  // Planes are folded into columns, and a plane count of 0 is taken as 1: 12 columns with np = 0
  // still give nc = 12.
  c.nc = nc * std::max(np, 1);
  return Busqueda::Encontrada;
}

// The missing-data message: the heading, then "    Faltan datos (name)"
// with the closing text on the same line or (MENTE) on a line of its own.
void faltan_datos(std::string_view name, std::string_view durante, bool own_line = false) {
  const std::string datos = "    Faltan datos (" + core::padded(name, 4) + ")";
  if (own_line)
    lineas_error({kCabecera, datos, durante});
  else
    lineas_error({kCabecera, datos + std::string(durante)});
}

// A look-up of the step's data: 0 found, 1 missing (after the missing-data
// message of name), 2 pool failure.
int encontrada(Busqueda b, std::string_view name, std::string_view durante, bool own_line = false) {
  if (b == Busqueda::FalloPool) return 2;
  if (b == Busqueda::Ausente) {
    faltan_datos(name, durante, own_line);
    return 1;
  }
  return 0;
}

// The message of a covered state whose array is missing.
void falta_cubierto(std::string_view what, std::string_view para, int i, bool blank_line) {
  falta_estado(kCabecera, what, para, i, blank_line);
}

// The criteria of envelope e, columns 1..n.
std::array<Criterio, kColumnas> criterios(const CriteriosEstados& CRIT, int e) {
  std::array<Criterio, kColumnas> c{};
  for (int k = 1; k <= kColumnas; ++k) c[static_cast<std::size_t>(k - 1)] = criterio(CRIT.palabra(e, k));
  return c;
}
// A component beyond the 12 criteria has none, so an array whose first dimension is 13 stops with
// component 13 reported as unknown.
Criterio de_columna(const std::array<Criterio, kColumnas>& c, int k) {
  return k >= 1 && k <= kColumnas ? c[static_cast<std::size_t>(k - 1)] : Criterio::Desconocido;
}

// The notices of an unknown criterion of the kernels other than ATEKH.
int criterio_incorrecto(const CriteriosEstados& CRIT, int k, int e, std::string_view routine_notice) {
  core::AVISOS_T("SEGUIR",
                 core::list_directed({"Criterio", k, " del estado", e, " incorrecto (", CRIT.palabra(e, k), ")"}));
  // STATUS marks the failure for the whole step; the 1 returned below also ends recorre_estados
  // and makes the calling routine return 1.
  core::STATUS = 1;
  core::AVISOS_T("ATENCION_NoA", routine_notice);
  return 1;
}

// The states 1..NECS+NECC that LE takes, each with the first-state flag.
// Stops at the first f that fails (its result) or that leaves STATUS set (0).
template <class F>
int recorre_estados(std::span<const std::int32_t> LE, F&& f) {
  const int NS = core::TAMMODELO.NumEstadosSimples + core::TAMMODELO.NumEstadosCombinados;
  if (LE.empty()) return 0;
  std::size_t p = 0;
  bool primero = true;
  for (int i = 1; i <= NS; ++i) {
    if (LE[p] != i) continue;
    if (p + 1 < LE.size()) ++p;  // the pointer stays on the last entry
    const int r = f(i, primero);
    // Cleared after the first covered state, not after state 1: the first value has to replace
    // whatever the envelope holds, whichever state it comes from.
    primero = false;
    if (r != 0) return r;
    // f may return 0 and still have set STATUS. The walk then stops with 0, which is why the
    // routines per quantity test STATUS after each envelope.
    if (core::STATUS != 0) return 0;
  }
  return 0;
}

// Entries (k, p, m), m = 1..count, of two arrays of one shape: 0, or the
// component k of the first entry whose criterion is unknown.
int envuelve_tabla(const CriteriosEstados& CRIT, int e, const TablaD& V, const TablaD& C, int count, bool primero) {
  const auto cr = criterios(CRIT, e);
  // Criteria depend only on the first index, so they are resolved once per row and not for each
  // entry.
  std::vector<Criterio> por_fila(static_cast<std::size_t>(std::max(V.nf, 0)));
  for (int k = 1; k <= V.nf; ++k) por_fila[static_cast<std::size_t>(k - 1)] = de_columna(cr, k);
  const std::size_t nf = static_cast<std::size_t>(V.nf);
  const std::size_t slabs = static_cast<std::size_t>(std::max(V.nc, 0)) * static_cast<std::size_t>(std::max(count, 0));
  for (std::size_t s = 0; s < slabs; ++s) {
    double* v = V.p + s * nf;
    const double* c = C.p + s * nf;
    for (std::size_t k = 0; k < nf; ++k) {
      // The search stops at the first unknown row, after the rows before it in this run have been
      // updated, so on a non-zero result the envelope is partly filled.
      if (por_fila[k] == Criterio::Desconocido) return static_cast<int>(k + 1);
      aplica_criterio(por_fila[k], c[k], v[k], primero);
    }
  }
  return 0;
}

// The tables of the displacement and nodal-force routines: 0 found, 1
// missing (its message written), 2 failure.
struct TablasNudos {
  Entrada crit{"CRIT"}, necu{"NECU"}, nudi{"NUDI"};
  CriteriosEstados CRIT;
  EcuacionesNudos n;
};
int carga_nudos(TablasNudos& t, std::string_view durante) {
  if (const int r = encontrada(busca_criterios(t.crit, t.CRIT), "CRIT", durante); r != 0) return r;
  for (auto [in, table] : {std::pair<Entrada*, TablaE*>{&t.necu, &t.n.NECU}, {&t.nudi, &t.n.NUDI}})
    if (const int r = encontrada(in->busca(*table), in->name(), durante); r != 0) return r;
  const core::TamModelo& s = core::TAMMODELO;
  // The loop limits are cut to what the tables really hold, so model counters larger than the
  // arrays cannot lead recorre_gdl past their ends; negative counters become 0 here and for NEQ
  // and NR.
  t.n.NUMNUD = static_cast<int>(std::min<std::size_t>(t.n.NUDI.size(), static_cast<std::size_t>(std::max(s.MaxNumNudo, 0))));
  t.n.NU = std::min(s.NumNudos, t.n.NECU.nf);
  t.n.NEQ = std::max(s.NumEcuaciones, 0);
  t.n.NR = std::max(s.NumGdlRestringidos, 0);
  return 0;
}

// Calls f(q, d) for every degree of freedom d = 1..6 of every node in use,
// node numbers ascending, with its equation number q != 0; stops at the
// first f that returns non-zero (its result).
template <class F>
int recorre_gdl(const EcuacionesNudos& n, F&& f) {
  // The six columns are read without further checks below, so a narrower NECU yields no degrees of
  // freedom at all.
  if (n.NECU.nc < 6) return 0;
  for (int j = 1; j <= n.NUMNUD; ++j) {
    const int node = n.NUDI.at(static_cast<std::size_t>(j));
    if (node <= 0 || node > n.NU) continue;
    for (int d = 1; d <= 6; ++d) {
      const int q = n.NECU(node, d);
      // This test keeps the kernels' indices in range, as they do no checking of their own. With
      // NEQ = 100 and NR = 8, q = 101 and q = -9 are skipped, while q = 100 and q = -8 are passed
      // on.
      if (q == 0 || q > n.NEQ || -q > n.NR) continue;
      if (const int r = f(q, d); r != 0) return r;
    }
  }
  return 0;
}

}  // namespace

// ---- criteria --------------------------------------------------------------------------------

Criterio criterio(std::string_view word) {
  // Padding and cutting make the comparison exactly four characters wide, so a longer word counts
  // by its beginning: "MAXIMO" is read as MAXI.
  const std::string w = core::padded(word, 4).substr(0, 4);
  if (w == "MAXI" || w == "MAXP") return Criterio::MAXI;
  if (w == "MINI" || w == "MINN") return Criterio::MINI;
  if (w == "MAXA") return Criterio::MAXA;
  if (w == "MINA") return Criterio::MINA;
  if (w == "MINP") return Criterio::MINP;
  if (w == "MAXN") return Criterio::MAXN;
  if (w == "ABMA") return Criterio::ABMA;
  if (w == "ABMI") return Criterio::ABMI;
  return Criterio::Desconocido;
}

// Over the states 3, -7, 5, starting from V = 0, the results are MAXI 5, MINI -7, MAXA -7, MINA 3,
// MINP 3, MAXN -7, ABMA 7 and ABMI 3. The comparisons are strict, so equal values leave V as it
// is.
void aplica_criterio(Criterio c, double C, double& V, bool primero) {
  switch (c) {
    case Criterio::MAXI:
      if (primero || C > V) V = C;
      break;
    case Criterio::MINI:
      if (primero || C < V) V = C;
      break;
    case Criterio::MAXA:
      if (primero || std::abs(C) > std::abs(V)) V = C;
      break;
    case Criterio::MINA:
      if (primero || std::abs(C) < std::abs(V)) V = C;
      break;
    case Criterio::MINP:
      // A first state that is not positive leaves V untouched, so primero alone cannot tell
      // whether a value has been kept; V <= 0 stands for "none yet". For -2, 4, 3 V stays 0, then
      // becomes 4, then 3. This relies on V being 0 before the first state. MAXN mirrors it with
      // the signs reversed.
      if (C > 0.0 && (primero || V <= 0.0 || C < V)) V = C;
      break;
    case Criterio::MAXN:
      if (C < 0.0 && (primero || V >= 0.0 || C > V)) V = C;
      break;
    case Criterio::ABMA:
      // V holds a magnitude from the first state on, so the sign of the governing value is lost,
      // unlike MAXA.
      if (primero || std::abs(C) > std::abs(V)) V = std::abs(C);
      break;
    case Criterio::ABMI:
      if (primero || std::abs(C) < std::abs(V)) V = std::abs(C);
      break;
    // V is left alone; the kernels report an unknown criterion before they get this far.
    case Criterio::Desconocido:
      break;
  }
}

std::string CriteriosEstados::palabra(int e, int k) const {
  // Outside the array the blank word makes criterio answer Desconocido, so callers need no bounds
  // check of their own.
  if (words == nullptr || e < 1 || e > nf || k < 1 || k > nc) return "    ";
  // Words are stored by columns, four characters each and without terminators. With nf = 3, word
  // (2, 4) starts at 4 * (3 * 3 + 1) = 40 and takes characters 40 to 43.
  return std::string(words + 4 * (static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(nf) +
                                  static_cast<std::size_t>(e - 1)),
                     4);
}

// ---- kernels -------------------------------------------------------------------------------------

int ADEKH(const CriteriosEstados& CRIT, int e, std::span<double> V, std::span<const double> C,
          const EcuacionesNudos& n, bool primero) {
  const auto cr = criterios(CRIT, e);
  return recorre_gdl(n, [&](int q, int d) {
    // Restrained degrees of freedom have no entry in V. Skipping them before the criterion is
    // examined also means that an unknown criterion matters only if some node has that degree of
    // freedom free.
    if (q < 0) return 0;
    const Criterio c = de_columna(cr, d);
    if (c == Criterio::Desconocido)
      return criterio_incorrecto(CRIT, d, e, "En lectura de criterios envolventes (ADEKH)");
    const auto at = static_cast<std::size_t>(q - 1);
    // If two nodes share an equation, the same value is applied twice, which changes nothing as
    // long as both use the same criterion.
    aplica_criterio(c, C[at], V[at], primero);
    return 0;
  });
}

int ENEKH(const CriteriosEstados& CRIT, int e, const TablaD& V, const TablaD& C, int count, bool primero) {
  const int k = envuelve_tabla(CRIT, e, V, C, count, primero);
  return k == 0 ? 0 : criterio_incorrecto(CRIT, k, e, "En ENEKH");
}

int ATEKH(const CriteriosEstados& CRIT, int e, const TablaD& V, const TablaD& C, int count, bool primero) {
  const int k = envuelve_tabla(CRIT, e, V, C, count, primero);
  if (k == 0) return 0;
  lineas_error({kCabecera});
  // I11 sets each number right-justified in 11 columns, and A4 fits the four characters palabra
  // returns. With STATUS left alone, the 1 returned next is the only thing that stops METEKH and
  // MENTE.
  linea_error("(A,I11,A,I11,A,A4,A)", {"    Criterio", k, " del estado", e, " incorrecto (", CRIT.palabra(e, k), ")"});
  return 1;
}

int AFUKH(const CriteriosEstados& CRIT, int e, std::span<double> FU, std::span<double> RE,
          std::span<const double> CFU, std::span<const double> CRE, const EcuacionesNudos& n, bool primero) {
  const auto cr = criterios(CRIT, e);
  return recorre_gdl(n, [&](int q, int d) {
    const Criterio c = de_columna(cr, d);
    // Tested before the sign of q, so unlike in ADEKH a degree of freedom that is restrained
    // everywhere needs a valid criterion too.
    if (c == Criterio::Desconocido) return criterio_incorrecto(CRIT, d, e, "En AFUKH");
    // FU holds the NEQ free equations first and the NR restrained ones after them. With NEQ = 100,
    // q = 7 gives index 6, and q = -3 gives 100 + 3 - 1 = 102, while its reaction is at index 2 of
    // RE.
    const auto at = static_cast<std::size_t>(q > 0 ? q - 1 : n.NEQ - q - 1);
    aplica_criterio(c, CFU[at], FU[at], primero);
    if (q < 0) {
      const auto r = static_cast<std::size_t>(-q - 1);
      // The reaction is enveloped on its own values, so RE and the FU entry of the same degree of
      // freedom may come from different states.
      aplica_criterio(c, CRE[r], RE[r], primero);
    }
    return 0;
  });
}

// ---- per envelope -----------------------------------------------------------------------------------

int MEDEKH(const CriteriosEstados& CRIT, int e, std::span<const std::int32_t> LE, std::span<double> DE,
           const EcuacionesNudos& n) {
  return recorre_estados(LE, [&](int i, bool primero) {
    // Local to each state, so a displacement array restored from its work file leaves the pool
    // before the next state is read.
    Entrada in(nombre_familia("DE", i));
    TablaD C;
    const Busqueda b = in.busca(C);
    if (b == Busqueda::FalloPool) return fallo_pool("MEDEKH");
    // A longer array is accepted, since only the first NEQ entries are read; a shorter one would
    // be overrun by ADEKH and is treated as missing.
    if (b == Busqueda::Ausente || C.size() < static_cast<std::size_t>(n.NEQ)) {
      falta_cubierto("    Falta informacion de desplazamientos", "    Para el estado", i, true);
      return 1;
    }
    return ADEKH(CRIT, e, DE, C.span(), n, primero);
  });
}

namespace {

// ES / TE / TN of the covered states into the envelope's table.
int envuelve_estados(const CriteriosEstados& CRIT, int e, std::span<const std::int32_t> LE, const TablaD& V,
                     int count, std::string_view stem, std::string_view routine, std::string_view what,
                     int (*kernel)(const CriteriosEstados&, int, const TablaD&, const TablaD&, int, bool)) {
  // The count is cut to the planes the envelope has: 50 elements against np = 40 gives m = 40.
  const int m = std::clamp(count, 0, V.np);
  return recorre_estados(LE, [&](int i, bool primero) {
    Entrada in(nombre_familia(stem, i));
    TablaD C;
    const Busqueda b = in.busca(C);
    if (b == Busqueda::FalloPool) return fallo_pool(routine);
    // nf and nc must match exactly because they fix the position of each entry; further planes
    // beyond m are harmless and are ignored.
    if (b == Busqueda::Ausente || C.nf != V.nf || C.nc != V.nc || C.np < m) {
      falta_cubierto(what, "    Para el estado de cargas", i, false);
      return 1;
    }
    return kernel(CRIT, e, V, C, m, primero);
  });
}

}  // namespace

int MENEKH(const CriteriosEstados& CRIT, int e, std::span<const std::int32_t> LE, const TablaD& ES, int NE) {
  return envuelve_estados(CRIT, e, LE, ES, NE, "ES", "MENEKH", "    Falta informacion de esfuerzos", ENEKH);
}

int METEKH(const CriteriosEstados& CRIT, int e, std::span<const std::int32_t> LE, const TablaD& TE, int count,
           std::string_view stem) {
  return envuelve_estados(CRIT, e, LE, TE, count, stem, "METEKH", "    Falta informacion de tensiones", ATEKH);
}

int MEFUKH(const CriteriosEstados& CRIT, int e, std::span<const std::int32_t> LE, std::span<double> FU,
           std::span<double> RE, const EcuacionesNudos& n) {
  return recorre_estados(LE, [&](int i, bool primero) {
    // Both arrays are held until the kernel returns, because AFUKH reads them in the same pass. RE
    // is looked up only after FU has proved usable, so a state lacking both is reported for its
    // nodal forces.
    Entrada fu(nombre_familia("FU", i)), re(nombre_familia("RE", i));
    TablaD CFU, CRE;
    const Busqueda bf = fu.busca(CFU);
    if (bf == Busqueda::FalloPool) return fallo_pool("MEFUKH");
    // Measured against the span received, NEQ + NR entries from MENFU, and not against the size of
    // the envelope's pool array.
    if (bf == Busqueda::Ausente || CFU.size() < FU.size()) {
      falta_cubierto("    Falta informacion de fuerzas en nudos", "    Para el estado", i, false);
      return 1;
    }
    const Busqueda br = re.busca(CRE);
    if (br == Busqueda::FalloPool) return fallo_pool("MEFUKH");
    if (br == Busqueda::Ausente || CRE.size() < RE.size()) {
      falta_cubierto("    Falta informacion de reacciones", "    Para el estado", i, false);
      return 1;
    }
    return AFUKH(CRIT, e, FU, RE, CFU.span(), CRE.span(), n, primero);
  });
}

// ---- one routine per quantity ---------------------------------------------------------------------

int MendE() {
  // Declared before every Entrada so that it is destroyed last: restored copies must be deleted
  // while the prefix they were found under is still in force.
  PrefijoAnalisis prefijo;
  if (!prefijo.ok()) return fallo_pool("MendE");
  constexpr std::string_view durante = "    durante el calculo de desplazamientos";
  TablasNudos t;
  switch (carga_nudos(t, durante)) {
    case 1: return 1;
    case 2: return fallo_pool("MendE");
  }
  const core::TamModelo& s = core::TAMMODELO;
  // Envelopes are numbered after the simple and combined states: with 4 simple and 2 combined, the
  // first envelope is state 7.
  const int base = s.NumEstadosSimples + s.NumEstadosCombinados;
  for (int e = 1; e <= s.NumEnvolventes; ++e) {
    const std::string de = nombre_familia("DE", base + e);
    TablaD DE;
    // At least one entry is requested, so a model without free equations does not ask for an empty
    // array. The array is created before LE is looked up and therefore exists even if the list is
    // missing.
    if (!crea_nueva(de, std::max(t.n.NEQ, 1), 1, 1, DE)) return fallo_pool("MendE");
    Entrada in(nombre_familia("LE", base + e));
    TablaE LE;
    switch (encontrada(in.busca(LE), in.name(), durante)) {
      case 1: return 1;
      case 2: return fallo_pool("MendE");
    }
    if (MEDEKH(t.CRIT, e, LE.span(), DE.span(), t.n) == 1) return 1;
    // Here the failure has already been reported through STATUS, so 0 is returned; a caller has to
    // look at STATUS as well as the result.
    if (core::STATUS != 0) return 0;
    if (en_archivos()) {
      // The envelope's displacements also go to their work file; the pool
      // keeps them for the information services.
      int answer = 0;
      // The || chain fixes the order: ask for the old file, delete it only if it exists, then
      // write. Any failing step skips the rest and ends in the fatal report.
      if (core::EXISTF(de, answer) != 0 || (answer == 1 && core::BORRAF(de) != 0) || core::COPIAF(de, "F") != 0)
        return fallo_pool("MendE");
    }
  }
  return 0;
}

int MENES() {
  PrefijoAnalisis prefijo;
  if (!prefijo.ok()) return fallo_pool("MENES");
  constexpr std::string_view durante = "    Durante el calculo de esfuerzos en elementos";
  int nf = 0, nc = 0, np = 0;
  {
    // Only the shape of ES01 is needed, so it is read in its own block: a restored copy leaves the
    // pool before any envelope is built.
    Entrada es01("ES01");
    TablaD ES01;
    const Busqueda b = es01.busca(ES01);
    if (b == Busqueda::FalloPool) return fallo_pool("MENES");
    // Tested before CRIT, so a model without element forces ends here with a notice and 0, and the
    // step goes on to the stresses.
    if (b == Busqueda::Ausente) {
      lineas_error({" * ATENCION * En estados envolventes", "   No hay informacion de esfuerzos"});
      return 0;
    }
    nf = ES01.nf, nc = ES01.nc, np = ES01.np;
  }
  Entrada crit("CRIT");
  CriteriosEstados CRIT;
  switch (encontrada(busca_criterios(crit, CRIT), "CRIT", durante)) {
    case 1: return 1;
    case 2: return fallo_pool("MENES");
  }
  const core::TamModelo& s = core::TAMMODELO;
  const int base = s.NumEstadosSimples + s.NumEstadosCombinados;
  for (int e = 1; e <= s.NumEnvolventes; ++e) {
    Entrada in(nombre_familia("LE", base + e));
    TablaE LE;
    switch (encontrada(in.busca(LE), in.name(), durante)) {
      case 1: return 1;
      case 2: return fallo_pool("MENES");
    }
    TablaD ES;
    if (!crea_nueva(nombre_familia("ES", base + e), nf, nc, np, ES)) return fallo_pool("MENES");
    // Only the planes of the first NumElementos elements are enveloped; any further planes of ES
    // keep what crea_nueva left in them.
    if (MENEKH(CRIT, e, LE.span(), ES, s.NumElementos) == 1) return 1;
    if (core::STATUS != 0) return 0;
  }
  return 0;
}

int MENTE() {
  PrefijoAnalisis prefijo;
  if (!prefijo.ok()) return fallo_pool("MENTE");
  if (!hay_planos()) return 0;
  constexpr std::string_view durante = "    Durante el calculo de tensiones en elementos";
  // The shapes of the element stresses and of the nodal stresses (when the
  // simple cases have them).
  struct Forma {
    int nf = 0, nc = 0, np = 0;
    bool hay = false;
  } te, tn;
  // T and its Entrada last for one turn of the loop, so the dimensions are copied out. A missing
  // TN01 just leaves tn.hay false, whereas a missing TE01 ends the routine below.
  for (auto [name, f] : {std::pair<std::string_view, Forma*>{"TE01", &te}, {"TN01", &tn}}) {
    Entrada in{std::string(name)};
    TablaD T;
    const Busqueda b = in.busca(T);
    if (b == Busqueda::FalloPool) return fallo_pool("MENTE");
    if (b == Busqueda::Encontrada) *f = {T.nf, T.nc, T.np, true};
  }
  if (!te.hay) {
    lineas_error({" * ATENCION * En estados envolventes", "   No hay informacion de tensiones"});
    return 0;
  }
  Entrada crit("CRIT");
  CriteriosEstados CRIT;
  switch (encontrada(busca_criterios(crit, CRIT), "CRIT", durante, true)) {
    case 1: return 1;
    case 2: return fallo_pool("MENTE");
  }
  const core::TamModelo& s = core::TAMMODELO;
  const int base = s.NumEstadosSimples + s.NumEstadosCombinados;
  for (int e = 1; e <= s.NumEnvolventes; ++e) {
    Entrada in(nombre_familia("LE", base + e));
    TablaE LE;
    switch (encontrada(in.busca(LE), in.name(), durante, true)) {
      case 1: return 1;
      case 2: return fallo_pool("MENTE");
    }
    TablaD TE;
    if (!crea_nueva(nombre_familia("TE", base + e), te.nf, te.nc, te.np, TE)) return fallo_pool("MENTE");
    if (METEKH(CRIT, e, LE.span(), TE, s.NumElementos) == 1) return 1;
    if (core::STATUS != 0) return 0;
    // Without nodal stresses in the first state, the envelope consists of TE alone and the loop
    // moves on.
    if (!tn.hay) continue;
    TablaD TN;
    if (!crea_nueva(nombre_familia("TN", base + e), tn.nf, tn.nc, tn.np, TN)) return fallo_pool("MENTE");
    // Nodal stresses are taken over all tn.np planes, where the element stresses above are limited
    // by the number of elements.
    if (METEKH(CRIT, e, LE.span(), TN, tn.np, "TN") == 1) return 1;
    if (core::STATUS != 0) return 0;
  }
  return 0;
}

int MENFU() {
  PrefijoAnalisis prefijo;
  if (!prefijo.ok()) return fallo_pool("MENFU");
  static constexpr std::string_view durante = "    Durante el cálculo de fuerzas en nudos"_l1;
  TablasNudos t;
  switch (carga_nudos(t, durante)) {
    case 1: return 1;
    case 2: return fallo_pool("MENFU");
  }
  const core::TamModelo& s = core::TAMMODELO;
  const int base = s.NumEstadosSimples + s.NumEstadosCombinados;
  const auto neq = static_cast<std::size_t>(t.n.NEQ), nr = static_cast<std::size_t>(t.n.NR);
  for (int e = 1; e <= s.NumEnvolventes; ++e) {
    TablaD FU, RE;
    // With NEQ = 100 and NR = 8 this gives FU 108 entries and RE 8; if the first creation fails,
    // the second is not attempted.
    if (!crea_nueva(nombre_familia("FU", base + e), std::max(t.n.NEQ + t.n.NR, 1), 1, 1, FU) ||
        !crea_nueva(nombre_familia("RE", base + e), std::max(t.n.NR, 1), 1, 1, RE))
      return fallo_pool("MENFU");
    Entrada in(nombre_familia("LE", base + e));
    TablaE LE;
    switch (encontrada(in.busca(LE), in.name(), durante)) {
      case 1: return 1;
      case 2: return fallo_pool("MENFU");
    }
    // The spans leave out the filler entry that std::max adds when a size is 0. With NR = 0, RE is
    // passed as an empty span, so MEFUKH asks for no minimum length of a state's reactions.
    if (MEFUKH(t.CRIT, e, LE.span(), FU.span().first(neq + nr), RE.span().first(nr), t.n) == 1) return 1;
    if (core::STATUS != 0) return 0;
  }
  return 0;
}

// ---- the step ---------------------------------------------------------------------------------------

int ENVOL(int report) {
  // The per-group nodal force components have no envelopes.
  return paso_estados("ENVOL", core::TAMMODELO.NumEnvolventes, report, " * ATENCION * No existen estados envolventes",
                      "Estados envolventes ...", {MendE, MENES, MENTE, MENFU},
                      "* ATENCION * Envolventes de componentes de fuerzas en nudos no implementada");
}

}  // namespace analysis
