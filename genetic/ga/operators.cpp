// Niching, selection, crossover, mutation, elitism and the micro-GA.
#include "genetic/ga/operators.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "genetic/ga/coding.hpp"
#include "genetic/ga/population.hpp"

namespace genetic {

using namespace core::literals;

namespace {

// A random slot 1 .. NPOPSIZ.
int hueco() {
  // The draw is scaled and truncated, so n = 10 and a draw of 0.37 give slot 4. The min keeps a
  // draw of 1 from giving slot n + 1.
  const int n = PARAM_AG.NPOPSIZ;
  return std::min(n, 1 + static_cast<int>(n * SorteoAG()));
}

// Only the NCROM bits in use are copied, and whatever follows them in the target stays. Both spans
// must hold at least NCROM bits.
void copia(std::span<const BitAG> from, std::span<BitAG> to) {
  std::copy_n(from.begin(), static_cast<std::size_t>(PARAM_AG.NCROM), to.begin());
}

// Bits beyond NCROM are left out, so leftovers at the end of a column cannot make two equal
// designs differ.
bool iguales(std::span<const BitAG> a, std::span<const BitAG> b) {
  return std::equal(a.begin(), a.begin() + PARAM_AG.NCROM, b.begin());
}

// The values of the niching parameters over their ranges, individual by
// individual: the distances of a generation read them N² times.
std::array<double, kMaxPob * kMaxParam> NORMALIZADOS;

// The squared distance of two rows of n normalised values, summed on four
// lanes.
double distancia2(const double* a, const double* b, int n) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  int i = 0;
  // Full blocks of four go to separate sums and the rest to s0: n = 6 makes one block and two
  // single terms. Regrouping the additions can change the last digits of the distance.
  for (; i + 4 <= n; i += 4) {
    const double t0 = a[i] - b[i], t1 = a[i + 1] - b[i + 1], t2 = a[i + 2] - b[i + 2], t3 = a[i + 3] - b[i + 3];
    s0 += t0 * t0;
    s1 += t1 * t1;
    s2 += t2 * t2;
    s3 += t3 * t3;
  }
  for (; i < n; ++i) {
    const double t = a[i] - b[i];
    s0 += t * t;
  }
  return (s0 + s1) + (s2 + s3);
}

}  // namespace

void nichoAG() {
  ParamAG& p = PARAM_AG;
  int nniche = 0;
  // The sum covers every flag, also those of parameters without range, because it is the divisor
  // of the distance and not the length of a row.
  for (int i = 0; i < p.NPARAM; ++i) nniche += p.NICHFLG[static_cast<std::size_t>(i)];
  if (nniche == 0) {
    // The fitness is left untouched in this case, and the caller learns of it through STATUS
    // alone.
    core::AVISOS_CT("ATENCION", " iniche= 1 y nichflag(:) = 0");
    core::STATUS = 1;
    return;
  }
  const int N = p.NPOPSIZ;
  // A parameter without range is the same in every individual.
  std::array<int, kMaxParam> usados{};
  int m = 0;
  for (int i = 1; i <= p.NPARAM; ++i) {
    const auto q = static_cast<std::size_t>(i - 1);
    // Leaving out zero ranges keeps the division below defined. If no flagged parameter has a
    // range, m is 0, all distances are 0, every count comes to 1 and the fitness does not change.
    if (p.NICHFLG[q] != 0 && p.RANGOVAL[q] != 0.0) usados[static_cast<std::size_t>(m++)] = i;
  }
  double* z = NORMALIZADOS.data();
  for (int j = 1; j <= N; ++j)
    for (int a = 0; a < m; ++a) {
      const int i = usados[static_cast<std::size_t>(a)];
      // Rows are packed m values wide, not kMaxParam, so readers must step by the same m.
      z[(j - 1) * m + a] = p.valpad(i, j) / p.RANGOVAL[static_cast<std::size_t>(i - 1)];
    }
  // Each pair once, its sharing added to both; an individual shares fully
  // with itself.
  std::array<double, kMaxPob> share{};
  // Each count starts with the individual's own share, 1/N, and so cannot be 0. It ends between
  // 1/N, with nobody near, and 1, when all individuals coincide.
  share.fill(1.0 / N);
  for (int j = 0; j < N; ++j)
    for (int k = j + 1; k < N; ++k) {
      // Squared differences that add up to 0.04 over four flags give 0.2 / 4 = 0.05. With N = 10
      // that pair adds (1 - 0.5) / 10 = 0.05 to both counts, so an individual with this one
      // neighbour has 0.15.
      const double d = std::sqrt(distancia2(z + j * m, z + k * m, m)) / nniche;
      if (d < 0.1) {
        const double c = (1.0 - d / 0.1) / N;
        share[static_cast<std::size_t>(j)] += c;
        share[static_cast<std::size_t>(k)] += c;
      }
    }
  for (int j = 1; j <= N; ++j)
    if (const double s = share[static_cast<std::size_t>(j - 1)]; s != 0.0) p.AJUSTE[static_cast<std::size_t>(j - 1)] /= s;
}

