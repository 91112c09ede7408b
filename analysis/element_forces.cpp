// Element forces and stresses: the driver meste, its dimensions, the loop
// over the load states and groups, the bar kernels, and the reading of the
// element matrices back shared by every recovery step.
#include "analysis/element_forces.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/plane_stresses.hpp"
#include "core/fatal.hpp"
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

// ---- reading the element matrices back ----------------------------------------------

LectorElementos::LectorElementos(int kind, int nodes, int NBLOX, bool en_archivo, int unit, int NEQ, int NR)
    : kind_(kind),
      nodes_(nodes),
      nblox_(std::max(NBLOX, 1)),
      unit_(unit),
      NEQ_(NEQ),
      NR_(NR),
      m_(kind == 1 ? 6 : kind == 2 ? 12 : 3 * nodes),
      archivo_(en_archivo),
      k_(std::max(NBLOX, 1)),
      nb_(std::max(NBLOX, 1)) {
  // The lengths are requested for a block of one element, so each len_ entry is a size per
  // element. The checks below multiply it by the number of slots they need.
  len_ = longitudes_bloque(kind, nodes, 1);
}

// The tables of a plane element hold one array more than those of a bar, which moves ST from the
// fourth place to the fifth. siguiente fills st_ from the matching array of the record.
std::span<const double> LectorElementos::ST() const {
  if (kind_ == 3) return {st_ + off(4), len_[4]};
  return {st_ + off(3), len_[3]};
}

// The bar kernels index the displacements with ML - 1 and make no check of their own, so a number
// out of range must stop here. With NEQ 10 and NR 3, the values 10 and -3 pass while 11 and -4
// fail. The size is compared first so that the scan stays inside the array.
bool LectorElementos::valida_ML(int slots) const {
  const std::size_t n = static_cast<std::size_t>(slots) * len_[0];
  if (n > ml_total_) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (ml_[i] > NEQ_ || ml_[i] < -NR_) return false;
  return true;
}

// Points the reader at the pool arrays selected by the bits of arrays, after checking that each
// has the expected shape and room for count elements. A pool failure gives false just as a missing
// array does. After false, some pointers may already be set, so the reader must not be used.
bool LectorElementos::en_memoria(unsigned arrays, int count) {
  const auto slots = static_cast<std::size_t>(std::max(count, 0));
  // Length of one triangle of a symmetric m_ x m_ matrix, diagonal included: 21 for m_ = 6 and 78
  // for m_ = 12.
  const int mm = m_ * (m_ + 1) / 2;
  // An array of the pool with its first two dimensions as the element step made them.
  struct Pedida {
    unsigned bit;
    std::string_view name;
    int nf, nc;  // nc 0: any
    // Values per element, multiplied by the slot count to give the smallest size accepted.
    std::size_t per;
    // The reader's pointer that receives the array once it has passed the checks.
    const double** to;
  };
  TablaE ml;
  if ((arrays & kArrML) != 0) {
    if (busca_tabla("ML", ml) != Busqueda::Encontrada || ml.nf != m_ || ml.size() < slots * len_[0]) return false;
    ml_ = ml.p;
    ml_total_ = ml.size();
    if (!valida_ML(count)) return false;
  }
  const bool plane = kind_ == 3;
  // STRI and DBST both use len_[2] because each is the third array of its kind of element, the
  // same order in which siguiente takes them from a record.
  const Pedida wanted[] = {
      {kArrRIG, "RIG", mm, 0, len_[1], &rig_},
      {kArrSTRI, "STRI", kind_ == 1 ? 6 : 12, kind_ == 1 ? 0 : 12, len_[2], &stri_},
      {kArrST, "ST", kind_ == 1 ? 6 : 3, kind_ == 1 ? 0 : 3, plane ? len_[4] : len_[3], &st_},
      {kArrDBST, "DBST", 3, m_, len_[2], &dbst_},
      {kArrDBNE, "DBNE", 3, m_, len_[3], &dbne_},
  };
  for (const Pedida& w : wanted) {
    if ((arrays & w.bit) == 0) continue;
    // STRI belongs to bars, DBST and DBNE to plane elements. Asking for one with the wrong kind is
    // refused before the search, since its len_ entry would describe another array.
    if ((w.bit == kArrSTRI && plane) || ((w.bit == kArrDBST || w.bit == kArrDBNE) && !plane)) return false;
    TablaD t;
    if (busca_tabla(w.name, t) != Busqueda::Encontrada || t.nf != w.nf || (w.nc != 0 && t.nc != w.nc) ||
        t.size() < slots * w.per)
      return false;
    *w.to = t.p;
  }
  return true;
}

