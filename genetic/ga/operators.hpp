// The genetic operators that turn one generation into the next: fitness
// sharing, tournament selection on a shuffled population, single-point or
// uniform crossover, jump and creep mutation (both through the filter),
// replacement with elitism, and the micro-GA's restart.  Every random
// decision is a SorteoAG draw.
#pragma once

#include <span>

#include "genetic/ga/param_ag.hpp"

namespace genetic {

// Divides each fitness by its niche count (the shares of the individuals
// within a normalised distance of 0.1).  STATUS 1 when every NICHFLG is 0.
void nichoAG();

// Two mates by tournament, copied into the children's columns j (and j + 1
// for two children).  STATUS 1 for a selection scheme other than 1.
void seleccionAG(int& cursor, int j, int& mate1, int& mate2);
// One binary tournament at the cursor (ties go to the second of the pair);
// the population is shuffled when the cursor has run past it.
int torneoAG(int& cursor);
// Shuffles the parents' bit strings, fitness and Fp; the cursor becomes 1.
void barajaAG(int& cursor);

// Crosses mates into the children j (and j + 1) and filters them; aceptado
// 1 when they may enter.  cruces counts the crossovers.
void crosovr(int& cruces, int j, int mate1, int mate2, int& aceptado);

// Jump and creep mutation of every child, with the filter's attempts.
void mutate();

// The children become the population, with the elite put back (IELITE 1
// the best, 2 the best valid, 3 both) in random slots.
void nuevaGenAG(int ielite, double NPOSTOT, double NCOMBTOT, std::span<const BitAG> mejor,
                std::span<const BitAG> mejor_valido);

// The micro-GA: when fewer than MINDIFFRAC of the bits differ from the best,
// the population is drawn anew with the elite kept.
void microAG(int igen, double NPOSTOT, double NCOMBTOT, std::span<const BitAG> mejor,
             std::span<const BitAG> mejor_valido);

}  // namespace genetic
