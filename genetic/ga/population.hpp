// The population of a genetic-algorithm run: the filter that admits new
// individuals, the initial population, the evaluation of a generation
// (fitness, best designs, ranking, the generation's evolution lines) and
// the adjustment of the penalized objectives of a population.
//
// Fitness is higher-is-better: CAJUSTE / max(Fp, 1e-12), with CAJUSTE =
// FPMIN1^2 / sqrt(2) fixed by the first generation of the run.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "genetic/ga/param_ag.hpp"

namespace genetic {

// Results of FilterAG.
inline constexpr int kFiltroAceptado = 1, kFiltroRechazado = 0, kFiltroPocasBarras = -1, kFiltroRepetido = -2,
                     kFiltroSinNVP = 3;

// Whether the chromosome may enter the population at position p, by the
// filter type of its caller ("iniciaAG", "crosovr" or "mutate"): too few
// bars, a topology equal to an earlier position's, a failed analysis
// ("TopVal") or an invalid design ("DisVal") reject it; so does, for a
// mutated child, an Fp above ref (ref2 then holds its Fp) and, for a
// crossover child, an Fp above the mean of ref and ref2 (its parents' Fp).
int FilterAG(std::string_view caller, std::string_view tipo, int p, std::span<const BitAG> cromosoma, double& ref,
             double& ref2);

// The coding of the parameters and the first population, each individual
// through the filter.  NPOSTOT: the sum of the possible values; NCOMBTOT:
// the sum of the codes.  STATUS 1 when the chromosome is too long.
void iniciaAG(double& NPOSTOT, double& NCOMBTOT);

// What EvalOut gives besides the run state.
struct SalidaEvalOut {
  std::span<BitAG> mejor;          // best chromosome of the generation (kMaxCrom)
  std::span<BitAG> mejor_valido;   // best valid one (unchanged when none is valid)
  double ajuste_medio = 0.0;       // mean fitness of the generation
  double fobj_mejor = 0.0;         // objective of the best individual
};

// Evaluates individuals iskip .. iend (1 .. NPOPSIZ for 0) of generation
// IGEN: fitness, best and best valid, ranking into the ordered arrays and
// the results store, FVOPT, averages, and the evolution lines.  refresca
// redraws the model after each evaluation when REPALLMODEL is set.
void EvalOut(int iskip, int iend, SalidaEvalOut& out, const std::function<void()>& refresca = {});

// Adjusts the Fp (held in AJUSTE) of the population just evaluated: the
// adaptive penalty factors (PENRP), the shift of the invalid individuals
// above a reference level of the valid ones (PENDNV), and failed
// evaluations (Fp -1) above every other Fp, so that they take the lowest
// fitness.  STATUS 1 when TIPOFUNREF is not valid.
void AjustePoblacionAG();

}  // namespace genetic
