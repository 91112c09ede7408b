// Element forces and stresses of the simple load states, and the reading of
// the element matrices back that every recovery step shares.
//
// meste runs in force mode ("ESFU": the bars' end forces ESnn) or in stress
// mode ("TENS": the plane elements' stresses TEnn, then the nodal stresses
// TNnn, plane_stresses.hpp).  Per state nn:
//
//   ESnn (D, ncomp x 2 x NE)  ncomp 12 with rigid-jointed groups, else 2;
//     pinned bar e:  (1,1,e) = -N, (1,2,e) = +N (N tension positive),
//                    (2,1,e) = N^2/(2 A^2 E) in single precision (at least
//                    the smallest normal float), (2,2,e) = 0;
//     rigid bar e:   (1..12,1,e) = FX1 FY1 FZ1 MX1 MY1 MZ1 FX2 .. MZ2, the
//                    forces acting on the bar at its ends, local axes.
//   TEnn (D, 10 x (M+5) x NE)  M the most nodes of a plane element.
//
// The element matrices are those the element step left (element_matrices.hpp):
// in core the pool arrays ML, RIG, STRI, ST, DBST, DBNE (one group, slot =
// place in the group), otherwise the records of IERI, one per block of NBLOX
// elements, groups in order.  Both are read through LectorElementos with the
// same slot rule.  Every step works under the analysis prefix and restores
// the caller's on every way out.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "analysis/element_matrices.hpp"
#include "analysis/load_vectors.hpp"

namespace analysis {

// ---- the element matrices, read back ------------------------------------------------

// The arrays of a slot a kernel reads.
enum ArraysElemento : unsigned {
  kArrML = 1u,
  kArrRIG = 2u,
  kArrSTRI = 4u,
  kArrST = 8u,
  kArrDBST = 16u,
  kArrDBNE = 32u,
};

// The element matrices of one group, element after element.  A slot counter
// k and the block count nb start at NBLOX; for each element in order, when k
// has reached nb, k becomes 1 and (file mode) the next record is read, nb
// from it; otherwise k grows by 1.  The equation numbers of every slot are
// checked against -NR..NEQ before any kernel uses them.
class LectorElementos {
 public:
  // A group of kind 1, 2 or 3 with `nodes` per element; in file mode the
  // records come from `unit`.
  LectorElementos(int kind, int nodes, int NBLOX, bool en_archivo, int unit, int NEQ, int NR);

  // In core: finds the pool arrays of `arrays` (ArraysElemento bits) for a
  // group of count elements.  false when one is missing, has another shape
  // or too few slots, or holds an equation number out of range.
  bool en_memoria(unsigned arrays, int count);
  // Moves to element e: 0; the read status of the record (-1 at the end of
  // the file); core::kIoBadRecord for a record that is not e's block or
  // holds an equation number out of range.
  int siguiente(int e);

  int slot() const { return k_; }
  int bloque() const { return nb_; }  // elements of the current block
  int m() const { return m_; }        // degrees of freedom per element
  // Views of the current slot.
  std::span<const std::int32_t> ML() const { return {ml_ + off(0), len_[0]}; }
  std::span<const double> RIG() const { return {rig_ + off(1), len_[1]}; }
  std::span<const double> STRI() const { return {stri_ + off(2), len_[2]}; }   // bars
  std::span<const double> ST() const;                                          // 6 or 9
  std::span<const double> DBST() const { return {dbst_ + off(2), len_[2]}; }   // plane: 3 x m x 4
  std::span<const double> DBNE() const { return {dbne_ + off(3), len_[3]}; }   // plane: 3 x m x (n+1)
  // The whole location block of the current record or of the pool (diagnostics).
  std::span<const std::int32_t> bloque_ML() const { return {ml_, ml_total_}; }

 private:
  std::size_t off(int a) const { return static_cast<std::size_t>(k_ - 1) * len_[static_cast<std::size_t>(a)]; }
  bool valida_ML(int slots) const;