// Moves to the slot of element e and returns 0 or an I/O code. It must be called once per element
// in ascending order, because e is compared only with the first element of a record and the later
// slots are reached by counting. The constructor leaves k_ equal to nb_, so the first call goes
// straight to slot 1 and, in file mode, reads a record.
int LectorElementos::siguiente(int e) {
  if (k_ < nb_) {
    ++k_;
    return 0;
  }
  k_ = 1;
  if (!archivo_) return 0;
  const int ios = lee_bloque_IERI(unit_, kind_, nodes_, nblox_, bloque_, 9);
  if (ios != 0) return ios;
  // A record that starts at another element means the file position and the element loop have
  // parted. Without this test the matrices of one element would be applied to another.
  if (bloque_.c < 1 || bloque_.first() != e) return core::kIoBadRecord;
  // The last record of a group may be short. With NBLOX 4 and 10 elements the records hold 4, 4
  // and 2, and the count read here makes the slot counter stop at 2 in the third.
  nb_ = bloque_.c;
  ml_ = bloque_.ML.data();
  ml_total_ = bloque_.ML.size();
  rig_ = bloque_.RIG.data();
  if (kind_ == 3) {
    dbst_ = bloque_.tercera.data();
    dbne_ = bloque_.cuarta.data();
    st_ = bloque_.quinta.data();
  } else {
    stri_ = bloque_.tercera.data();
    st_ = bloque_.cuarta.data();
  }
  return valida_ML(nb_) ? 0 : core::kIoBadRecord;
}

// Reads past the records of a whole group, leaving the unit at the first record of the next one.
// The count is rounded up because a group starts on a new record: 10 elements with NBLOX 4 give
// (10 + 3) / 4 = 3 reads. A count of zero or less reads nothing.
int salta_registros_grupo(int unit, int count, int NBLOX) {
  const int nb = std::max(NBLOX, 1);
  const int records = (std::max(count, 0) + nb - 1) / nb;
  std::vector<std::byte> rec;
  for (int r = 0; r < records; ++r)
    if (const int ios = core::read_binary(unit, rec); ios != 0) return ios;
  return 0;
}

bool recuperacion_en_archivo() { return !matrices_elementos_en_memoria(); }

void mensaje_lectura_IERI(std::string_view head, int unit, int e, int last, int NBLOX) {
  // The range named in the message is cut at the end of the group: with NBLOX 4, e = 9 and last =
  // 10 it reads 9 to 10, not 9 to 12.
  const int nb = std::min(std::max(NBLOX, 1), std::max(last - e + 1, 1));
  linea_error("(A)", {head});
  linea_error("(A,I11,A)", {"    Fallo en lectura del archivo IERI (unidad ", unit, ")"});
  linea_error("(A,I11,A,I11)", {"    Para los elementos ", e, " a ", e + nb - 1});
}

// ---- groups and element data ----------------------------------------------------------

std::int32_t GrupoRecuperacion::ie(int e, int col) const {
  // Elements are numbered through the whole model but IE has one row per element of the group:
  // with first = 11, element 13 is row 3. Anything outside the table gives 0, which valor_elemento
  // rejects as a property or material number.
  const int j = e - first + 1;
  if (IE.vacia() || j < 1 || j > IE.nf || col < 1 || col > IE.nc * std::max(IE.np, 1)) return 0;
  return IE(j, col);
}

// Reads column g of IGRU, which needs at least four rows. The node count is taken from the table
// only for plane groups, bars having 2. IE is left empty for the caller to fill, and a count of
// zero gives last = first - 1, an empty range.
GrupoRecuperacion grupo_igru(const TablaE& IGRU, int g, int first) {
  GrupoRecuperacion grp;
  grp.g = g;
  grp.kind = IGRU(1, g);
  grp.count = IGRU(2, g);
  grp.plane_kind = IGRU(3, g);
  grp.nodes = grp.kind == 3 ? IGRU(4, g) : 2;
  grp.first = first;
  grp.last = first + std::max(grp.count, 0) - 1;
  return grp;
}

