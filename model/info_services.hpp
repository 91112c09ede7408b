// The information services: what they share, and the element-group service.
//
// Routines of every subsystem ask about the loaded model one question at a
// time: a 4-character order for one thing (an element, a node, a load
// state), answered into an integer, a double and a character result.  The
// services find the arrays they need under the data set they belong to,
// answer from them and leave the caller's owner prefix as it was.
//
// The common pieces below are used by every service:
//   - orden4 / es_orden_memoria: the order as the services compare it (its
//     first 4 characters, exactly, case counting);
//   - GuardaPrefijo: saves the caller's prefix and sets it back on every way
//     out of the service, failures included;
//   - RegistroServicio: a service's registration with the pool's position
//     registry (core::PUNTMD), so that it looks its arrays up again only when
//     the pool has moved them.  A registration the registry refuses (it is
//     full) never fails a call: the registration word stays 0 and the service
//     simply looks its arrays up again on its next call.
//
// inf_pc_a answers model sizes and element-group facts of the analysis data
// set from the size counters and the group table IGRU.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/pool.hpp"

namespace model {

// ---- data sets ---------------------------------------------------------------

// The two halves of an owner prefix.
struct ConjuntoDatos {
  std::string_view half1, half2;
};
inline constexpr ConjuntoDatos ConjuntoUlvo{"Ulvo", "90  "};     // analysis data set
inline constexpr ConjuntoDatos ConjuntoVortane{"Vort", "ane "};  // program's model
inline constexpr ConjuntoDatos ConjuntoComun{"####", "####"};    // seen under every prefix

// The owner-prefix guard of core, with the data sets above by name.
class GuardaPrefijo : public core::GuardaPrefijo {
 public:
  // Sets the prefix of a data set: 0, or 1 when PONPREF failed.
  int poner(const ConjuntoDatos& set) { return this->set(set.half1, set.half2); }
  // Sets the saved prefix back now: 0 or 1.
  int restaurar() { return restore(); }
};

// ---- orders ---------------------------------------------------------------------

// The order as the services compare it: its first 4 characters, blank-padded
// when the caller's text is shorter.
std::string orden4(std::string_view order);

// The memory orders callers pass to the services that keep positions.
inline constexpr std::string_view kOrdenAIM = "A_IM";  // look the arrays up and register now
inline constexpr std::string_view kOrdenCIM = "C_IM";  // per service (Inf_elems: release)
bool es_orden_memoria(std::string_view order4);

// ---- position registry ------------------------------------------------------------

// The registration words of the twelve services, in ESTADO.RegMem.
enum class RegMem : int {
  Elems = 0,        // Inf_elems (RegMemElems)
  Nudos,            // InfNudos (RegMemNudos)
  Cargas,           // InfCargas (RegMemCargas)
  Pandeo,           // buckling data
  VarsDiseno,       // design variables
  Restricciones,    // constraints
  TensionesElem,    // element stresses
  EsfuerzosElem,    // element end forces
  PerfilesMemoria,  // profile data in memory
  ElemsHormigon,    // concrete elements
  FuerzasNudos,     // nodal forces
  Desplazamientos,  // displacements
};
inline constexpr int kNumRegMem = 12;

// The registration word of a service (0: no registration).
int& palabra_registro(RegMem slot);

// A pool position counted in 4-byte words: the position itself for 4-byte
// elements, twice it for "D" and "A8", three times for "A12" (elements of
// n bytes count n / 4 times; 2-byte elements half).
int posicion_en_palabras(int position, std::string_view type);

// The position and shape of an array a service keeps.  An array that does
// not exist has position 1 and dimensions 0.
struct PosicionArray {
  int pos = 1;
  int nf = 0, nc = 0, np = 0;
  std::string type;
  bool existe = false;
};

// One service's registration.  Typical use, in a service's call:
//
//     RegistroServicio reg("NUDS", RegMem::Nudos);
//     if (reg.busqueda_pendiente()) {
//       reg.empezar();
//       if (reg.busca("NUDI", nudi, true)) return 1;
//       ...
//       reg.registrar();   // false: registry full, looked up again next call
//     }
class RegistroServicio {
 public:
  RegistroServicio(std::string_view tag, RegMem slot) : tag_(tag), slot_(slot) {}

  int palabra() const { return palabra_registro(slot_); }
  // True when the arrays must be looked up again: no registration, or the
  // registry says the pool moved a block at or below the registered position
  // ("IMMD"), or the position is no longer registered.
  bool busqueda_pendiente() const;
  // Starts a look-up: the highest position kept goes back to 0.
  void empezar() { highest_ = 0; }
  // Looks an array up under the current prefix (EXISTE, BUSCA, TAMANO) and
  // keeps the highest position.  An absent array gives position 1 and
  // dimensions 0; with required it is a failure (after the pool's notice
  // naming it).  0, or 1 on failure.
  int busca(std::string_view name, PosicionArray& array, bool required);
  // Takes a position found otherwise into the highest position.
  void anota(int position, std::string_view type);
  int mas_alta() const { return highest_; }
  // Replaces the registration by the highest position kept ("QPMD" of the
  // old one, "PPMD" and "EMMD" of the new one).  True when registered; false
  // when the registry refused it (full, or no position kept): the word is
  // then 0, so the next call looks up again.
  bool registrar();
  // Removes the registration ("QPMD") and sets the word to 0.
  void liberar();

 private:
  std::string tag_;
  RegMem slot_;
  int highest_ = 0;
};

// What "C_IM" does in a service: look up and register like "A_IM"
// (InfNudos), or release the registration unless a look-up is due
// (Inf_elems).
enum class ModoCIM { Registrar, Liberar };

// The look-up-and-register step of a service that keeps positions.  Looks
// the arrays up (look_up, which finds them through reg.busca) when forced,
// for "A_IM", or when reg.busqueda_pendiente(); then registers (a refused
// registration is not a failure).  "C_IM" in mode Liberar without a look-up
// due only releases the registration.  ends = true for a memory order: the
// call answers nothing more.  0, or 1 when look_up failed.
int PasoMemoria(RegistroServicio& reg, std::string_view order4, ModoCIM cim, bool force,
                const std::function<int()>& look_up, bool& ends);

// ---- element-group service ------------------------------------------------------

// Answers one order about the model sizes or the group of element IE from
// the analysis data set: 0 answered, 1 failed (report in the errors file).
// DRES is set to 0.0 and CRES to four blanks on entry; no order fills DRES.
// Only the first 4 characters of order count.  The caller's prefix is in
// force again on every return.
int inf_pc_a(int IE, std::string_view order, int& IRES, double& DRES, std::string& CRES);

// The executor of inf_pc_a: the group table IGRU is given as its 4 x ncols
// words (first index fastest; empty when there is none) with the number of
// groups in use.  0 or 1.
int einf_pc_a(int IE, std::string_view order4, int& IRES, std::string& CRES,
              std::span<const std::int32_t> IGRU, int ngroups);

}  // namespace model
