// The element stiffness step: the group loop, the block-storage protocol and
// the records of IERI.
#include "analysis/element_matrices.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "analysis/analysis_state.hpp"
#include "analysis/frame_bar.hpp"
#include "analysis/plane_element.hpp"
#include "analysis/truss_bar.hpp"
#include "core/fatal.hpp"
#include "core/file_errors.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "input/problem_control.hpp"

namespace analysis {

using namespace core::literals;

namespace {

// Runs the element stiffness step. mrELEMS checks the input arrays, gathers views of them in one
// DatosElementos and hands it to mrGruposE, which numbers the elements group by group and calls
// the routine for each kind. BloqueElementos supplies the slots to be filled: crea first, then
// siguiente and cierra_elemento per element, and termina at the end of the group. cierra_elemento
// writes the records that lee_bloque_IERI decodes, and both take array lengths from
// longitudes_bloque, so the layout must change in all three together. Pool failures travel through
// core::STATUS with result 0, whereas data errors return 1, so both need testing.
void estado(std::string_view text) { core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO", text, 0); }

// An array of the pool found with its dimensions.
struct Hallada {
  // pos is the pool position to pass to core::IA or core::DA; nf, nc and np are the three
  // dimensions, first index fastest.
  int pos = 0, nf = 0, nc = 0, np = 0;
  std::size_t size() const { return static_cast<std::size_t>(nf) * nc * np; }
};

// Both lookups must return 0, and BUSCA is not tried when TAMANO fails, so h is usable only after
// true. The element type is discarded: the caller must know whether to read the array through IA
// or DA.
bool halla(std::string_view name, Hallada& h) {
  std::string type;
  int words = 0;
  return core::TAMANO(name, h.nf, h.nc, h.np, type, words) == 0 && core::BUSCA(name, h.pos) == 0;
}

// Lines of a notice, each blank-padded to 80 characters.
std::vector<std::string> lineas80(std::initializer_list<std::string_view> texts) {
  std::vector<std::string> out;
  for (auto t : texts) out.push_back(core::padded(t, 80));
  return out;
}

template <class T>
void append_bytes(std::vector<std::byte>& rec, const T* p, std::size_t n) {
  // The offset is taken before the resize, since afterwards size() already includes the new bytes.
  // The values go in as raw memory, with no conversion and no separators, so a reader needs the
  // same lengths in the same order.
  const std::size_t at = rec.size();
  rec.resize(at + n * sizeof(T));
  if (n != 0) std::memcpy(rec.data() + at, p, n * sizeof(T));
}

}  // namespace

// ---- options ----------------------------------------------------------------------

RigidezAxil rigidez_axil(std::string_view GFA) {
  // Padding to four characters lets a short or empty option be compared as a fixed-width word.
  // "MRG" is matched on its first three characters only, whatever the fourth is.
  const std::string g = core::padded(GFA, 4);
  if (g == "FEST") return RigidezAxil::FuncionesEstabilidad;
  if (g.compare(0, 3, "MRG") == 0) return RigidezAxil::MatrizGeometrica;
  return RigidezAxil::Ninguna;
}

bool rigidez_geometrica_pedida(std::string_view TIPAN, std::string_view GFA) {
  const std::string t = core::padded(TIPAN, 4);
  return (t == "NOLI" || t == "ESTG") && rigidez_axil(GFA) != RigidezAxil::Ninguna;
}

// ---- the data of a run ---------------------------------------------------------------

int DatosElementos::fila(std::int32_t node) const {
  // Checks both the node number and the row found for it. A node outside NUDI, or one whose entry
  // lies outside 1..NU, gives 0, so a caller has one value to test before indexing COOR or NECU.
  if (node < 1 || static_cast<std::size_t>(node) > NUDI.size()) return 0;
  const std::int32_t r = NUDI[static_cast<std::size_t>(node - 1)];
  return r >= 1 && r <= NU ? r : 0;
}

// Values are stored element after element, d1 x d2 for each. With d1 = 12 and d2 = 2, value 5 of
// element 3 is at index 2*24 + 4 = 52. The limit on k stops a request from running into the next
// element's values.
double DatosElementos::esfuerzo_acumulado(int e, int k) const {
  const std::size_t per = static_cast<std::size_t>(esf_d1) * static_cast<std::size_t>(esf_d2);
  if (e < 1 || k < 1 || static_cast<std::size_t>(k) > per) return 0.0;
  const std::size_t at = static_cast<std::size_t>(e - 1) * per + static_cast<std::size_t>(k - 1);
  return at < ESF_A.size() ? ESF_A[at] : 0.0;
}

// ---- block storage ---------------------------------------------------------------------

std::array<std::size_t, 5> longitudes_bloque(int kind, int nodes, int nb) {
  // For a plane group with 4 nodes and nb = 2, m = 12 and the lengths are ML 24, RIG 78*2 = 156,
  // DBST 3*12*4*2 = 288, DBNE 3*12*5*2 = 360 and ST 18. The order of the last three differs
  // between bars and plane elements, and the writer and reader follow it.
  const auto n = static_cast<std::size_t>(nb);
  switch (kind) {
    case 1: return {6 * n, 21 * n, 6 * n, 6 * n, 21 * n};
    case 2: return {12 * n, 78 * n, 144 * n, 9 * n, 78 * n};
    case 3: {
      const auto m = static_cast<std::size_t>(3 * nodes);
      return {m * n, m * (m + 1) / 2 * n, 3 * m * 4 * n, 3 * m * static_cast<std::size_t>(nodes + 1) * n,
              9 * n};
    }
    default: return {0, 0, 0, 0, 0};
  }
}

// Sets the sizes, removes leftover arrays and creates the ones for this kind. The raw pointers
// taken after each CREA_C are kept for the whole group, so they hold only while the pool does not
// move these arrays. The slot counter starts at 0 so that the first siguiente gives slot 1.
bool BloqueElementos::crea(int kind, int nodes, int NBLOX, std::string_view routine) {
  kind_ = kind;
  nodes_ = nodes;
  nb_ = std::max(NBLOX, 1);
  routine_ = std::string(routine);
  m_ = kind == 1 ? 6 : kind == 2 ? 12 : 3 * nodes;
  mm_ = m_ * (m_ + 1) / 2;
  c_ = 0;
  const int nb = nb_;
  int pos = 0;
  auto fail = [this] {
    core::ErrorIrrecuperable(routine_);
    return false;
  };
  // Arrays of another kind left by an earlier analysis would be taken for
  // this one's by the readers: they go.
  static constexpr std::array<std::string_view, 2> bar_only = {"RIL", "STRI"}, plane_only = {"DBST", "DBNE"};
  // Only names this kind will not create are deleted; ML, RIG and ST belong to both families and
  // are left to CREA_C.
  for (std::string_view stale : kind == 3 ? bar_only : plane_only) {
    int flag = 0;
    if (core::EXISTE(stale, flag) != 0) return fail();
    if (flag == 1 && core::BORRA(stale) != 0) return fail();
  }
  if (core::CREA_C("ML", "E", m_, nb, 1, pos) != 0) return fail();
  ml_ = core::IA(pos);
  if (core::CREA_C("RIG", "D", mm_, nb, 1, pos) != 0) return fail();
  rig_ = core::DA(pos);
  if (kind == 1) {
    if (core::CREA_C("RIL", "D", 21, nb, 1, pos) != 0) return fail();
    ril_ = core::DA(pos);
    if (core::CREA_C("ST", "D", 6, nb, 1, pos) != 0) return fail();
    st_ = core::DA(pos);
    if (core::CREA_C("STRI", "D", 6, nb, 1, pos) != 0) return fail();
    stri_ = core::DA(pos);
    n_ril_ = 21, n_st_ = 6, n_stri_ = 6;
  } else if (kind == 2) {
    if (core::CREA_C("RIL", "D", 78, nb, 1, pos) != 0) return fail();
    ril_ = core::DA(pos);
    if (core::CREA_C("ST", "D", 3, 3, nb, pos) != 0) return fail();
    st_ = core::DA(pos);
    if (core::CREA_C("STRI", "D", 12, 12, nb, pos) != 0) return fail();
    stri_ = core::DA(pos);
    n_ril_ = 78, n_st_ = 9, n_stri_ = 144;
  } else {
    if (core::CREA_C("ST", "D", 3, 3, nb, pos) != 0) return fail();
    st_ = core::DA(pos);
    // The four Gauss points of a slot are consecutive in the third dimension. With m = 12 a slot
    // takes 3*12*4 = 144 values, so slot 2 starts at value 145.
    if (core::CREA_C("DBST", "D", 3, m_, 4 * nb, pos) != 0) return fail();
    dbst_ = core::DA(pos);
    if (core::CREA_C("DBNE", "D", 3, m_, (nodes + 1) * nb, pos) != 0) return fail();
    dbne_ = core::DA(pos);
    n_st_ = 9, n_dbst_ = static_cast<std::size_t>(3 * m_ * 4);
    n_dbne_ = static_cast<std::size_t>(3 * m_ * (nodes + 1));
  }
  return true;
}

// Like the other slot views, this does no range check: c must be in 1..nb_, and the view must not
// be used after termina has deleted the arrays in file mode.
std::span<std::int32_t> BloqueElementos::ML(int c) const {
  return {ml_ + static_cast<std::size_t>(c - 1) * m_, static_cast<std::size_t>(m_)};
}
std::span<double> BloqueElementos::RIG(int c) const {
  return {rig_ + static_cast<std::size_t>(c - 1) * mm_, static_cast<std::size_t>(mm_)};
}
std::span<double> BloqueElementos::RIL(int c) const {
  return {ril_ + static_cast<std::size_t>(c - 1) * n_ril_, n_ril_};
}
std::span<double> BloqueElementos::ST(int c) const {
  return {st_ + static_cast<std::size_t>(c - 1) * n_st_, n_st_};
}
std::span<double> BloqueElementos::STRI(int c) const {
  return {stri_ + static_cast<std::size_t>(c - 1) * n_stri_, n_stri_};
}
std::span<double> BloqueElementos::DBST(int c) const {
  return {dbst_ + static_cast<std::size_t>(c - 1) * n_dbst_, n_dbst_};
}
std::span<double> BloqueElementos::DBNE(int c) const {
  return {dbne_ + static_cast<std::size_t>(c - 1) * n_dbne_, n_dbne_};
}

// Does nothing in core mode or while the block still has room. With 10 slots and a group of
// elements 1 to 23, records are written at e = 10, 20 and 23, with c = 10, 10 and 3. This counts
// on siguiente being called once per element.
int BloqueElementos::cierra_elemento(const DatosElementos& d, int e, int last) {
  if (!d.en_archivo || (c_ < nb_ && e != last)) return 0;
  // Lengths use the full block size nb_, not the c_ slots in use, so a part-filled block still
  // gives a record of the length the reader demands.
  const auto len = longitudes_bloque(kind_, nodes_, nb_);
  std::vector<std::byte> rec;
  rec.reserve(16 + len[0] * 4 + (len[1] + len[2] + len[3] + len[4]) * 8);
  const std::int32_t head[4] = {c_, e, m_, mm_};
  append_bytes(rec, head, 4);
  append_bytes(rec, ml_, len[0]);
  append_bytes(rec, rig_, len[1]);
  // The order here must match positions 2 to 4 of longitudes_bloque; ST is last for plane elements
  // but fourth for bars.
  if (kind_ == 3) {
    append_bytes(rec, dbst_, len[2]);
    append_bytes(rec, dbne_, len[3]);
    append_bytes(rec, st_, len[4]);
  } else {
    append_bytes(rec, stri_, len[2]);
    append_bytes(rec, st_, len[3]);
    append_bytes(rec, ril_, len[4]);
  }
  const int ios = core::write_binary(d.ieri_unit, rec);
  if (ios > 0) {
    // The file whole and the reason in words: a full disk says so.
    std::vector<std::string> lines{"** ERROR ** en datos para el analisis (" + routine_ + ")",
                                   "   Error en escritura del archivo IERI:"};
    for (std::string& l : core::NombreYMotivo(d.ieri_unit, ios, 80)) lines.push_back(std::move(l));
    // The first element of the block is e - c_ + 1: with e = 23 and c_ = 3 the message names
    // elements 21 to 23.
    lines.push_back(core::fmt("(A,I4,A,I6,A,I6)",
                              {"   Unidad:", d.ieri_unit, ", para los elementos: ", e - c_ + 1, " a ", e}));
    for (std::string& l : lines) l = core::padded(l, 80);
    core::AVISOS("SEGUIR", lines, 80, static_cast<int>(lines.size()));
    return 1;
  }
  // The block is cleared because the next one may end part-filled and is still written whole;
  // without this, its unused slots would carry the matrices of earlier elements. After the last
  // element clearing is pointless, since termina deletes the arrays.
  if (e != last) {
    std::fill_n(ml_, len[0], 0);
    std::fill_n(rig_, len[1], 0.0);
    if (kind_ == 3) {
      std::fill_n(dbst_, len[2], 0.0);
      std::fill_n(dbne_, len[3], 0.0);
      std::fill_n(st_, len[4], 0.0);
    } else {
      std::fill_n(stri_, len[2], 0.0);
      std::fill_n(st_, len[3], 0.0);
      std::fill_n(ril_, len[4], 0.0);
    }
    c_ = 0;
  }
  return 0;
}

// Must follow the last cierra_elemento, which still reads the arrays. In core mode it leaves them
// in place for the later readers.
int BloqueElementos::termina(const DatosElementos& d) {
  if (!d.en_archivo) return 0;
  static constexpr std::array<std::string_view, 5> bars = {"ML", "RIG", "RIL", "ST", "STRI"},
                                                   plane = {"ML", "RIG", "ST", "DBST", "DBNE"};
  for (auto name : kind_ == 3 ? plane : bars) {
    if (core::BORRA(name) != 0) {
      core::ErrorIrrecuperable(routine_);
      return 2;
    }
  }
  // The pool storage behind these pointers is gone, so none may be kept.
  ml_ = nullptr, rig_ = ril_ = st_ = stri_ = dbst_ = dbne_ = nullptr;
  return 0;
}

// ---- reading IERI ---------------------------------------------------------------------------

int lee_bloque_IERI(int unit, int kind, int nodes, int nb, BloqueIERI& block, int fields) {
  std::vector<std::byte> rec;
  const int ios = core::read_binary(unit, rec);
  if (ios != 0) return ios;
  const auto len = longitudes_bloque(kind, nodes, nb);
  const std::size_t full = 16 + len[0] * 4 + (len[1] + len[2] + len[3] + len[4]) * 8;
  // The exact size is checked before anything is decoded, so the copies below cannot run past the
  // end of the record.
  if (rec.size() != full) return core::kIoBadRecord;
  std::int32_t head[4];
  std::memcpy(head, rec.data(), 16);
  // The header fields are overwritten before they are checked, while the arrays still hold the
  // previous record. After a nonzero result the block must not be used.
  block.c = head[0], block.last = head[1], block.m = head[2], block.mm = head[3];
  if (static_cast<std::size_t>(block.m) * nb != len[0] || block.c < 0 || block.c > nb)
    return core::kIoBadRecord;
  std::size_t at = 16;
  // Each call moves the read position on, so the order of the calls is the record layout.
  auto take_int = [&](std::vector<std::int32_t>& v, std::size_t n) {
    v.resize(n);
    if (n) std::memcpy(v.data(), rec.data() + at, n * 4);
    at += n * 4;
  };
  auto take = [&](std::vector<double>& v, std::size_t n) {
    v.resize(n);
    if (n) std::memcpy(v.data(), rec.data() + at, n * 8);
    at += n * 8;
  };
  take_int(block.ML, len[0]);
  take(block.RIG, len[1]);
  // The four header integers count as fields 1 to 4, ML as 5 and RIG as 6. The other arrays are
  // emptied so that a reused block does not keep those of an earlier record.
  if (fields <= 6) {
    block.tercera.clear(), block.cuarta.clear(), block.quinta.clear();
    return 0;
  }
  take(block.tercera, len[2]);
  take(block.cuarta, len[3]);
  take(block.quinta, len[4]);
  return 0;
}

// ---- the group loop ----------------------------------------------------------------------------

int mrGruposE(const DatosElementos& d, int& group_size) {
  // Counts the elements of the groups already passed, which makes numbering consecutive: sizes 5,
  // 0 and 7 give ranges 1..5, 6..5 (empty) and 6..12.
  int s = 0;
  int frame_failed = 0;
  auto err = [&d](std::string_view format, std::initializer_list<core::FmtArg> items) {
    core::write_fmt(d.errors_unit, format, items);
  };
  for (int g = 1; g <= d.NGE; ++g) {
    GrupoElementos grp;
    grp.g = g;
    // IGRU holds four values per group: kind, size, plane kind and nodes. Group 2 therefore starts
    // at index 4.
    grp.kind = d.IGRU[static_cast<std::size_t>(4 * (g - 1))];
    const int size = std::max(d.IGRU[static_cast<std::size_t>(4 * (g - 1) + 1)], 0);
    grp.plane_kind = d.IGRU[static_cast<std::size_t>(4 * (g - 1) + 2)];
    // Bars have two nodes whatever the fourth value says.
    grp.nodes = grp.kind == 3 ? d.IGRU[static_cast<std::size_t>(4 * (g - 1) + 3)] : 2;
    grp.size = size;
    grp.first = s + 1;
    grp.last = s + size;
    s += size;
    group_size = size;
    // A group the reader refused keeps a column of zeros: nothing to compute.
    if (size == 0 && grp.kind == 0) continue;

    std::string name(4, ' ');
    int flag = 0;
    if (core::NOMBRE("IE", g, name) != 0 || core::EXISTE(name, flag) != 0) {
      core::ErrorIrrecuperable("mrGruposE");
      // Result 0 does not mean success here: mrELEMS looks at core::STATUS before it trusts the
      // result.
      return 0;
    }
    Hallada ie;
    if (flag == 1 && !halla(name, ie)) {
      core::ErrorIrrecuperable("mrGruposE");
      return 0;
    }
    // The table must hold every element of the group with its node,
    // material and property columns (and the reference node of a frame bar).
    const int columns = grp.nodes + (grp.kind == 2 ? 3 : 2);
    if (size > 0 && (flag == 0 || ie.nf < size || ie.nc * ie.np < columns)) {
      err("(A)", {" ** ERROR ** en datos para analisis"});
      err("(A,I11)", {"    Falta informacion de los elementos del grupo", g});
      return 1;
    }
    if (flag == 1) {
      // From here size is the stride of ie(), which may exceed the number of elements in the
      // group; that number must be taken from first and last.
      grp.size = std::max(ie.nf, 1);  // rows of IEgg: the column stride
      grp.IE = std::span<const std::int32_t>(core::IA(ie.pos), ie.size());
    }
    switch (grp.kind) {
      case 1: {
        const int r = MRBNAE(d, grp);
        if (core::STATUS != 0) return 0;
        if (r != 0) return 1;
        break;
      }
      case 2: {
        const int r = MRBNRE(d, grp);
        if (core::STATUS != 0) return 0;
        if (r != 0) frame_failed = 1;  // reported; the next groups are still checked
        break;
      }
      case 3: {
        // Checked before MREPTD because block sizes grow from the node count, with m = 3 * nodes.
        if (grp.nodes < 4 || grp.nodes > 8) {
          err("(A)", {" ** ERROR ** en datos para analisis"});
          err("(A,I11)", {"    Número de nudos fuera de rango"_l1, grp.nodes});
          err("(A,I11)", {"    Para el grupo", g});
          return 1;
        }
        const int r = MREPTD(d, grp);
        if (core::STATUS != 0) return 0;
        if (r != 0) return 1;
        break;
      }
      // A group of kind 0 that does have elements also ends here; only an empty one is skipped
      // above.
      default:
        err("(A)", {" ** ERROR ** en datos para analisis"});
        err("(A,I11,A)", {"    Tipo de elementos desconocido (", grp.kind, ")"});
        err("(A,I11)", {"    Para el grupo", g});
        return 1;
    }
  }
  return frame_failed;
}

// ---- the step -----------------------------------------------------------------------------------

int mrELEMS() {
  estado("Cálculo matrices rigidez elementos ..."_l1);
  // A local object, so the caller's prefix comes back on each return below. It must precede the
  // pool lookups, which depend on the prefix.
  PrefijoAnalisis prefijo;
  if (!prefijo.ok()) {
    core::ErrorIrrecuperable("mrELEMS");
    return 0;
  }
  const int unit = core::FICHSES.IFERR;
  auto fatal = [] {
    core::ErrorIrrecuperable("mrELEMS");
    return 0;
  };

  // The input arrays, the first missing one reported.
  struct Requerida {
    std::string_view name, what;
  };
  // LONG is not listed: if it is absent, halla fails further down and the step ends with the fatal
  // report instead of this message.
  static constexpr Requerida required[] = {{"NECU", "numeros de ecuaciones"},
                                           {"NUDI", "numeracion de nudos"},
                                           {"COOR", "coordenadas"},
                                           {"PROM", "propiedades de materiales"},
                                           {"PROE", "propiedades de elementos"},
                                           {"IGRU", "grupos de elementos"}};
  for (const auto& r : required) {
    int flag = 0;
    if (core::EXISTE(r.name, flag) != 0) return fatal();
    if (flag == 0) {
      core::write_fmt(unit, "(A)", {"** ERROR ** En datos para analisis"});
      core::write_fmt(unit, "(A,A25)", {"   Falta informacion de ", r.what});
      estado("Error (1) en cálculo matrices rigidez elementos"_l1);
      return 1;
    }
  }

  int exists = 0;
  // A file from an earlier run is removed before the storage mode is known, so a run that stays in
  // core leaves no old IERI behind.
  if (core::EXISTF("IERI", exists) != 0) return fatal();
  if (exists == 1 && core::BORRAF("IERI") != 0) return fatal();

  DatosElementos d;
  d.errors_unit = unit;
  d.axil = rigidez_axil(input::ParamsAnalisis.GFA);
  d.geometrica = rigidez_geometrica_pedida(input::ParamsAnalisis.TIPAN, input::ParamsAnalisis.GFA);
  if (d.geometrica) {
    int flag = 0;
    if (core::EXISTE("ESF_A", flag) != 0) return fatal();
    if (flag == 0) {
      const auto lines = lineas80({" *** ATENCION en análisis"_l1, "    Falta información de esfuerzos acumulados"_l1,
                                   "    para cálculo de metrices de rigidez geométricas"_l1});
      core::AVISOS("SEGUIR", lines, 80, 3);
      return 0;
    }
  }

  Hallada necu, nudi, coor, prom, proe, lon, igru;
  if (!halla("NECU", necu) || !halla("NUDI", nudi) || !halla("COOR", coor) || !halla("PROM", prom) ||
      !halla("PROE", proe) || !halla("LONG", lon) || !halla("IGRU", igru))
    return fatal();
  d.NU = coor.nf;
  d.NGDL = core::GDLNUDO.GdlNudo;
  d.NECU = {core::IA(necu.pos), necu.size()};
  d.NUDI = {core::IA(nudi.pos), nudi.size()};
  d.COOR = {core::DA(coor.pos), coor.size()};
  d.LONG = {core::DA(lon.pos), lon.size()};
  d.PROM = {core::DA(prom.pos), prom.size()};
  d.NPM = prom.nf;
  d.NIM = prom.nc;
  d.PROE = {core::DA(proe.pos), proe.size()};
  d.NPG = proe.nf;
  d.NIP = proe.nc;
  d.IGRU = {core::IA(igru.pos), igru.size()};
  // The group count is limited to what the table can hold: 12 values allow at most 3 groups, even
  // if the model declares more.
  d.NGE = std::min(core::TAMMODELO.NumGrupos, static_cast<int>(igru.size() / 4));
  d.NE = core::TAMMODELO.NumElementos;
  d.NBLOX = std::max(SISTEMA.NBLOX, 1);
  // The tables must have the shapes the element routines index them with.
  int total = 0;
  // Index 4g - 3 is the size field of group g, the same as 4(g-1) + 1 in mrGruposE. Negative sizes
  // count as 0 in both places, so the totals agree.
  for (int g = 1; g <= d.NGE; ++g) total += std::max(d.IGRU[static_cast<std::size_t>(4 * g - 3)], 0);
  // NECU must have exactly NU rows because necu() uses NU, taken from COOR, as its stride. The
  // total is compared with NE since element numbers index LONG.
  if (necu.nf != d.NU || necu.nc * necu.np < 6 || coor.nc * coor.np < 3 || d.NIM < 3 || d.NIP < 6 ||
      total > d.NE || d.LONG.size() < static_cast<std::size_t>(d.NE)) {
    core::write_fmt(unit, "(A)", {"** ERROR ** En datos para analisis"});
    core::write_fmt(unit, "(A,A25)",
                    {"   Falta informacion de ", total > d.NE || d.LONG.size() < static_cast<std::size_t>(d.NE)
                                                     ? "grupos de elementos"
                                                     : necu.nf != d.NU ? "numeros de ecuaciones"
                                                                       : "propiedades de elementos"});
    estado("Error (1) en cálculo matrices rigidez elementos"_l1);
    return 1;
  }
  d.en_archivo = !matrices_elementos_en_memoria();
  if (d.en_archivo) {
    if (core::CREAF("IERI", "U", d.ieri_unit, 3872 * d.NBLOX + 8) != 0) return fatal();
    core::rewind_unit(d.ieri_unit);
  }
  if (d.geometrica) {
    Hallada esf;
    if (!halla("ESF_A", esf)) return fatal();
    d.ESF_A = {core::DA(esf.pos), esf.size()};
    d.esf_d1 = esf.nf;
    d.esf_d2 = esf.nc;
  }

  int group_size = 0;
  const int r = mrGruposE(d, group_size);
  // The file is closed before the outcome is examined, so failed runs close it too.
  if (d.en_archivo && core::CIERRA("IERI") != 0) return fatal();
  // Tested before r, because the group loop returns 0 after a pool failure and would otherwise
  // pass for a success.
  if (core::STATUS != 0) return 0;
  if (r != 0) {
    estado("Error (2) en cálculo matrices rigidez elementos"_l1);
    return 1;
  }
  estado("Fin cálculo matrices rigidez elementos"_l1);
  return 0;
}

}  // namespace analysis