// Returns false and leaves v untouched when the table is empty or the index falls outside it.
// Lengths are looked up by element number directly, while the section and the material go through
// the numbers stored in IE after the nodes: for a bar, column 3 is the material and column 4 the
// section.
bool valor_elemento(const GrupoRecuperacion& grp, int e, DatoElemento dato, const TablaD& PROM,
                    const TablaD& PROE, const TablaD& LONG, double& v) {
  switch (dato) {
    case DatoElemento::Longitud:
      if (LONG.vacia() || e < 1 || static_cast<std::size_t>(e) > LONG.size()) return false;
      v = LONG.at(static_cast<std::size_t>(e));
      return true;
    case DatoElemento::Seccion: {
      const int p = grp.ie(e, grp.nodes + 2);
      if (PROE.vacia() || p < 1 || p > PROE.nf || PROE.nc < 1) return false;
      v = PROE(p, 1);
      return true;
    }
    case DatoElemento::Modulo:
    case DatoElemento::Poisson:
    case DatoElemento::Peso: {
      const int col = dato == DatoElemento::Modulo ? 1 : dato == DatoElemento::Poisson ? 3 : 4;
      const int m = grp.ie(e, grp.nodes + 1);
      if (PROM.vacia() || m < 1 || m > PROM.nf || PROM.nc < col) return false;
      v = PROM(m, col);
      return true;
    }
  }
  return false;
}

bool valor_elemento(const GrupoRecuperacion& grp, int e, std::string_view order, const TablaD& PROM,
                    const TablaD& PROE, const TablaD& LONG, double& v) {
  // Blanks around the name are dropped, but upper and lower case matter. LONG and AREA read the
  // same table, so the meaning of the value depends on the kind of element.
  const std::string_view o = core::trimmed(order);
  DatoElemento dato;
  if (o == "LONG" || o == "AREA")
    dato = DatoElemento::Longitud;
  else if (o == "A" || o == "ESPB")
    dato = DatoElemento::Seccion;
  else if (o == "E")
    dato = DatoElemento::Modulo;
  else if (o == "Nu")
    dato = DatoElemento::Poisson;
  else if (o == "Rho")
    dato = DatoElemento::Peso;
  else
    return false;
  return valor_elemento(grp, e, dato, PROM, PROE, LONG, v);
}

// ---- messages ---------------------------------------------------------------------------

