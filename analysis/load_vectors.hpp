// Load vectors of the simple load cases, and what the four load
// contributions share.
//
// MCVCAR builds, for every simple load case nn, the load vector VCnn (one
// double per equation, global axes; max(NEQ, 1) entries) as the sum, in this
// order, of the nodal point loads and the self weight (nodal_loads.hpp), the
// bar loads (bar_loads.hpp) and the thermal loads (thermal_loads.hpp).
// Along the way the bar and thermal loads leave the loaded-bar lists of the
// case, from which the element forces are completed later:
//
//   NAnn (E, n)       pinned bars with loads, element numbers strictly ascending
//   FAnn (D, 2 x n)   their axial fixed-end forces, end 1 and end 2
//   NRnn (E, n)       rigid-jointed bars with loads, strictly ascending
//   FRnn (D, 12 x n)  their local fixed-end forces, end 1 then end 2, each
//                     N, Vy, Vz, T, My, Mz, already corrected for releases
//
// Fixed-end forces are the forces the clamped ends exert on the bar; the
// equivalent nodal loads in VCnn are these turned to global axes and negated.
// The counts go to rows 5 (pinned) and 6 (rigid) of TICA.  A copy VCnnA is
// kept when NBANDA x NEQ <= 60000 (the element-matrix query shows it).
//
// Everything works under the analysis data set's prefix.  The arrays read:
// TICA (6 x NECS), NECU (NU x 6), NUDI, and those of each contribution.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "analysis/assembly.hpp"
#include "core/format.hpp"

namespace analysis {

// The copy VCnnA is made when NBANDA x NEQ <= LIMCOP (assembly.hpp), the
// limit of the assembled-matrix copy Kred.

// ---- pool tables ---------------------------------------------------------------

// A named array of the pool seen as a table, first index fastest, 1-based.
// The view stays valid while the pool moves no array (AMPLIA, COMPAD).
template <class T>
struct Tabla {
  T* p = nullptr;
  int nf = 0, nc = 0, np = 0;

  std::size_t size() const {
    return static_cast<std::size_t>(nf) * static_cast<std::size_t>(nc) * static_cast<std::size_t>(np);
  }
  bool vacia() const { return p == nullptr; }
  // Entry (i, j) of the first two dimensions.
  T& operator()(int i, int j = 1) const {
    return p[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nf) + static_cast<std::size_t>(i - 1)];
  }
  // Entry k (1-based) of the whole array.
  T& at(std::size_t k) const { return p[k - 1]; }
  std::span<T> span() const { return {p, size()}; }
};
using TablaE = Tabla<std::int32_t>;
using TablaD = Tabla<double>;

// Outcome of looking an array up.
enum class Busqueda { Encontrada, Ausente, FalloPool };

// Finds an array of type "E" (integers) or "D" (doubles).  An array of
// another type counts as absent; a pool failure is FalloPool (nothing
// reported: the caller gives the fatal-error report with its own name).
Busqueda busca_tabla(std::string_view name, TablaE& t);
Busqueda busca_tabla(std::string_view name, TablaD& t);

// Name of member nn of a family ("VC", 3 -> "VC03").
std::string nombre_familia(std::string_view stem, int nn);

// ---- messages --------------------------------------------------------------------

// One formatted line on the errors unit of the problem.
void linea_error(std::string_view format, std::initializer_list<core::FmtArg> items);
// Lines on the errors unit, as they stand.
void lineas_error(std::initializer_list<std::string_view> lines);
// A notice of several lines in mode "SEGUIR" (blank-padded to one width).
void aviso_seguir(std::initializer_list<std::string> lines);
// Text into part 6 of the status bar.
void texto_estado(std::string_view text);

// ---- loaded-bar lists ---------------------------------------------------------------

// Counts and capacities of the loaded-bar lists of one case.  The arrays of a
// kind are created at its first loaded bar with the capacity estimate c
// (TICA(3,i) + TICA(4,i), each counted when positive).
struct ListasBarrasCargadas {
  int c = 0;              // capacity estimate
  int nA = 0, capA = 0;   // NAnn/FAnn: count and capacity (0: not created)
  int nR = 0, capR = 0;   // NRnn/FRnn
  TablaE NA;  // capA entries
  TablaD FA;  // 2 x capA
  TablaE NR;  // capR entries
  TablaD FR;  // 12 x capR
};

// Outcome of the insertion rule.
enum class Insercion { Hecha, Desordenada, Llena };

// Inserts element e into the ascending list L (count m, capacity L.size())
// with its force columns F (rows values each): found, appended, or inserted
// in order, moving the later entries with their columns; a new column starts
// at zero.  p := the position (1-based).  Desordenada when the list is out
// of order; Llena when e is new and the list is at its capacity.
Insercion inserta_barra(std::span<std::int32_t> L, std::span<double> F, int rows, int& m, int e, int& p);

// ---- one simple load case -------------------------------------------------------------

// What the contributions of one case share: the case, the equation numbers,
// the node numbering, the load vector and the loaded-bar lists.
struct CasoCarga {
  int i = 0;               // simple load case, 1..NECS
  TablaE NECU;             // NU x NGDL
  TablaE NUDI;             // node number -> internal index
  int NU = 0;
  std::span<double> VC;    // VCnn
  TablaE TICA;             // 6 x NECS
  ListasBarrasCargadas listas;

  // Internal index (1..NU) of a node number; 0 when it names no node.
  int fila(std::int64_t node) const;
  // Adds v to the equation of degree of freedom d (1..6) of internal node j
  // when it is free (restrained ones become reactions later).
  void suma(int j, int d, double v) const;
};

// Creates (cleared) or finds the list pair of pinned (kind 1) or rigid
// (kind 2) bars of the case.  0, or 1 after the fatal-error report with the
// routine's name.
int prepara_listas(CasoCarga& caso, int kind, std::string_view routine);

// Inserts bar M into the list of its kind; p := its column.  0; or 1 after
// reporting a list out of order (out_of_order gives the detail line) or
// above its capacity.
int lista_barra(CasoCarga& caso, int kind, int M, int g, int& p, std::string_view out_of_order);

// ---- the step -----------------------------------------------------------------------------

// Builds VCnn (and VCnnA) of every simple load case: 0 success, 1 failure.
// Pumps the messages first and does nothing when STATUS is then not 0.
int MCVCAR();

// The load vector and the loaded-bar lists of case i; 0 or 1.  VCnn exists
// (cleared) when it is called.
int CVCAR(int i);

}  // namespace analysis
