// The combinations block ">COMBINACIONES": the combined load states.
//
//     >COMBINACIONES
//     ESTADO [n] ["title"]
//     s w s w ...              simple state s with weight w, on one or more lines
//     ESTADO ...
//
// A combined state is a weighted sum of simple states.  Load states share
// one numbering: simple states 1..NECS, combined states NECS+1..NECS+NECC,
// envelopes after them, at most CAPMODELO.MaxEstados (99) in all.  The
// block ends at the first line in header position that is no "ESTADO" line;
// that line stays current for the next reader.  The result:
//   ESCO ("D", NECC x NECS, under the prefix in force): ESCO(c, s) = weight
//        of simple state s in combined state NECS + c (0 when not named;
//        a state named twice gets the sum); deleted when NECC = 0;
//   TIHC (under "####") grows by the titles of the combined states, rows
//        NECS+1..NECS+NECC;
//   TAMMODELO.NumEstadosCombinados = NECC.
// With no simple states the block is passed over with a notice; with no
// state number left for it (NECS = 99) a first header gets the over-limit
// message and the block is passed over.
//
// The header reader, the TIHC handling and the block closing here serve the
// envelopes block (envelopes.hpp) as well.
#pragma once

#include <span>
#include <string_view>

#include "model_input/line_grammar.hpp"

namespace model_input {

// ---- state titles -----------------------------------------------------------

// TIHC while a block writes the titles of its states: rows x 20 words of 4
// characters, first index fastest.  A view over the pool, valid while the
// array does not move.
struct TitulosEstados {
  std::span<char> words;
  int rows = 0;
  // Row k (1..rows) becomes the title, cut or blank-padded to 80 characters.
  void pon(int k, std::string_view title) const;
};

// Enlarges TIHC (under "####") to `rows` rows when it has fewer and gives
// the view over it.  0, or 1 when the pool fails.
int AmpliaTitulos(int rows, TitulosEstados& t);
// Cuts TIHC to `rows` rows (at least 1; nothing when it has no more).  0 or 1.
int ReduceTitulos(int rows);

// The texts in which the readers of combined and envelope state headers
// differ.
struct TextosCabecera {
  int numbering_width;                 // columns of the two numbers of the numbering notice
  std::string_view over_limit_close;   // end of the first over-limit line
  std::string_view over_limit_omit;    // start of the second over-limit line
  std::string_view routine;            // the routine named when no line can be read
};

// Looks for the next state header from the next line (the current one with
// pending).  A line that is no "ESTADO" line ends the block (end = 1, pending
// set: it stays current).  A header counts the state (counter + 1 = N) and
// gives found = 1, with the numbering notice when it carries another number
// and its quoted title in row N of the titles; N beyond capacity writes the
// over-limit message to the errors file and ends the block with found = 0
// (the titles are not touched).  A line that cannot be read ends the block
// with STATUS = 1.
void LeeCabeceraEstado(const TextosCabecera& texts, int& found, const TitulosEstados& tihc, int capacity,
                       int& counter, bool& pending, int& end);

// Makes a block of states ready to be read (LocateBlock with these
// arguments).  Found only when there are simple states; with none, the
// notice that the states of the block (what: "Combinados", "Envolventes")
// cannot be defined, and Absent: the block is passed over.
BlockSearch AbreBloqueEstados(std::string_view short_form, std::string_view header, int length,
                              std::string_view mode, std::string_view what);

// A state-header reader with the texts of its block (OLCOMB, OLENVO).
using LectorCabecera = void (*)(int& found, const TitulosEstados& tihc, int capacity, int& counter, bool& pending,
                                int& end);

// A block with no state number left (states 1..last taken, last >=
// capacity): a first header gets the over-limit message from the header
// reader.  0, or 1 with STATUS = 1.
int SinEstadosLibres(LectorCabecera header, int capacity, int last);

// The end of a block of states that has read `used` of the `free_states`
// rows of its array name: TIHC cut to `states` rows, then the array cut to
// the rows read, or deleted when none was.  0, or 1 when the pool fails.
int CierraEstados(std::string_view name, int free_states, int used, int states);

// The failure of a routine of a block of states (a line that cannot be
// read, a refused item): STATUS = 1, the current line and "** ERROR ** En "
// + routine.
void FalloLectura(std::string_view routine);

// ---- combinations -----------------------------------------------------------------

// Reads the combinations block.  0; or 1 with STATUS = 1 (a search or pool
// failure after "** ERROR ** En lectura de estados combinados", or faults in
// the lines, each reported where it was found).
int MLCOMB();

// The header of the next combined state (LeeCabeceraEstado with the texts
// of this block; "** ERROR ** En OLCOMB" when no line can be read).
void OLCOMB(int& found, const TitulosEstados& tihc, int capacity, int& counter, bool& pending, int& end);

// ESCO while the block is read: nf x necs, first index fastest.
struct PesosCombinacion {
  std::span<double> values;
  int nf = 0;    // combined states it holds
  int necs = 0;  // simple states
  double& operator()(int c, int s) const {
    return values[static_cast<std::size_t>(c - 1) + static_cast<std::size_t>(s - 1) * static_cast<std::size_t>(nf)];
  }
};

// Reads the weight lines of combined state c into ESCO(c, .) up to the next
// word line, left current with pending set.  A state number that is not a
// positive integer sets STATUS (after its notice, the line and "** ERROR **
// En LESCO") and ends the state's lines; one above NECS, or a weight that
// is not real, is a warning in the errors file.  0, or 1 when no line can
// be read (STATUS = 1): the block ends.
int LESCO(const PesosCombinacion& ESCO, int c, bool& pending);

}  // namespace model_input
