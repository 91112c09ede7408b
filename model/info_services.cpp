// The information services' common protocol and the element-group service
// inf_pc_a.
#include "model/info_services.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace model {

using namespace core::literals;

// ---- prefix guard ----------------------------------------------------------------

// ---- orders ----------------------------------------------------------------------

std::string orden4(std::string_view order) { return core::padded(order.substr(0, 4), 4); }

bool es_orden_memoria(std::string_view order4) { return order4 == kOrdenAIM || order4 == kOrdenCIM; }

// ---- position registry ---------------------------------------------------------------

int& palabra_registro(RegMem slot) {
  return core::ESTADO.RegMem[static_cast<std::size_t>(static_cast<int>(slot))];
}

// Converts a position in elements of the array's own type into one in 4-byte words, so positions
// of arrays of different types can be compared. Position 10 gives 20 for "D", 30 for "A12" (12 / 4
// = 3 words each) and 10 for a 4-byte type.
int posicion_en_palabras(int position, std::string_view type) {
  const std::string t(core::trimmed(type));
  if (t.empty()) return position;
  int bytes = 4;
  switch (t[0]) {
    case 'D':
      bytes = 8;
      break;
    case 'E':
      bytes = t == "E2" ? 2 : 4;
      break;
    case 'A':
      // A bare "A" counts as 4 bytes. The lower bound of 1 covers a suffix that atoi reads as zero
      // or less.
      bytes = t.size() > 1 ? std::max(1, std::atoi(t.c_str() + 1)) : 4;
      break;
    default:
      bytes = 4;
  }
  // Elements shorter than a word must be handled apart, because bytes / 4 would be 0. Adding 1
  // rounds the half upwards: position 5 of an "E2" array falls in word 3.
  if (bytes < 4) return (position + 1) / 2;
  return position * (bytes / 4);
}

bool RegistroServicio::busqueda_pendiente() const {
  const int word = palabra();
  // Word 0 means nothing is registered, so the registry has no position to be asked about.
  if (word == 0) return true;
  int flag = 0;
  core::PUNTMD(tag_, "IMMD", word, flag);
  return flag != 0;
}

// Clears the caller's entry first, so an absent optional array ends with position 1, zero
// dimensions and existe false. The name is sought under whatever prefix is in force, which the
// caller must have set.
int RegistroServicio::busca(std::string_view name, PosicionArray& array, bool required) {
  array = PosicionArray{};
  int flag = 0;
  if (core::EXISTE(name, flag) != 0) return 1;
  if (flag == 0) {
    if (!required) return 0;
    core::BUSCA(name, array.pos);  // its notice names the missing array
    // BUSCA was called only for its notice; whatever it left in the position is replaced by the
    // value that stands for an absent array.
    array.pos = 1;
    return 1;
  }
  int length = 0;
  if (core::BUSCA(name, array.pos) != 0) return 1;
  if (core::TAMANO(name, array.nf, array.nc, array.np, array.type, length) != 0) return 1;
  // Set only once both position and shape are known, so existe never goes with a half-filled
  // entry.
  array.existe = true;
  // Every array found counts towards the highest position. The registry reports moves at or below
  // the registered position, so registering the highest one covers all the arrays kept.
  anota(array.pos, array.type);
  return 0;
}

void RegistroServicio::anota(int position, std::string_view type) {
  highest_ = std::max(highest_, posicion_en_palabras(position, type));
}

// Drops the old registration before asking for the new one. The word is zeroed in between, so each
// early return leaves it at 0 and busqueda_pendiente then asks for a new look-up.
bool RegistroServicio::registrar() {
  int& word = palabra_registro(slot_);
  int flag = 0;
  if (word != 0) core::PUNTMD(tag_, "QPMD", word, flag);
  word = 0;
  // The highest position is still 0 when no array was found since empezar, and there is nothing to
  // register.
  if (highest_ < 1) return false;
  core::PUNTMD(tag_, "PPMD", highest_, flag);
  if (flag != 0) return false;  // registry full: looked up again on the next call
  core::PUNTMD(tag_, "EMMD", highest_, flag);
  word = highest_;
  return true;
}

void RegistroServicio::liberar() {
  int& word = palabra_registro(slot_);
  if (word != 0) {
    int flag = 0;
    core::PUNTMD(tag_, "QPMD", word, flag);
  }
  word = 0;
}

