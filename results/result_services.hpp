// The common frame of the result information services.
//
// inf_desp, inf_esfs, inf_Tens, inf_funu and inf_rests answer keyword
// questions about the results of the last analysis and about the design
// constraints, often thousands of times in a loop.  Each keeps a cache of
// the arrays it reads (where they start in the pool and their shapes),
// found at a rebuild, and registers one position with the pool's position
// registry (core::PUNTMD, through model::RegistroServicio): the highest word
// position of its arrays, so that a compaction that moves any of them marks
// the entry.  A data order then costs one registry query, range checks and
// direct indexing.
//
// Rebuild rule (paso_cache): the cache is rebuilt when the service holds no
// registration, for "A_IM", when the model counters it was built for have
// changed (a new analysis or a new model), or when the registry reports
// that the pool moved data ("IMMD"; the service writes its own notice of
// it).  After a rebuild "A_IM" and "C_IM" answer nothing more; without one,
// "C_IM" releases the registration.  A registration the registry refuses
// (its ten entries are taken) fails nothing: the service then holds none
// and rebuilds silently at its next call.
//
// Failure rule: every identifier and index is checked against the arrays
// found before anything is read; a failure writes the service's notices and
// returns 1 (inf_desp, inf_Tens and inf_funu also set STATUS to 1).  Every
// service sets the caller's owner prefix back on every way out.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/format.hpp"
#include "model/info_services.hpp"

