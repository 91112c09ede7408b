// The genetic algorithm's settings and run state (PARAM_AG).
//
// The settings are the group "&GA ... /" of a design problem's data file,
// read when a problem whose execution type is "OPT_AG" is loaded
// (LecDatosAG); the active design variables then become the algorithm's
// parameters (LimVarAG).  The run state is what the routines of a run share:
// the bit strings and decoded values of parents and children, fitness and
// results per individual, their ranked copies, the best designs and the
// counters.  It is program-wide data of fixed size (the limits below), not
// pool arrays; the report of the algorithm reads it after a run.
//
// Indices follow the algorithm's own numbering: individuals 1 .. NPOPSIZ,
// parameters 1 .. NPARAM, bits 1 .. NCROM.  A chromosome is one column of a
// bit matrix (kMaxCrom bits, each 0 or 1); a value matrix holds kMaxParam
// values per individual.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/namelist.hpp"

namespace genetic {

inline constexpr int kMaxPob = 500;     // individuals
inline constexpr int kMaxParam = 60;    // parameters
inline constexpr int kMaxCrom = 1800;   // bits of a chromosome
inline constexpr int kMaxGen = 1500;    // generations of a run (its history)
inline constexpr int kMaxPosibles = 1 << 30;  // most possible values of a parameter
inline constexpr int kItemsGrupoAG = 122;     // settings of the group "GA"

using BitAG = std::uint8_t;
using ListaParam = std::array<double, kMaxParam>;
using ListaParamE = std::array<int, kMaxParam>;
using ListaPob = std::array<double, kMaxPob>;
using ListaPobE = std::array<int, kMaxPob>;

struct ParamAG {
  ParamAG();

  // ---- core settings ----
  int NRESTRT = 0;      // accepted and echoed
  int NPOPSIZ = 0;      // population size, 1 .. 500
  double PMUTATE = 0;   // jump-mutation probability per bit of a child
  int MAXGEN = 0;       // generations, 0 .. 1500
  int IDUM = 0;         // seed; negative reseeds the generator at the next run
  bool RECAI = false;   // setting of the GA command
  double PCROSS = 0;    // crossover probability (of a pair, or of each bit when uniform)
  int ISELECT = 0;      // selection scheme: 1 binary tournament
  int IELITE = 0;       // 0 none, 1 best, 2 best valid, 3 both
  int ICREEP = 0;       // creep mutation on when not 0
  double PCREEP = 0;    // creep probability per parameter of a child
  int IUNIFRM = 0;      // 1 uniform crossover, else single point
  int INICHE = 0;       // 1 fitness sharing
  int ISKIP = 0;        // first individual to evaluate; not 0: a single evaluation
  int IEND = 0;         // last individual to evaluate (0: the last)
  int NCHILD = 0;       // children per pair, 1 or 2
  int NPARAM = 0;       // parameters: the active design variables
  ListaParam PARMIN{}, PARMAX{};  // bounds of each parameter
  ListaParamE NPOSIBL{};          // possible values of each parameter
  int NOWRITE = 0;                // 0 writes the mutation and adjustment lines
  ListaParamE NICHFLG{};          // weight of each parameter in the niching distance
  int MICROGA = 0;                // 1 micro-GA
  int KOUNTMX = 0;                // MAXGEN after reading
  double MINDIFFRAC = 0;          // micro-GA convergence: fraction of differing bits
  std::string TIPODISC;           // "REAL" or "ENT ": conversion of discrete codes (4)
  double MINVDP = 0;              // least property value of a present bar
  bool REPALLMODEL = false;       // redraw the model after each evaluation
  bool IMAGENESGENS = false;      // picture of the main window after each generation

  // ---- filter ----
  bool FILTERI = false, FILTERC = false, FILTERM = false;  // filter by origin
  bool FILTERCS = false;  // a crossover child against its parents' mean
  bool FILTERMS = false;  // a mutated child against the child before the mutation
  int MINBARS = 0;
  std::string TIPOFILTERI, TIPOFILTERC, TIPOFILTERM;  // 12
  int MITERFILTERI = 0, MITERFILTERC = 0, MITERFILTERM = 0;

