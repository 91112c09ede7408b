// The option-block readers and LECCONF, which runs them on one file.
#include "input/option_readers.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/block_services.hpp"
#include "input/files.hpp"
#include "input/options.hpp"
#include "input/problem_control.hpp"
#include "input/switches.hpp"

namespace input {

using namespace core::literals;

namespace {

// Reads the option blocks of one data file and lays their values over the options already in the
// pool. A LECOPT routine copies its options into locals, runs lookups on them through Consulta
// inside lee_sub_bloque, and writes them back once the sub-block is accepted or found absent.
// LECCOE does the same for two code lists, held in ListaSalida objects, and for the global
// switches. LECCONF points core::FICHSES.NFENT at the file, runs the readers in turn and puts the
// former file back. Sub-blocks pass one at a time through the shared block "BLOQUE".
constexpr int kCodigo = 4;          // characters of an option text and of an item code
constexpr std::string_view kFinales = ".*.>.EOF.";

int falla(std::string_view routine) {
  core::ErrorIrrecuperable(routine);
  return 1;
}

// One list-directed record on the errors file.
void error_record(std::initializer_list<core::FmtArg> items) {
  // Without an errors unit (0 or negative) the text is dropped; the caller still refuses the
  // value.
  if (core::FICHSES.IFERR > 0) core::write_list(core::FICHSES.IFERR, items);
}

// The span covers the characters the string has now: a lookup can overwrite them but not lengthen
// the string. So a string needs its final width before it is passed, 2 for a flag or 8 for the
// blank iteration text, and must outlive the span.
std::span<char> field(std::string& s) { return {s.data(), s.size()}; }

// Lookups into local copies.  An absent or mistyped identifier leaves its
// copy as it was; the first lookup that fails as a service stops the rest.
class Consulta {
 public:
  // Each lookup returns the object, so calls chain and one ok() at the end answers for them all.
  // VA is taken from INTERRUPTORES at each call.
  Consulta& E(std::string_view id, std::int32_t& v) {
    return run([&](int& st) { return VarBloqueE(id, v, INTERRUPTORES.VA, st); });
  }
  Consulta& D(std::string_view id, double& v) {
    return run([&](int& st) { return VarBloqueD(id, v, INTERRUPTORES.VA, st); });
  }
  // v keeps its width (4 for an option, 2 for a flag, 8 for an iteration text).
  Consulta& A(std::string_view id, std::string& v) {
    return run([&](int& st) { return VarBloqueA(id, field(v), INTERRUPTORES.VA, st); });
  }
  bool ok() const { return !failed_; }