namespace {

constexpr double kMinimo = 1.0e-12;                        // floor of the area and the modulus
constexpr double kMinimoSimple = 1.1754943508222875e-38;   // smallest normal single-precision number

std::string cabecera(std::string_view name) { return " ** ERROR ** En " + std::string(name) + " en elementos"; }

void lee_fallo(std::string_view name, int unit, int e, int last, int NBLOX) {
  mensaje_lectura_IERI(cabecera(name), unit, e, last, NBLOX);
}

void desordenada(std::string_view name, int element) {
  linea_error("(A)", {cabecera(name)});
  linea_error("(A)", {"    La informacion de cargas equivalentes esta desordenada"});
  linea_error("(A,I11)", {"    Para el elemento ", element});
}

// The text in what must end with an open parenthesis, which is closed here after the value.
void grupo_fuera(std::string_view name, std::string_view what, int value, int g) {
  linea_error("(A)", {cabecera(name)});
  linea_error("(A)", {"    La informacion de grupos"});
  linea_error("(A,I11,A)", {what, value, ")"});
  linea_error("(A,I11)", {"    Para el grupo ", g});
}

// The fixed-end term of the list for element e: 1 when e is the entry at
// the pointer (which then advances), 0 when it is not in the list, -1 when
// the list is out of order there.
int entrada_lista(ListaBarrasCargadas& l, int e) {
  if (l.p > l.n) return 0;
  const std::int32_t at = l.N.at(static_cast<std::size_t>(l.p));
  // The pointer is not moved here: the kernel still has to read the forces at that position and
  // then advances it.
  if (at == e) return 1;
  // An entry below e can no longer be reached, as elements are visited in ascending order. With
  // entries 3 and 7, element 5 finds 7 at the pointer and gets 0; with 7 and 3, element 8 finds 3
  // and gets -1.
  return at < e ? -1 : 0;
}

// Finds or creates ESnn with the shape (ncomp, nend, NE): an array of
// another shape left by an earlier model is created anew.
Busqueda esfuerzos_estado(const std::string& name, int ncomp, int nend, int NE, TablaD& ES) {
  const Busqueda b = busca_tabla(name, ES);
  if (b == Busqueda::FalloPool) return b;
  // An array of the right shape is reused without clearing it, so a kernel must write each value
  // that is read later.
  if (b == Busqueda::Encontrada && ES.nf == ncomp && ES.nc == nend && ES.np == NE) return b;
  int pos = 0;
  if (core::CREA_C(name, "D", ncomp, nend, NE, pos) != 0) return Busqueda::FalloPool;
  // Searched again because ES still describes the result of the first search, not the array just
  // created.
  return busca_tabla(name, ES) == Busqueda::Encontrada ? Busqueda::Encontrada : Busqueda::FalloPool;
}

// The loaded-bar list of kind 1 (NA/FA, 2 rows) or 2 (NR/FR, 12 rows) of
// state s: 0 (found or absent), 1 when the forces exist without their
// element list (reported), 2 on a pool failure.
int lista_estado(std::string_view name, int kind, int s, ListaBarrasCargadas& l) {
  l = {};
  const int rows = kind == 1 ? 2 : 12;
  const Busqueda bf = busca_tabla(nombre_familia(kind == 1 ? "FA" : "FR", s), l.F);
  if (bf == Busqueda::FalloPool) return 2;
  // A state without loaded bars is normal. The list stays empty and the kernels add no fixed-end
  // term.
  if (bf == Busqueda::Ausente) return 0;
  const Busqueda bn = busca_tabla(nombre_familia(kind == 1 ? "NA" : "NR", s), l.N);
  if (bn == Busqueda::FalloPool) return 2;
  if (bn == Busqueda::Ausente || l.F.nf < rows) {
    linea_error("(A)", {cabecera(name)});
    linea_error("(A)", {kind == 1 ? "    Falta informacion de barras articuladas cargadas"
                                  : "    Falta informacion de barras rigidas cargadas"});
    linea_error("(A,I11)", {"    Para el estado", s});
    return 1;
  }
  // The shorter of the two arrays sets the length, so the pointer can index both the element
  // numbers and the force columns without leaving either.
  l.n = static_cast<int>(std::min(l.N.size(), static_cast<std::size_t>(l.F.nc) * std::max(l.F.np, 1)));
  return 0;
}

// The group loop of one load state (MESEKH).  0, or 1 after the messages.
// A user who ends the process at a progress point stops it with 0.
int MESEKH(EstadoRecuperacion& st, const TablaE& IGRU, int NGE, bool tensiones, int report, bool& planos) {
  const std::string& name = st.name;
  // Both lists live outside the group loop: their pointers continue from one group to the next of
  // the same kind, so each list must ascend over the whole model, not just within a group.
  ListaBarrasCargadas pinned, rigid;
  for (auto [kind, list] : {std::pair<int, ListaBarrasCargadas*>{1, &pinned}, {2, &rigid}}) {
    const int r = lista_estado(name, kind, st.s, *list);
    if (r == 2) {
      core::ErrorIrrecuperable("MESEKH");
      return 1;
    }
    if (r == 1) return 1;
  }
  // Groups occupy consecutive element numbers: counts of 4 and 3 give elements 1 to 4 and 5 to 7.
  // The count is therefore checked before it is used to move first.
  int first = 1;
  for (int g = 1; g <= NGE; ++g) {
    GrupoRecuperacion grp = grupo_igru(IGRU, g, first);
    if (grp.count < 1 || grp.count > st.NE || grp.last > st.NE) {
      grupo_fuera(name, "    contiene un numero de elementos fuera de rango (", grp.count, g);
      return 1;
    }
    first = grp.last + 1;
    const bool bars = grp.kind == 1 || grp.kind == 2;
    if (!bars && grp.kind != 3) {
      grupo_fuera(name, "    contiene un identificador desconocido (", grp.kind, g);
      return 1;
    }
    // Plane elements outside 4..8 nodes never had element matrices.
    const bool sin_matrices = grp.kind == 3 && (grp.nodes < 4 || grp.nodes > 8);
    // A group this mode stores nothing for: its records are read past.
    if (bars == tensiones) {
      if (!bars && report != 0) {
        linea_error("(A)", {cabecera(name)});
        linea_error("(A)", {"    No hay " + name + " para elementos " + (grp.plane_kind == 2 ? "EPDP" : "EPTP")});
        linea_error("(A,I11)", {"    Para el grupo ", g});
      }
      // Groups follow one another in the file, so even an unused group must be read past, or the
      // next reader would start on its records.
      if (st.en_archivo) {
        if (salta_registros_grupo(st.unit, grp.count, st.NBLOX) != 0) {
          lee_fallo(name, st.unit, grp.first, grp.last, st.NBLOX);
          return 1;
        }
      }
      continue;
    }
    if (sin_matrices) {
      linea_error("(A)", {cabecera(name)});
      linea_error("(A)", {"    Falta informacion de matrices de los elementos"});
      return 1;
    }
    // The tables of the group; a missing one is a failure of the pool's data.
    const int saved = core::ESTADO.NERROR;
    // For plane groups NERROR is set ahead of each check, 5 for the element table and 7 for the
    // property tables, so that it is in place if ErrorIrrecuperable is called. It gets its old
    // value back only once both checks pass.
    if (!bars) core::ESTADO.NERROR = 5;
    if (busca_tabla(nombre_familia("IE", g), grp.IE) != Busqueda::Encontrada || grp.IE.nf < grp.count ||
        grp.IE.nc < grp.nodes + 2) {
      core::ErrorIrrecuperable("MESEKH");
      return 1;
    }
    if (!bars) core::ESTADO.NERROR = 7;
    if (st.PROM.vacia() || (bars && st.PROE.vacia())) {
      core::ErrorIrrecuperable("MESEKH");
      return 1;
    }
    core::ESTADO.NERROR = saved;

    // A new reader for each group, because sizes depend on the kind and node count, and because
    // its first call must begin a new record.
    LectorElementos lector(grp.kind, grp.nodes, st.NBLOX, st.en_archivo, st.unit, st.NEQ, st.NR);
    const unsigned arrays = bars ? (kArrML | kArrSTRI) : (kArrML | kArrDBST | kArrDBNE | kArrST);
    if (!st.en_archivo && !lector.en_memoria(arrays, grp.count)) {
      linea_error("(A)", {cabecera(name)});
      linea_error("(A)", {"    Falta informacion de matrices de los elementos"});
      return 1;
    }
    int r = 0;
    if (grp.kind == 1) {
      r = bnaee(st, grp, lector, pinned);
    } else if (grp.kind == 2) {
      r = bnree(st, grp, lector, rigid);
    } else {
      r = eptdte(st, grp, lector);
      // Tells meste that at least one plane group was processed, which is its condition for
      // calling MTENU.
      planos = true;
    }
    if (r != 0) return 1;
    if (core::STATUS != 0) return 0;
  }
  return 0;
}

// The loop over the simple load states (ESTE).  0 or 1.
int ESTE(EstadoRecuperacion& st, const TablaE& IGRU, int NGE, bool tensiones, int report, int ncomp, int nend,
         int tcomp, int npts, bool& planos) {
  const int NECS = core::TAMMODELO.NumEstadosSimples;
  auto pool_failure = [] {
    core::STATUS = 1;
    core::AVISOS_T("ATENCION_NoA", "En ESTE");
    return 1;
  };
  for (int s = 1; s <= NECS; ++s) {
    st.s = s;
    // The element matrices are stored once for all load states, so each state reads the file again
    // from the start.
    if (st.en_archivo) core::rewind_unit(st.unit);
    // With no equations D stays empty. That is harmless to the bar kernels because valida_ML then
    // admits no positive ML value, and only positive ones index D.
    st.D = {};
    if (st.NEQ >= 1) {
      TablaD DE;
      const Busqueda b = busca_tabla(nombre_familia("DE", s), DE);
      if (b == Busqueda::FalloPool) return pool_failure();
      if (b == Busqueda::Ausente || DE.size() < static_cast<std::size_t>(st.NEQ)) {
        aviso_seguir({"No hay informacion de desplazamientos. Modo: " + st.name,
                      "Para el estado de carga " + std::to_string(s)});
        return pool_failure();
      }
      st.D = std::span<const double>(DE.p, static_cast<std::size_t>(st.NEQ));
    }
    st.ES = {};
    st.TE = {};
    if (ncomp >= 1 && nend >= 1 &&
        esfuerzos_estado(nombre_familia("ES", s), ncomp, nend, std::max(st.NE, 1), st.ES) != Busqueda::Encontrada)
      return pool_failure();
    // Unlike ES, which is reused when its shape fits, TE is created for each state without looking
    // for an earlier one.
    if (tcomp >= 1 && npts >= 1) {
      int pos = 0;
      const std::string te = nombre_familia("TE", s);
      if (core::CREA_C(te, "D", tcomp, npts, std::max(st.NE, 1), pos) != 0 ||
          busca_tabla(te, st.TE) != Busqueda::Encontrada)
        return pool_failure();
    }
    if (MESEKH(st, IGRU, NGE, tensiones, report, planos) != 0) return 1;
    if (core::STATUS != 0) return 0;
  }
  return 0;
}

}  // namespace

