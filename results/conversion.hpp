// Conversion between the analysis data set and the program's model.
//
// The analysis data set ("Ulvo"+"90  ") holds the model as the reader left
// it and the engine's results per load state; the program's model holds the
// copies the view, the information services, the design checks and the
// optimisers read:
//
//   COOR  "Vort"+"ane "  D (NUMNUD, 3)            node coordinates by node number
//   NECU  "Vort"+"ane "  E (NUMNUD, GDLNUDO)      equation numbers by node number
//   VGRA  "Vort"+"ane "  D (NHC, 3)               gravity of each load state (0 beyond the simple ones)
//   INFE  "####"+"####"  E (NE, largest K + 4)    element records of the IEgg arrays
//   CAVT  "####"+"####"  D (NE, 3)                auxiliary points of the bars (CAgg)
//   LIBE  "####"+"####"  E (NE, 2)                end releases of the rigid-jointed bars (LNgg)
//   ESF   "####"+"####"  D (NE, NMES, NHC)        element forces of every load state
//   TEN   "####"+"####"  D (NE, 2 NMTE, NHC)      end stresses: 1..NMTE end i, NMTE+1..2 NMTE end j
//
// Node arrays have one row per node number 1 .. NUMNUD (the length of NUDI):
// row i is the node whose internal index is NUDI(i); rows of numbers not in
// use are 0.  Elements run over all groups in group order.  The program's
// COOR lives under "Vort"+"ane " so that it is never seen in place of the
// analysis COOR under the analysis prefix.
//
// An existing program array of the right type and shape is reused as it is;
// one of another shape (an earlier model) is deleted and created anew.
// None of the entries returns a status: a failure leaves its notices and
// STATUS = 1, and the caller's owner prefix is in force again on every way
// out.  The executors on plain arrays (ECID_ULVT, ECID_MKG, ECIA_ULVT,
// ECIR_MKH) copy nothing when a span is shorter than the dimensions they are
// given with (ECID_MKG then returns 1).
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace results {

// ---- model: nodes and elements ----------------------------------------------------

// "Conversión de datos ..." in the status bar, then MCID_ULVT and
// mcELEM_ULVT (the elements are converted even when the nodes failed).
void MCI_ULVT();

// Program COOR(i, c) := analysis COOR(NUDI(i), c), i = 1 .. NUMNUD.
void MCID_ULVT();
// program COOR (nnum x 3) from the analysis COOR (nu x ncu) through NUDI.
void ECID_ULVT(std::span<const std::int32_t> NUDI, std::span<const double> COOR_UL, int nu, int ncu,
               std::span<double> COOR_VT, int nnum);

// INFE, CAVT (when the model has bar groups), LIBE (when it has
// rigid-jointed groups) from the groups' IEgg, CAgg, LNgg.
void mcELEM_ULVT();
// The per-group copy: INFE(O + j, k) := IEgg(j, k), k = 1 .. K + 4; CAVT
// rows for kinds 1 and 2, LIBE rows for kind 2 (0 when LNgg is absent).
// INFE is NE x nie, LIBE and CAVT NE x 2 and NE x 3 (empty when absent);
// IGRU is 4 x NGE.  Looks the group arrays up under the analysis prefix
// (the caller restores its own).  0, or 1 after the error lines.
int ECID_MKG(int NE, std::span<std::int32_t> INFE, int nie, std::span<std::int32_t> LIBE, int NGE,
             std::span<const std::int32_t> IGRU, std::span<double> CAVT);

// Analysis COOR(NUDI(i), c) := program COOR(i, c), for the node numbers i
// of the program's COOR; the node count becomes the rows of the analysis COOR.
void MCI_VTUL();

// ---- analysis information and results -------------------------------------------

// Program NECU (by node number) and VGRA (NHC x 3) from the analysis data set.
void MCIA_ULVT();
// NECU_VT(i, k) := NECU_UL(NUDI(i), k) (0 for numbers not in use);
// VGRA_VT(s, c) := VGRA_UL(s, c) for s <= NECS, 0 above.
void ECIA_ULVT(std::span<const std::int32_t> NUDI, std::span<const std::int32_t> NECU_UL, int nu,
               int ngdl_ul, std::span<std::int32_t> NECU_VT, int nnum, int ngdl,
               std::span<const double> VGRA_UL, int nvg, std::span<double> VGRA_VT, int N, int NECS);

// "Conversión de datos ..." in the status bar; ESF and TEN of every load state.
void MCIR_ULVT();

// A result array of one load state as found in the pool: d1 x d2 values per
// element, d3 elements.  Absent: no values, not copied.
struct ResultadoEstado {
  std::span<const double> v;
  int d1 = 1, d2 = 1, d3 = 0;
  bool existe = false;
};

// What the stress copy asks of the stress laws: whether they exist, and the
// extremes of component c (1..6) of element e in state s at the first and at
// the last law point.  The stress-law module fills it while its laws are
// allocated and empties it when it releases them.
struct EnlaceLeyesTension {
  std::function<bool()> HayLeyes;
  std::function<void(int e, int s, int c, double& first, double& last)> TensExtremosElem;
};
inline EnlaceLeyesTension LEYES_TENSION;

// The loop over the load states 1 .. N: finds ESnn and TEnn under the
// analysis prefix and runs ECIR_MKH.  kinds holds the group kind of each
// element (1, 2 bars, 3 plane).  0, or 1 when a state has neither array
// (after its notices).
int MCIR_MKH(int N, int NE, int NMES, std::span<double> ESF, int NMTE, std::span<double> TEN,
             std::span<const int> kinds);
// One state s:
//   ESF(e, k, s) := value k of element e's ESnn record, k <= NMES;
//   bars:  TEN(e, j, s), TEN(e, NMTE + j, s) := the laws' end extremes while
//          the laws exist, else TEnn(j, 1, e), TEnn(j, 2, e);
//   plane: ESF(e, p, s) := TEnn(9, p, e), p = 1 .. 5 (von Mises at the centre
//          and the four integration points); TEN is not written.
// Values outside the arrays found are not copied.
void ECIR_MKH(int s, int NMES, int NE, std::span<double> ESF, int NMTE, std::span<double> TEN,
              const ResultadoEstado& ES, const ResultadoEstado& TE, std::span<const int> kinds);

}  // namespace results