void barajaAG(int& cursor) {
  ParamAG& p = PARAM_AG;
  const int N = p.NPOPSIZ;
  std::array<BitAG, kMaxCrom> cambio;
  for (int j = 1; j <= N - 1; ++j) {
    // The partner comes from j + 1 to N and is never j itself: with N = 10, j = 3 and a draw of
    // 0.5 it is 4 + 3 = 7. The min covers a draw of 1.
    const int otro = std::min(N, j + 1 + static_cast<int>((N - j) * SorteoAG()));
    copia(ColumnaBits(p.CROMPAD, j), cambio);
    copia(ColumnaBits(p.CROMPAD, otro), ColumnaBits(p.CROMPAD, j));
    copia(cambio, ColumnaBits(p.CROMPAD, otro));
    // Fitness and Fp travel with the bits because the tournament and the crossover filter read
    // them by column. VALPAD is not moved and keeps the order it had before the shuffle.
    std::swap(p.AJUSTE[static_cast<std::size_t>(j - 1)], p.AJUSTE[static_cast<std::size_t>(otro - 1)]);
    std::swap(p.FPPOB[static_cast<std::size_t>(j - 1)], p.FPPOB[static_cast<std::size_t>(otro - 1)]);
  }
  cursor = 1;
}

int torneoAG(int& cursor) {
  const ParamAG& p = PARAM_AG;
  // A tournament needs the cursor's individual and the next one. For N = 10 the cursor runs 1, 3,
  // 5, 7, 9 and shuffles at 11; for N = 9 it shuffles at 9, leaving the last one without a partner
  // until then.
  if (cursor >= p.NPOPSIZ) {
    if (p.NPOPSIZ >= 2) barajaAG(cursor);
    cursor = 1;
  }
  const int q = cursor;
  // Individual q sits at index q - 1, so the two entries compared are those of q and q + 1.
  const int mate = p.AJUSTE[static_cast<std::size_t>(q - 1)] > p.AJUSTE[static_cast<std::size_t>(q)] ? q : q + 1;
  cursor += 2;
  return mate;
}

void seleccionAG(int& cursor, int j, int& mate1, int& mate2) {
  ParamAG& p = PARAM_AG;
  if (p.ISELECT != 1) {
    core::AVISOS_T("ATENCION", core::fmt("(' ERROR: type of selection = ',I5,' not valid')", {p.ISELECT}));
    core::STATUS = 1;
    return;
  }
  mate1 = torneoAG(cursor);
  mate2 = torneoAG(cursor);
  // The children start as whole copies of their mates, and crosovr relies on this: it writes only
  // the bits that change sides.
  copia(ColumnaBits(p.CROMPAD, mate1), ColumnaBits(p.CROMHIJ, j));
  if (p.NCHILD == 2) copia(ColumnaBits(p.CROMPAD, mate2), ColumnaBits(p.CROMHIJ, j + 1));
}