// ---- the bar kernels ------------------------------------------------------------------------

int bnaee(const EstadoRecuperacion& st, const GrupoRecuperacion& grp, LectorElementos& lector,
          ListaBarrasCargadas& lista) {
  // The axial force N is the sum of STRI times the displacements of the free degrees of freedom,
  // less the fixed-end term if the bar is loaded. Row 1 of ES receives -N and N for the two ends;
  // row 2 receives the strain energy density and a zero.
  const TablaD& ES = st.ES;
  if (ES.vacia() || ES.nf < 2 || ES.nc < 2) return 1;
  for (int e = grp.first; e <= grp.last; ++e) {
    if (lector.siguiente(e) != 0) {
      lee_fallo(st.name, st.unit, e, grp.last, st.NBLOX);
      return 1;
    }
    const auto ml = lector.ML();
    const auto stri = lector.STRI();
    double N = 0.0;
    for (int j = 0; j < 6; ++j)
      if (ml[static_cast<std::size_t>(j)] > 0)
        N += stri[static_cast<std::size_t>(j)] * st.D[static_cast<std::size_t>(ml[static_cast<std::size_t>(j)] - 1)];
    const int in_list = entrada_lista(lista, e);
    if (in_list < 0) {
      desordenada(st.name, lista.N.at(static_cast<std::size_t>(lista.p)));
      return 1;
    }
    // The term is subtracted here, whereas bnree adds its own. The increment consumes the entry,
    // so the next bar of this kind is compared with the following one.
    if (in_list > 0) N -= st.factor * lista.F(1, lista.p++);
    entrada3(ES, 1, 1, e) = -N;
    entrada3(ES, 1, 2, e) = N;
    double A = 0.0, E = 0.0;
    if (!valor_elemento(grp, e, DatoElemento::Seccion, st.PROM, st.PROE, st.LONG, A) ||
        !valor_elemento(grp, e, DatoElemento::Modulo, st.PROM, st.PROE, st.LONG, E)) {
      core::STATUS = 1;
      core::AVISOS_T("ATENCION_NoA", "En bnaee");
      return 1;
    }
    // The floors keep the divisions below finite when a section or modulus is zero or negative.
    A = std::max(A, kMinimo);
    E = std::max(E, kMinimo);
    // Energy per unit volume, (N/A)^2 / (2E): N = 1000, A = 2 and E = 200 give 500^2 x 0.5 / 200 =
    // 625.
    const double w = (N / A) * (N / A) * 0.5 / E;
    // The value is rounded to single precision, with the smallest normal number as its floor, so
    // an unloaded bar stores a tiny positive value rather than zero.
    entrada3(ES, 2, 1, e) = w >= kMinimoSimple ? static_cast<double>(static_cast<float>(w)) : kMinimoSimple;
    entrada3(ES, 2, 2, e) = 0.0;
  }
  return 0;
}

