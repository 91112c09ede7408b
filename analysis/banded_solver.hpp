// Banded triangularisation K = L·D·Lᵀ of the assembled stiffness matrix, in
// core on the single block BLOQUES.rga or out of core block by block through
// the work files RIBL (assembled blocks), AUX1/AUX2 (blocks that have
// received part of their updates) and RITB (the factor, read by the solution).
//
// Block layout (the engine's own, the same in rga/rgb and in every work file):
// a block holds NEQB consecutive equations; row r (equation e = (b-1)·NEQB + r)
// keeps its NBANDA band terms together,
//
//     X(r, k) = K(e, e + k - 1)   at index (r - 1)·NBANDA + (k - 1)   (pos_banda)
//
// so a row of the upper band (= a column of the lower band, LAPACK's 'L' band
// storage with LDAB = NBANDA) is contiguous and every update of the
// factorisation is a contiguous axpy or a small dense rank-k product.  Rows
// past NEQ in the last block stay zero.  After the factorisation X(r, 1) is
// the pivot d_e and X(r, k), k > 1, the multiplier L(e + k - 1, e) (the term
// divided by d_e); a term of a row whose pivot failed the test is left
// undivided.  The pool copy "Kred" keeps the column layout (pos_kred).
//
// Profile LOCO (pool array "LOCO", NEQB + NBANDA - 1 integers per block):
// entry i covers the block's column i (global column e1 + i - 1).  Its
// candidate rows run from top(i) = max(1, i - NBANDA + 1) down to
// min(i, NEQB); LOCO(i) is the first row holding a non-zero term of that
// column counted from top(i) (1 = top(i) itself), or the lowest candidate
// when all are zero.  Rows above it hold zeros before and after the
// factorisation: every kernel skips them (loco_primera_fila gives the row).
//
// Work-file records (unformatted, sequential, one per block in block order):
// RIBL, AUX1, AUX2: the NEQB·NBANDA doubles of a block; RITB: the factorised
// block followed by its LOCO (NEQB + NBANDA - 1 32-bit integers), one record.
//
// Pivot test: a pivot d that is not at least TolPivote (1.0E-14; a NaN fails
// too) sets the singular flag and is reported (AvisoPivote); its row then
// takes no part in the reduction of the rows below it.  Every pivot is tested
// when its own column is reached, in core and out of core.
#pragma once

#include <cstdint>
#include <span>