 private:
  template <class F>
  Consulta& run(F lookup) {
    // The lookup's return value marks a service failure and is kept; status is dropped, so what is
    // reported there does not count as one. After a failure the later lookups are skipped and
    // their variables keep their values.
    if (!failed_) {
      int status = 0;
      failed_ = lookup(status) != 0;
    }
    return *this;
  }
  bool failed_ = false;
};

// Copies a sub-block of the data file into "BLOQUE" and, when it is there,
// runs read (lookups and checks; false after a refused value or a service
// failure) and deletes "BLOQUE".  0 when the local copies may be written
// back (also when the sub-block is absent), 1 after the fatal-error report.
template <class Read>
int lee_sub_bloque(std::string_view routine, std::string_view initial, Read read,
                   std::string_view mode = "LINEA") {
  int status = 0;
  // A nonzero return is a service failure; a nonzero status means the sub-block is not there, and
  // then read is not run.
  if (CopiaBloque(core::FICHSES.NFENT, "BLOQUE", initial, kFinales, mode, 0, status) != 0)
    return falla(routine);
  if (status != 0) return 0;
  const bool accepted = read();
  // "BLOQUE" is deleted before the verdict is returned, also after a refused value; otherwise it
  // would still exist when the next sub-block is copied under the same name.
  int deleted = 0;
  const bool gone = BorraBloque(0, deleted) == 0;
  return accepted && gone ? 0 : falla(routine);
}

// A text option of the pool, 4 characters.
int lee_texto(std::string_view name, std::string& text) { return core::LECMDA_1(name, text, kCodigo); }
int escribe_texto(std::string_view name, std::string_view text) {
  return core::ESCMDA(name, core::padded(text, kCodigo), kCodigo);
}

// Elements first..first+n-1 of an order table (ODER, OSOP), read or written
// in place.
int lee_orden(std::string_view table, int first, std::span<std::string> texts) {
  // first counts from 1 and pos is the position of element 1. With first = 1 and 4 texts the last
  // element is 1 + 4 - 1 = 4, which count must reach, and text i comes from pos + i.
  int pos = 0, count = 0;
  if (BuscaTablaCodigos(table, pos, count) != 0 || first + static_cast<int>(texts.size()) - 1 > count) return 1;
  for (std::size_t i = 0; i < texts.size(); ++i)
    texts[i] = std::string(core::CHA(pos + first - 1 + static_cast<int>(i)), kCodigo);
  return 0;
}
int escribe_orden(std::string_view table, int first, std::span<const std::string> texts) {
  // The size is checked before the first write, so a table that is too short stays untouched.
  // Elements beyond the given texts keep their contents.
  int pos = 0, count = 0;
  if (BuscaTablaCodigos(table, pos, count) != 0 || first + static_cast<int>(texts.size()) - 1 > count) return 1;
  for (std::size_t i = 0; i < texts.size(); ++i)
    core::put_field(core::CHA(pos + first - 1 + static_cast<int>(i)), kCodigo, texts[i]);
  return 0;
}

// Returns a string of its own and not a view, because the lookups overwrite its two characters in
// place through field.
std::string si_no(bool on) { return on ? "SI" : "NO"; }

// ---- execution control ------------------------------------------------------

// Iteration codes of the result lists and the texts that select them.
struct Iteracion {
  std::string_view code;
  std::string_view text;
};
constexpr std::array<Iteracion, 5> kIteraciones{
    {{"ITNI", "NINGUNA"}, {"ITTO", "TODAS"}, {"ITIN", "INICIAL"}, {"ITFI", "FINAL"}, {"ITIF", "INI_FIN"}}};

// An output flag of a result list: identifier in the sub-block, item code.
struct Salida {
  std::string_view id;
  std::string_view code;
};
// The identifier is the word in the data file and the code is what the pool keeps: DFOBJ becomes
// DFOB. Table order is the order in which store packs the codes. ESCCOE looks for the same codes,
// so a new output needs an entry in both places.
constexpr std::array<Salida, 8> kSalidaDiseno{{{"VARIABLES", "VDIS"},
                                                {"FOBJ", "FOBJ"},
                                                {"REST", "REST"},
                                                {"DFOBJ", "DFOB"},
                                                {"DREST", "DRES"},
                                                {"COSTES", "VCOS"},
                                                {"ANALISIS", "ANAL"},
                                                {"OPTIMIZACION", "OPTI"}}};
constexpr std::array<Salida, 10> kSalidaOptimizacion{{{"VARIABLES", "VARS"},
                                                       {"FOBJ", "FOBJ"},
                                                       {"REST", "REST"},
                                                       {"MULTI", "MULT"},
                                                       {"DFOBJ", "DFOB"},
                                                       {"DREST", "DRES"},
                                                       {"PARPEN", "PARP"},
                                                       {"INFALG", "INFA"},
                                                       {"INFEVO", "IEVO"},
                                                       {"RESF", "RESF"}}};

// A result list as its sub-block sees it: the iteration text (8) and one
// "SI"/"NO" flag per output.
template <std::size_t N>
struct ListaSalida {
  // Keeps a pointer to the table and no copy, so the table has to outlive the object.
  ListaSalida(std::string_view list, const std::array<Salida, N>& outs) : name(list), outputs(&outs) {}