void crosovr(int& cruces, int j, int mate1, int mate2, int& aceptado) {
  ParamAG& p = PARAM_AG;
  const bool dos = p.NCHILD == 2;
  // Child j started as mate1 and takes bit n from mate2; child j + 1 does the reverse, so between
  // them the two keep both parents' bits.
  const auto intercambia = [&](int n) {
    p.cromhij(n, j) = p.crompad(n, mate2);
    if (dos) p.cromhij(n, j + 1) = p.crompad(n, mate1);
  };
  // Uniform crossover decides bit by bit and adds one to cruces for each bit taken; the
  // single-point branch adds one for the whole exchange.
  if (p.IUNIFRM == 1) {
    std::array<double, kMaxCrom> r;
    SorteosAG(std::span(r).first(static_cast<std::size_t>(p.NCROM)));
    for (int n = 1; n <= p.NCROM; ++n)
      if (r[static_cast<std::size_t>(n - 1)] <= p.PCROSS) {
        ++cruces;
        intercambia(n);
      }
  } else if (SorteoAG() <= p.PCROSS) {
    ++cruces;
    // The cut falls between 2 and NCROM for draws below 1, so the first bit stays with its own
    // parent. With NCROM = 10 and a draw of 0.5 the cut is 2 + 4 = 6 and bits 6 to 10 change
    // sides.
    const int corte = 2 + static_cast<int>((p.NCROM - 1) * SorteoAG());
    for (int n = corte; n <= p.NCROM; ++n) intercambia(n);
  }
  // Fewer than one allowed iteration turns the filter off, and the children are accepted as they
  // are.
  if (p.MITERFILTERC < 1) {
    aceptado = 1;
    return;
  }
  // The children against their parents' Fp.
  double ref = p.FPPOB[static_cast<std::size_t>(mate1 - 1)], ref2 = p.FPPOB[static_cast<std::size_t>(mate2 - 1)];
  aceptado = FilterAG("crosovr", p.TIPOFILTERC, 1, ColumnaBits(p.CROMHIJ, j), ref, ref2);
  // Both children are put through the filter even when the first has failed, and the lower of the
  // two results stands for the pair.
  if (dos) aceptado = std::min(aceptado, FilterAG("crosovr", p.TIPOFILTERC, 2, ColumnaBits(p.CROMHIJ, j + 1), ref, ref2));
}