namespace results {

// ---- the rebuild decision --------------------------------------------------------

// The model counters a cache is built for; another value forces a rebuild.
struct HuellaModelo {
  int NHC = -1, NEQ = -1, NR = -1, NU = -1, NUMNUD = -1, NE = -1, NGE = -1, planos = -1;
  bool operator==(const HuellaModelo&) const = default;
};
// The counters now (TAMMODELO).
HuellaModelo huella_modelo();

// Why a call rebuilds its cache.
enum class Reconstruccion {
  Ninguna,    // the cache stands
  Forzada,    // no registration, "A_IM", or a stale cache
  Movimiento  // the registry says the pool moved data at or below the registration
};
Reconstruccion decide_reconstruccion(const model::RegistroServicio& reg, std::string_view order4, bool stale);

// The memory step of a call: decides; on a move runs on_move (the service's
// notice); on a rebuild runs look_up (which finds the arrays through
// reg.busca / reg.anota) and registers, a refused registration being no
// failure; without a rebuild "C_IM" releases the registration.  ends is set
// for "A_IM" and "C_IM": the call answers nothing more.  0, or 1 when
// look_up failed (the registration is then released, so that nothing half
// found is used).
int paso_cache(model::RegistroServicio& reg, std::string_view order4, bool stale,
               const std::function<void()>& on_move, const std::function<int()>& look_up, bool& ends);

// What a cache kept for the model counters holds besides its arrays.
struct EstadoCache {
  HuellaModelo huella;  // the counters of its last rebuild
  bool valida = false;
};

// paso_cache for such a cache (stale when not valid or built for other
// counters), then the caller's prefix back when prefix is given.  0 with
// the counters recorded, or 1: a failed look-up also leaves c not valid.
int paso_cache_modelo(model::RegistroServicio& reg, std::string_view order4, EstadoCache& c,
                      const std::function<void()>& on_move, const std::function<int()>& look_up, bool& ends,
                      model::GuardaPrefijo* prefix = nullptr);

// ---- orders -----------------------------------------------------------------------

// A mixed-case alias of an order and the order it stands for.
struct AliasOrden {
  std::string_view alias, orden;
};
// The order o stands for in the table of aliases; any other order as it is.
std::string_view orden_canonica(std::span<const AliasOrden> aliases, std::string_view o);

// ---- arrays kept by a service ------------------------------------------------------

// A pool array as a service reads it: its elements and its dimensions.
template <class T>
struct Vista {
  std::span<const T> v;
  int nf = 0, nc = 0, np = 0;
  bool existe = false;
  // Element (i, j, k), 1-based, first index fastest; the caller checks the range.
  const T& at(int i, int j = 1, int k = 1) const {
    return v[static_cast<std::size_t>(i - 1) +
             static_cast<std::size_t>(nf) * (static_cast<std::size_t>(j - 1) +
                                             static_cast<std::size_t>(nc) * static_cast<std::size_t>(k - 1))];
  }
};

// Finds an array under the current prefix (model::RegistroServicio::busca,
// which keeps its position for the registration) as doubles ("D") or as
// 4-byte integers ("E", or logicals "L").  An absent array leaves the view
// empty: 0, or 1 when required (after the pool's notice naming it).  An
// array of another type is a failure.
int busca_D(model::RegistroServicio& reg, std::string_view name, Vista<double>& out, bool required);
int busca_E(model::RegistroServicio& reg, std::string_view name, Vista<std::int32_t>& out, bool required);

// The name of the member s of an array family ("DE", 3 gives "DE03"); empty
// when it cannot be composed.
std::string nombre_familia(std::string_view stem, int s);

// ---- element kinds -----------------------------------------------------------------

// The analysis type of every element by group, as Inf_elems "TIPA" gives
// it, from the group table IGRU of the analysis data set (4 words a group:
// kind, elements, plane kind, nodes).
struct TiposElementos {
  struct Grupo {
    int ultimo = 0;  // last element number of the group
    int kind = 0;    // 1 pinned bars, 2 rigid-jointed bars, 3 plane elements
    int subtipo = 0; // plane elements: 1 plane stress, 2 plane strain
    int nodos = 0;   // nodes per element (2 for bars)
  };
  std::vector<Grupo> grupos;
  // "BNAE", "BNRE", "EPTP" or "EPDP" of element e; empty when e lies in no
  // group or its group's kind is none of these.
  std::string_view tipo(int e) const;
};
// Finds IGRU (under the current prefix) and fills t; a model without IGRU
// has no kinds.  0, or 1 on a pool failure.
int busca_tipos(model::RegistroServicio& reg, TiposElementos& t);

inline bool es_plano(std::string_view tipo) { return tipo == "EPTP" || tipo == "EPDP"; }

// ---- nodes -------------------------------------------------------------------------

// The internal index of a node number: NUDI(node) when node lies in
// 1 .. numnud and names a node (an index 1 .. nu); otherwise 0 after a
// two-line notice (mode "ATENCION_NoA", STATUS 1) headed by title: "  Nudo:"
// I6 " > número del nudo más alto definido:" I6 for a number above the
// highest, "  Nudo:" I6 " no válido" for one below 1 or that names no node.
int indice_nudo(int node, std::span<const std::int32_t> NUDI, int numnud, int nu, std::string_view title);

// The cache of a service that reads one array a load state by node
// (inf_desp, inf_funu).
struct CacheNudos : EstadoCache {
  int N = 0;                                     // load states
  int neq = 0;                                   // equations
  std::vector<std::span<const double>> estados;  // state s at [s - 1]
  Vista<std::int32_t> NECU, NUDI;
};

// The start of a rebuild of such a cache: not valid and without states,
// under the analysis prefix, the counters of the model, then NECU and NUDI,
// each required: a missing one is the "SEGUIR" notice of its text
// (falta_NECU, falta_NUDI).  0 or 1.
int empieza_cache_nudos(CacheNudos& c, model::RegistroServicio& reg, model::GuardaPrefijo& prefix,
                        std::string_view falta_NECU, std::string_view falta_NUDI);

// Members 1..N of the array family stem into out, in order, each of at
// least length values (cut to length when recorta).  A missing or shorter
// member is the "SEGUIR" notice falta_antes + name + falta_despues.  0 or 1.
int busca_estados(model::RegistroServicio& reg, std::string_view stem, int N, std::size_t length, bool recorta,
                  std::vector<std::span<const double>>& out, std::string_view falta_antes,
                  std::string_view falta_despues);

// ---- notices ----------------------------------------------------------------------

// The failure text of a service: its title followed by the order, as a
// 50-character text.
std::string texto_fallo(std::string_view title, std::string_view order4);
// A notice of these lines in a mode (each line shown with at most 79
// characters).
void aviso(std::string_view mode, const std::vector<std::string>& lines);
// A caller's results array shorter than the answer: two lines (mode
// "ATENCION_NoA") headed by title, "Orden:" A4 " sin espacio para" I6
// " valores".
void aviso_sin_espacio(std::string_view title, std::string_view order4, std::size_t needed);
// One list-directed line to the errors file.
void linea_errores(std::initializer_list<core::FmtArg> items);

}  // namespace results