  std::string_view name;
  const std::array<Salida, N>* outputs;
  // Set by load and used by store as the capacity, so load has to come first.
  int count = 0;                      // elements of the list
  std::string iteration = std::string(8, ' ');
  std::array<std::string, N> flags;

  // From the list in the pool; 1 when it cannot be found.
  int load() {
    int pos = 0;
    if (BuscaTablaCodigos(name, pos, count) != 0) return 1;
    auto element = [&](int e) { return std::string_view(core::CHA(pos + e), kCodigo); };
    auto holds = [&](std::string_view code) {
      for (int e = 0; e < count; ++e)
        if (element(e) == code) return true;
      return false;
    };
    // The first iteration code found ends the search, as iteration is then no longer blank. A list
    // without one leaves the 8 blanks, and store writes no iteration code unless the data file has
    // named one.
    for (int e = 0; e < count && core::trimmed(iteration).empty(); ++e)
      for (const Iteracion& it : kIteraciones)
        if (element(e) == it.code) iteration = core::padded(it.text, 8);
    for (std::size_t i = 0; i < N; ++i) flags[i] = si_no(holds((*outputs)[i].code));
    return 0;
  }

  void look_up(Consulta& c) {
    c.A("ITERACIONES", iteration);
    for (std::size_t i = 0; i < N; ++i) c.A((*outputs)[i].id, flags[i]);
  }

