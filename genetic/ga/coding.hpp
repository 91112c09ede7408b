// Chromosome coding, the random numbers and the discrete design values of
// the genetic algorithm.
//
// Parameter i of a chromosome is the unsigned binary code of its NBITS(i)
// bits, most significant first, right after the bits of the parameters
// before it.  Code n stands for VALMIN(i) + n·PASOVAL(i), or for a value of
// a discrete set (a catalogue table, the series 1000/q, the integers) when
// the parameter's discretisation type is discrete.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "genetic/ga/param_ag.hpp"

namespace genetic {

// The subtractive generator of the algorithm: one for the program's life.
struct GeneradorAG {
  std::array<int, 56> tabla{};  // entries 1 .. 55
  int siguiente = 0, desfase = 0;
  bool sembrado = false;
};
inline GeneradorAG GENERADOR_AG;

// The next uniform number in [0, 1).  A negative seed, or the first call
// of the program, seeds the generator and sets the seed to 1.
double aleatAG(int& idum);

// Where the operators draw from: aleatAG with the seed 1, unless a caller
// installs another source (a test that scripts its draws).
inline std::function<double()> FUENTE_ALEATORIA_AG;
double SorteoAG();
// Successive SorteoAG draws into out, in their order; the generator's own
// draws are made a cycle of its table at a time.
void SorteosAG(std::span<double> out);
// Random bits (at most kMaxCrom), one draw each: 0 below 0.5, else 1.
void BitsAleatoriosAG(std::span<BitAG> bits);

// The value of the code n of parameter i as decoding gives it; `previo` is
// kept when the conversion of a discrete type finds none.
double ValorCodigoAG(int i, long long n, double previo);

// Column j of the value matrix from column j of the bit matrix.
void decodAG(int j, std::vector<double>& valores, std::vector<BitAG>& bits);
// The values of a chromosome (NPARAM of them) into y.
void DecodificaAG(std::span<const BitAG> cromosoma, std::span<double> y);

// The bits of parameter i of individual j from its value: the nearest code,
// halves away from zero, all zeros below code 0 and all ones beyond the last.
void codifAG(int j, int i, std::vector<double>& valores, std::vector<BitAG>& bits);

// Every individual whose code of a parameter lies beyond PARMAX takes a
// random code of the parameter's range (when its codes outnumber its values).
void posibAG(std::vector<double>& valores, std::vector<BitAG>& bits);

// The value of the code n (mode "ENT ") or of the value val (mode "REAL")
// for the discretisation type tipo: flag 0 and the value in valor (left as
// it was when none applies), or flag 1 beyond the table, the table's last
// value in vmax.  Each of its notices is given once per run.
void ConvVB_VD(long long n, int nval, std::string_view tipo, double val, double& valor, int& flag, double& vmax,
               std::string_view modo);

}  // namespace genetic
