// The analysis driver: every analysis of the program runs through ULVOAN
// with the step flags PasosAnalisis (set by OrdenAnalisis or by a caller).
//
// AnalisisLineal runs the steps of the linear sequence whose flags are set,
// in a fixed order: numbering, matrix parameters and memory plan, element
// matrices, load vectors, assembly, triangularisation, solution, element
// forces and stresses, nodal forces, force components, combinations,
// envelopes, conversion of the results and the force and stress laws.  Any
// step that leaves STATUS other than 0 has failed: the results flags are
// cleared and the later steps are skipped.
#pragma once

#include <string_view>

namespace analysis {

// Runs the analysis of the current analysis type (TIPAN) with the current
// flags, under the analysis prefix; report 1 summarises failures, 0 makes
// the steps report them at once.
void ULVOAN(int report);

// The linear sequence.  Results that are not finite numbers (a load beyond
// any range) fail it: a notice names the quantity and the load state.
void AnalisisLineal(int report);

// Every displacement, element force and stress, nodal stress, nodal force
// and reaction of every load state in the pool is a finite number; false
// after the notice of the first one that is not.
bool ResultadosFinitos();

}  // namespace analysis
