// The element stiffness step: the matrices of every element of every group,
// kept in core or streamed to the work file IERI.
//
// mrELEMS walks the element groups of the analysis data set (prefix
// "Ulvo"+"90  ") and hands each to the routine of its kind: MRBNAE pinned
// bars (truss_bar.hpp), MRBNRE rigid-jointed bars (frame_bar.hpp), MREPTD
// plane elements (plane_element.hpp).  Each group routine fills, per element
// slot c of a block of NBLOX slots, the work arrays of the pool:
//
//   kind            ML (E)      RIG (D)        third (D)        fourth (D)          fifth (D)
//   pinned bars     6 x nb      21 x nb        STRI 6 x nb      ST 6 x nb           RIL 21 x nb
//   rigid bars      12 x nb     78 x nb        STRI 12x12 x nb  ST 3x3 x nb         RIL 78 x nb
//   plane, n nodes  3n x nb     m(m+1)/2 x nb  DBST 3 x m x 4nb DBNE 3 x m x (n+1)nb ST 3x3 x nb
//
// ML holds the equation numbers of the element's degrees of freedom (NECU:
// positive free, otherwise restrained); RIG and RIL the stiffness in global
// and local axes, upper triangle packed by rows; ST the orientation; STRI the
// force-recovery matrix of a bar; DBST, DBNE the stress matrices of a plane
// element at its Gauss points and at its nodes and centre.
//
// Storage rule, the same for every reader: the matrices go to IERI when
// NGE >= 2 or NE > NBLOX (matrices_en_archivo); otherwise they stay in the
// pool after the step, element e in slot e.  IERI holds one unformatted
// record per block, blocks of all groups in group order, each record of a
// group of the same length (unused slots zero): c, the block's last element,
// m, m(m+1)/2 (four 32-bit integers), then ML (32-bit integers), RIG and the
// third, fourth and fifth arrays of the table (64-bit reals), each whole.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace analysis {

// ---- packed symmetric storage ------------------------------------------------

// 1-based position of entry (i,k), i <= k, of the upper triangle of an m x m
// matrix packed by rows: (i-1)m - (i-1)(i-2)/2 + (k-i+1).
constexpr int posicion_empaquetada(int i, int k, int m) {
  return (i - 1) * m - (i - 1) * (i - 2) / 2 + (k - i + 1);
}
// Entry (i,k) of a packed symmetric matrix, any order of i and k (1-based).
inline double entrada_empaquetada(std::span<const double> packed, int i, int k, int m) {
  return i <= k ? packed[posicion_empaquetada(i, k, m) - 1] : packed[posicion_empaquetada(k, i, m) - 1];
}

// ---- storage mode and analysis options -----------------------------------------

// The element matrices live on IERI when NGE >= 2 or NE > NBLOX.
constexpr bool matrices_en_archivo(int NGE, int NE, int NBLOX) { return NGE >= 2 || NE > NBLOX; }

// How large axial forces enter the stiffness (GFA of the analysis-type block).
enum class RigidezAxil { Ninguna, FuncionesEstabilidad /* "FEST" */, MatrizGeometrica /* "MRG" */ };

// GFA as the element routines use it: "FEST", a word starting "MRG", or none.
RigidezAxil rigidez_axil(std::string_view GFA);
// The geometric stiffness is wanted: TIPAN "NOLI" or "ESTG" and GFA "FEST" or "MRG".
bool rigidez_geometrica_pedida(std::string_view TIPAN, std::string_view GFA);

// ---- what the group routines work on ---------------------------------------------

// The model arrays and counts of one run of the step, found once.  Views
// into the pool: they stay valid while no array is moved (AMPLIA, COMPAD).
struct DatosElementos {
  int errors_unit = -1;
  std::span<const std::int32_t> NECU;  // NU x NGDL
  int NU = 0;
  int NGDL = 6;
  std::span<const std::int32_t> NUDI;  // node number -> row of COOR and NECU
  std::span<const double> COOR;        // NU x 3
  std::span<const double> LONG;        // NE
  int NE = 0;
  std::span<const double> PROM;  // NPM x NIM
  int NPM = 0, NIM = 8;
  std::span<const double> PROE;  // NPG x NIP
  int NPG = 0, NIP = 22;
  std::span<const std::int32_t> IGRU;  // 4 x NGE
  int NGE = 0;
  int ieri_unit = 0;         // unit of IERI in file mode
  bool en_archivo = false;   // file mode
  int NBLOX = 1;             // element slots per block
  // Axial forces: the option and the accumulated end forces (ESF_A, d1 x d2 x d3).
  RigidezAxil axil = RigidezAxil::Ninguna;
  bool geometrica = false;   // the geometric terms are wanted (rigidez_geometrica_pedida)
  std::span<const double> ESF_A;
  int esf_d1 = 1, esf_d2 = 1;

