// Envelope load states: for every envelope, each entry of the result arrays
// takes its extreme value, by the criterion of its component, over a list of
// simple and combined load states.
//
// With NECS simple cases, NECC combinations and NECE envelopes, envelope e
// is load state s = NECS + NECC + e.  Its data, as the reader leaves them:
//   CRIT ("A", NECE x 12): CRIT(e, k) = the criterion of component k;
//   LEss ("E"): the states it covers, ascending, each in 1..NECS+NECC.
// States are visited from 1 to NECS+NECC; a state is taken when it equals
// the next list entry, which then advances (a list out of order covers only
// its ascending run).  For each envelope ENVOL deletes and creates anew:
//
//   DEs  (NEQ)            column = degree of freedom 1..6 of the entry's node
//   ESs  (shape of ES01)  column = first index (the force component)
//   TEs  (shape of TE01), TNs (shape of TN01)   column = stress component
//   FUs  (NEQ + NR), REs (NR)   column = degree of freedom
//
// An envelope holds values only; nothing records which state gave them.
//
// Results in work files (ORDENES.MatricesEnArchivo = 1): every array the
// step reads is taken from the pool or, when it is not there, from its work
// file (EXISTF, COPIAM); a copy restored that way leaves the pool again after
// use (its file stays).  Each envelope's DEs is also written to its own
// formatted work file (an old one is deleted first) and stays in the pool,
// so that the information services and the listings find it either way.
//
// Every routine works under the analysis data set's prefix and puts the
// caller's back on every way out.  A failure of the pool or of a work file is
// the fatal-error report with the routine's name (STATUS = 1); the step
// stops there.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "analysis/load_vectors.hpp"

namespace analysis {

// ---- criteria -------------------------------------------------------------------------------

// The value kept over the covered states (C the state's value, V the envelope's):
//   MAXI ("MAXP")  the largest signed value
//   MINI ("MINN")  the smallest signed value
//   MAXA / MINA    the signed value of largest / smallest magnitude (ties keep the earlier)
//   MINP           the smallest strictly positive value, 0 when none is positive
//   MAXN           the negative value nearest zero, 0 when none is negative
//   ABMA / ABMI    the largest / smallest magnitude, without sign
enum class Criterio { MAXI, MINI, MAXA, MINA, MINP, MAXN, ABMA, ABMI, Desconocido };

// The criterion of a word, compared as 4 blank-padded characters; a blank
// or any other word is Desconocido.
Criterio criterio(std::string_view word);

// V updated by the covered state's value C (primero: the first covered state).
void aplica_criterio(Criterio c, double C, double& V, bool primero);

// CRIT as the reader leaves it: nf x nc words of 4 characters.
struct CriteriosEstados {
  const char* words = nullptr;
  int nf = 0, nc = 0;
  // The word of (e, k); four blanks outside the array.
  std::string palabra(int e, int k) const;
};

// The node and equation tables the displacement and nodal-force kernels walk:
// nodes by number 1..NUMNUD (NUDI 0: unused), degrees of freedom 1..6,
// NECU(n, d) > 0 a free equation, -r the r-th restrained one.
struct EcuacionesNudos {
  TablaE NECU, NUDI;
  int NUMNUD = 0, NU = 0, NEQ = 0, NR = 0;
};

// ---- the step -------------------------------------------------------------------------------

// With envelopes: "Estados envolventes ..." in the status bar, then MendE,
// MENES, MENTE, MENFU up to the first that fails (report 0 makes it fatal,
// ErrorIrrecuperable "ENVOL"); after them all, the list-directed record
// "* ATENCION * Envolventes de componentes de fuerzas en nudos no
// implementada" in the evolution file.  Without: report 1 writes " *
// ATENCION * No existen estados envolventes" there.  0 done (or nothing to
// do), 1 when a quantity could not be enveloped.
int ENVOL(int report);

// One routine per quantity: displacements, element forces, element and nodal
// stresses, nodal forces with reactions.  0 done or nothing to do (a missing
// ES01 / TE01 is a notice in the errors file), 1 when data were missing or a
// criterion is unknown (its message is written).
int MendE();
int MENES();
int MENTE();
int MENFU();

// ---- per envelope ------------------------------------------------------------------------------

// Walk the states that list LE covers and apply the kernel to each with the
// first-state flag.  0, or 1 after the message of a covered state whose array
// is missing or of another shape, or after the kernel's.
int MEDEKH(const CriteriosEstados& CRIT, int e, std::span<const std::int32_t> LE, std::span<double> DE,
           const EcuacionesNudos& n);
int MENEKH(const CriteriosEstados& CRIT, int e, std::span<const std::int32_t> LE, const TablaD& ES, int NE);
// The element stresses TE ("TE"), or the nodal stresses ("TN", count 1).
int METEKH(const CriteriosEstados& CRIT, int e, std::span<const std::int32_t> LE, const TablaD& TE, int count,
           std::string_view stem = "TE");
int MEFUKH(const CriteriosEstados& CRIT, int e, std::span<const std::int32_t> LE, std::span<double> FU,
           std::span<double> RE, const EcuacionesNudos& n);

// ---- criteria kernels: one covered state into the envelope --------------------------------------

// DE: every free degree of freedom.  An unknown criterion: the "SEGUIR"
// notice "Criterio k del estado e incorrecto (word)", STATUS = 1 and the
// "ATENCION_NoA" notice "En lectura de criterios envolventes (ADEKH)"; 1.
int ADEKH(const CriteriosEstados& CRIT, int e, std::span<double> V, std::span<const double> C,
          const EcuacionesNudos& n, bool primero);
// ES: entries (k, p, m), m = 1..count.  Unknown criterion as ADEKH, "En ENEKH".
int ENEKH(const CriteriosEstados& CRIT, int e, const TablaD& V, const TablaD& C, int count, bool primero);
// TE / TN: as ENEKH; an unknown criterion goes to the errors file, STATUS untouched.
int ATEKH(const CriteriosEstados& CRIT, int e, const TablaD& V, const TablaD& C, int count, bool primero);
// FU at every degree of freedom, RE at the restrained ones.  Unknown
// criterion as ADEKH, "En AFUKH".
int AFUKH(const CriteriosEstados& CRIT, int e, std::span<double> FU, std::span<double> RE,
          std::span<const double> CFU, std::span<const double> CRE, const EcuacionesNudos& n, bool primero);

}  // namespace analysis
