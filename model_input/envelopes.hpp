// The envelopes block (header ">ENV..."): the envelope load states.
//
//     >ENVOLVENTES
//     ESTADO [n] ["title"]
//     1 A 4 7                  member list: simple and combined states
//     MAXI MAXI MINI ...       up to 12 criteria, one per result component
//     ESTADO ...
//
// An envelope keeps, per result component, an extreme value over its member
// states.  Envelope e is load state NECS + NECC + e; at most
// CAPMODELO.MaxEstados (99) states exist in all.  A header that has to be
// searched for is found only when ">ENV" stands alone on its line.  The
// block ends at the first line in header position that is no "ESTADO" line,
// which stays current.  The result:
//   LEkk ("E", m, under the prefix in force; kk = the envelope's state
//        number in two digits): its member states, ascending, each in
//        1..NECS+NECC; no array when the list names none;
//   CRIT ("A", NECE x 12, under the prefix in force): CRIT(e, k) = the
//        criterion of component k ("MAXI", "MINI", "MAXP", "MINN", "MINP",
//        "MAXN", "MAXA", "MINA", "ABMA", "ABMI"), blank past the words
//        given; deleted when NECE = 0;
//   TIHC (under "####") grows by the envelopes' titles;
//   TAMMODELO.NumEnvolventes = NECE.
// A member number outside 1..NECS+NECC is left out of the list with a
// notice.  With no simple states the block is passed over with a notice;
// with no state number left for it a first header gets the over-limit
// message and the block is passed over.
#pragma once

#include <span>

#include "model_input/combinations.hpp"

namespace model_input {

inline constexpr int kCriteriosEnvolvente = 12;  // criteria of one envelope

// Reads the envelopes block.  0; or 1 with STATUS = 1 (a search or pool
// failure after "** ERROR ** En MLENVO", or faults in the lines, each
// reported where it was found).
int MLENVO();

// The header of the next envelope state (LeeCabeceraEstado with the texts
// of this block; "** ERROR ** En OLENVO" when no line can be read).
void OLENVO(int& found, const TitulosEstados& tihc, int capacity, int& counter, bool& pending, int& end);

// Reads the member list of envelope state N from the next line (with its
// continuation lines) into LEkk: base = NECS + NECC, the last state that may
// be a member.  0; or 1 after the line and "** ERROR ** En MLEEN" (STATUS =
// 1) when a line cannot be read or the pool fails: the block ends.
int MLEEN(int base, int N, bool& pending);

// CRIT while the block is read: nf x 12 words of 4 characters.
struct CriteriosEnvolvente {
  std::span<char> words;
  int nf = 0;
  char* at(int e, int k) const {
    return words.data() +
           4 * (static_cast<std::size_t>(e - 1) + static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(nf));
  }
};

// Reads the criteria line of envelope e into CRIT(e, .).  An unknown word
// sets STATUS (after the "Criterio ... desconocido" notice, the line and
// "** ERROR ** En lectura de criterios de envolventes").  0, or 1 when no
// line can be read (STATUS = 1): the block ends.
int LECRIT(const CriteriosEnvolvente& CRIT, int e, bool& pending);

}  // namespace model_input