void mutate() {
  ParamAG& p = PARAM_AG;
  int saltos = 0, lentas = 0, filtradas = 0;
  // Settings of 0 and 1 both give a single attempt; 0 also skips the filter further down.
  const int intentos = p.MITERFILTERM >= 2 ? p.MITERFILTERM : 1;
  std::array<BitAG, kMaxCrom> antes{};
  std::array<double, kMaxCrom> r;
  const std::span<double> sorteos = std::span(r).first(static_cast<std::size_t>(p.NCROM));
  const bool escribe = p.NOWRITE == 0;
  for (int j = 1; j <= p.NPOPSIZ; ++j) {
    std::span<BitAG> hijo = ColumnaBits(p.CROMHIJ, j);
    // The reference of the mutation filter: none until a copy is evaluated.
    double referencia = std::numeric_limits<double>::infinity();
    for (int a = 1; a <= intentos; ++a) {
      // Keeps the child as it was before this attempt. A rejected attempt is not undone: the next
      // one mutates its result further, and after the last attempt the child stays as it then is.
      copia(hijo, antes);
      SorteosAG(sorteos);
      for (int k = 1; k <= p.NCROM; ++k)
        if (sorteos[static_cast<std::size_t>(k - 1)] <= p.PMUTATE) {
          hijo[static_cast<std::size_t>(k - 1)] = 1 - hijo[static_cast<std::size_t>(k - 1)];
          ++saltos;
          if (escribe)
            EscEvolucionAG(core::fmt("('*** Jump mutation performed on individual  ',I4,', chromosome ',I3,' ***')", {j, k}));
        }
      if (p.ICREEP != 0)
        for (int i = 1; i <= p.NPARAM; ++i) {
          if (SorteoAG() > p.PCREEP) continue;
          // The jump mutation and earlier creep steps work on the bits, so the values are decoded
          // again before each step.
          decodAG(j, p.VALHIJ, p.CROMHIJ);
          const auto q = static_cast<std::size_t>(i - 1);
          double v = p.valhij(i, j) + (SorteoAG() < 0.5 ? -p.PASOVAL[q] : p.PASOVAL[q]);
          // A step past a bound lands one step inside it and not on it: with PARMAX = 10 and a
          // step of 1, 10.5 becomes 9.
          if (v > p.PARMAX[q])
            v = p.PARMAX[q] - p.PASOVAL[q];
          else if (v < p.PARMIN[q])
            v = p.PARMIN[q] + p.PASOVAL[q];
          p.valhij(i, j) = v;
          ++lentas;
          // Writes the new value into the bits at once; otherwise the decoding for the next
          // parameter would bring the old value back.
          codifAG(j, i, p.VALHIJ, p.CROMHIJ);
          if (escribe)
            EscEvolucionAG(core::fmt("('*** Creep mutation performed on individual ',I4,', parameter  ',I3,' ***')", {j, i}));
        }
      if (p.MITERFILTERM < 1) break;
      // Without FILTERMS the first attempt is compared with an infinite reference. With it, the
      // copy from before the attempt goes through the filter first, against no limit, to supply
      // one.
      if (p.FILTERMS) {
        // The copy before this attempt sets the reference once it is evaluated.
        double sin_limite = std::numeric_limits<double>::infinity();
        FilterAG("mutate", p.TIPOFILTERM, j, antes, sin_limite, referencia);
      }
      double segunda = 0.0;
      const int r = FilterAG("mutate", p.TIPOFILTERM, 2, hijo, referencia, segunda);
      ++filtradas;
      if (r == kFiltroAceptado) break;
      BarraEstadoAG(4, core::fmt("('FilterM: iPop = ',I4,', nIter = ',I4,'/',I4,' nEvalF = ',I5)", {j, a, p.MITERFILTERM, filtradas}));
      if (a == p.MITERFILTERM) core::AVISOS_T("SEGUIR", core::fmt("('** ',I4,' iterations in Mutation')", {a}));
    }
  }
  if (escribe) {
    EscEvolucionAG("");
    EscEvolucionAG(core::fmt("('  Number of Jump Mutations  =',I5)", {saltos}));
    EscEvolucionAG(core::fmt("('  Number of Creep Mutations =',I5)", {lentas}));
  }
}