// Decides once whether a look-up is due, then does it in a fixed order: empezar resets the highest
// position, look_up raises it through busca, and registrar stores it. Without the reset, a
// position from an earlier look-up could be registered.
int PasoMemoria(RegistroServicio& reg, std::string_view order4, ModoCIM cim, bool force,
                const std::function<int()>& look_up, bool& ends) {
  // Set before any return, so the caller can rely on it after a failure too.
  ends = es_orden_memoria(order4);
  const bool due = force || order4 == kOrdenAIM || reg.busqueda_pendiente();
  if (!due) {
    if (order4 == kOrdenCIM && cim == ModoCIM::Liberar) reg.liberar();
    return 0;
  }
  reg.empezar();
  if (look_up() != 0) return 1;
  reg.registrar();
  return 0;
}

// ---- element-group service --------------------------------------------------------

namespace {

// Row r (1..4) of group g (1-based) of IGRU.
std::int32_t igru(std::span<const std::int32_t> IGRU, int r, int g) {
  // Columns are groups and the first index runs fastest: row 2 of group 3 is word 4 * 2 + 1 = 9.
  // As used below, row 1 is the kind, row 2 the number of elements, row 3 the plane kind and row 4
  // the nodes per element.
  return IGRU[static_cast<std::size_t>(4 * (g - 1) + (r - 1))];
}

// The group of element IE: the first whose running element total reaches IE,
// the last one beyond them, group 1 for IE < 1 or fewer than two groups.
int group_of(int IE, std::span<const std::int32_t> IGRU, int ngroups) {
  // With groups of 10, 5 and 8 elements, IE = 12 passes the total 10 and stops at 15, giving group
  // 2; IE = 30 runs through the loop and gives group 3.
  if (IE < 1 || ngroups < 2) return 1;
  std::int64_t total = 0;
  for (int g = 1; g <= ngroups; ++g) {
    total += igru(IGRU, 2, g);
    if (total >= IE) return g;
  }
  return ngroups;
}

void report(std::initializer_list<core::FmtArg> record) { core::write_list(core::FICHSES.IFERR, record); }

// The element-kind code of the group is none of 1, 2, 3.
int bad_kind(int IE, std::string_view order4, int kind, bool short_form) {
  // Both layouts give the same facts and differ only in their blanks. The value after "Elemento"
  // is the kind code, while the element number stands after "Entrada".
  if (short_form) {
    report({" **ERROR**"});
    report({"   Entrada * ", IE, "* Operación *"_l1, order4, " *"});
    report({"   Elemento * ", kind, " * no valido"});
  } else {
    report({" ** ERROR **"});
    report({"    Entrada * ", IE, "* Operación *"_l1, order4, " *"});
    report({"    Elemento * ", kind, " * no valido"});
  }
  return 1;
}

// A plane group whose plane kind is neither 1 nor 2.
int bad_subkind(int subkind, std::string_view first_record) {
  report({first_record});
  report({"    S-Elemento * ", subkind, " * no valido"});
  return 1;
}

// The orders that cannot be answered without IGRU. "KGRU" is not among them: without a table it
// answers group 1.
bool is_group_order(std::string_view o) {
  return o == "T_EL" || o == "NNE " || o == "NESF" || o == "NTEN" || o == "NIE ";
}

}  // namespace

