// The memory plan of the solver (MEMOAN).
//
// Decides whether the global stiffness matrix stays in core as one block or
// goes out of core in NBLOQS blocks of NEQB equations (work files RIBL,
// AUX1, AUX2, RITB), how many elements the element buffers hold (NBLOX) and
// the rows of the buffers ML and RIG.  Memory is counted in two
// figures: AV, what the system can give, in bytes (10 001 000 for small
// systems, else the probe MEMDISP, at most 1e9, and at most
// LIMITE_MEMORIA when that is set); NFREE, the free pool words left
// after a 30 % reserve (capped the same way).  The plan is reported once per program run in
// the evolution file.
#pragma once

#include <cstdint>
#include <span>

namespace analysis {

// The results of the plan.
struct PlanMemoria {
  int NBLOQS = 0;
  int NEQB = 0;
  int NBLOX = 0;
  int NFILML = 0;
  int NFILRIG = 0;
};

// Makes the plan; 0 success, 1 failure (notice given).  IGRU is 4 x NGE,
// TICA 6 x NECS.  A pool failure gives ErrorIrrecuperable("MEMOAN") and 0.
int MEMOAN(int evolution_unit, int errors_unit, std::span<const std::int32_t> IGRU, int NGE, int NU,
           int NGDL, int NEQ, int NR, int NDIM, int NECS, std::span<const std::int32_t> TICA, int NE,
           int MAXELGR, std::int64_t NFREE, int NBANDA, PlanMemoria& plan);

// The memory AV of the plan in bytes for NEQ equations of band B (step 1,
// with the cap of LIMITE_MEMORIA or VORTANE_MEMORIA_ANALISIS applied).
std::int64_t memoria_sistema(int NEQ, int NBANDA);
// The free pool words the plan works with: nfree, capped as LIMITE_MEMORIA
// or VORTANE_MEMORIA_ANALISIS say.
std::int64_t palabras_libres(std::int64_t nfree);

}  // namespace analysis
