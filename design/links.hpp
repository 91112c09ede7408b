// The links of the design variables to the model of a general design
// problem ("TOEF"): design properties, design coordinates and design
// materials.
//
// Every link is a constant plus terms, each term a factor times a product
// of design variables raised to exponents:
//
//     value = SUM + sum over t of FAC(t) x prod over j of VDIS(INV(t, j)) ^ EXV(t, j)
//
// MDIOA creates the link arrays at their largest size (under the prefix of
// the program's model), runs the three readers, shrinks the arrays to what
// was read and prepares discrete-profile runs:
//
//   NPD NVP NMD NVM NCD NVG  E 1  design properties, the distinct variables
//        they use; design materials, theirs; independent coordinates, theirs
//   properties (entries NE, 10 terms, 10 variables): INPD E the property set
//        changed, TIPP A profile code, TIPV A kind of value ("AREA", "INER",
//        "ESP", "VARS", "VL_M"), SUMP R, FACP R (entries x terms), INVP E and
//        EXVP R (entries x terms x variables)
//   materials (entries max(20, NE/4), 4 terms, 2 variables), entry m + 1 for
//        material m: INMD E, TIPM A the constant ("E", "G", "Nu", "Rho",
//        "Alfa", "SigE"), SUMM R, FACM R, INVM E, EXVM R
//   coordinates (entries max(25, NU NDIM/2), 10 terms, 5 variables): SUMC R,
//        FACC R, INVC E, EXVC R, and IVCN E (NU x (NDIM + 4)): the code of
//        each node direction and its reference nodes (coordinates.hpp)
//   DISCP L false, PROPD E NPD: the discrete state of each design property
// The readers write columns 1 (link kind: 1 properties, 2 coordinates, 3
// materials) and 2 (order among the variables of its kind) of I_VDIS; a
// design variable belongs to one kind only.  Numbers the data give (design
// properties, property sets, materials, nodes, variables, counts of terms
// and variables) are checked before anything is stored.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace design {

// The arrays of one kind of link, with their room.
struct Enlaces {
  int entries = 0, terms = 0, vars = 0;
  float* SUM = nullptr;          // entries
  float* FAC = nullptr;          // entries x terms
  std::int32_t* INV = nullptr;   // entries x terms x vars
  float* EXV = nullptr;          // entries x terms x vars

  float& fac(int k, int t) const { return FAC[(k - 1) + (t - 1) * entries]; }
  std::int32_t& inv(int k, int t, int j) const { return INV[(k - 1) + (t - 1) * entries + (j - 1) * entries * terms]; }
  float& exv(int k, int t, int j) const { return EXV[(k - 1) + (t - 1) * entries + (j - 1) * entries * terms]; }
};

// What a reader met: entries read, the greatest numbers of terms and of
// variables per term.
struct Leido {
  int count = 0, terms = 0, vars = 0;
};

// One term line of a link: the factor, then n pairs of a variable and its
// exponent.
struct Termino {
  float factor = 0.0f;
  int n = 0;
  enum class Falta { Ninguna, Tipo, TipoPar, Variable, Variables } falta = Falta::Ninguna;
  int variable = 0;  // the variable refused (Falta::Variable)
};
// Reads the current line as a term: a real factor, an integer n (0 to
// max_vars), then n pairs (an integer variable 1..nvd, a number).  The pairs
// are stored in place k, term t of the links.  falta tells what was refused
// (nothing is stored then).
Termino lee_termino(const Enlaces& e, int k, int t, int nvd, int max_vars);

// The value of entry k of a link for the design VDIS: SUM(k) + the terms
// 1..terms (a factor of exactly 0.0 skips its term; a place whose index is
// below 1, or past VDIS, contributes 1).  With only_positive a variable not
// above 0.0 contributes 1 as well (the coordinate links).  Powers are taken
// in double precision from the single-precision factors and exponents.
double valor_enlace(const Enlaces& e, int k, std::span<const double> VDIS, bool only_positive = false);

// The link arrays of one kind found in the pool by name (SUM, FAC, INV, EXV
// with the extents of INV).  0, or 1 when one of them is missing (after the
// pool's report).
int busca_enlaces(std::string_view sum, std::string_view fac, std::string_view inv, std::string_view exv,
                  Enlaces& e);

// The links' driver.  STATUS 1 (after "En EPRODI") or the fatal-error report
// of the reader or of "MDIOA" on failure.
void MDIOA();

// The readers, called by MDIOA with the links, NVD, the work arrays IVAR
// (NVD) and NTER (the terms of each design property), and I_VDIS (NVD x 4).
Leido EPRODI(const Enlaces& p, std::int32_t* INPD, char* TIPP, char* TIPV, std::span<std::int32_t> NTER, int nvd,
             std::span<std::int32_t> IVAR, std::span<std::int32_t> I_VDIS, int& NVP);
Leido EMATDI(const Enlaces& m, std::int32_t* INMD, char* TIPM, int nvd, int npm, std::span<std::int32_t> IVAR,
             std::span<std::int32_t> I_VDIS, int& NVM);

// The head of a link listing on the results file: two blank records, the
// title and its rule, then the counts (entries, greatest terms, greatest
// variables, distinct variables) each after its 40-character label.
void cabecera_enlaces(std::string_view title, std::string_view entries_label, std::string_view vars_label,
                      const Leido& r, int distinct);

// Lists the terms 1..terms of entry k on the results file: each term t and
// its factor indented by term_indent, then each used place, its variable
// and exponent, indented by var_indent; only_positive skips a term whose
// factor is not above 0.
void lista_terminos(const Enlaces& e, int k, int terms, int vars, int term_indent, int var_indent, bool only_positive);

// The column-2 numbering of I_VDIS: the order of each variable among those
// of its kind.
void numera_variables(std::span<std::int32_t> I_VDIS, int nvd);

}  // namespace design