int einf_pc_a(int IE, std::string_view order4, int& IRES, std::string& CRES,
              std::span<const std::int32_t> IGRU, int ngroups) {
  const core::TamModelo& t = core::TAMMODELO;
  const std::string_view o = order4;
  // Limits the group count to the whole columns present, so that group_of cannot read past the
  // table: 12 words allow at most 3 groups.
  ngroups = std::clamp(ngroups, 0, static_cast<int>(IGRU.size() / 4));
  const bool have_table = IGRU.size() >= 4;

  // Without a group table the group orders have nothing to read.
  if (is_group_order(o) && !have_table) {
    report({" ** ERROR **"});
    report({"    Orden *", o, "* sin grupos de elementos definidos"});
    return 1;
  }
  const int g = group_of(IE, IGRU, ngroups);
  // The 0 used without a table reaches no answer, since the orders that read the kind have already
  // failed above.
  const int kind = have_table ? igru(IGRU, 1, g) : 0;
  const int subkind = have_table ? igru(IGRU, 3, g) : 0;

  if (o == "NU  ") {
    IRES = t.NumNudos;
  } else if (o == "KGRU") {
    IRES = g;
  } else if (o == "NE  ") {
    IRES = t.NumElementos;
  } else if (o == "NGE ") {
    IRES = t.NumGrupos;
  } else if (o == "NEQ ") {
    IRES = t.NumEcuaciones;
  } else if (o == "NR  ") {
    IRES = t.NumGdlRestringidos;
  } else if (o == "NNR ") {
    IRES = t.NumNudosRest;
  } else if (o == "NDIM") {
    IRES = 3;
  } else if (o == "NPM ") {
    IRES = t.NumMateriales;
  } else if (o == "NIM ") {
    IRES = t.NumPropsMat;
  } else if (o == "NPG ") {
    IRES = t.NumPropiedades;
  } else if (o == "NIP ") {
    IRES = t.NumPropsElem;
  } else if (o == "NGDL") {
    IRES = core::GDLNUDO.GdlNudo;
  } else if (o == "NHC ") {
    IRES = t.NumEstadosSimples + t.NumEstadosCombinados + t.NumEnvolventes;
  } else if (o == "T_EL") {
    if (kind < 1 || kind > 3) return bad_kind(IE, o, kind, false);
    IRES = kind;
    if (kind == 1) {
      CRES = "BNAE";
    } else if (kind == 2) {
      CRES = "BNRE";
    } else if (subkind == 1) {
      CRES = "EPTP";
    } else if (subkind == 2) {
      CRES = "EPDP";
    } else {
      return bad_subkind(subkind, " ** ERROR **");
    }
  } else if (o == "NNE ") {
    if (kind < 1 || kind > 3) return bad_kind(IE, o, kind, true);
    // Bars have two nodes whatever row 4 says; only plane groups take their count from the table.
    IRES = kind == 3 ? igru(IGRU, 4, g) : 2;
  } else if (o == "NMES") {
    // The largest count of element forces over the kinds present.
    if (t.HayBNRE)
      IRES = 12;
    else if (t.HayEPTP || t.HayEPDP)
      IRES = 5;
    else if (t.HayBNAE)
      IRES = 2;
  } else if (o == "NMTE") {
    // The largest count of stress components over the kinds present: plane
    // elements have 9, bars 6.
    if (t.HayEPTP || t.HayEPDP)
      IRES = 9;
    else if (t.HayBNRE || t.HayBNAE)
      IRES = 6;
  } else if (o == "NESF") {
    if (kind < 1 || kind > 3) return bad_kind(IE, o, kind, false);
    if (kind == 1) {
      IRES = 2;
    } else if (kind == 2) {
      IRES = 12;
    } else if (subkind == 1 || subkind == 2) {
      IRES = 5;
    } else {
      return bad_subkind(subkind, " ** ERROR **");
    }
  } else if (o == "NTEN") {
    if (kind < 1 || kind > 3) return bad_kind(IE, o, kind, false);
    if (kind == 1 || kind == 2) {
      IRES = 6;
    } else if (subkind == 1 || subkind == 2) {
      IRES = 9;
    } else {
      return bad_subkind(subkind, " ** ERROR**");
    }
  } else if (o == "NIE ") {
    // The number of columns of the group's incidence array, its nodes plus four further items: a
    // group of 4-node elements gives 8.
    IRES = igru(IGRU, 4, g) + 4;
  } else if (o == "NUDS") {
    // Gives only the notice: IRES keeps the caller's value and the call still returns 0.
    core::AVISOS_T("ATENCION_NoA", "Llamada obsoleta a inf_pc_a. Cambiar a inf_elems");
  } else {
    report({" **ERROR**"});
    report({" Orden *", o, "* no valida"});
    return 1;
  }
  return 0;
}

int inf_pc_a(int IE, std::string_view order, int& IRES, double& DRES, std::string& CRES) {
  // Both results are cleared before anything can fail. IRES is not, so after a failure it may
  // still hold what the caller had in it.
  DRES = 0.0;
  CRES = "    ";
  const std::string o = orden4(order);

  GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.poner(ConjuntoUlvo) != 0) return 1;

  int flag = 0;
  if (core::EXISTE("IGRU", flag) != 0) return 1;
  std::span<const std::int32_t> table;
  int ngroups = 0;
  // A missing IGRU is not a failure here: the table stays empty, and the orders that read only the
  // size counters are still answered.
  if (flag == 1) {
    int pos = 0, nf = 0, nc = 0, np = 0, length = 0;
    std::string type;
    if (core::BUSCA("IGRU", pos) != 0) return 1;
    if (core::TAMANO("IGRU", nf, nc, np, type, length) != 0) return 1;
    // The table is read as 4 rows a group, as the elements reader made it.
    if (nf == 4 && nc >= 1) {
      table = std::span<const std::int32_t>(core::IA(pos), static_cast<std::size_t>(4 * nc));
      // The model's group count may not exceed the columns the table really has.
      ngroups = std::min(core::TAMMODELO.NumGrupos, nc);
    }
  }
  // The guard sets the caller's prefix back on every return.
  return einf_pc_a(IE, o, IRES, CRES, table, ngroups) != 0 ? 1 : 0;
}

}  // namespace model