  // The list rewritten whole: the iteration code (none when the text names
  // none), then the codes whose flag is "SI", packed, then blanks.
  int store() const {
    // With count 12, iteration "TODAS   " and the design flags VARIABLES and REST on, the result
    // is "ITTOVDISREST" and then 36 blanks, 48 characters in all. Nothing of the old contents is
    // kept, so a code that is in neither table is lost.
    std::string codes(static_cast<std::size_t>(count) * kCodigo, ' ');
    std::size_t next = 0;
    auto add = [&](std::string_view code) {
      // Codes beyond count are ignored, which keeps the write inside the string. A full design
      // list needs 1 + 8 = 9 elements, a full optimiser list 1 + 10 = 11.
      if (next < static_cast<std::size_t>(count)) core::put_field(&codes[kCodigo * next++], kCodigo, code);
    };
    // The comparison stops at the length of the table text, so the padding plays no part: "FINAL
    // " matches on its first 5 characters.
    for (const Iteracion& it : kIteraciones)
      if (iteration.compare(0, it.text.size(), it.text) == 0) {
        add(it.code);
        break;
      }
    for (std::size_t i = 0; i < N; ++i)
      if (flags[i] == "SI") add((*outputs)[i].code);
    return core::ESCMDA(name, codes, kCodigo);
  }
};

}  // namespace

// The pattern of the LECOPT readers: pool to locals, file over locals, locals to pool. No option
// is stored before the sub-block has been accepted, so a refused value leaves the pool as it was.
int LECOPT_SR() {
  constexpr std::string_view kRutina = "LECOPT_SR";
  std::int32_t nitsr0 = 0, nitsr1 = 0;
  double maxvsr = 0.0, exprt = 0.0, expre = 0.0, exprd = 0.0;
  bool srdisc = false;
  // The reader leaves at the first failed read, since a local that was not loaded would otherwise
  // be written back as 0.
  if (core::LECMDE_1("NITSR0", nitsr0) != 0 || core::LECMDE_1("NITSR1", nitsr1) != 0 ||
      core::LECMDD_1("MAXVSR", maxvsr) != 0 || core::LECMDD_1("EXPRT", exprt) != 0 ||
      core::LECMDD_1("EXPRE", expre) != 0 || core::LECMDD_1("EXPRD", exprd) != 0 ||
      core::LECMDL_1("SRDISC", srdisc) != 0)
    return falla(kRutina);

  std::string disc = si_no(srdisc);
  if (lee_sub_bloque(kRutina, ".>STRESS RATIO.", [&] {
        return Consulta()
            .E("NITSR0", nitsr0)
            .E("NITSR1", nitsr1)
            .D("MAXVSR", maxvsr)
            .D("EXPRT", exprt)
            .D("EXPRE", expre)
            .D("EXPRD", exprd)
            .A("DISC", disc)
            .ok();
      }) != 0)
    return 1;
  // Also runs when the sub-block is absent; disc then still has the text made from srdisc, and the
  // value comes back unchanged.
  srdisc = disc == "SI";

  if (core::ESCMDE_1("NITSR0", nitsr0) != 0 || core::ESCMDE_1("NITSR1", nitsr1) != 0 ||
      core::ESCMDD_1("MAXVSR", maxvsr) != 0 || core::ESCMDD_1("EXPRT", exprt) != 0 ||
      core::ESCMDD_1("EXPRE", expre) != 0 || core::ESCMDD_1("EXPRD", exprd) != 0 ||
      core::ESCMDL_1("SRDISC", srdisc) != 0)
    return falla(kRutina);
  return 0;
}

int LECOPT_MO() {
  constexpr std::string_view kRutina = "LECOPT_MO";
  std::string meto;
  if (lee_texto("METO", meto) != 0) return falla(kRutina);

  if (lee_sub_bloque(kRutina, ".>METODO DE OPTIMIZACION.", [&] {
        // The check applies to the value in force after the lookup, so a stored method is tested
        // too when the sub-block is there without METODO. Without the sub-block no check is made.
        if (!Consulta().A("METODO", meto).ok()) return false;
        if (meto == "DIEX" || meto == "DIAP" || meto == "DUEX" || meto == "DUAP") return true;
        error_record({" ** ERROR **"});
        error_record({std::string("    Método de optimización "_l1) + meto + std::string(" no válido"_l1)});
        return false;
      }) != 0)
    return 1;

  if (escribe_texto("METO", meto) != 0) return falla(kRutina);
  return 0;
}

int LECOPT_PM() {
  constexpr std::string_view kRutina = "LECOPT_PM";
  std::string algo, coos, mcoos;
  double acc = 0.0;
  std::int32_t maxf = 0, maxi = 0, mode = 0, nrit = 0, maxos = 0;
  if (lee_texto("ALGO", algo) != 0 || core::LECMDD_1("ACC", acc) != 0 || core::LECMDE_1("MAXF", maxf) != 0 ||
      core::LECMDE_1("MAXI", maxi) != 0 || core::LECMDE_1("MODE", mode) != 0 ||
      core::LECMDE_1("NRIT", nrit) != 0 || lee_texto("COOS", coos) != 0 || lee_texto("MCOOS", mcoos) != 0 ||
      core::LECMDE_1("MAXOS", maxos) != 0)
    return falla(kRutina);

  if (lee_sub_bloque(kRutina, ".>PROGRAMACION MATEMATICA.", [&] {
        Consulta c;
        // ALGO comes first and by itself: an unknown algorithm is refused before the rest is
        // looked up, and the check of the mode depends on it.
        if (!c.A("ALGO", algo).ok()) return false;
        if (algo != "VF13" && algo != "NLPQ") {
          error_record({" ** ERROR **"});
          error_record({"    Algoritmo de optimizacion " + algo + " no valido"});
          error_record({"    Algoritmos válidos: NLPQ y VF13"_l1});
          return false;
        }
        if (!c.D("ACC", acc)
                 .E("MAXFUN", maxf)
                 .E("MAXIT", maxi)
                 .E("MODO", mode)
                 .E("NRITR", nrit)
                 .A("COOS", coos)
                 .A("MCOOS", mcoos)
                 .E("MAXOS", maxos)
                 .ok())
          return false;
        // The mode may come from the file or from the pool. With MODE 1 stored, a file that gives
        // ALGO as VF13 and no MODO is refused, whereas NLPQ takes any mode here.
        if (algo == "VF13" && mode != 2 && mode != 7 && mode != 12) {
          error_record({" ** ERROR **"});
          error_record({"    Modo " + std::to_string(mode) + " no valido para VF13"});
          error_record({"    Modos validos: 2, 7 y 12"});
          return false;
        }
        return true;
      }) != 0)
    return 1;

  // The writes stop at the first failure, so the options ahead of it already hold their new values
  // when the reader reports.
  if (escribe_texto("ALGO", algo) != 0 || core::ESCMDD_1("ACC", acc) != 0 || core::ESCMDE_1("MAXF", maxf) != 0 ||
      core::ESCMDE_1("MAXI", maxi) != 0 || core::ESCMDE_1("MODE", mode) != 0 ||
      core::ESCMDE_1("NRIT", nrit) != 0 || escribe_texto("COOS", coos) != 0 ||
      escribe_texto("MCOOS", mcoos) != 0 || core::ESCMDE_1("MAXOS", maxos) != 0)
    return falla(kRutina);
  return 0;
}

int LECOPT_AP() {
  constexpr std::string_view kRutina = "LECOPT_AP";
  std::string apro, limov, tlims, tlims2, implv, impvv, escalv;
  std::int32_t maxs = 0;
  double erfu = 0.0, erva = 0.0, faclv = 0.0, explv = 0.0, incv = 0.0, inci = 0.0, incv2 = 0.0, inci2 = 0.0;
  double mini = 0.0, mins = 0.0, maxvp = 0.0, pgpa = 0.0, pmin = 0.0, pmax = 0.0, tmm = 0.0, stmm = 0.0;
  double rlmm = 0.0;
  // The parameters of all three special approximations are loaded, also those that will not be
  // looked up, so that the final write puts them back unchanged.
  if (lee_texto("APRO", apro) != 0 || core::LECMDD_1("ERFU", erfu) != 0 || core::LECMDD_1("ERVA", erva) != 0 ||
      core::LECMDE_1("MAXS", maxs) != 0 || lee_texto("LIMOV", limov) != 0 || lee_texto("TLIMS", tlims) != 0 ||
      lee_texto("TLIMS2", tlims2) != 0 || core::LECMDD_1("FACLV", faclv) != 0 ||
      core::LECMDD_1("EXPLV", explv) != 0 || lee_texto("IMPLV", implv) != 0 || lee_texto("IMPVV", impvv) != 0 ||
      core::LECMDD_1("INCV", incv) != 0 || core::LECMDD_1("INCI", inci) != 0 ||
      core::LECMDD_1("INCV2", incv2) != 0 || core::LECMDD_1("INCI2", inci2) != 0 ||
      core::LECMDD_1("MINI", mini) != 0 || core::LECMDD_1("MINS", mins) != 0 ||
      lee_texto("ESCALV", escalv) != 0 || core::LECMDD_1("MAXVP", maxvp) != 0 ||
      core::LECMDD_1("PGPA", pgpa) != 0 || core::LECMDD_1("PMIN", pmin) != 0 ||
      core::LECMDD_1("PMAX", pmax) != 0 || core::LECMDD_1("TMM", tmm) != 0 || core::LECMDD_1("STMM", stmm) != 0 ||
      core::LECMDD_1("RLMM", rlmm) != 0)
    return falla(kRutina);

  if (lee_sub_bloque(kRutina, ".>CONTROL DE LA OPTIMIZACION.", [&] {
        Consulta c;
        c.A("APRO", apro)
            .D("ERRFUN", erfu)
            .D("ERRVAR", erva)
            .E("MAXISU", maxs)
            .A("LIMOV", limov)
            .D("FACLV", faclv)
            .D("EXPLV", explv)
            .A("TIPL", tlims)
            .A("TIPL2", tlims2)
            .A("IMPLV", implv)
            .A("IMPVV", impvv)
            .D("INCVAR", incv)
            .D("INCint", inci)
            .D("INCVAR2", incv2)
            .D("INCint2", inci2)
            .D("MIN_INF", mini)
            .D("MIN_SUP", mins)
            .A("ESCV", escalv)
            .D("MAXVP", maxvp);
        // The parameters of an approximation are read only for it.
        if (apro == "GPA ") {
          // The test uses APRO as just looked up: with "MMA " in the pool and GPA in the file, P
          // is read and T, ST and RL keep their stored values. The literals end in a blank because
          // == compares all 4 characters.
          c.D("P", pgpa);
        } else if (apro == "GHA ") {
          c.D("PMIN", pmin).D("PMAX", pmax);
        } else if (apro == "MMA ") {
          c.D("T", tmm).D("ST", stmm).D("RL", rlmm);
        }
        return c.ok();
      }) != 0)
    return 1;

  if (escribe_texto("APRO", apro) != 0 || core::ESCMDD_1("ERFU", erfu) != 0 || core::ESCMDD_1("ERVA", erva) != 0 ||
      core::ESCMDE_1("MAXS", maxs) != 0 || escribe_texto("LIMOV", limov) != 0 ||
      escribe_texto("TLIMS", tlims) != 0 || escribe_texto("TLIMS2", tlims2) != 0 ||
      core::ESCMDD_1("FACLV", faclv) != 0 || core::ESCMDD_1("EXPLV", explv) != 0 ||
      escribe_texto("IMPLV", implv) != 0 || escribe_texto("IMPVV", impvv) != 0 ||
      core::ESCMDD_1("INCV", incv) != 0 || core::ESCMDD_1("INCI", inci) != 0 ||
      core::ESCMDD_1("INCV2", incv2) != 0 || core::ESCMDD_1("INCI2", inci2) != 0 ||
      core::ESCMDD_1("MINI", mini) != 0 || core::ESCMDD_1("MINS", mins) != 0 ||
      escribe_texto("ESCALV", escalv) != 0 || core::ESCMDD_1("MAXVP", maxvp) != 0 ||
      core::ESCMDD_1("PGPA", pgpa) != 0 || core::ESCMDD_1("PMIN", pmin) != 0 ||
      core::ESCMDD_1("PMAX", pmax) != 0 || core::ESCMDD_1("TMM", tmm) != 0 || core::ESCMDD_1("STMM", stmm) != 0 ||
      core::ESCMDD_1("RLMM", rlmm) != 0)
    return falla(kRutina);
  return 0;
}

int LECOPT_SD() {
  constexpr std::string_view kRutina = "LECOPT_SD";
  std::array<std::string, 4> oder;
  double epsd = 0.0;
  std::string ddesp, dreac;
  if (lee_orden("ODER", 1, oder) != 0 || core::LECMDD_1("EPSD", epsd) != 0 || lee_texto("DDESP", ddesp) != 0 ||
      lee_texto("DREAC", dreac) != 0)
    return falla(kRutina);

  // The header is written ">SENSIBILIDADES DEL DISEÑO": its leading part is
  // sought as a text, since the "ÑO" after it is no separator.
  if (lee_sub_bloque(
          kRutina, ".>SENSIBILIDADES DEL DISE.",
          [&] {
            // The indices fix the layout of ODER: ESCOPT_SD lists elements 1 and 2 as the
            // derivatives of the objective function and of the restrictions, and element 4 as
            // their check.
            return Consulta()
                .A("TIPDFO", oder[0])
                .A("TIPDRE", oder[1])
                .A("TIPDANA", oder[2])
                .A("COMPDER", oder[3])
                .D("EPSD", epsd)
                .A("DDESP", ddesp)
                .A("DREAC", dreac)
                .ok();
          },
          "TEXTO") != 0)
    return 1;

  if (escribe_orden("ODER", 1, oder) != 0 || core::ESCMDD_1("EPSD", epsd) != 0 ||
      escribe_texto("DDESP", ddesp) != 0 || escribe_texto("DREAC", dreac) != 0)
    return falla(kRutina);
  return 0;
}

int LECOPT_SO() {
  constexpr std::string_view kRutina = "LECOPT_SO";
  // Parallel arrays: entry i gives the code and the identifier for element 3 + i of OSOP, so both
  // must stay in the same order.
  constexpr std::array<std::string_view, 3> kImpresion{"IMPF", "IMPV", "IMPR"};
  constexpr std::array<std::string_view, 3> kBanderas{"IMPSFO", "IMPSVD", "IMPSRE"};
  std::array<std::string, 5> osop;
  double epso = 0.0;
  if (lee_orden("OSOP", 1, osop) != 0 || core::LECMDD_1("EPSO", epso) != 0) return falla(kRutina);
  std::array<std::string, 3> flags;
  // The pool holds a code or something else, the file SI or NO: "IMPF", blanks, "IMPR" become SI,
  // NO, SI.
  for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = si_no(osop[2 + i] == kImpresion[i]);

  if (lee_sub_bloque(kRutina, ".>SENSIBILIDADES DEL OPTIMO.", [&] {
        Consulta c;
        c.A("ESOPT", osop[0]).A("TIPSO", osop[1]).D("EPSO", epso);
        for (std::size_t i = 0; i < flags.size(); ++i) c.A(kBanderas[i], flags[i]);
        return c.ok();
      }) != 0)
    return 1;
  // The way back writes the code for "SI" and 4 blanks for anything else. It runs without the
  // sub-block too, so an element that held some other text is blanked.
  for (std::size_t i = 0; i < flags.size(); ++i)
    osop[2 + i] = flags[i] == "SI" ? std::string(kImpresion[i]) : std::string(kCodigo, ' ');

  if (escribe_orden("OSOP", 1, osop) != 0 || core::ESCMDD_1("EPSO", epso) != 0) return falla(kRutina);
  return 0;
}

int LECCOE() {
  constexpr std::string_view kRutina = "LECCOE";
  Interruptores& sw = INTERRUPTORES;
  // The switches are worked on as text copies; the globals keep their values until the last lines,
  // so an early return changes none of them.
  std::string va = si_no(sw.VA != 0), eco = si_no(sw.ECO != 0), chedat = si_no(sw.CHEDAT != 0);
  std::string repfu = si_no(sw.REPFU != 0);
  ListaSalida<kSalidaDiseno.size()> design("DAT_IRD", kSalidaDiseno);
  ListaSalida<kSalidaOptimizacion.size()> optimiser("DAT_IRO", kSalidaOptimizacion);
  if (design.load() != 0 || optimiser.load() != 0) return falla(kRutina);

  core::Fichses& f = core::FICHSES;
  int status = 0;
  // The status decides whether the sub-blocks are looked for. A file without this block is no
  // error: the routine goes on and stores the loaded values again.
  if (BuscaBloque(f.NFENT, "*CONTROL DE LA EJECUCION", "//", "//", "TEXTO", f.IFENT, 0, status) != 0)
    return falla(kRutina);
  if (status == 0) {
    if (lee_sub_bloque(kRutina, ".>CHEQUEO DE DATOS.",
                       [&] { return Consulta().A("VA", va).A("ECO", eco).A("CHEDAT", chedat).ok(); }) != 0)
      return 1;
    if (lee_sub_bloque(kRutina, ".>SALIDA DE RESULTADOS DE DISEÑO."_l1, [&] {
          Consulta c;
          design.look_up(c);
          return c.ok();
        }) != 0)
      return 1;
    if (lee_sub_bloque(kRutina, ".>SALIDA DE RESULTADOS DE OPTIMIZACION.", [&] {
          Consulta c;
          optimiser.look_up(c);
          return c.ok();
        }) != 0)
      return 1;
    if (lee_sub_bloque(kRutina, ".>CONTROL INTERACTIVO.", [&] { return Consulta().A("REPFU", repfu).ok(); }) != 0)
      return 1;
  }

  struct Switch {
    std::string_view record;
    const std::string& value;
  };
  for (const Switch& s : {Switch{"** ERROR ** Parametro VAVI =", va}, Switch{"** ERROR ** Parametro ECO =", eco},
                          Switch{"** ERROR ** Parametro CHEDAT =", chedat}}) {
    // These three must be exactly SI or NO. REPFU is not among them; any text but "SI" sets it to
    // 0 below.
    if (s.value != "SI" && s.value != "NO") {
      error_record({s.record, s.value, " no valido"});
      return falla(kRutina);
    }
  }

  // The lists first, so that a failed write leaves the switches as they were.
  if (design.store() != 0 || optimiser.store() != 0) return falla(kRutina);
  // VA changes after the last lookup of this routine, so the lookups above ran with the earlier
  // value.
  sw.VA = va == "SI" ? 1 : 0;
  sw.ECO = eco == "SI" ? 1 : 0;
  sw.CHEDAT = chedat == "SI" ? 1 : 0;
  sw.REPFU = repfu == "SI" ? 1 : 0;
  return 0;
}

// Returns 1 when the file was read and the former data file is in place again, unlike the readers,
// where 0 is success. A reader that fails does not change this result.
int LECCONF(std::string_view file) {
  if (core::trimmed(core::padded(file, 12)).empty()) return 0;
  // The first 4 characters decide, in all lower or all upper case: "nulo.cfg" is skipped as well,
  // while "Nulo" is taken as a file name.
  const std::string_view head = file.substr(0, std::min<std::size_t>(4, file.size()));
  if (head == "nulo" || head == "NULO") return 0;

  // Names are kept whole: a path cut to a fixed width would name another file.
  const std::string name(core::trimmed(file));
  int position = 0, length = 0, code = 0;
  if (CompruebaNombreArchivo(core::padded(name, std::max<std::size_t>(100, name.size())), position, length, "SI",
                             code) != 0) {
    falla("LECCONF");
    return 0;
  }

  // A bare name (the user configuration file of the configuration) that is
  // not found as it stands lies in the parameters folder.
  std::string source = name;
  // A file found under the name as given wins over one in the folder. The two parts are joined as
  // they are, so DirParametros has to end in its separator. If neither file exists, the plain name
  // goes on to ASIGES.
  if (name.find_first_of("/\\") == std::string::npos && !core::file_exists(name) &&
      !CARPETAS.DirParametros.empty() && core::file_exists(CARPETAS.DirParametros + name))
    source = CARPETAS.DirParametros + name;

  // Copied before NFENT is assigned anew, since this is the name put back at the end.
  const std::string kept(core::trimmed(core::FICHSES.NFENT));
  int status = 0;
  ASIGES("NFENT", source, status);
  if (status != 0) return 0;

  // The text box is loaded while the blocks are read.
  core::call_hook(core::HOOKS.DiaTexto, "ABRIR", "ESPERE", std::span<const std::string>{}, 0, 0);
  if (core::padded(ParamsCP.IDPU, kCodigo) == "TOEF") LECANA();
  // A reader that fails has reported it; the others still run.
  LECOPT_SR();
  LECOPT_MO();
  LECOPT_PM();
  LECOPT_AP();
  LECOPT_SD();
  LECOPT_SO();
  // Runs last because it can change VA, which the readers above pass to their lookups.
  LECCOE();
  core::call_hook(core::HOOKS.DiaTexto, "CERRAR", "ESPERE", std::span<const std::string>{}, 0, 0);

  ASIGES("NFENT", kept, status);
  // status now holds the result of putting the former file back, and nothing about the readers.
  return status == 0 ? 1 : 0;
}

}  // namespace input