int bnree(const EstadoRecuperacion& st, const GrupoRecuperacion& grp, LectorElementos& lector,
          ListaBarrasCargadas& lista) {
  // End forces of a rigid bar: the 12 x 12 matrix times its displacements, plus the fixed-end
  // forces if it is in the list. Fixed and restrained degrees of freedom, with ML zero or
  // negative, count as zero displacement.
  const TablaD& ES = st.ES;
  if (ES.vacia() || ES.nf < 12) return 1;
  std::array<double, 12> u{};
  for (int e = grp.first; e <= grp.last; ++e) {
    if (lector.siguiente(e) != 0) {
      lee_fallo(st.name, st.unit, e, grp.last, st.NBLOX);
      return 1;
    }
    const auto ml = lector.ML();
    const auto stri = lector.STRI();  // 12 x 12, column-major
    for (std::size_t j = 0; j < 12; ++j) u[j] = ml[j] > 0 ? st.D[static_cast<std::size_t>(ml[j] - 1)] : 0.0;
    // The twelve values are written through one pointer as consecutive rows of the element's first
    // column, which is why fewer than 12 rows are refused above.
    double* F = &entrada3(ES, 1, 1, e);
    std::fill_n(F, 12, 0.0);
    for (std::size_t j = 0; j < 12; ++j) {
      if (u[j] == 0.0) continue;
      const double* col = stri.data() + 12 * j;
      for (std::size_t i = 0; i < 12; ++i) F[i] += col[i] * u[j];
    }
    const int in_list = entrada_lista(lista, e);
    if (in_list < 0) {
      desordenada(st.name, lista.N.at(static_cast<std::size_t>(lista.p)));
      return 1;
    }
    if (in_list > 0) {
      for (int i = 1; i <= 12; ++i) F[i - 1] += st.factor * lista.F(i, lista.p);
      ++lista.p;
    }
  }
  return 0;
}

