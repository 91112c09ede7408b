// The frame of the built-in design problems: problems whose whole model
// lives in the program's code instead of a frame or finite-element model.
//
// A design problem whose identifier IDPU begins "CIM" (tower foundations)
// or "VA" (plate girders) is read by its own reader, evaluated by its own
// routine and drawn by its own geometry:
//
//   IDPU    reader       evaluation   drawing      object
//   "CIM2"  Datos_Cim2   Efda_CIM2    DibujoCim2   stepped footing under a lattice tower
//   "VA10"  DATOS_VA10   Efda_VA10    DibujoVA10   welded plate girder
//
//   "CIM5"  Datos_Cim5   Efda_CIM5    Dibujo_CIM5  separate-legs foundation, plate, step and shaft
//
// Every reader ends the same way (FijaDimensiones): ICPD(1) the number of
// constraints, ICPD(2) 0, ICPD(3) the number of design variables, and the
// thirteen response-function scalars of st_memoria_repfuns, all under the
// prefix in force (the design load's "####"+"####").
//
// The evaluation routines are called by the optimisers' evaluation
// processor with nineteen arguments, in this order (arrays as spans over
// the pool's evaluation arrays; IRES, IDFO and IDRES hold one state flag
// per value, > 0 asking for it, -1 marking one computed):
//    1 NVD    number of design variables (ICPD(3))
//    2 VDIS   design-variable values
//    3 NRES   number of constraints (ICPD(1)), leading dimension of DRES
//    4 NREI   ICPD(2)
//    5 FOBJ   objective, written when asked for
//    6 IFOB   its flag, not changed
//    7 REST   constraint values, 8 IRES their flags
//    9 DFOB   objective derivatives, 10 IDFO their flags
//   11 DRES   constraint derivatives (NRES x NVD, column after column),
//   12 IDRES  their flags
//   13..16    requests (non-zero: compute) of the objective, the
//             constraints, the objective derivatives, the constraint
//             derivatives
//   17 ILLA   state word of the evaluation orders, passed through
//   18 print code of the evaluation orders
//   19 unit of the results file
// The built-in problems compute no derivatives: a derivative request leaves
// DFOB, DRES and their flags alone, so that the optimiser takes finite
// differences.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace problems {

// The load states of the tower-foundation problems: the actions of the
// tower on its foundation at ground level (Fx, Fy, Fz in kp; Mx, My, Mz in
// kp*m), rows 1..NHIP of the table.  Filled by the foundations' readers
// from their ">CARGAS" section, read by their constraints.
inline constexpr int kMaxEstadosCarga = 15;
struct CargasCim {
  int NHIP = 0;         // number of load states
  int NHIP_lectura = 0; // the count as read, before it is checked
  std::array<std::array<double, 6>, kMaxEstadosCarga> CARGAS{};  // [state][Fx, Fy, Fz, Mx, My, Mz]
};
inline CargasCim CARGAS_CIM;

// Reads the data of the built-in problem named by IDPU (called by the
// design load after the control block): STATUS 0 when read, 1 when the
// identifier names no built-in problem (notice " ** ERROR ** en Datos_PU")
// or its reader failed.
void Datos_PU();

// Checks the design variables of the built-in problem named by IDPU, read
// after its data: a variable that gives a size (a span, a thickness, a
// height) must be positive at its start and at both bounds, one that may
// vanish (an offset, the stiffener's height) not negative.  A variable
// that cannot be: the notice "<problem>: la magnitud <name> (variable <v>)
// ha de ser positiva" (or "no negativa") with its values, mode
// "ATENCION_NoA", then the fatal report of the problem's reader.
void Variables_PU();

// Variable v of a built-in problem, the quantity `name` of `problem`, is
// positive (or, with zero_allowed, not negative) at its start and its
// bounds; otherwise the notice above and the fatal report under `reader`.
bool VariablePositiva(std::string_view problem, std::string_view reader, std::string_view name, int v,
                      bool zero_allowed);

// Creates (or clears) the response-function scalars NREST, NVGU, NRGU,
// TFUN, NVP, NVG, NVM, NPD, NRT, NRE, NRD, NREG and LPESOM; NREST = NRGU =
// constraints, NVGU = variables, every other count 0, LPESOM false.  A pool
// failure gives the fatal report "st_memoria_repfuns".
void st_memoria_repfuns(int constraints, int variables);

// The common end of a built-in reader: ICPD(1..3) := constraints, 0,
// variables (ICPD made when missing) and st_memoria_repfuns.  A pool
// failure gives the fatal report under the reader's name; false then.
bool FijaDimensiones(std::string_view reader, int constraints, int variables);

// ---- the labelled lines of a "*PARAMETROS DE DISEÑO" block -----------------

// One data line of a built-in problem's parameters, read through the
// data-line reader: every value is preceded by a label word, which is
// skipped unread (only its place counts), so value k is item 2k.  A line
// that lacks a value, or holds a word where a number belongs, is refused:
// the reader then gives its fatal report.
class LineaParametros {
 public:
  // Reads the next line and checks that it holds n labelled values; false
  // when no line can be read or it holds fewer items.
  bool lee(int n);
  // Reads the next line of n unlabelled values (items 1..n).
  bool lee_sin_etiquetas(int n);
  // Value k as a number; false when it is not one.
  bool numero(int k, double& v) const;
  bool entero(int k, int& v) const;
  // Value k as a word, its first `width` characters blank-padded.
  std::string palabra(int k, std::size_t width) const;

 private:
  int paso_ = 2;  // items per value
};

// ---- the sections of a "*PARAMETROS DE DISEÑO" block -----------------------

// How a step of a built-in reader ended: read; a header absent; a line that
// cannot be taken; a failure of the block service.
enum class Lectura { Ok, Falta, Datos, Servicio };

// Finds a header in the data file with the block service (the notice of an
// absent one on), forward from the current line and then from the start,
// or from the start of the file only.
Lectura BuscaSeccion(std::string_view header, bool desde_el_principio = false);

// Writes the error record of a data line of the section that cannot be
// taken; Lectura::Datos.
Lectura LineaMal(std::string_view seccion);

// The values of one data line, in order: a number, an integer, or a word
// kept to its first `ancho` characters.
struct Palabra {
  std::string* destino;
  std::size_t ancho;
};
using Campo = std::variant<double*, int*, Palabra>;

// Reads the next line of the section into the fields: labelled (label,
// value, label, value ...) or, with etiquetas false, values only.
Lectura LeeCampos(std::string_view seccion, std::initializer_list<Campo> campos, bool etiquetas = true);

// The echo of a reader's data on the results unit: lines of 2 blanks, a
// label in 39 columns and its value.
class EcoDatos {
 public:
  explicit EcoDatos(int unit) : unit_(unit) {}
  void blanco();
  void texto(std::string_view t);                                             // (2X,A)
  void valor(std::string_view label, double v, std::string_view unit = "");   // F10.3 and the unit
  void entero(std::string_view label, int v, std::string_view form);          // form "I10", "I5" ...
  void palabra(std::string_view label, std::string_view w);                   // A10
  void exponente(std::string_view label, double v, std::string_view unit);    // E12.5 and the unit

 private:
  int unit_;
};

// ---- values of the constraints ---------------------------------------------

// a / b with the divisor kept at least 1e-14 away from zero (its sign kept).
double cociente(double a, double b);
// x >= xmin as (x - xmin) / max(xmin, 1e-14); x <= xmax as 1 - x / xmax.
double minimo(double x, double xmin);
double maximo(double x, double xmax);

}  // namespace problems