  int kind_, nodes_, nblox_, unit_, NEQ_, NR_, m_;
  bool archivo_;
  int k_, nb_;
  std::array<std::size_t, 5> len_{};  // values per slot: ML, RIG, third, fourth, fifth
  BloqueIERI bloque_;
  const std::int32_t* ml_ = nullptr;
  const double *rig_ = nullptr, *stri_ = nullptr, *st_ = nullptr, *dbst_ = nullptr, *dbne_ = nullptr;
  std::size_t ml_total_ = 0;
};

// Reads past the records of a group of count elements (file mode).  0, or
// the read status of the record that failed.
int salta_registros_grupo(int unit, int count, int NBLOX);

// The element matrices are on IERI (the storage rule of the element step).
bool recuperacion_en_archivo();

// The three lines of a failed read of IERI on the errors file: the heading,
// "    Fallo en lectura del archivo IERI (unidad " unit ")" and the elements
// e .. e + nb - 1 of the block that element e needed (nb at most NBLOX and
// the elements left up to last).
void mensaje_lectura_IERI(std::string_view head, int unit, int e, int last, int NBLOX);

// ---- what the recovery steps read ---------------------------------------------------

// One element group of IGRU with its element range and table IEgg.
struct GrupoRecuperacion {
  int g = 0;
  int kind = 0;        // 1 pinned bars, 2 rigid-jointed bars, 3 plane elements
  int count = 0;       // elements of the group
  int plane_kind = 0;  // 1 plane stress, 2 plane strain
  int nodes = 2;       // nodes per element
  int first = 1, last = 0;
  TablaE IE;           // IEgg: count rows, nodes + 4 columns
  // Column col of the row of element e (first .. last); 0 beyond the table.
  std::int32_t ie(int e, int col) const;
};

// Group g (1-based) of IGRU; first is the number of its first element.
GrupoRecuperacion grupo_igru(const TablaE& IGRU, int g, int first);

// The element values the recovery reads, with the orders of the element
// information service that answer them.
enum class DatoElemento {
  Longitud,  // "LONG", "AREA": LONG(e), a bar's length or a plane element's area
  Seccion,   // "A", "ESPB": PROE(property set, 1), a bar's area or a plane element's thickness
  Modulo,    // "E": PROM(material, 1)
  Poisson,   // "Nu": PROM(material, 3)
  Peso,      // "Rho": PROM(material, 4)
};

// Value of element e of group grp (material in column nodes + 1 of IEgg,
// property set in column nodes + 2).  false when a number names no row (v
// is then left as it was).
bool valor_elemento(const GrupoRecuperacion& grp, int e, DatoElemento dato, const TablaD& PROM,
                    const TablaD& PROE, const TablaD& LONG, double& v);
// The same by the service's order: "LONG", "AREA", "A", "ESPB", "E", "Nu",
// "Rho" (trailing blanks ignored); false for any other order.
bool valor_elemento(const GrupoRecuperacion& grp, int e, std::string_view order, const TablaD& PROM,
                    const TablaD& PROE, const TablaD& LONG, double& v);

// Entry (i, j, e) of a three-index table of the pool (first index fastest).
inline double& entrada3(const TablaD& t, int i, int j, int e) {
  return t.p[(static_cast<std::size_t>(e - 1) * static_cast<std::size_t>(t.nc) + static_cast<std::size_t>(j - 1)) *
                 static_cast<std::size_t>(t.nf) +
             static_cast<std::size_t>(i - 1)];
}

// ---- the step --------------------------------------------------------------------------

// The element forces and stresses driver: mode "ESFU" or "TENS".  ok (set
// to 1 by the caller) is cleared on failure.  report 1: a failure is left
// to the caller's summary; report 0: STATUS := 1 and the notice "En Cálculo
// de Esfuerzos y Tensiones".  Stress mode in a model with no plane
// elements returns at once.
void meste(std::string_view mode, int& ok, int report);

// Dimensions of ESnn (ncomp x nend) and TEnn (tcomp x npts) for the name
// "Esfuerzos" or "Tensiones" from the NGE groups of IGRU.  0, or 1 after
// the notices for a group of unknown kind (STATUS := 1).
int ESNFNC(std::string_view name, const TablaE& IGRU, int NGE, int& ncomp, int& nend, int& tcomp, int& npts);

// A loaded-bar list of a state (NAnn/FAnn or NRnn/FRnn) and its running
// pointer p, kept through all the groups of the state.
struct ListaBarrasCargadas {
  TablaE N;    // ascending element numbers
  TablaD F;    // filas x n fixed-end forces
  int n = 0;   // entries
  int p = 1;   // next entry
};

// Element data of one run of the recovery over a state.
struct EstadoRecuperacion {
  std::string name;           // "Esfuerzos" or "Tensiones"
  int s = 0;                  // load state
  std::span<const double> D;  // DEnn (NEQ values; empty when NEQ = 0)
  TablaD ES;                  // ESnn (ncomp x nend x NE) or empty
  TablaD TE;                  // TEnn (10 x npts x NE) or empty
  TablaD PROM, PROE, LONG;
  double factor = 1.0;        // fixed-end terms: 1, or Δλ in the nonlinear analysis
  int unit = 0;               // IERI in file mode
  bool en_archivo = false;
  int NE = 0, NEQ = 0, NR = 0, NBLOX = 1;
};

// The axial forces of a pinned-bar group into ESnn, with the fixed-end
// terms of NAnn/FAnn.  0, or 1 after its message (STATUS := 1 and the
// notice "En bnaee" when the area or the modulus cannot be had).
int bnaee(const EstadoRecuperacion& st, const GrupoRecuperacion& grp, LectorElementos& lector,
          ListaBarrasCargadas& lista);
// The twelve end forces of a rigid-jointed group into ESnn, with the
// fixed-end forces of NRnn/FRnn added.  0, or 1 after its message.
int bnree(const EstadoRecuperacion& st, const GrupoRecuperacion& grp, LectorElementos& lector,
          ListaBarrasCargadas& lista);

}  // namespace analysis
