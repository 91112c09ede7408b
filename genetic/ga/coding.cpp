// Decoding and coding of chromosomes, the subtractive random generator and
// the conversion of codes into discrete design values.
#include "genetic/ga/coding.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"

namespace genetic {

using namespace core::literals;

namespace {

// Modulus of the generator: table entries stay in 0 .. 3999999, so a difference fits an int and
// one addition of kGrande repairs a negative one. The largest draw is 3999999 · 2.5e-7 =
// 0.99999975, below 1; kEscala must change with this value.
constexpr int kGrande = 4000000;
constexpr int kSemilla = 1618033;
constexpr double kEscala = 2.5e-7;  // 1 / kGrande

// The catalogue tables as they stand (repeated entries included).
constexpr std::array<double, 64> kVesk{1.62, 1.8,  1.99, 2.13, 2.38, 2.62, 2.88, 2.93, 3.09, 3.13, 3.38, 3.47, 3.55,
                                       3.63, 3.84, 3.87, 3.88, 3.47, 3.55, 3.63, 3.84, 3.87, 3.88, 4.18, 4.22, 4.49,
                                       4.59, 4.8,  4.97, 5.12, 5.74, 7.22, 7.97, 11.5, 13.5, 13.9, 14.2, 15.5, 16.0,
                                       16.9, 18.8, 19.9, 22.0, 22.9, 26.5, 30.0, 33.5, 33.5, 33.5, 33.5, 33.5, 33.5,
                                       33.5, 33.5, 33.5, 33.5, 33.5, 33.5, 33.5, 33.5, 33.5, 33.5, 33.5, 33.5};
constexpr std::array<double, 32> kAisc{0.1, 0.1, 0.2, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3, 1.4,
                                       1.5, 1.6, 1.7, 1.8, 1.9, 2.0, 2.1, 2.2, 2.3, 2.4, 2.5, 2.6, 2.8, 3.0, 3.2, 3.4};
constexpr std::array<double, 8> kEsp1{0.6, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4, 3.0};

struct Tabla {
  std::string_view tipo;
  std::span<const double> valores;
  // For Vesk, 47 entries reach the first 33.5; the 17 after it repeat that value.
  int repartidos;  // values the codes are spread over in mode "ENT "
};
constexpr Tabla kTablas[] = {{"Vesk", kVesk, 47}, {"AISC", kAisc, 30}, {"ESP1", kEsp1, 8}};

bool continuo(std::string_view tipo) { return tipo.starts_with("No") || core::same_text(tipo, "CONT"); }

// Reads the bits most significant first by doubling and adding: 1, 0, 1 gives 1, 2, 5.
long long codigo(std::span<const BitAG> bits, int desde, int nbits) {
  long long n = 0;
  for (int b = 0; b < nbits; ++b) n = 2 * n + bits[static_cast<std::size_t>(desde + b)];
  return n;
}

}  // namespace

// Each draw replaces one table entry by its difference from the entry 31 places on, modulo
// kGrande, and returns it scaled. The sign of the seed is lost in the seeding, so -1 and a first
// call with 1 start the same sequence.
double aleatAG(int& idum) {
  GeneradorAG& g = GENERADOR_AG;
  auto& t = g.tabla;
  if (idum < 0 || !g.sembrado) {
    g.sembrado = true;
    // The remainder is taken into 0 .. 3999999, so that a seed beyond the
    // constant still gives draws in [0, 1).
    long long mj = (kSemilla - std::llabs(static_cast<long long>(idum))) % kGrande;
    if (mj < 0) mj += kGrande;
    t[55] = static_cast<int>(mj);
    int mk = 1;
    for (int i = 1; i <= 54; ++i) {
      // 21 and 55 have no common factor, so ii takes each place 1 .. 54 once (21, 42, 8, ...);
      // place 55 already holds the seed value.
      const int ii = (21 * i) % 55;
      t[static_cast<std::size_t>(ii)] = mk;
      mk = static_cast<int>(mj) - mk;
      if (mk < 0) mk += kGrande;
      mj = t[static_cast<std::size_t>(ii)];
    }
    // Four passes mix the table in place before the first draw; the order of i matters, as later
    // entries use ones already changed.
    for (int k = 0; k < 4; ++k)
      for (int i = 1; i <= 55; ++i) {
        int& v = t[static_cast<std::size_t>(i)];
        v -= t[static_cast<std::size_t>(1 + (i + 30) % 55)];
        if (v < 0) v += kGrande;
      }
    // The first draw advances these to 1 and 32. Both then move together, which keeps the distance
    // of 31 that SorteosAG relies on.
    g.siguiente = 0;
    g.desfase = 31;
    idum = 1;
  }
  if (++g.siguiente == 56) g.siguiente = 1;
  if (++g.desfase == 56) g.desfase = 1;
  int mj = t[static_cast<std::size_t>(g.siguiente)] - t[static_cast<std::size_t>(g.desfase)];
  if (mj < 0) mj += kGrande;
  t[static_cast<std::size_t>(g.siguiente)] = mj;
  return mj * kEscala;
}

// The seed is a fresh 1 at each call, so a table already seeded is not seeded again. To choose a
// sequence, call aleatAG with a negative seed beforehand.
double SorteoAG() {
  if (FUENTE_ALEATORIA_AG) return FUENTE_ALEATORIA_AG();
  int uno = 1;
  return aleatAG(uno);
}

void SorteosAG(std::span<double> out) {
  if (FUENTE_ALEATORIA_AG) {
    for (double& r : out) r = FUENTE_ALEATORIA_AG();
    return;
  }
  GeneradorAG& g = GENERADOR_AG;
  auto& t = g.tabla;
  int uno = 1;
  std::size_t k = 0;
  // Single draws until the next one is the first entry of the table.
  while (k < out.size() && (!g.sembrado || g.siguiente % 55 != 0)) out[k++] = aleatAG(uno);
  // Whole cycles: entry i takes the entry 31 places on, which for the first
  // 24 entries is the previous cycle's and for the others this cycle's
  // entry 24 places back; each of the three runs is free of dependences.
  const auto resta = [&](int i, int j) {
    const int v = t[static_cast<std::size_t>(i)] - t[static_cast<std::size_t>(j)];
    t[static_cast<std::size_t>(i)] = v < 0 ? v + kGrande : v;
  };
  while (out.size() - k >= 55) {
    for (int i = 1; i <= 24; ++i) resta(i, i + 31);
    for (int i = 25; i <= 48; ++i) resta(i, i - 24);
    for (int i = 49; i <= 55; ++i) resta(i, i - 24);
    for (int i = 1; i <= 55; ++i) out[k++] = t[static_cast<std::size_t>(i)] * kEscala;
    // Leaves the indices as 55 single draws would, so that the next aleatAG goes on with entries 1
    // and 32.
    g.siguiente = 55;
    g.desfase = 31;
  }
  while (k < out.size()) out[k++] = aleatAG(uno);
}

void BitsAleatoriosAG(std::span<BitAG> bits) {
  std::array<double, kMaxCrom> r;
  const std::span<double> sorteos = std::span(r).first(bits.size());
  SorteosAG(sorteos);
  for (std::size_t k = 0; k < bits.size(); ++k) bits[k] = sorteos[k] < 0.5 ? 0 : 1;
}

// Continuous types give the linear value: VALMIN 2, PASOVAL 0.5 and code 3 give 3.5. Discrete
// types pass through ConvVB_VD, by value or by code, and a code beyond a table takes the table's
// last value.
double ValorCodigoAG(int i, long long n, double previo) {
  const ParamAG& p = PARAM_AG;
  const auto k = static_cast<std::size_t>(i - 1);
  const std::string& tipo = p.TDISAG[k];
  const double lineal = p.VALMIN[k] + static_cast<double>(n) * p.PASOVAL[k];
  if (continuo(tipo)) return lineal;
  const bool con_valor =
      core::same_text(p.TIPODISC, "REAL") || core::same_text(tipo, "NENT") || core::same_text(tipo, "SRIG");
  double valor = previo, vmax = 0.0;
  int flag = 0;
  ConvVB_VD(n, p.NPOSIBL[k], tipo, con_valor ? lineal : 0.0, valor, flag, vmax, p.TIPODISC);
  return flag == 1 ? vmax : valor;
}

// y is input as well as output, since its old entry goes in as previo. A parameter with no bits
// counts as code 0 and takes no place in the chromosome.
void DecodificaAG(std::span<const BitAG> cromosoma, std::span<double> y) {
  const ParamAG& p = PARAM_AG;
  int desde = 0;
  for (int i = 1; i <= p.NPARAM; ++i) {
    const int nb = p.NBITS[static_cast<std::size_t>(i - 1)];
    const long long n = nb > 0 ? codigo(cromosoma, desde, nb) : 0;
    if (nb > 0) desde += nb;
    double& v = y[static_cast<std::size_t>(i - 1)];
    v = ValorCodigoAG(i, n, v);
  }
}

void decodAG(int j, std::vector<double>& valores, std::vector<BitAG>& bits) {
  DecodificaAG(ColumnaBits(bits, j), ColumnaValores(valores, j));
}

// With a zero step or no bits the chromosome is left as it was.
void codifAG(int j, int i, std::vector<double>& valores, std::vector<BitAG>& bits) {
  const ParamAG& p = PARAM_AG;
  const auto k = static_cast<std::size_t>(i - 1);
  const int nb = p.NBITS[k];
  if (p.PASOVAL[k] == 0.0 || nb <= 0) return;
  int desde = 0;
  // Widths below zero count as none, as in DecodificaAG; both must find the same starting bit.
  for (std::size_t q = 0; q < k; ++q) desde += std::max(p.NBITS[q], 0);
  // Codes beyond either end saturate; the clamp keeps the rounding in range.
  double q = (ColumnaValores(valores, j)[k] - p.VALMIN[k]) / p.PASOVAL[k];
  // Written as a negation so that a NaN also ends at -1, which sets no bit.
  if (!(q > -1.0)) q = -1.0;
  if (q > 4.0e18) q = 4.0e18;
  long long l = std::llround(q);
  std::span<BitAG> c = ColumnaBits(bits, j);
  // Takes the weights from the largest down. With 3 bits, 5.5 rounds to 6 and gives 110; 9 leaves
  // 5, 3 and 2, giving 111.
  for (int b = 0; b < nb; ++b) {
    const long long w = 1LL << (nb - 1 - b);
    if (l >= w) {
      c[static_cast<std::size_t>(desde + b)] = 1;
      l -= w;
    } else {
      c[static_cast<std::size_t>(desde + b)] = 0;
    }
  }
}

void posibAG(std::vector<double>& valores, std::vector<BitAG>& bits) {
  const ParamAG& p = PARAM_AG;
  for (int j = 1; j <= p.NPOPSIZ; ++j) {
    decodAG(j, valores, bits);
    for (int i = 1; i <= p.NPARAM; ++i) {
      const auto k = static_cast<std::size_t>(i - 1);
      // When each code has its own value, none needs replacing.
      if ((1LL << p.NBITS[k]) == p.NPOSIBL[k]) continue;
      double& v = ColumnaValores(valores, j)[k];
      if (!(v > p.PARMAX[k])) continue;
      const double r = SorteoAG();
      // As r is below 1, the code lies in 0 .. NPOSIBL-1: with 5 values and r = 0.5 it is 2. The
      // bits must then be coded again to match v.
      v = p.VALMIN[k] + p.PASOVAL[k] * std::floor(p.NPOSIBL[k] * r);
      codifAG(j, i, valores, bits);
      if (p.NOWRITE == 0 && core::FICHSES.IFEVD > 0)
        core::write_fmt(core::FICHSES.IFEVD, "('*** Parameter adjustment to individual ',I4,', parameter ',I3,' ***')",
                        {j, i});
    }
  }
}

void ConvVB_VD(long long n, int nval, std::string_view tipo, double val, double& valor, int& flag, double& vmax,
               std::string_view modo) {
  ParamAG& p = PARAM_AG;
  flag = 0;
  for (const Tabla& t : kTablas) {
    if (!core::same_text(tipo, t.tipo)) continue;
    const int M = static_cast<int>(t.valores.size());
    if (core::same_text(modo, "REAL")) {
      // Takes the first entry in table order that reaches val, with a small tolerance: in Vesk 3.0
      // gives 3.09, and 40 sets the flag with 33.5.
      for (double v : t.valores)
        if (val <= 1.000001 * v) {
          valor = v;
          return;
        }
      flag = 1;
      vmax = t.valores.back();
    } else if (core::same_text(modo, "ENT ")) {
      long long indice = n;
      // When codes and entries match in number, n is the index itself. Otherwise the factor 0.9999
      // keeps the last code inside: ESP1 with 16 codes gives 7.9992 for n = 15, so index 7, where
      // 8 would be beyond the table.
      if (nval != M) {
        // The spread of the codes over the values, in single precision.
        const float x = static_cast<float>(n + 1) * 0.9999f * static_cast<float>(t.repartidos) / static_cast<float>(nval);
        // The negated test also catches NaN and infinity, as from nval 0, before the cast to an
        // integer.
        indice = !(x < 9.0e18f) ? static_cast<long long>(9.0e18) : static_cast<long long>(x);
      }
      if (indice >= M || indice < 0) {
        flag = 1;
        vmax = t.valores.back();
        if (t.tipo == "ESP1" && !p.AvisoEsp1) {
          p.AvisoEsp1 = true;
          std::vector<std::string> lines{"En ConvVB_VD",
                                         core::fmt("('   No hay valor discreto == kVD= ',I4)", {indice + 1}),
                                         core::fmt("('   Número máximo=',I4)"_l1, {M}),
                                         core::fmt("('   Valor discreto máximo=',F10.4)"_l1, {vmax})};
          for (std::string& l : lines) l = core::padded(l, 60);
          core::AVISOS("ATENCION", lines, 60, 4);
        }
      } else {
        valor = t.valores[static_cast<std::size_t>(indice)];
      }
    }
    return;
  }
  if (core::same_text(tipo, "SRIG")) {
    // Goes down the series to the first threshold that val reaches, then divides as integers: 400
    // passes 1000 and 500, meets 333.33 and gives 333.
    for (int q = 1; q <= 10; ++q)
      if (val >= 1000.0 / q - 0.000001) {
        valor = static_cast<double>(1000 / q);
        return;
      }
    valor = std::trunc(val);  // below the last threshold
    return;
  }
  if (core::same_text(tipo, "NENT")) {
    valor = std::trunc(val);
    return;
  }
  // An unknown type leaves valor and a flag of 0, so ValorCodigoAG returns previo, with or without
  // the notice.
  if (!p.AvisoTipoDisc) {
    p.AvisoTipoDisc = true;
    std::vector<std::string> lines{"En ConvVB_VD", std::string("   Tipo de discretización no válida: "_l1) + std::string(tipo),
                                   std::string("   Tipos válidos: Vesk, ESP1, NENT, SRIG"_l1)};
    for (std::string& l : lines) l = core::padded(l, 60);
    core::AVISOS("ATENCION", lines, 60, 3);
  }
}

}  // namespace genetic
