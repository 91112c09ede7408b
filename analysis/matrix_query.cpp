// The element-matrix query: element matrices while they are in core, the
// assembled matrix and the load vectors, expanded into full blocks.
#include "analysis/matrix_query.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/analysis_state.hpp"
#include "analysis/element_matrices.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace analysis {

namespace {

struct Arreglo {
  int pos = 0, nf = 0, nc = 0, np = 0;
  std::size_t size() const { return static_cast<std::size_t>(nf) * nc * np; }
};

// Finds an existing array; false when it is absent or the pool fails.
bool arreglo(std::string_view name, Arreglo& a) {
  int flag = 0;
  if (core::EXISTE(name, flag) != 0 || flag == 0) return false;
  std::string type;
  int words = 0;
  return core::TAMANO(name, a.nf, a.nc, a.np, type, words) == 0 && core::BUSCA(name, a.pos) == 0;
}

// Axes of a pinned bar from its stored direction, as the reader's default
// auxiliary point gives them: x from end 1 to end 2; y the part of global Y
// across the bar, or, for a bar along Y, global -X (bar running up Y) or +X
// (running down); z = x × y.
void ejes_barra_articulada(const double* st, double* out, int n) {
  const double x[3] = {st[3], st[4], st[5]};
  const double len = std::abs(x[0]) + std::abs(x[1]) + std::abs(x[2]);
  if (len == 0.0) return;
  double ref[3] = {0.0, 1.0, 0.0};
  if (std::abs(x[0]) + std::abs(x[2]) < 0.01 * len) {
    ref[1] = 0.0;
    ref[0] = x[1] >= 0.0 ? -1.0 : 1.0;
  }
  const double xr = x[0] * ref[0] + x[1] * ref[1] + x[2] * ref[2];
  double y[3] = {ref[0] - xr * x[0], ref[1] - xr * x[1], ref[2] - xr * x[2]};
  const double yn = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
  for (double& v : y) v /= yn;
  const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
  const double* rows[3] = {x, y, z};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) out[static_cast<std::size_t>(k) * n + i] = rows[i][k];
}

}  // namespace

int Kred_bloque(int i0, int j0, int n, int ncols, std::span<double> out) {
  if (n < 1 || ncols < 1 || out.size() < static_cast<std::size_t>(n) * ncols) return 1;
  std::fill_n(out.begin(), static_cast<std::size_t>(n) * ncols, 0.0);
  PrefijoAnalisis prefijo;
  if (!prefijo.ok()) return 1;
  Arreglo k;
  if (!arreglo("Kred", k)) return 1;
  const int neq = k.nf, band = k.nc * k.np;
  const double* kr = core::DA(k.pos);
  // Only the band's entries inside the block are visited.
  for (int jc = 0; jc < ncols; ++jc) {
    const int j = j0 + jc;
    if (j < 1 || j > neq) continue;
    const int ilo = std::max({i0, 1, j - band + 1});
    const int ihi = std::min({i0 + n - 1, neq, j + band - 1});
    for (int i = ilo; i <= ihi; ++i) {
      const int lo = std::min(i, j), off = std::abs(i - j);
      out[static_cast<std::size_t>(jc) * n + static_cast<std::size_t>(i - i0)] =
          kr[static_cast<std::size_t>(off) * neq + static_cast<std::size_t>(lo - 1)];
    }
  }
  return 0;
}

void MatricesElem(int e, std::string_view order, std::span<double> out, int n, int ncols) {
  if (n < 1 || ncols < 1 || out.size() < static_cast<std::size_t>(n) * ncols) return;
  std::fill_n(out.begin(), static_cast<std::size_t>(n) * ncols, 0.0);
  PrefijoAnalisis prefijo;
  if (!prefijo.ok()) return;
  const std::string_view ord = core::trimmed(order);
  const bool local = ord == "kij", global = ord == "Kij", axes = ord == "Rij";
  if (local || global || axes) {
    const int NGE = core::TAMMODELO.NumGrupos, NE = core::TAMMODELO.NumElementos;
    if (NGE >= 2 || SISTEMA.NBLOX < NE) {
      core::AVISOS_T("ATENCION_NoA", "Matrices (" + std::string(ord) + ") no disponibles cuando hay " +
                                         (NGE >= 2 ? "grupos de elementos" : "bloques de elementos"));
      core::STATUS = 1;
      return;
    }
    Arreglo a;
    if (!arreglo(local ? "RIL" : global ? "RIG" : "ST", a)) return;
    const std::size_t per = static_cast<std::size_t>(a.nf) * (axes ? static_cast<std::size_t>(a.nc) : 1);
    const std::size_t slots = per == 0 ? 0 : a.size() / per;
    if (e < 1 || e > NE || static_cast<std::size_t>(e) > slots) return;
    const double* v = core::DA(a.pos) + static_cast<std::size_t>(e - 1) * per;
    if (axes) {
      if (a.nf == 3 && a.nc == 3) {
        for (int i = 0; i < std::min(n, 3); ++i)
          for (int k = 0; k < std::min(ncols, 3); ++k)
            out[static_cast<std::size_t>(k) * n + i] = v[k * 3 + i];
      } else if (a.nf == 6 && n >= 3 && ncols >= 3) {
        ejes_barra_articulada(v, out.data(), n);
      }
      return;
    }
    // m(m+1)/2 values per element.
    const int m = static_cast<int>(std::lround((std::sqrt(8.0 * a.nf + 1.0) - 1.0) / 2.0));
    if (m * (m + 1) / 2 != a.nf) return;
    const std::span<const double> packed(v, per);
    for (int i = 1; i <= std::min(n, m); ++i)
      for (int k = 1; k <= std::min(ncols, m); ++k)
        out[static_cast<std::size_t>(k - 1) * n + static_cast<std::size_t>(i - 1)] =
            entrada_empaquetada(packed, i, k, m);
    return;
  }
  if (ord == "Kred") {
    Kred_bloque(1, 1, n, ncols, out);
    return;
  }
  if (ord == "Pred") {
    for (int c = 1; c <= ncols && c <= 99; ++c) {
      std::string name(4, ' ');
      if (core::NOMBRE("VC", c, name) != 0) return;
      Arreglo a;
      if (!arreglo(name + "A", a)) return;
      const double* v = core::DA(a.pos);
      const std::size_t len = std::min(a.size(), static_cast<std::size_t>(n));
      std::copy_n(v, len, out.begin() + static_cast<std::ptrdiff_t>(c - 1) * n);
    }
  }
}

}  // namespace analysis