  // ---- penalties of the families T, E, D and of the user constraints ----
  std::string TIPOFT, TIPORT, TIPOFE, TIPORE, TIPOFD, TIPORD;  // 4
  double FACT = 0, EXPT = 0, TOLT = 0, ALFAT = 0;
  double FACE = 0, EXPE = 0, TOLE = 0, ALFAE = 0;
  double FACD = 0, EXPD = 0, TOLD = 0, ALFAD = 0;
  double FACU = 0, EXPU = 0, TOLU = 0;
  double EXPF = 0;
  int TIPOPEN = 0;
  bool DIVRESTT = false, DIVRESTE = false, DIVRESTD = false, DIVRESTU = false;
  double SUMT = 0, SUME = 0, SUMD = 0;
  bool MODEFIC = false, PENACEL = false;

  // ---- adaptive penalty coefficients ----
  bool PENCP = false, PENCPP = false;
  double CPINI = 0;
  double ALPHA0 = 0, BETA1 = 0, BETA2 = 0;
  int DVINC = 0;
  double TOLCP1 = 0, FACCP1 = 0, TOLCP2 = 0, FACCP2 = 0;
  double COEFCPMIN = 0, COEFCPPMIN = 0, COEFCPMAX = 0, COEFCPPMAX = 0;
  double PORINFVAL = 0, PORSUPVAL = 0;
  bool PORVALDIN = false;
  double BANDA = 0;
  bool AJUSTEDEDN_T = false, AJUSTEDEDN_D = false;
  bool PEND = false;
  double COEFPD = 0, EXPPD = 0;
  bool PENRZK = false;
  double MAXCOEFRZK = 0;
  double BETA1M = 0, BETA2M = 0;

  // ---- population fitness adjustment ----
  bool PENDNV = false;
  std::string TIPOFUNREF;  // 12: reference level (1:8) and subtracted value (9:12)
  double ALPHADNV = 0, COEFDNV = 0;
  bool PENDDNV = false;
  bool PENRP = false;
  double ALPHARP0 = 0, WRP = 0, LANDARP = 0, PORDVALRP = 0;

  // ---- parameter study and pictures of the GA command ----
  bool TOPTIMAG = false;
  int NINIXT = 0, NFINXT = 0, NINIYT = 0, NFINYT = 0, INCXT = 0, INCYT = 0;
  std::string PARST;  // 100
  int NREPE = 0, NREPI = 0;
  bool IMAGENESOPTS = false;

  // ---- run state ----
  ListaParamE NBITS{};    // bits of each parameter
  int NCROM = 0;          // chromosome length
  ListaParam VALMIN{};    // value of code 0
  ListaParam PASOVAL{};   // step between consecutive codes
  ListaParam RANGOVAL{};  // PARMAX - PARMIN
  std::array<std::string, kMaxParam> TDISAG;  // discretisation type of each parameter (4)
  std::vector<BitAG> CROMPAD, CROMHIJ;   // bit strings of parents and children, one column each
  std::vector<double> VALPAD, VALHIJ;    // decoded values, one column each
  ListaPob AJUSTE{};     // fitness (Fp between the evaluation and the scaling)
  ListaPob FPPOB{};      // Fp of each parent after the adjustment, shuffled with AJUSTE
  ListaPob FOBJPOB{}, PENPOB{};
  ListaPob PENTPOB{}, PENEPOB{}, PENDPOB{};
  ListaPob COMPLPOB{};   // compliance, rounded to single precision
  ListaPobE VALIDOPOB{};
  int HAYVALIDO = 0;
  ListaPob FOBJORD{}, PENORD{}, FPORD{}, COMPLORD{};  // in fitness order
  ListaPobE VALIDOORD{};
  ListaParam XAG{};      // work vector of decoded values
  int IGEN = 0, IPOBACT = 0;
  double MEJORAJ = 0;  int IMEJOR = 0;
  double MEJORAJV = 0; int IMEJORV = 0;
  double FPMEJOR = 0, FOBJMEJORV = 0;
  double FPMIN1 = 0, CAJUSTE = 0;
  double FVOPT = 0;  int GENFVOPT = 0, POSFVOPT = 0;
  double FPMEDIA = 0, FOBJMEDIA = 0, FVMEDIAGEN = 0;
  double AJUSTEMEDIO = 0;                // mean fitness of the last generation, for the report
  std::vector<BitAG> TOPOAG;             // topology table of the filter, kMaxPob x kMaxParam
  int NEVALAG = 0, NFILTAG = 0, NEVALGRF = 0;
  bool EvalPoblacion = false;            // the evaluation is one of a generation's (EvalOut), not the filter's or the report's
  int NEJECAG = 0;                       // runs of the current parameter study
  // State of the population fitness adjustment and what it leaves for the report.
  double LAMBDARP = 1, ERP = 1, FACRP = 1;
  double FPMEDREF = 0, PORPENREF = 0, DESPDNV1 = 0, DESPDNV2 = 0;
  // History of the run, one entry per generation.
  std::vector<int> HistGen;
  std::vector<double> HistMedia, HistMejor, HistFobj;
  // Notices given once per run by the conversion of discrete codes.
  bool AvisoEsp1 = false, AvisoTipoDisc = false;

