// The genetic algorithm's settings: their defaults, the group "GA" of the
// data file, its checks, and the parameters made from the design variables.
#include "genetic/ga/param_ag.hpp"

#include <algorithm>
#include <string_view>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "platform/message_box.hpp"

namespace genetic {

using namespace core::literals;

namespace {

// Loads, checks and completes the genetic algorithm's settings, which live in the one global
// PARAM_AG. LecDatosAG sets the defaults and lets the group reader write over them through the
// views that EntradasAG builds on the fields; the same views then produce the echoes in the output
// files. LimVarAG replaces the number of parameters, their bounds and their types with those of
// the active design variables in the pool, so it has to follow the load for its values to stand.
// CompruebaParamsAG refuses what a run cannot use. Refusals are reported by a notice and STATUS.
constexpr std::string_view kGrupo = "GA";
constexpr int kAnchoAviso = 70;

// Shows a single setting as a list of one, so scalars and arrays fit the same kind of entry. The
// span owns nothing and points at the field itself.
template <class T>
std::span<T> one(T& v) {
  return std::span<T>(&v, 1);
}

// The settings that have a default take it; the others keep their value.
void pon_defectos(ParamAG& p) {
  p.NRESTRT = 0;
  p.IDUM = -10000;
  p.RECAI = true;
  p.ISELECT = 1;
  p.IELITE = 0;
  p.IUNIFRM = 0;
  p.INICHE = 0;
  p.ISKIP = 0;
  p.IEND = 0;
  p.NCHILD = 1;
  // With every flag at 1, switching niching on needs no further setting; nichoAG refuses a list of
  // zeros.
  p.NICHFLG.fill(1);
  p.MICROGA = 0;
  // Does not outlast a complete load: LecDatosAG sets KOUNTMX to MAXGEN after reading the group.
  p.KOUNTMX = 5;
  p.MINDIFFRAC = 0.05;
  p.TIPODISC = "ENT ";
  p.MINVDP = 0.0;
  p.REPALLMODEL = false;
  p.IMAGENESGENS = false;

  p.FILTERI = p.FILTERC = p.FILTERM = false;
  p.FILTERCS = p.FILTERMS = false;
  p.MINBARS = 0;
  // Text settings keep a fixed width, here 12, equal to the one given in EntradasAG; a new default
  // must be padded to match.
  p.TIPOFILTERI = p.TIPOFILTERC = p.TIPOFILTERM = core::padded("No", 12);
  p.MITERFILTERI = p.MITERFILTERC = p.MITERFILTERM = 10;

  p.MODEFIC = p.PENACEL = false;

  p.PENCP = p.PENCPP = false;
  p.ALPHA0 = p.BETA1 = p.BETA2 = 1.0;
  p.TOLCP1 = 0.001;
  p.FACCP1 = 1.0;
  p.TOLCP2 = 0.01;
  p.FACCP2 = 1.0;
  p.COEFCPMIN = p.COEFCPPMIN = 1.0;
  p.COEFCPMAX = p.COEFCPPMAX = 1000000.0;
  p.PORINFVAL = 0.4;
  p.PORSUPVAL = 0.6;
  p.PORVALDIN = false;
  p.BANDA = 0.2;
  p.AJUSTEDEDN_T = p.AJUSTEDEDN_D = false;
  p.PEND = false;
  p.COEFPD = p.EXPPD = 1.0;
  p.PENRZK = false;
  p.MAXCOEFRZK = 100.0;
  p.BETA1M = p.BETA2M = 1.0;

  p.PENDNV = false;
  p.TIPOFUNREF = "LiMiMeFVFObj";
  p.ALPHADNV = 0.0;
  p.COEFDNV = 1.0;
  p.PENDDNV = true;
  p.PENRP = false;
  p.ALPHARP0 = 0.05;
  p.WRP = 0.1;
  p.LANDARP = 0.0;
  p.PORDVALRP = 5.0;

  p.TOPTIMAG = false;
  p.NINIXT = p.NFINXT = p.NINIYT = p.NFINYT = 0;
  p.INCXT = p.INCYT = 1;
  p.PARST = core::padded("PCPM", 100);
  p.NREPE = p.NREPI = 1;
  p.IMAGENESOPTS = true;
}

void escribe(int unit, const std::vector<std::string>& lines) {
  // A unit of zero or less stands for no file, and the text is dropped without an error.
  if (unit <= 0) return;
  for (const std::string& l : lines) core::write_record(unit, l);
}

// A notice of several lines, each cut or padded to one width.
void aviso(std::string_view mode, std::vector<std::string> lines) {
  for (std::string& l : lines) l = core::padded(l, kAnchoAviso);
  core::AVISOS(mode, lines, kAnchoAviso, static_cast<int>(lines.size()));
}

// What the reader's error number means, for the notice of a faulty group.
std::string texto_error(const input::LecturaGrupo& r) {
  switch (r.iostat) {
    case input::kGrupoNombre:
      return std::string("   No es un parámetro del grupo: "_l1) + r.nombre;
    case input::kGrupoValor:
      return std::string("   Valor no válido de "_l1) + r.nombre;
    case input::kGrupoDemasiados:
      return "   Demasiados valores de " + r.nombre;
    default:
      // The name can be empty when the fault belongs to no particular item; the notice then speaks
      // of the group.
      return "   Error de sintaxis en " + (r.nombre.empty() ? std::string("el grupo") : r.nombre);
  }
}

// The refusal of a setting outside the range the run can use.
int rechaza(std::string_view name, int value, int lo, int hi) {
  core::AVISOS_T("ATENCION", core::fmt("(' ERROR datos AG: ',A,'= ',I11,' no válido (',I0,' .. ',I0,')')"_l1,
                                       {name, value, lo, hi}));
  core::STATUS = 1;
  // Returned so that a check can report, set STATUS and leave in one statement.
  return 1;
}

}  // namespace

// The bit and value matrices have one column more than the largest population. It gives room to
// the j + 1 that seleccionAG and crosovr write for a second child when j is the last individual of
// a full population.
ParamAG::ParamAG()
    : CROMPAD(static_cast<std::size_t>(kMaxCrom) * (kMaxPob + 1), 0),
      CROMHIJ(static_cast<std::size_t>(kMaxCrom) * (kMaxPob + 1), 0),
      VALPAD(static_cast<std::size_t>(kMaxParam) * (kMaxPob + 1), 0.0),
      VALHIJ(static_cast<std::size_t>(kMaxParam) * (kMaxPob + 1), 0.0),
      TOPOAG(static_cast<std::size_t>(kMaxParam) * kMaxPob, 0),
      HistGen(kMaxGen, 0),
      HistMedia(kMaxGen, 0.0),
      HistMejor(kMaxGen, 0.0),
      HistFobj(kMaxGen, 0.0) {
  // The texts get their fixed widths of 4, 12 and 100 blanks here, so even those without a default
  // have their full length before a group is read.
  for (std::string* s : {&TIPODISC, &TIPOFT, &TIPORT, &TIPOFE, &TIPORE, &TIPOFD, &TIPORD}) *s = std::string(4, ' ');
  for (std::string* s : {&TIPOFILTERI, &TIPOFILTERC, &TIPOFILTERM, &TIPOFUNREF}) *s = std::string(12, ' ');
  PARST = std::string(100, ' ');
  TDISAG.fill(std::string(4, ' '));
}

// Column j counts from 1 and spans kMaxCrom bits, of which the first NCROM are in use: j = 3
// starts at 2 * kMaxCrom. The result is a view, valid while the vector is not resized.
std::span<BitAG> ColumnaBits(std::vector<BitAG>& m, int j) {
  return std::span<BitAG>(m).subspan(static_cast<std::size_t>(j - 1) * kMaxCrom, kMaxCrom);
}

// The same layout as the bits with kMaxParam values per column, so a step of NPARAM would land in
// the wrong individual.
std::span<double> ColumnaValores(std::vector<double>& m, int j) {
  return std::span<double>(m).subspan(static_cast<std::size_t>(j - 1) * kMaxParam, kMaxParam);
}

void IniParamAG() {
  // A fresh object also empties the population and the histories. LecDatosAG does not do this, so
  // there a setting without a default keeps what an earlier load gave it.
  PARAM_AG = ParamAG{};
  pon_defectos(PARAM_AG);
}

std::array<input::EntradaGrupo, kItemsGrupoAG> EntradasAG() {
  ParamAG& p = PARAM_AG;
  // Each entry points into PARAM_AG, so reading a value stores it with no further step. The
  // optional last number is the width of a text and must agree with the padding used elsewhere.
  // The array's length is kItemsGrupoAG, which has to change together with the list.
  return {{{"NRESTRT", one(p.NRESTRT)},
           {"NPOPSIZ", one(p.NPOPSIZ)},
           {"PMUTATE", one(p.PMUTATE)},
           {"MAXGEN", one(p.MAXGEN)},
           {"IDUM", one(p.IDUM)},
           {"RECAI", one(p.RECAI)},
           {"PCROSS", one(p.PCROSS)},
           {"ISELECT", one(p.ISELECT)},
           {"IELITE", one(p.IELITE)},
           {"ICREEP", one(p.ICREEP)},
           {"PCREEP", one(p.PCREEP)},
           {"IUNIFRM", one(p.IUNIFRM)},
           {"INICHE", one(p.INICHE)},
           {"ISKIP", one(p.ISKIP)},
           {"IEND", one(p.IEND)},
           {"NCHILD", one(p.NCHILD)},
           {"NPARAM", one(p.NPARAM)},
           {"PARMIN", std::span<double>(p.PARMIN)},
           {"PARMAX", std::span<double>(p.PARMAX)},
           {"NPOSIBL", std::span<int>(p.NPOSIBL)},
           {"NOWRITE", one(p.NOWRITE)},
           {"NICHFLG", std::span<int>(p.NICHFLG)},
           {"MICROGA", one(p.MICROGA)},
           {"KOUNTMX", one(p.KOUNTMX)},
           {"TIPOFT", one(p.TIPOFT), 4},
           {"TIPORT", one(p.TIPORT), 4},
           {"FACT", one(p.FACT)},
           {"EXPT", one(p.EXPT)},
           {"TOLT", one(p.TOLT)},
           {"ALFAT", one(p.ALFAT)},
           {"TIPOFE", one(p.TIPOFE), 4},
           {"TIPORE", one(p.TIPORE), 4},
           {"FACE", one(p.FACE)},
           {"EXPE", one(p.EXPE)},
           {"TOLE", one(p.TOLE)},
           {"ALFAE", one(p.ALFAE)},
           {"TIPOFD", one(p.TIPOFD), 4},
           {"TIPORD", one(p.TIPORD), 4},
           {"FACD", one(p.FACD)},
           {"EXPD", one(p.EXPD)},
           {"TOLD", one(p.TOLD)},
           {"ALFAD", one(p.ALFAD)},
           {"FACU", one(p.FACU)},
           {"EXPU", one(p.EXPU)},
           {"TOLU", one(p.TOLU)},
           {"EXPF", one(p.EXPF)},
           {"TIPOPEN", one(p.TIPOPEN)},
           {"PENCP", one(p.PENCP)},
           {"PENCPP", one(p.PENCPP)},
           {"PENDNV", one(p.PENDNV)},
           {"TIPOFUNREF", one(p.TIPOFUNREF), 12},
           {"ALPHADNV", one(p.ALPHADNV)},
           {"COEFDNV", one(p.COEFDNV)},
           {"PENDDNV", one(p.PENDDNV)},
           {"CPINI", one(p.CPINI)},
           {"ALPHA0", one(p.ALPHA0)},
           {"BETA1", one(p.BETA1)},
           {"BETA2", one(p.BETA2)},
           {"DVINC", one(p.DVINC)},
           {"DIVRESTT", one(p.DIVRESTT)},
           {"DIVRESTE", one(p.DIVRESTE)},
           {"DIVRESTD", one(p.DIVRESTD)},
           {"DIVRESTU", one(p.DIVRESTU)},
           {"SUMT", one(p.SUMT)},
           {"SUME", one(p.SUME)},
           {"SUMD", one(p.SUMD)},
           {"TIPODISC", one(p.TIPODISC), 4},
           {"TOLCP1", one(p.TOLCP1)},
           {"FACCP1", one(p.FACCP1)},
           {"TOLCP2", one(p.TOLCP2)},
           {"FACCP2", one(p.FACCP2)},
           {"MODEFIC", one(p.MODEFIC)},
           {"MINVDP", one(p.MINVDP)},
           {"MINDIFFRAC", one(p.MINDIFFRAC)},
           {"REPALLMODEL", one(p.REPALLMODEL)},
           {"FILTERI", one(p.FILTERI)},
           {"FILTERC", one(p.FILTERC)},
           {"FILTERM", one(p.FILTERM)},
           {"FILTERCS", one(p.FILTERCS)},
           {"FILTERMS", one(p.FILTERMS)},
           {"MINBARS", one(p.MINBARS)},
           {"TIPOFILTERI", one(p.TIPOFILTERI), 12},
           {"MITERFILTERI", one(p.MITERFILTERI)},
           {"TIPOFILTERC", one(p.TIPOFILTERC), 12},
           {"MITERFILTERC", one(p.MITERFILTERC)},
           {"TIPOFILTERM", one(p.TIPOFILTERM), 12},
           {"MITERFILTERM", one(p.MITERFILTERM)},
           {"PORINFVAL", one(p.PORINFVAL)},
           {"PORSUPVAL", one(p.PORSUPVAL)},
           {"PEND", one(p.PEND)},
           {"COEFPD", one(p.COEFPD)},
           {"EXPPD", one(p.EXPPD)},
           {"TOPTIMAG", one(p.TOPTIMAG)},
           {"NINIXT", one(p.NINIXT)},
           {"NFINXT", one(p.NFINXT)},
           {"INCXT", one(p.INCXT)},
           {"NINIYT", one(p.NINIYT)},
           {"NFINYT", one(p.NFINYT)},
           {"INCYT", one(p.INCYT)},
           {"PARST", one(p.PARST), 100},
           {"PENRZK", one(p.PENRZK)},
           {"MAXCOEFRZK", one(p.MAXCOEFRZK)},
           {"BETA1M", one(p.BETA1M)},
           {"BETA2M", one(p.BETA2M)},
           {"NREPE", one(p.NREPE)},
           {"NREPI", one(p.NREPI)},
           {"COEFCPMIN", one(p.COEFCPMIN)},
           {"COEFCPMAX", one(p.COEFCPMAX)},
           {"COEFCPPMIN", one(p.COEFCPPMIN)},
           {"COEFCPPMAX", one(p.COEFCPPMAX)},
           {"PORVALDIN", one(p.PORVALDIN)},
           {"BANDA", one(p.BANDA)},
           {"AJUSTEDEDN_T", one(p.AJUSTEDEDN_T)},
           {"AJUSTEDEDN_D", one(p.AJUSTEDEDN_D)},
           {"PENACEL", one(p.PENACEL)},
           {"IMAGENESGENS", one(p.IMAGENESGENS)},
           {"IMAGENESOPTS", one(p.IMAGENESOPTS)},
           {"PENRP", one(p.PENRP)},
           {"ALPHARP0", one(p.ALPHARP0)},
           {"WRP", one(p.WRP)},
           {"LANDARP", one(p.LANDARP)},
           {"PORDVALRP", one(p.PORDVALRP)}}};
}

// Stops at the first setting refused, so one call gives at most one notice. With parametros false,
// the number of parameters and their possible values are left unchecked.
int CompruebaParamsAG(bool parametros) {
  const ParamAG& p = PARAM_AG;
  // The population size is settled first because it is the upper limit of the ISKIP and IEND
  // checks.
  if (p.NPOPSIZ < 1) return rechaza("npopsiz", p.NPOPSIZ, 1, kMaxPob);
  if (p.NPOPSIZ > kMaxPob) {
    core::AVISOS_T("ATENCION", core::fmt("(' ERROR: npopsiz= ',I6,' > indmax=  ',I6)", {p.NPOPSIZ, kMaxPob}));
    core::STATUS = 1;
    return 1;
  }
  if (p.MAXGEN < 0 || p.MAXGEN > kMaxGen) return rechaza("maxgen", p.MAXGEN, 0, kMaxGen);
  if (p.NCHILD < 1 || p.NCHILD > 2) return rechaza("nchild", p.NCHILD, 1, 2);
  if (p.ISKIP < 0 || p.ISKIP > p.NPOPSIZ) return rechaza("iskip", p.ISKIP, 0, p.NPOPSIZ);
  if (p.IEND < 0 || p.IEND > p.NPOPSIZ) return rechaza("iend", p.IEND, 0, p.NPOPSIZ);
  if (!parametros) return 0;
  // Must come before the loop, which indexes NPOSIBL up to NPARAM.
  if (p.NPARAM < 0 || p.NPARAM > kMaxParam) return rechaza("nparam", p.NPARAM, 0, kMaxParam);
  for (int i = 1; i <= p.NPARAM; ++i) {
    // A parameter needs at least two possible values; the notice names the one at fault by its
    // number, as in nposibl(3).
    const int n = p.NPOSIBL[static_cast<std::size_t>(i - 1)];
    if (n < 2 || n > kMaxPosibles) return rechaza(core::fmt("('nposibl(',I0,')')", {i}), n, 2, kMaxPosibles);
  }
  return 0;
}

void LecDatosAG() {
  ParamAG& p = PARAM_AG;
  // 1. The defaults.
  core::STATUS = 0;
  pon_defectos(p);
  // These are views of the settings and not copies, so the second echo below shows the changed
  // KOUNTMX without a new list.
  const std::array<input::EntradaGrupo, kItemsGrupoAG> entries = EntradasAG();

  // 2. The first group "GA" of the data file.
  const int unit = core::FICHSES.IFENT;
  // Starts as "group not found", so a data file that is missing, closed or cannot be rewound ends
  // like a file without the group: a notice, and the defaults stay.
  input::LecturaGrupo r{-1, false, {}};
  if (unit > 0 && core::unit_is_open(unit) && core::rewind_unit(unit) == 0) {
    r = input::LeeGrupoUnidad(unit, kGrupo, entries);
    // Leaves the file at its start for whoever reads it next.
    core::rewind_unit(unit);
  }

  // 3. The group as it now stands, on the results file.
  escribe(core::FICHSES.IFSAL, input::TextoGrupo(kGrupo, entries));

  // 4, 5. A faulty group ends the load; a missing one leaves the defaults.
  if (r.iostat > 0) {
    aviso("SEGUIR", {std::string("En lectura de datos del Algoritmo Genético"_l1),
                     core::fmt("('   En lectura de NML: iostat = ',I5)", {r.iostat}), texto_error(r), ""});
    // By now the settings are already on the results file, so the state that led to the failure
    // can be seen there.
    core::STATUS = 1;
    return;
  }
  if (r.iostat < 0) core::AVISOS_T("SEGUIR", "Fin del archivo durante la lectura del NAMELIST del algoritmo genético"_l1);

  // 6, 7.
  p.KOUNTMX = p.MAXGEN;
  // Differs from the first echo in KOUNTMX, now equal to MAXGEN. Both echoes come before the
  // micro-GA's changes and so show what the data asked for.
  escribe(core::FICHSES.IFEVD, input::TextoGrupo(kGrupo, entries));

  // 8, 9. Sizes beyond the run state.
  if (p.NPOPSIZ > kMaxPob) {
    // Called for its notice and its STATUS of 1; the result is not needed, since the size is
    // already known to be too large.
    CompruebaParamsAG(false);
    return;
  }
  if (p.NPARAM > kMaxParam) {
    core::AVISOS_T("SEGUIR", core::fmt("(' ERROR datos AG: nparam= ',I3,' > nparmax=  ',I3)", {p.NPARAM, kMaxParam}));
    // Too many parameters leave STATUS 2, which tells this case from the other refusals of the
    // load, which leave 1.
    core::STATUS = 2;
    return;
  }
  // 10. The micro-GA's own settings.
  if (p.MICROGA == 1) {
    // Overrides whatever the group gave. Without mutation, new variety comes from the restarts of
    // microAG, which draw the population again.
    p.PMUTATE = 0.0;
    p.PCREEP = 0.0;
    p.ISELECT = 1;
    p.IELITE = 1;
    p.INICHE = 0;
    p.NCHILD = 1;
    // Uniform crossover then swaps about half of the bits, while the single-point kind takes place
    // for every pair.
    p.PCROSS = p.IUNIFRM != 0 ? 0.5 : 1.0;
  }
  // The other settings a run cannot use (no population, as without the
  // group) are refused by the run, so that the model still loads.
}

bool SalidaAG() { return core::ESTADO.SalidaAG != 0; }

void EscEvolucionAG(std::string_view line) {
  // Callers need not ask whether there is an evolution file; without one the line is dropped.
  if (core::FICHSES.IFEVD > 0) core::write_record(core::FICHSES.IFEVD, line);
}

void BarraEstadoAG(int part, std::string_view text) {
  core::call_hook(core::HOOKS.EscBarraEstado, part, "TEXTO", text, 0);
}

void LimVarAG() {
  ParamAG& p = PARAM_AG;
  // Each call is written as "return fallo()", so the function ends there even if the error call
  // comes back.
  const auto fallo = [] { core::ErrorIrrecuperable("LimVarAG"); };
  int picpd = 0, pvdis = 0;
  if (core::BUSCA("ICPD", picpd) != 0 || core::BUSCA("I_VDIS", pvdis) != 0) return fallo();
  // The third element of ICPD is the number of variables defined, the same one the graphs take as
  // c3.
  const int nvd = core::IA(picpd)[2];
  // The flags are the third column of I_VDIS, whose rows may be more than
  // the variables defined.
  int filas = 0, nc = 0, np = 0, words = 0;
  std::string type;
  // Three columns and no more variables than rows keep every index of the flag loop inside the
  // table.
  if (core::TAMANO("I_VDIS", filas, nc, np, type, words) != 0 || nc < 3 || nvd > filas) return fallo();
  std::vector<int> activas;
  // The table lies column after column, so the third starts at 2 * filas: with 8 rows, the flag of
  // variable 3 is element 18. The step is the number of rows, not of variables.
  for (int j = 1; j <= nvd; ++j)
    if (core::IA(pvdis)[static_cast<std::size_t>(2 * filas + j - 1)] == 1) activas.push_back(j);
  p.NPARAM = static_cast<int>(activas.size());
  if (p.NPARAM > kMaxParam) {
    // No count above the limit stays behind to overrun the 60-entry lists.
    p.NPARAM = 0;
    platform::message_box("Error LimVarAG", "Número excesivo de variables"_l1, platform::BoxIcon::Stop);
    return fallo();
  }
  // The bounds and types of every variable, as many as each array holds.
  const auto elementos = [](std::string_view name) {
    int nf = 0, c = 0, l = 0, w = 0;
    std::string t;
    // A table that cannot be sized counts as empty, and the length checks below then refuse it if
    // there are variables.
    if (core::TAMANO(name, nf, c, l, t, w) != 0) return std::size_t{0};
    return static_cast<std::size_t>(std::max(nf, 0)) * static_cast<std::size_t>(std::max(c, 0)) *
           static_cast<std::size_t>(std::max(l, 0));
  };
  std::vector<double> dmin(elementos("DMIN")), dmax(elementos("DMAX"));
  // Each type takes 8 characters in the table, of which the first 4 are kept.
  std::vector<char> tdis(elementos("TDIS") * 8, ' ');
  // Every table must cover all nvd variables, not just the active ones, because the copy below
  // indexes it by original variable number.
  if (core::LECMDD("DMIN", dmin) != 0 || core::LECMDD("DMAX", dmax) != 0 || core::LECMDA("TDIS", tdis, 8) != 0 ||
      dmin.size() < static_cast<std::size_t>(nvd) || dmax.size() < static_cast<std::size_t>(nvd) ||
      tdis.size() < 8 * static_cast<std::size_t>(nvd))
    return fallo();
  for (std::size_t k = 0; k < activas.size(); ++k) {
    // k is the parameter's position among the active variables and j the variable's own: with
    // flags 0, 1, 1 there are two parameters, and the first takes its bounds from variable 2.
    const auto j = static_cast<std::size_t>(activas[k] - 1);
    p.PARMIN[k] = dmin[j];
    p.PARMAX[k] = dmax[j];
    p.TDISAG[k] = std::string(tdis.data() + 8 * j, 4);
  }
}

}  // namespace genetic
