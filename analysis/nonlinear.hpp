// The nonlinear incremental analysis (TIPAN "NOLI"): one load case applied in
// load increments, the tangent stiffness formed again before every increment
// with large displacements (GD "SI": the coordinates follow the accumulated
// displacements) and large axial forces (GFA "FEST" or "MRG": geometric terms
// from the accumulated element forces).  A tangent stiffness that is not
// positive definite undoes the last increment and halves the increment; the
// analysis ends at the final load factor FACM or at the critical load factor,
// once the increment cannot shrink any further.
//
// UlvoNL runs the preparatory steps of the driver's flags and dispatches by
// METAN: "INCR" to UlvoNLInc (here, followed on the dialog 140 through the
// hook core::HOOKS.dia_AnalisisNL), "INC1" and "INC2" to UlvoNLIncV
// (critical_factor.hpp).  The working arrays are those of nonlinear_state.hpp.
//
// On every way out, normal or not, the model is given back as it was
// entered: the initial coordinates, the case's own load vector, the two
// solver notice switches and TIPAN "NOLI"; the case keeps the accumulated
// displacements and element forces as its DE and ES.  An analysis that was
// abandoned, cancelled or failed leaves no results flag raised.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace analysis {

// State of the nonlinear analysis, shared with its dialog and the evolution
// window; it lives from the start of one nonlinear analysis to the start of
// the next.  The increment Δλ is ESTADO_ANALISIS.DeltaLambda (read by the
// element-force recovery) and the critical load factor ESTADO_ANALISIS.FactorCritico.
struct EstadoAnalisisNL {
  double Lambda = 0.0;        // accumulated load factor λ
  int Incrementos = 0;        // completed load increments
  int Paso = 0;               // step number
  int MaxPasos = 100;         // most steps: max(10·NINC, 100)
  int PararEnPaso = 1;        // the dialog does not wait up to this step ...
  int PararEnIncremento = 1;  // ... nor up to this increment
};
inline EstadoAnalisisNL ESTADO_NL;

// The nonlinear analysis for ULVOAN (prefix of the analysis data set set or
// set here): numbering (flag 1), matrix parameters (flag 2), load vectors
// (flag 4), then, with flag 7, the method of METAN.  A failure leaves STATUS
// 1; with report 0 it is also reported fatally ("UlvoNL").
void UlvoNL(int report);

// The "INCR" method on the load case NEC.  0 when it ended (normally, by the
// user from the dialog, or with STATUS set), 1 when the element matrices, a
// copy of the element forces, the coordinate update or a recovery failed.
int UlvoNLInc();

// Title of the dialog, 50 characters, from GD and GFA.
std::string TituloAnalisisNL(std::string_view GD, std::string_view GFA);

// ---- what the two incremental methods share ----------------------------------------

// GFA asks for large axial forces ("FEST" or a word starting "MRG").
bool fuerzas_axiales();

// NINC, FACM and the load case NEC (INCR) or 1 (INC1, INC2) are usable; else
// an error notice and false.
bool parametros_NL_validos(int load_case);

// Watches the message pump while a nonlinear analysis runs: a STATUS that a
// pump call turns from 0 to another value is the user's (or a command's)
// stop, told apart from the failures the steps report through STATUS.
class VigilanciaBomba {
 public:
  VigilanciaBomba();
  ~VigilanciaBomba();
  VigilanciaBomba(const VigilanciaBomba&) = delete;
  VigilanciaBomba& operator=(const VigilanciaBomba&) = delete;
  bool interrumpido() const { return interrumpido_; }
  // One call of the message pump at the start of a step, so that a run of
  // many small steps still serves "Finalizar proceso actual"; true when the
  // user stopped the process there.
  bool atiende() const;

 private:
  bool interrumpido_ = false;
  std::shared_ptr<std::function<void()>> previa_;  // the pump it wraps
};

// What a nonlinear analysis changes in the model, given back on every way
// out: the initial coordinates (COOR_0), the case's own load vector
// (CARGA_T), TIPAN, the silenced notice switches; the working arrays go, the
// case keeps DESP_A and ESF_A as its DE and ES.  A normal end sets the
// critical load factor; any other end clears the results flags.  The
// destructor ends abnormally when termina was not called.
class CierreNL {
 public:
  // routine names a pool failure's fatal report; temporales are deleted at
  // the end; silencia clears the two solver notice switches now; convierte
  // carries the model and results over to the program's model at the end.
  CierreNL(std::string_view routine, int load_case, std::vector<std::string> temporales, bool silencia,
           bool convierte);
  ~CierreNL();
  CierreNL(const CierreNL&) = delete;
  CierreNL& operator=(const CierreNL&) = delete;
  // The end; always 0 (a pool failure gives the fatal-error report).
  int termina(bool normal, double lambda);

 private:
  std::string routine_, VC_, DE_, ES_;
  std::vector<std::string> temporales_;
  bool silencia_, convierte_;
  std::string tipan_;
  int avisos_analisis_, avisos_pivote_;
  bool hecho_ = false;
};

// Outcome of one solver step inside a nonlinear analysis.
enum class SalidaPaso {
  Correcta,     // done
  Inestable,    // the stiffness is singular or not positive definite: the step fails
  Interrumpida, // the user stopped the process (STATUS kept)
  Fallida,      // the step failed (reported)
};

// A run of the linear sequence with the order given and TIPAN "LINE" (report
// 0), TIPAN "NOLI" again after it.  A singular or ill-conditioned stiffness
// is Inestable, with STATUS cleared.  With recover_with_factor the element
// forces (flag 8) are recovered after the sequence with TIPAN "NOLI", so
// that the bars' fixed-end terms are scaled by the increment Δλ as the
// nodal loads are.
SalidaPaso secuencia_lineal_NL(std::string_view order, const VigilanciaBomba& pump, bool recover_with_factor);

// Assembly of the tangent stiffness: Inestable when the assembly's own
// checks (an ill-conditioned diagonal) set STATUS, which is cleared.
SalidaPaso ensamblaje_NL(const VigilanciaBomba& pump);

// Triangularisation of the tangent stiffness with the pivot-report flag
// given: any failure flag above 0 is Inestable (loss of positive definiteness).
SalidaPaso triangulacion_NL(const VigilanciaBomba& pump, int pivot_report);

// Clears every results flag: an analysis that did not end leaves no results.
void resultados_no_validos();

}  // namespace analysis