// ---- dimensions and the driver ------------------------------------------------------------------

int ESNFNC(std::string_view name, const TablaE& IGRU, int NGE, int& ncomp, int& nend, int& tcomp, int& npts) {
  // Sizes the result arrays over all groups, since one array per state serves the whole model.
  // Dimensions left at 0 make ESTE skip the array: forces give only ES, stresses only TE.
  ncomp = nend = tcomp = npts = 0;
  const bool tensiones = core::trimmed(name) == "Tensiones";
  for (int g = 1; g <= NGE; ++g) {
    const int kind = IGRU(1, g);
    if (kind == 1 || kind == 2) {
      if (tensiones) continue;
      nend = 2;
      // Once a rigid group has been seen, 12 rows are kept: kinds 1, 2, 1 give 2, 12, 12. Pinned
      // bars then fill just the first two rows.
      ncomp = kind == 2 || ncomp == 12 ? 12 : 2;
    } else if (kind == 3) {
      if (!tensiones) continue;
      tcomp = 10;
      // The group with the most nodes decides: 4-node and 8-node groups together give 13 points.
      npts = std::max(npts, IGRU(4, g) + 5);
      ncomp = nend = 0;
    } else {
      aviso_seguir({"En " + std::string(name), "La informacion de grupos",
                    std::string("contiene un identificador no válido ("_l1) + std::to_string(kind) + ")",
                    "para el grupo de elementos (" + std::to_string(g) + ")"});
      core::AVISOS_T("ATENCION_NoA", "En ESNFNC");
      core::STATUS = 1;
      return 1;
    }
  }
  return 0;
}