namespace analysis {

// Reports to the errors file only (AvisosPivote off) allowed in one program run.
inline constexpr int kMaxInformesPivoteArchivo = 100;
// Pivot reports of one call of a kernel (FacAA per block, FacAB per pair).
inline constexpr int kMaxInformesPivoteKernel = 20;

// State of the pivot reports kept for the program run.
struct EstadoPivotes {
  int InformesArchivo = 0;  // reports written to the errors file only
};
inline EstadoPivotes ESTADO_PIVOTES;

// Following blocks that the band of a block's rows reaches: (NBANDA - 2)/NEQB + 1
// (integer division truncating towards zero).
constexpr int bloques_alcanzados(int NEQB, int NBANDA) { return (NBANDA - 2) / NEQB + 1; }

// ---- steps ---------------------------------------------------------------------

// The triangularisation step (sizes from SISTEMA and TAMMODELO, prefix set by
// the caller).  ierr 0 success, 1 file failure (already reported), 2 some
// pivot below the tolerance; ok := 0 on failure; report 0 makes a failure
// fatal (ErrorIrrecuperable "MTRIAN").  pivot_report 1 reports every small
// pivot, 0 only the first pivot of a block and exactly zero pivots met again.
// PivMin is the smallest pivot of the matrix.  In core the factor stays in
// BLOQUES.rga with "LOCO"; out of core in RITB (closed), RIBL consumed.
void MTRIAN(double& PivMin, int& ok, int report, int& ierr, int pivot_report);

// Gives back the buffers that every thread keeps from the factorisation of
// a wide band (its copies of panels and packed products); the next
// factorisation makes them again.  Called by the thread that factorises,
// with no factorisation running.
void libera_buffers_factorizacion();

// Factorises the blocks 1..NBLOQS: in core rga is the matrix; out of core
// rga and rgb are the block buffers (NEQB·NBANDA each), the blocks come from
// RIBL and the AUX units f and g (exchanged in place) and go to RITB.  LOCO
// holds NEQB + NBANDA - 1 entries.  0 success (also when interrupted), 1
// failure: ierr 1 file failure (reported), 2 some pivot below the tolerance.
int ETRIAN(std::span<double> rga, std::span<double> rgb, double TolPivote, double& PivMin,
           int ribl_unit, int ritb_unit, std::span<std::int32_t> LOCO, int NEQ, int NEQB,
           int NBANDA, int NBLOQS, int nbq, int& aux_f, int& aux_g, int pivot_report, int& ierr);

// ---- kernels ---------------------------------------------------------------------

// The profile LOCO of block X (NEQB rows): NEQB + NBANDA - 1 entries.
void calcula_LOCO(std::span<const double> X, int NEQB, int NBANDA, std::span<std::int32_t> LOCO);

// Factorises block b in place (its rows 1..n, n = NEQ - (NBLOQS-1)·NEQB for
// the last block, else NEQB), its earlier blocks' updates already applied:
// pivots and multipliers of its own columns, the terms of its rows in the
// columns of the following blocks reduced (not yet divided).  PivMin :=
// min(PivMin, every pivot).  singular := 1 when a pivot failed the test.
// Progress every 5000 equations with the message pump; STATUS != 0 ends it.
void FacAA(std::span<double> X, double TolPivote, double& PivMin, std::span<const std::int32_t> LOCO,
           int NEQB, int NBANDA, int b, int NEQ, int NBLOQS, int& singular, int pivot_report);

// Applies the factorised block b (X, with its LOCO) to the block j places
// after it (Y): Y loses X's contributions, and X's terms in the columns of
// Y's rows become multipliers.  singular := 1 when a pivot of X met fails.
void FacAB(std::span<double> X, std::span<double> Y, double TolPivote,
           std::span<const std::int32_t> LOCO, int NEQB, int NBANDA, int b, int j, int& singular,
           int pivot_report);

// ---- reports ---------------------------------------------------------------------

// The four-line pivot report: mode "SEGUIR" when ESTADO.AvisosPivote is on,
// else the errors file only ("IFERR") while fewer than 100 were written there.
void AvisoPivote(double pivot, int row, int block, int equation);

// External node number and degree of freedom (1..NGDL) whose NECU entry is
// the equation; both 0 when none is.
void mNudoGDL(int equation, int& node, int& dof);

// ---- work-file records ------------------------------------------------------------
// Each returns the I/O status: 0, -1 at the end of the file, positive on an
// error (core::kIoBadRecord when the record is not of the expected length).

int escribe_bloque(int unit, std::span<const double> X);
int lee_bloque(int unit, std::span<double> X);
// A record of RITB: the factorised block, then its LOCO.
int escribe_bloque_factor(int unit, std::span<const double> X, std::span<const std::int32_t> LOCO);
int lee_bloque_factor(int unit, std::span<double> X, std::span<std::int32_t> LOCO);

// The read of the next record of a unit (a block, or a block of the factor
// and its LOCO) on a thread of its own while the caller works on the block
// before it.  termina() waits for it and gives the status lee_bloque or
// lee_bloque_factor would have given; the buffers must stay until then.
// A read still running when it goes is waited for.
class LecturaAdelantada {
 public:
  LecturaAdelantada() = default;
  LecturaAdelantada(const LecturaAdelantada&) = delete;
  LecturaAdelantada& operator=(const LecturaAdelantada&) = delete;
  ~LecturaAdelantada();
  // Starts the read of the record into X (and LOCO); when after_unit has a
  // write behind running, the read starts once that write has ended.  0,
  // or the status of a read that could not start.
  int empieza(int unit, std::span<double> X, std::span<std::int32_t> LOCO = {}, int after_unit = 0);
  int termina();
  bool pendiente() const { return unit_ != 0; }
  // Whether termina() would return at once.
  bool terminada() const;

 private:
  int unit_ = 0;
  std::size_t total_ = 0;
  std::uint32_t marca_ = 0, cola_ = 0;
};

}  // namespace analysis
