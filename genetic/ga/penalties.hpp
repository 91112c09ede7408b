// The penalties of the genetic algorithm on structures: the constraint
// families of the general model (stress and buckling "ResT", slenderness
// "ResE", displacements "ResD") penalized by ag_restX, and the user
// constraints of a built-in problem penalized by ag_restU.
//
// ag_restX amplifies the violations of one family and turns them into a
// penalty either from one measure of the violated constraints and a
// reference value (forms "Coef", "Fobj", "Fopt"), or element by element as
// the weight the element would have to gain to satisfy its constraint (form
// "RepB").  Both are scaled by a factor of the generation, a coefficient of
// the history of the best individual and a coefficient of the share of
// invalid individuals in the population.
//
// The settings are checked once before a run (CompruebaPenalizacionesAG),
// so that nothing is refused, or warned of, per element or per evaluation.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace genetic {

inline constexpr int kMaxRestAG = 999;  // constraints of one family

// What the per-element penalty asks of the model, one element at a time.
// Each answer is true when the service answered.  The program's own answers
// come from the information services, whose array positions are registered
// once per evaluation (PreparaConsultasAG).
class ConsultasAG {
 public:
  virtual ~ConsultasAG() = default;
  virtual int num_elementos() = 0;
  virtual int num_propiedades() = 0;                     // property sets of the model
  virtual bool tipo_elemento(int e, int& t) = 0;         // 1 pinned bar, 2 rigid-jointed bar, 3 plane
  // The stress ('T') or slenderness ('E') constraint of element e (0: none).
  virtual bool restriccion(char familia, int e, int& k) = 0;
  // The kind of stress constraint k ("TENS", "PAND", ...), the buckling
  // method of k ("PANE", "PANW", "ASCE", "PANO"), the slenderness method of k.
  virtual bool clase_tension(int k, std::string& w) = 0;
  virtual bool metodo_pandeo(int k, std::string& w) = 0;
  virtual bool metodo_esbeltez(int k, std::string& w) = 0;
  // The smallest stress ('T') or slenderness ('E') constraint value of e.
  virtual bool minimo_elemento(char familia, int e, double& v) = 0;
  virtual bool propiedad(int e, int& kpg) = 0;           // property set
  virtual bool area(int e, double& a) = 0;
  virtual bool densidad(int e, double& rho) = 0;
  virtual bool longitud(int e, double& l) = 0;
  virtual bool serie(int e, std::string& tipp) = 0;      // profile series of the design property
  // The upper bound of the design variable of e's design property.
  virtual bool cota_superior(int e, double& u) = 0;
  // The exponent x of property = c A^x in the series (false: no fit).
  virtual bool exponente(std::string_view tipp, std::string_view propiedad, double& x) = 0;
  virtual bool densidad_energia(int e, double& d) = 0;   // load state 1
};

// The information services of the program, positions registered.
ConsultasAG& ConsultasProgramaAG();
// The memory orders of the services that the per-element penalty asks: the
// arrays looked up and their positions registered, so that the questions of
// one evaluation find them without a name look-up.
void PreparaConsultasAG();

// The settings of one family as the penalty reads them.
struct FamiliaAG {
  std::string_view nombre;  // "ResT", "ResE", "ResD"
  std::string_view forma;   // "RepB", "Coef", "Fobj", "Fopt"
  std::string_view medida;  // "RMV", "SRV" (first 3 characters)
  double FAC = 1.0, SUM = 1.0, EXP = 1.0, TOL = 0.0, ALFA = 0.0;
  bool DIVREST = false;
};

// What ag_restX leaves for the evaluation and the report, and the
// coefficients it adapts (in and out).
struct EstadoFamiliaAG {
  int HISTGEN = 0;
  double COEFHIST = 1.0, COEFPOB = 1.0;
  double PORINV = 50.0;  // percentage of invalid individuals of the population
  int NVIOL = 0, IMIN = 0;
  double GMIN = 0.0, GNEG = 0.0, TOLG = 0.0;
};

// Penalizes one family with the constraint values G (at most 999): P the
// family penalty (every form but "RepB"), PELEM (one entry per element,
// cleared by the caller) the per-element penalty of "RepB", GAMP (NR
// entries) the amplified values.  STATUS 10 for a form or penalty type that
// the run cannot use (refused before a run, see below), 1 when a service
// fails ("** ERROR ** En ag_restX").
void ag_restX(const FamiliaAG& f, std::span<const double> G, double fobj, double FOPTREF, int NUEVAGEN,
              EstadoFamiliaAG& s, double& P, std::span<double> GAMP, std::span<double> PELEM, ConsultasAG& q);

// The state of the user constraints that ag_restU keeps, for the report.
struct EstadoRestU {
  double COEFHIST = 1.0, COEFPOB = 1.0;
  std::array<double, kMaxRestAG> GU{};
  double GUMIN = 0.0, GUSUM = 0.0;
};
inline EstadoRestU RESTU_AG;

// Penalizes the user constraints G of a built-in problem: PU, the violated
// count NVIOL and IMIN, the history count HISTGEN (set to 0 when the
// history coefficient changes).  STATUS 1 for more than 999 constraints.
void ag_restU(std::span<const double> G, int& HISTGEN, double& PU, int NUEVAGEN, int& NVIOL, int& IMIN,
              double PORINV);

// The settings of the penalties checked once before a run: for the general
// model (toef) the form, the measure and the penalty type of each family
// that has constraints (nr: T, E, D); for a built-in problem the penalty
// type of the user constraints.  A setting the run cannot use: its notice
// and STATUS 10; 0 or 10.
int CompruebaPenalizacionesAG(bool toef, const int (&nr)[3]);

// The notices of the per-element penalty given at most once per run.
void ReiniciaAvisosPenalizacionAG();

}  // namespace genetic