  // Element accessors, 1-based.
  BitAG& crompad(int k, int j) { return CROMPAD[idx(k, j, kMaxCrom)]; }
  BitAG& cromhij(int k, int j) { return CROMHIJ[idx(k, j, kMaxCrom)]; }
  double& valpad(int i, int j) { return VALPAD[idx(i, j, kMaxParam)]; }
  double& valhij(int i, int j) { return VALHIJ[idx(i, j, kMaxParam)]; }
  BitAG& topoag(int p, int i) { return TOPOAG[idx(i, p, kMaxParam)]; }
  static std::size_t idx(int row, int col, int rows) {
    return static_cast<std::size_t>(col - 1) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row - 1);
  }
};
inline ParamAG PARAM_AG;

// Column j of a bit matrix (kMaxCrom bits) or of a value matrix (kMaxParam values).
std::span<BitAG> ColumnaBits(std::vector<BitAG>& m, int j);
std::span<double> ColumnaValores(std::vector<double>& m, int j);

// The state at program start: every setting 0 (blank) or at its default,
// no run.
void IniParamAG();

// The 122 settings of the group as the group reader sees them, in the order
// in which the group is echoed.
std::array<input::EntradaGrupo, kItemsGrupoAG> EntradasAG();

// Reads the group "GA" of the data file (FICHSES.IFENT): the defaults (the
// settings without one keep the previous load's value), the group, its echo
// to the results and evolution files, KOUNTMX = MAXGEN, the micro-GA
// settings.  STATUS 0 (also without the group: its notice, the defaults);
// 1 a faulty group or more than 500 individuals; 2 more than 60
// parameters.  The other settings are checked by the run.
void LecDatosAG();

// The checks of the settings that size a run: NPOPSIZ 1 .. 500, MAXGEN
// 0 .. 1500, NCHILD 1 or 2, ISKIP and IEND 0 .. NPOPSIZ and, with
// parametros, NPARAM 0 .. 60 and NPOSIBL 2 .. 2^30 for every parameter.  The
// first one that fails: a notice and STATUS 1; the result 1, else 0.
int CompruebaParamsAG(bool parametros);

// The parameters from the active design variables of the problem ("ICPD",
// "I_VDIS", "DMIN", "DMAX", "TDIS"): NPARAM, PARMIN, PARMAX and TDISAG.
// More than 60: the box "Error LimVarAG", the fatal report and NPARAM 0.
void LimVarAG();

// The evolution-output switch of the program state (ESTADO.SalidaAG).
bool SalidaAG();
// One record of the evolution file (nothing while it is not open).
void EscEvolucionAG(std::string_view line);
// A text in one part of the status bar.
void BarraEstadoAG(int part, std::string_view text);

}  // namespace genetic