  // Row of COOR/NECU (1..NU) of a node number, 0 when the number names no node.
  int fila(std::int32_t node) const;
  // Value k (1-based) of element e in ESF_A, 0 when the array does not hold it.
  double esfuerzo_acumulado(int e, int k) const;
  double prom(int m, int p) const { return PROM[static_cast<std::size_t>((p - 1) * NPM + (m - 1))]; }
  double proe(int s, int p) const { return PROE[static_cast<std::size_t>((p - 1) * NPG + (s - 1))]; }
  double coor(int r, int k) const { return COOR[static_cast<std::size_t>((k - 1) * NU + (r - 1))]; }
  std::int32_t necu(int r, int k) const { return NECU[static_cast<std::size_t>((k - 1) * NU + (r - 1))]; }
};

// One element group: its number, element range, table IEgg (size x columns,
// first index fastest) and the plane data of IGRU.
struct GrupoElementos {
  int g = 0;
  int first = 1, last = 0;  // element numbers first_g .. last_g
  std::span<const std::int32_t> IE;
  int size = 0;             // rows of IEgg
  int kind = 0;             // 1 pinned bars, 2 rigid-jointed bars, 3 plane elements
  int plane_kind = 0;       // 1 plane stress, 2 plane strain
  int nodes = 2;            // nodes per element
  std::int32_t ie(int j, int col) const { return IE[static_cast<std::size_t>((col - 1) * size + (j - 1))]; }
};

// ---- the step --------------------------------------------------------------------

// The element stiffness step: 0 success, 1 failure.  Works under the analysis
// data set's prefix and restores the caller's.  A pool failure gives the
// fatal-error report (STATUS 1) and result 0; the caller's status test stops.
int mrELEMS();

// The group loop: every group to its routine, group size of the last group
// handled in group_size.  0 success, 1 failure.
int mrGruposE(const DatosElementos& d, int& group_size);

// ---- the block-storage protocol shared by the group routines ------------------------

// The work arrays of one group, created zeroed with CREA_C and found; the
// group routines fill slot c (1-based) of each.  In file mode a block is
// written when it is full or the group ends, then cleared; at the end of the
// group the arrays are deleted.  In core mode they stay in the pool.
class BloqueElementos {
 public:
  // kind 1, 2 or 3, nodes per element (plane), NBLOX; fails (false) on a
  // pool failure, after the fatal-error report with the routine's name.
  bool crea(int kind, int nodes, int NBLOX, std::string_view routine);
  // Called after element e was filled in slot c: writes and clears the block
  // when it is full or e is the group's last.  0, or 1 after a write error
  // (the "SEGUIR" notice given); a pool failure reports and returns 2.
  int cierra_elemento(const DatosElementos& d, int e, int last);
  // End of the group: deletes the arrays in file mode (2 on a pool failure).
  int termina(const DatosElementos& d);

  int slot() const { return c_; }    // slot of the current element (after siguiente)
  int siguiente() { return ++c_; }   // next slot
  int m() const { return m_; }       // degrees of freedom per element
  int mm() const { return mm_; }     // m(m+1)/2

  // Slot views (slot c, 1-based).
  std::span<std::int32_t> ML(int c) const;
  std::span<double> RIG(int c) const;
  std::span<double> RIL(int c) const;   // bars only
  std::span<double> ST(int c) const;    // 6 (pinned) or 9 values
  std::span<double> STRI(int c) const;  // bars: 6 or 144 values
  std::span<double> DBST(int c) const;  // plane: 3 x m x 4 values
  std::span<double> DBNE(int c) const;  // plane: 3 x m x (n+1) values

 private:
  int kind_ = 0, nodes_ = 0, nb_ = 1, m_ = 0, mm_ = 0, c_ = 0;
  std::string routine_;
  std::int32_t* ml_ = nullptr;
  double* rig_ = nullptr;
  double* ril_ = nullptr;
  double* st_ = nullptr;
  double* stri_ = nullptr;
  double* dbst_ = nullptr;
  double* dbne_ = nullptr;
  std::size_t n_st_ = 0, n_stri_ = 0, n_dbst_ = 0, n_dbne_ = 0, n_ril_ = 0;
};

// ---- reading IERI back -----------------------------------------------------------

// One record of IERI, decoded.  The arrays keep the record's full length
// (nb slots); slot k of each belongs to element last - c + k.
struct BloqueIERI {
  int c = 0;      // elements in this block
  int last = 0;   // number of the block's last element
  int m = 0;      // degrees of freedom per element
  int mm = 0;     // m(m+1)/2
  std::vector<std::int32_t> ML;  // m x nb
  std::vector<double> RIG;       // mm x nb
  std::vector<double> tercera;   // STRI (bars) or DBST (plane)
  std::vector<double> cuarta;    // ST (bars) or DBNE (plane)
  std::vector<double> quinta;    // RIL (bars) or ST (plane)
  int first() const { return last - c + 1; }
};

// Lengths in values of the five arrays of a record of a group of the kind
// (1, 2, 3), nodes per element and block size nb: ML, RIG, third, fourth, fifth.
std::array<std::size_t, 5> longitudes_bloque(int kind, int nodes, int nb);

// Reads the next record of IERI on the unit.  fields = 6 decodes fields 1 to
// 6 only (what the assembly needs), 9 all of them.  0, -1 at the end of the
// file, the I/O status of a failed read, or core::kIoBadRecord when the
// record is not one of a group of that kind, nodes and block size.
int lee_bloque_IERI(int unit, int kind, int nodes, int nb, BloqueIERI& block, int fields = 9);

}  // namespace analysis