void nuevaGenAG(int ielite, double NPOSTOT, double NCOMBTOT, std::span<const BitAG> mejor,
                std::span<const BitAG> mejor_valido) {
  ParamAG& p = PARAM_AG;
  // Runs before the copy below, so the parents receive the children as posibAG leaves them.
  if (NPOSTOT < NCOMBTOT) posibAG(p.VALHIJ, p.CROMHIJ);
  bool esta_mejor = false, esta_valido = false;
  for (int j = 1; j <= p.NPOPSIZ; ++j) {
    copia(ColumnaBits(p.CROMHIJ, j), ColumnaBits(p.CROMPAD, j));
    // An elite individual that survived among the children is not inserted a second time. Both
    // spans must lie outside CROMPAD, since this loop overwrites its columns.
    esta_mejor = esta_mejor || iguales(ColumnaBits(p.CROMPAD, j), mejor);
    esta_valido = esta_valido || iguales(ColumnaBits(p.CROMPAD, j), mejor_valido);
  }
  const bool salida = SalidaAG();
  const auto linea = [&](std::string_view texto, int slot) {
    if (salida) EscEvolucionAG(core::fmt("(1X,A,I4)", {texto, slot}));
  };
  const auto pon = [&](std::span<const BitAG> c, int slot) { copia(c, ColumnaBits(p.CROMPAD, slot)); };
  if (ielite == 1) {
    if (!esta_mejor) {
      // The individual in the drawn slot is lost, whatever its fitness.
      const int s = hueco();
      pon(mejor, s);
      linea("Elitist reproduction (best) to individual: ", s);
    }
  } else if (ielite == 2) {
    if (!esta_valido) {
      const int s = hueco();
      pon(mejor_valido, s);
      linea("Elitist reproduction (best valid) to individual: ", s);
    }
  } else if (ielite == 3) {
    int s = 0;
    if (!esta_mejor) {
      s = hueco();
      pon(mejor, s);
      // When one individual is both the best and the best valid, a single copy serves for the two.
      if (p.IMEJOR == p.IMEJORV) {
        linea("Elitist reproduction (best = best valid) to individual: ", s);
        return;
      }
      linea("Elitist reproduction (best) to individual: ", s);
    }
    if (!esta_valido) {
      int v = hueco();
      // Keeps the best valid from overwriting the best just placed: s = 4 moves it to 5, and the
      // last slot, say 10, moves it to 9. With a population of one there is no other slot and the
      // best valid stays.
      if (s != 0 && v == s) v = s < p.NPOPSIZ ? s + 1 : std::max(s - 1, 1);
      pon(mejor_valido, v);
      linea("Elitist reproduction (best valid) to individual: ", v);
    }
  }
}

void microAG(int igen, double NPOSTOT, double NCOMBTOT, std::span<const BitAG> mejor,
             std::span<const BitAG> mejor_valido) {
  ParamAG& p = PARAM_AG;
  long long distintos = 0;
  for (int j = 1; j <= p.NPOPSIZ; ++j)
    for (int k = 1; k <= p.NCROM; ++k) distintos += p.crompad(k, j) != mejor[static_cast<std::size_t>(k - 1)];
  // The best is taken to fill one slot without differing, so the other NPOPSIZ - 1 are the base.
  // With 20 bits and 5 individuals that is 80 bits; 3 that differ make 3.75 %, below a MINDIFFRAC
  // of 0.05, and cause a restart. A population of one has base 0 and takes f = 0.
  const double total = static_cast<double>(p.NCROM) * (p.NPOPSIZ - 1);
  const double f = total > 0.0 ? static_cast<double>(distintos) / total : 0.0;
  core::AVISOS_T("SEGUIR", core::fmt("('difFrac= ',F8.3,'%')", {100.0 * f}));
  if (!(f < p.MINDIFFRAC)) return;
  // Every column is redrawn, the best included, so the elite must come from storage outside
  // CROMPAD and be copied in afterwards. With IELITE 0 nothing is kept.
  for (int j = 1; j <= p.NPOPSIZ; ++j) BitsAleatoriosAG(ColumnaBits(p.CROMPAD, j).first(static_cast<std::size_t>(p.NCROM)));
  if (p.IELITE == 1) {
    copia(mejor, ColumnaBits(p.CROMPAD, 1));
  } else if (p.IELITE == 2) {
    copia(mejor_valido, ColumnaBits(p.CROMPAD, 1));
  } else if (p.IELITE == 3) {
    copia(mejor_valido, ColumnaBits(p.CROMPAD, 1));
    // The two elites are placed half a population apart: with 5 individuals the best valid goes to
    // 1 and the best to 3.
    copia(mejor, ColumnaBits(p.CROMPAD, p.NPOPSIZ / 2 + 1));
  }
  // Comes after the elite is in place, so posibAG sees the whole new population.
  if (NPOSTOT < NCOMBTOT) posibAG(p.VALPAD, p.CROMPAD);
  const std::string line = core::fmt("('¡¡¡ Restart micro-population at generation',I5,' !!!')"_l1, {igen});
  EscEvolucionAG(line);
  core::AVISOS_T("SEGUIR", line);
}

}  // namespace genetic
