// Bar geometry: the intersection of two lines in space, and the searches of
// the bar that continues a bar straight on (aligned bar) and of the two bars
// that brace it at a node (two bars through the node on one straight line
// with each other).
//
// The searches read the loaded model only through the information services
// (Inf_elems "LONG", "NUDS", "NE  ", "TIPE"; inf_pc_a "NDIM"; InfNudos
// "COOR") and consider only the elements of the bar's class: the first two
// of the four decimal digits of their "TIPE" code (CODI4E "DEC_1").  The
// direction of a bar at one of its ends is the unit vector from its other
// end towards that end; the direction of a candidate away from the shared
// node, the unit vector from that node towards its other node; both divide
// by the element's length.  Two directions are aligned when every
// coordinate differs by at most 0.001.  A bar of no length has no
// direction: it is never aligned with anything.
//
// Messages go to the errors file as list-directed lines.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace model {

using Punto = std::array<double, 3>;

inline constexpr double kDistanciaAdmisible = 1.0E-9;
inline constexpr double kTolAlineacion = 0.001;

// Intersection R of the line P1-P2 with the line P3-P4 (coordinates beyond
// NDIM count as constant).  Returns the code: 0 the lines meet at R; 1 a
// line is given by two coinciding points; 2 the lines are parallel or
// coincident; 3 they cross without meeting.  report <= 0 writes nothing, 1
// writes the code's message to the errors file, 2 writes it and, for every
// code but 0, ends in the fatal-error report "intERE".
int intERE(const Punto& P1, const Punto& P2, const Punto& P3, const Punto& P4, int NDIM, Punto& R,
           int report);

// The bar that continues bar straight on beyond its end "I" (first node) or
// "f" (second node).  status (in/out): 0 one found (found = it), 1 none, 2
// more than one (also when it is 2 on entry); answer (in/out): "SI" on entry
// asks for the message of several aligned bars, and is "SI" afterwards
// unless the status is 2.  Returns 0, or 1 after the fatal-error report
// "BARRAS_ALI" (another end character, a failing information service).
int BARRAS_ALI(int bar, std::string_view end, int& found, int& status, std::string& answer);

// At the first end of bar, and when that fails at its second: the bar that
// continues it (aligned) and the two bars that brace it there (bracing).
// status: 0 found, 1 no aligned bar, 2 more than one aligned bar, 3 no
// bracing bar, 4 only one, 5 two that are not on one line (the outcome of
// the second end unless 2 stops the first); aligned and bracing are written
// only with 0.  answer "SI" asks for the messages.  Returns 0, or 1 after
// the fatal-error report "BARRAS_CR" (a failing information service).
int BARRAS_CR(int bar, int& aligned, std::array<int, 2>& bracing, std::string_view answer, int& status);

}  // namespace model
