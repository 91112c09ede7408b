// The law module: the force laws and stress laws of the bars, sampled at
// fixed points along every bar, for every load state.
//
// Process memory, not the pool.  Law point i (1..21) of a bar of length L
// lies at x = (i-1)·L/20 from end I.  Load states run 1..NHC: the simple
// cases, then the combinations, then the envelopes.
//
//   LeyEsfs  (element, state, component 1..6, point 1..21)               float
//            components N, Vy, Vz, T, My, Mz in local axes (a pinned bar:
//            N and "DEDN" or Vy only, the rest 0)
//   LeyTens  (element, state, component 1..6, point 1..21, section point 1..4)
//            components SxE, Pa1E, Pa2E, TxyE, TxzE, TEVM
//   VecExtEsf (21), VecExtTen (21 x 4)  scratch of the extreme queries
//
// Element index fastest everywhere.  Each law set exists exactly while its
// array is allocated; the module keeps the dimensions it was allocated with,
// and every access through the accessors below checks its indices against
// them.  A computation with the same dimensions reuses the allocation, any
// other dimensions reallocate it; a failed computation releases what it
// built, so that partial laws never pass for results.
//
// Owner: this module alone allocates and releases the arrays (force_laws,
// stress_laws, LiberaLeyes); the model view, the queries and the conversion
// only read them.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/zeroed_array.hpp"

namespace results {

inline constexpr int NPtsEsf = 21;         // points of a force law
inline constexpr int NPtsTen = 21;         // points of a stress law (the same points)
inline constexpr int kComponentesLey = 6;  // components of a force or stress law
inline constexpr int kPuntosSeccion = 4;   // section points of a stress law

// Component names: 1..6 the force laws, 7..12 the stress laws.
inline constexpr std::array<std::string_view, 12> NomCompLeyes{
    "N   ", "Vy  ", "Vz  ", "T   ", "My  ", "Mz  ", "SxE ", "Pa1E", "Pa2E", "TxyE", "TxzE", "TEVM"};

// What both law sets keep: capas values of each (element, state,
// component, point), their dimensions, allocation and release.
template <int Capas>
class ValoresLey {
 public:
  bool existe() const { return !v_.empty(); }
  int NE() const { return NE_; }
  int NHC() const { return NHC_; }
  int puntos() const { return npts_; }
  // Allocates (NE, NHC, 6, npts, Capas), zeroed by the system, in pages
  // of that kind, unless allocated with those dimensions, which are then
  // cleared.  false when the memory cannot be had (the arrays are then
  // released).
  bool asigna(int NE, int NHC, int npts, core::Paginas pages);
  void libera();
  void limpia();