void meste(std::string_view mode, int& ok, int report) {
  const core::TamModelo& t = core::TAMMODELO;
  const std::string m4 = core::padded(mode, 4);
  const bool fuerzas = m4 == "ESFU", tensiones = m4 == "TENS";
  // 1.
  if (tensiones && t.HayEPTP == 0 && t.HayEPDP == 0) return;
  // Declared at function level so that it lasts through all the searches below, up to the return.
  PrefijoAnalisis prefijo;
  auto driver_notice = [] {
    core::STATUS = 1;
    core::AVISOS_T("SEGUIR", "En Cálculo de Esfuerzos y Tensiones"_l1);
  };
  if (!prefijo.ok()) {
    ok = 0;
    driver_notice();
    return;
  }
  int unit = 0;
  bool open = false;
  // Common exit for failures already explained by a message. STATUS is set here only when report
  // is 0, so a caller using another value must look at ok. Pool and file failures call
  // driver_notice directly, whatever report says.
  auto failed = [&] {
    if (open) core::CIERRA("IERI");
    open = false;
    ok = 0;
    if (report == 0) driver_notice();
  };
  // 2, 3.
  if (fuerzas) texto_estado("Esfuerzos en los elementos ...");
  if (!fuerzas && !tensiones) {
    lineas_error({"** ERROR ** En esfuerzos/tensiones en elementos"});
    linea_error("(A,A,A)", {"   Modo ", m4, " no valido"});
    failed();
    return;
  }
  const std::string name = fuerzas ? "Esfuerzos" : "Tensiones";
  const std::string head = "** ERROR ** En " + name + " en elementos";
  // 4.
  TablaE IGRU;
  const Busqueda bg = busca_tabla("IGRU", IGRU);
  if (bg == Busqueda::FalloPool) {
    ok = 0;
    driver_notice();
    return;
  }
  if (bg == Busqueda::Ausente || IGRU.nf < 4) {
    lineas_error({head, "   Falta informacion de grupos de elementos"});
    failed();
    return;
  }
  // Limited to the columns that IGRU really has, so that the group loops cannot read beyond it.
  const int NGE = std::min(t.NumGrupos, IGRU.nc * std::max(IGRU.np, 1));
  // 5.
  EstadoRecuperacion st;
  st.name = name;
  st.NE = t.NumElementos;
  st.NEQ = t.NumEcuaciones;
  st.NR = t.NumGdlRestringidos;
  // Must be the block size the file was written with, because the number of records per group is
  // derived from it.
  st.NBLOX = std::max(SISTEMA.NBLOX, 1);
  st.en_archivo = recuperacion_en_archivo();
  // Scales only the fixed-end terms; the displacements are used as stored. With type NOLI,
  // DeltaLambda 0.25 and a pinned-bar term of 80, N is reduced by 20.
  st.factor = core::padded(input::ParamsAnalisis.TIPAN, 4) == "NOLI" ? ESTADO_ANALISIS.DeltaLambda : 1.0;
  if (st.en_archivo) {
    int exists = 0;
    if (core::EXISTF("IERI", exists) != 0) {
      ok = 0;
      driver_notice();
      return;
    }
    if (exists == 0) {
      lineas_error({head, "   Falta informacion de matrices de los elementos"});
      failed();
      return;
    }
    if (core::ABRE("IERI", "U", unit) != 0) {
      ok = 0;
      driver_notice();
      return;
    }
    open = true;
    st.unit = unit;
  } else if (!core::EXISTE_L("ML")) {
    lineas_error({head, "   Falta informacion de matrices de los elementos"});
    failed();
    return;
  }
  // A missing table is accepted here and stays empty, as not every mode needs all three. MESEKH
  // later demands PROM for any group it processes and PROE for bars.
  for (auto [table, key] : {std::pair<TablaD*, std::string_view>{&st.PROM, "PROM"}, {&st.PROE, "PROE"},
                            {&st.LONG, "LONG"}}) {
    if (busca_tabla(key, *table) == Busqueda::FalloPool) {
      if (open) core::CIERRA("IERI");
      ok = 0;
      driver_notice();
      return;
    }
  }
  // 6.
  int ncomp = 0, nend = 0, tcomp = 0, npts = 0;
  if (ESNFNC(name, IGRU, NGE, ncomp, nend, tcomp, npts) != 0) {
    failed();
    return;
  }
  bool planos = false;
  if (ESTE(st, IGRU, NGE, tensiones, report, ncomp, nend, tcomp, npts, planos) != 0) {
    failed();
    return;
  }
  if (open) core::CIERRA("IERI");
  open = false;
  if (core::STATUS != 0) return;  // the user ended the process
  // 7.
  if (tensiones && planos) MTENU(ok, report);
}

}  // namespace analysis
