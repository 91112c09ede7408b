// The loads block ">CARGAS": the simple load states of the model.
//
//     >CARGAS
//     ESTADO [n] ["title"]
//     CARGAS EN NUDOS          point loads (point_loads.hpp)
//     PESO PROPIO              self weight: the next line is the gravity vector
//     CARGAS EN BARRAS         bar loads (bar_loads.hpp; also EN ELEMENTOS)
//     CARGAS TERMICAS          thermal loads (thermal_loads.hpp; also TERMICAS)
//     ESTADO ...
//
// States are numbered 1, 2, 3 ... in the order of their headers (a number
// written on the header that differs is corrected with a notice).  At most
// CAPMODELO.MaxEstados (99) load states exist in all, simple, combined and
// envelopes together; this block may use them all.  The result:
//   TIHC ("A", n x 20, under "####"): TIHC(k, w), characters 4w-3..4w of the
//        80-character title of state k (blank without a title); the
//        combinations and envelopes readers grow it with their titles;
//   TICA ("E", 6 x n, under "####"): per state k, row 1 its point loads,
//        2 one when it has self weight, 3 its bar loads, 4 its thermal
//        loads, 5 and 6 zero (the analysis engine's);
//   VGRA ("D", n x 3, under the prefix in force): the gravity vector of
//        state k, zero without self weight;
// the per-state families NCkk/FNkk, NBkk/FBkk, NTkk/FTkk, and
// TAMMODELO.NumEstadosSimples = n.  Several groups of one kind in a state
// add up (self-weight vectors too).
#pragma once

#include <cstdint>
#include <span>

#include "model_input/point_loads.hpp"

namespace model_input {

inline constexpr int kPalabrasTitulo = 20;  // 4-character words of a title
inline constexpr int kLongitudTitulo = 80;  // characters of a title
inline constexpr int kComponentesGravedad = 3;

// The three arrays of the block while it is read, as views over the pool.
struct TablasCargas {
  std::span<char> TIHC;    // capacity x 20 words of 4 characters, first index fastest
  TablaTICA TICA;          // 6 x capacity
  std::span<double> VGRA;  // capacity x 3
  int capacity = 0;        // load states the arrays hold
  // Word w (1..20) of the title of state k: 4 characters.
  char* titulo(int k, int w) const {
    return TIHC.data() + 4 * (static_cast<std::size_t>(k - 1) + static_cast<std::size_t>(w - 1) * static_cast<std::size_t>(capacity));
  }
  // Component j (1..3) of the gravity vector of state k.
  double& gravedad(int k, int j) const {
    return VGRA[static_cast<std::size_t>(k - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(capacity)];
  }
};

// Reads the loads block.  0; or 1 after "** ERROR ** En lectura de cargas",
// with STATUS = 1 (the arrays are then left as they are and the state count
// stays 0).  A file without the block gives its notice and creates nothing.
// The per-state families of an earlier reading are deleted first.
int MLCARG();

// Blanks the titles and reads the states; stores the state count in
// NumEstadosSimples.  error = 1 (or STATUS) on failure.
void LCARG(TablasCargas& t, int& error);

// Looks for the next state header from the next line (or the current one
// with pending).  found = 1 for a header: count grows and the title is
// stored.  end = 1 at the end of the block (a line beginning "*" or ">",
// left current), at a header beyond the capacity (the rest of the block is
// not read) and when no line can be read (STATUS = 1).
void OLCARG(int& found, TablasCargas& t, int& count, bool& pending, int& end);

// Reads the groups of state k: components per node, gravity components.
void LTICA(TablasCargas& t, int k, int components, int gravity, bool& pending, int& error);

// Reads (or re-examines) one line and sets the one flag it stands for: a
// point-load, self-weight, bar-load or thermal group, or the end of the
// state (pending set).  0, or 1 when no line can be read (STATUS = 1).
int OLTICA(int& point, int& self, int& bar, int& thermal, bool& pending, int& end);

// Reads the gravity line of a self-weight group of state k and adds its
// vector into VGRA(k, .).  A line that cannot be read sets STATUS.
void lPesoPropio(TablasCargas& t, int gravity, int k, bool& pending);

// The load-state numbers still free for combinations and envelopes:
// MaxEstados less the simple, combined and envelope states read.
int EstadosLibres();

}  // namespace model_input