 protected:
  core::ZeroedArray<float> v_;
  int NE_ = 0, NHC_ = 0, npts_ = 0;
};
extern template class ValoresLey<1>;
extern template class ValoresLey<kPuntosSeccion>;

// Stores a value of the force laws' computation into laws cleared at its
// start, each value stored once: a value of all zero bits (+0) is there
// already and is not written; -0 and every other value are.  The force
// laws take small pages, so that the pages of the laws that stay zero (the
// components a pinned bar does not have) are never made.
inline void guarda_valor_ley(float& to, float value) {
  if (std::bit_cast<std::uint32_t>(value) != 0) to = value;
}

// The force laws LeyEsfs(e, s, c, i).
class LeyesEsfuerzos : public ValoresLey<1> {
 public:
  // The indices lie inside the allocation.
  bool dentro(int e, int s, int c = 1, int i = 1) const {
    return existe() && e >= 1 && e <= NE_ && s >= 1 && s <= NHC_ && c >= 1 && c <= kComponentesLey && i >= 1 &&
           i <= npts_;
  }
  // Value (e, s, c, i); the indices must be inside (dentro).
  float& operator()(int e, int s, int c, int i) { return v_[pos(e, s, c, i)]; }
  float operator()(int e, int s, int c, int i) const { return v_[pos(e, s, c, i)]; }
  // Distance between law points i and i+1 of the element fastest layout.
  std::size_t paso_punto() const { return static_cast<std::size_t>(NE_) * NHC_ * kComponentesLey; }
  std::size_t pos(int e, int s, int c, int i) const {
    return ((static_cast<std::size_t>(i - 1) * kComponentesLey + static_cast<std::size_t>(c - 1)) * NHC_ +
            static_cast<std::size_t>(s - 1)) *
               NE_ +
           static_cast<std::size_t>(e - 1);
  }
};

// The stress laws LeyTens(e, s, c, i, k).
class LeyesTensiones : public ValoresLey<kPuntosSeccion> {
 public:
  bool dentro(int e, int s, int c = 1, int i = 1, int k = 1) const {
    return existe() && e >= 1 && e <= NE_ && s >= 1 && s <= NHC_ && c >= 1 && c <= kComponentesLey && i >= 1 &&
           i <= npts_ && k >= 1 && k <= kPuntosSeccion;
  }
  float& operator()(int e, int s, int c, int i, int k) { return v_[pos(e, s, c, i, k)]; }
  float operator()(int e, int s, int c, int i, int k) const { return v_[pos(e, s, c, i, k)]; }
  std::size_t pos(int e, int s, int c, int i, int k) const {
    return (((static_cast<std::size_t>(k - 1) * npts_ + static_cast<std::size_t>(i - 1)) * kComponentesLey +
             static_cast<std::size_t>(c - 1)) *
                NHC_ +
            static_cast<std::size_t>(s - 1)) *
               NE_ +
           static_cast<std::size_t>(e - 1);
  }
};

// The module data.
struct ModuloLeyes {
  LeyesEsfuerzos LeyEsfs;
  std::vector<float> VecExtEsf;  // NPtsEsf values while LeyEsfs is allocated
  LeyesTensiones LeyTens;
  std::vector<float> VecExtTen;  // NPtsTen x 4 values while LeyTens is allocated
  // Diagram sign factor of each force component, set when its law is computed.
  std::array<float, kComponentesLey> SignoDiagEsf{};
  // The stress laws of the last computation are complete (cleared at the
  // start of every stress-law computation, set at its successful end).
  int TensionesCalculadas = 0;
};
inline ModuloLeyes LEYES;

// Services of the layers above that the stress laws use; the shell installs
// them.  While Inf_Pandeo is empty no buckling coefficient can be had.
// Buckling information of a bar: orders "W1  " and "W2  " give the
// coefficient of buckling plane 1 or 2 in value; IERR not 0 when it cannot
// be worked out.
using HookPandeo = std::function<void(int element, std::string_view order, int& IERR, double& value, std::string& text)>;
struct EnganchesLeyes {
  HookPandeo Inf_Pandeo;
};
inline EnganchesLeyes ENGANCHES_LEYES;

// Releases LeyEsfs, VecExtEsf, LeyTens and VecExtTen (each only if allocated).
void LiberaLeyes();

// The force laws exist with the dimensions of the current model (NE
// elements, NHC load states).
bool leyes_esfuerzos_actuales(int NE, int NHC);

// Allocates the stress laws with their work array and links them to the
// conversion's stress copy; false when the memory cannot be had.
bool asigna_leyes_tensiones(int NE, int NHC);
// Releases the stress laws and unlinks them from the conversion.
void libera_leyes_tensiones();
// Allocates the force laws with their work vector; false without memory.
bool asigna_leyes_esfuerzos(int NE, int NHC);
void libera_leyes_esfuerzos();

// ---- what the force and stress laws share --------------------------------

// The criterion argument of the law computations.
enum class CriterioLeyes { Ninguno, Todos, Simples, Combinados, Envolventes };
// "Todos", "Simples", "Combinados", "Envolventes" (trailing blanks ignored);
// Ninguno for any other word.
CriterioLeyes criterio_leyes(std::string_view criterion);

// The load states a law computation covers.
struct AlcanceLeyes {
  bool simples = false, combinados = false, envolventes = false;
};
// The first step of a law computation: 0, go on over the states of the
// criterion in a; 1, no laws (the model has no bars); 2, failure (the type
// of element 1 cannot be had, or the criterion is none of the four).  The
// laws are those of the bars: the plane elements of a mixed model keep
// zero laws, wherever their groups stand.
int alcance_leyes(std::string_view criterion, AlcanceLeyes& a);

// The envelope criteria of the laws ("MAXI", "MINI", "MAXA", "MINA",
// "ABMA", "ABMI", "MAXP", "MINP", "MAXN", "MINN"); Desconocido for any
// other word (blank: not given).
enum class CriterioLey { MAXI, MINI, MAXA, MINA, ABMA, ABMI, MAXP, MINP, MAXN, MINN, Desconocido };
CriterioLey criterio_ley(std::string_view word);

// One step of a criterion on the envelope value E with the member value M,
// in single precision; a strict comparison keeps E on a tie:
//   MAXI, MINI  E := max / min (E, M)
//   MAXA, MINA  E := M when |M| > |E| / |M| < |E|
//   ABMA, ABMI  E := max / min (|E|, |M|)
//   MAXP, MINP  only when M >= 0: max / min;  MAXN, MINN  only when M <= 0
// Desconocido leaves E unchanged.
inline void paso_envolvente(CriterioLey c, float& E, float M) {
  switch (c) {
    case CriterioLey::MAXI:
      if (M > E) E = M;
      break;
    case CriterioLey::MINI:
      if (M < E) E = M;
      break;
    case CriterioLey::MAXA:
      if (std::fabs(M) > std::fabs(E)) E = M;
      break;
    case CriterioLey::MINA:
      if (std::fabs(M) < std::fabs(E)) E = M;
      break;
    case CriterioLey::ABMA:
      E = std::max(std::fabs(E), std::fabs(M));
      break;
    case CriterioLey::ABMI:
      E = std::min(std::fabs(E), std::fabs(M));
      break;
    case CriterioLey::MAXP:
      if (M >= 0.0f && M > E) E = M;
      break;
    case CriterioLey::MINP:
      if (M >= 0.0f && M < E) E = M;
      break;
    case CriterioLey::MAXN:
      if (M <= 0.0f && M > E) E = M;
      break;
    case CriterioLey::MINN:
      if (M <= 0.0f && M < E) E = M;
      break;
    case CriterioLey::Desconocido:
      break;
  }
}
// The same by the criterion's word; false for a word that is none of the ten.
bool paso_envolvente(std::string_view criterion, float& E, float M);

// The envelope data of one load state: the criterion word of each force
// component and the member states in list order.
struct DatosEnvolvente {
  std::array<std::string, kComponentesLey> criterios;
  std::vector<int> miembros;
};
// Asks "CRIT", "NECEE" and "ECEE" of envelope state v; 0, or 1 when a
// question fails or a member lies outside 1..NHC.
int datos_envolvente(int v, int NHC, DatosEnvolvente& d);
// The envelope data of states first .. NHC into envs, one entry a state;
// 0, or 1 when one cannot be had.
int lee_envolventes(int first, int NHC, std::vector<DatosEnvolvente>& envs);
// The laws of envelope states first + j from envs[j]: for each component c,
// the rows of the first member, then every member in list order by the
// criterion of c.  A state's component c has filas rows of NE values
// (element fastest), row r starting at fila(s, c, r).  An envelope without
// members is left alone; an unknown criterion word keeps the first
// member's laws after the notice "Criterio de envolventes de " que " "
// word " no implemantado", once per envelope and component.
void envolventes_leyes(const std::vector<DatosEnvolvente>& envs, int first, int NE, int filas, std::string_view que,
                       const std::function<float*(int s, int c, int r)>& fila);

// Runs of consecutive elements [first, end) (1-based) that cover 1..NE, for
// the threads of the computation (analysis::reparte) to share: about four a
// thread, of a whole number of cache lines of law values, one run on one
// thread.
struct RangoElementos {
  int first = 1, end = 1;
};
std::vector<RangoElementos> rangos_elementos(int NE);

// Reads elements first .. NE, each once: while directo is given, the
// threads share the elements in runs, directo(e) reading element e from
// data any thread may read (false: e is left to the program's service,
// and so is every element after it); then servicio(e), on the calling
// thread, reads the elements left, in order, until one fails (not 0).
// The element that failed, or NE + 1.  A reader whose service gives
// notices thus gives them as an element-by-element reading would.
int lee_repartidos(int first, int NE, const std::function<bool(int e)>& directo,
                   const std::function<int(int e)>& servicio);

// An array of the pool found under the current prefix (or the shared one).
struct ArregloLeyes {
  int pos = 1, nf = 0, nc = 0, np = 0;
  std::string type;  // the type word, blank-padded
  bool existe = false;
  std::size_t size() const { return static_cast<std::size_t>(nf) * nc * np; }
};
// Looks the array up: 0 (a.existe tells whether it is there), 1 on a pool failure.
int localiza_arreglo(std::string_view name, ArregloLeyes& a);

// One text in part 6 of the status bar.
void texto_barra_estado(std::string_view text);

// An element's type word ("BNAE", "BNRE", ...) from the element service; 0 or 1.
int tipo_elemento(int e, std::string& type);
bool es_barra(std::string_view type);
bool es_barra_articulada(std::string_view type);  // "BNAE"
bool es_barra_rigida(std::string_view type);      // "BNRE"
bool es_elemento_plano(std::string_view type);    // "EPTP", "EPDP"

}  // namespace results
