// The data listing: one table per part of the model, each on a new page of
// the results file.
#include "results/data_listing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/fatal.hpp"
#include "core/file_errors.hpp"
#include "core/pool.hpp"
#include "core/saved_arrays.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "input/general_params.hpp"
#include "input/problem_control.hpp"
#include "input/units_systems.hpp"
#include "model/info_services.hpp"
#include "results/listing_format.hpp"
#include "results/listing_orders.hpp"

namespace results {

using namespace core::literals;

namespace {

constexpr int kPalabrasTitulo = 18;  // words of a load-state title in the data tables

// Tables go to sal(), notices of absent arrays and inconsistent data go to err(), and the remarks
// that there are no combined or envelope states go to evd(). The unit is read from core::FICHSES
// at each call, so a changed unit takes effect from the next call.
int sal() { return core::FICHSES.IFSAL; }
int err() { return core::FICHSES.IFERR; }
int evd() { return core::FICHSES.IFEVD; }

// The line counter that CABPAG fills is dropped, since the tables here keep no count of lines. The
// tables that need arrays call this after their lookups have succeeded, so an absent array leaves
// a notice and not a page with a bare heading.
void pagina() {
  int lines = 0;
  core::CABPAG(sal(), lines, 0);
}

// A note preceded by an empty line.
void nota(int unit, std::string_view text) { core::write_fmt(unit, "(/A)", {text}); }

// NDIM of the analysis model (3); -1 after the fatal-error report.
int ndim(std::string_view routine) {
  // The query hands back an integer, a real and a text; the dimension is taken from the integer
  // and the other two are just placeholders for the call.
  int ires = 0;
  double dres = 0.0;
  std::string cres;
  if (model::inf_pc_a(0, "NDIM", ires, dres, cres) != 0) {
    core::ErrorIrrecuperable(routine);
    return -1;
  }
  // The result is used as a loop bound over coordinate columns and over the three axis labels of
  // peso_propio, so it has to lie in 1..3: an answer of 0 becomes 1 and an answer of 5 becomes 3.
  // That also keeps -1 free as the failure mark.
  return std::clamp(ires, 1, 3);
}

// Looks an array up; a failure of the pool is reported under the routine.
// True when found; absent and failed give false (failed with `fallo`).
bool halla(std::string_view name, std::string_view tipo, Arreglo& a, std::string_view routine, bool& fallo) {
  // The flag fallo is set here but not cleared, so the caller starts it at false and may chain
  // several lookups before testing it once. When it is true the error has already been reported;
  // this is why the callers write their own notice of an absent array only while it is still
  // false.
  switch (localiza(name, tipo, a)) {
    case Busqueda::Encontrado:
      return true;
    case Busqueda::Ausente:
      return false;
    case Busqueda::FalloPool:
      break;
  }
  core::ErrorIrrecuperable(routine);
  fallo = true;
  return false;
}

// The title line of a load state in the data tables.
void titulo_estado(const TitulosEstados& t, int s) {
  // The number s runs over all load states: simple ones first, then combined ones, then envelopes.
  // With 4 simple and 2 combined states the first envelope is titled as state 7.
  core::write_fmt(sal(), "(1X,'Estado de cargas',I5,': ',A)", {s, t.titulo(s, kPalabrasTitulo)});
}

// The nodes of the model: NUDI and COOR when they exist.
struct Nudos {
  // COOR is addressed by internal index and NUDI by user number, so a user number has to pass
  // through indice before its coordinates are read. The two flags tell which of the arrays was
  // found and are tested before use.
  Arreglo nudi, coor;
  bool hay_nudi = false, hay_coor = false;
  int NDIM = 3;
  // Internal index of user number n, 0 when no node has it.
  int indice(std::int64_t n) const {
    // An entry below 1 marks a number that no node has.
    const std::int32_t j = nudi.E_lineal(n);
    if (j < 1) return 0;
    // With coordinates loaded, an index beyond coor.nf also counts as undefined, so a caller that
    // has tested for 0 can read the coordinates directly. If coor.nf is 50 and NUDI gives 60, the
    // result is 0; without COOR the same entry gives 60.
    return hay_coor && j > coor.nf ? 0 : j;
  }
  // Distance between the nodes of indices i and j over the NDIM coordinates.
  double distancia(int i, int j) const {
    // Both arguments are internal indices, not user numbers, and must already be known to be
    // nonzero. Points (0, 0, 0) and (3, 4, 0) give s = 9 + 16 = 25 and a distance of 5.
    double s = 0.0;
    for (int c = 1; c <= NDIM; ++c) {
      const double d = coor.D(j, c) - coor.D(i, c);
      s += d * d;
    }
    return std::sqrt(s);
  }
};

// The text in existe ends with an opening parenthesis, which the format closes after the element
// number. The caller still has to report the fatal error and leave its table.
void nudo_no_definido(std::string_view existe, std::int64_t e, std::int64_t node) {
  core::write_fmt(err(), "(' ** ERROR ** en escritura de datos'/A,I11,')'/'    conectado a un nudo no definido: ',I11)",
                  {existe, e, node});
}

// An array read by the envelope table: from the pool, or, with the results
// in work files, copied into the pool from its work file for as long as
// this object lives.
class EntradaEnvolvente {
 public:
  explicit EntradaEnvolvente(std::string name) : name_(std::move(name)) {}
  ~EntradaEnvolvente() {
    // Only a copy made by this object is removed; an array that was already in the pool stays
    // there. What busca delivered from a work file therefore has to be read before the object goes
    // out of scope.
    if (copiada_) core::BORRA(name_);
  }
  // Two objects sharing one name with copiada_ set would both delete the same pool array, so
  // copying is ruled out.
  EntradaEnvolvente(const EntradaEnvolvente&) = delete;
  EntradaEnvolvente& operator=(const EntradaEnvolvente&) = delete;

  Busqueda busca(std::string_view tipo, Arreglo& a) {
    const Busqueda b = localiza(name_, tipo, a);
    // The pool has priority. The work files are tried only when the array is absent there and the
    // results are kept in files; a pool failure is passed on as it is and does not trigger a copy.
    if (b != Busqueda::Ausente || core::ORDENES.MatricesEnArchivo == 0) return b;
    int answer = 0;
    // Two outcomes are kept apart: a nonzero return means the query itself failed, while answer =
    // 0 means that there is no such work file, which the caller may treat as a normal case.
    if (core::EXISTF(name_, answer) != 0) return Busqueda::FalloPool;
    if (answer == 0) return Busqueda::Ausente;
    int pos = 0;
    if (core::COPIAM(name_, pos) != 0) return Busqueda::FalloPool;
    // Set before the second lookup, so that the destructor removes the copy even when that lookup
    // fails.
    copiada_ = true;
    return localiza(name_, tipo, a);
  }

 private:
  std::string name_;
  bool copiada_ = false;
};

// ---- element groups ------------------------------------------------------------

// Pinned-bar and plane-element group g: elements F .. F + count - 1 with
// `nodes` nodes each, plane kind `plane`.
void ENNOD(const Nudos& nd, const Arreglo& ie, int g, int F, int count, int plane, int nodes) {
  const int s = sal();
  constexpr std::string_view kTitulo = "(' E L E M E N T O S   D E L   G R U P O ',I5)";
  // A length needs the coordinates and two end nodes, so it is given for bars alone. This flag
  // selects both the heading and the row format, which have to agree; without coordinates the bars
  // use the same node columns as the plane elements.
  const bool longitudes = plane == 0 && nd.hay_coor && nodes >= 2;
  pagina();
  if (plane == 0) {
    core::write_fmt(s, kTitulo, {g});
    core::write_record(s, " E L E M E N T O S   B A R R A  (Nudos articulados)");
  } else if (plane == 1 || plane == 2) {
    core::write_fmt(s, kTitulo, {g});
    core::write_record(s, " E L E M E N T O S   P L A C A");
    // Plane kind 1 is listed as plane stress and kind 2 as plane strain, with the number of nodes
    // per element in the subtitle.
    core::write_fmt(s, plane == 1 ? "(' TENSION PLANA (',I3,' Nodos)'/)" : "(' DEFORMACION PLANA (',I3,' Nodos)'/)",
                    {nodes});
  }
  if (longitudes) {
    const std::string r10 = raya(10);
    core::write_fmt(s, "(' -----------------------------','------------',A)", {r10});
    core::write_fmt(s, "('  Núm.  Núm.  Núm. Núm.  Núm. ','    Longitud    Nudos')"_l1, {});
    core::write_fmt(s, "('   de  Prop. Prop. Ejes  Elem.',6X,'(',A2,')')",
                    {etiqueta_recortada(input::UNIDADES.LONGITUD)});
    core::write_fmt(s, "(' Elem. Mate. Geom. Loca  Dise.','            ')", {});
    core::write_fmt(s, "(' -----------------------------','------------',A)", {r10});
  } else if (plane >= 0 && plane <= 2) {
    core::write_fmt(s, "(' -----------------------------',A)", {raya(40)});
    core::write_fmt(s, "('  Núm.  Núm.  Núm.  Núm.  Núm.',17X,'Nodos')"_l1, {});
    core::write_record(s, "   de  Prop. Prop. Ejes  Elem.");
    core::write_record(s, " Elem. Mate. Geom. Loca. Dise.");
    core::write_fmt(s, "(' -----------------------------',A)", {raya(48)});
  }

  constexpr int kNodosLinea = 8;
  for (int k = 1; k <= count; ++k) {
    // A lost write ends the table at the next row instead of being repeated for the rest of the
    // group. Nothing is reported here, because UlvoEscDatos checks the unit once the sections have
    // stopped.
    if (salida_fallida()) return;
    // Here k is the position within the group and e the element number in the whole model: with F
    // = 11, the third element of the group is 13.
    const int e = F + k - 1;
    // All nodes of the element are checked before its row is written, so an undefined node ends
    // the table with the previous element as its last row. Without NUDI there is nothing to check
    // against and the numbers are listed as they stand.
    if (nd.hay_nudi) {
      for (int c = 1; c <= nodes; ++c) {
        const std::int32_t n = ie.E(k, c);
        if (nd.indice(n) == 0) {
          nudo_no_definido("    Existe un elemento (", e, n);
          core::ErrorIrrecuperable("ENNOD");
          return;
        }
      }
    }
    // The four property entries follow the node numbers, so their columns depend on the element:
    // with 2 nodes they are columns 3 to 6, with 4 nodes columns 5 to 8.
    const std::int32_t mat = ie.E(k, nodes + 1), prop = ie.E(k, nodes + 2), ejes = ie.E(k, nodes + 3),
                       dise = ie.E(k, nodes + 4);
    if (longitudes) {
      const std::int32_t n1 = ie.E(k, 1), n2 = ie.E(k, 2);
      // Both indices are nonzero at this point: longitudes implies that COOR was found, MEELEM
      // refuses COOR without NUDI, and so the node check above has been made.
      const double L = nd.distancia(nd.indice(n1), nd.indice(n2));
      core::write_fmt(s, "(I5,4(1X,I5),1X,E12.4,2I5)", {e, mat, prop, ejes, dise, L, n1, n2});
      continue;
    }
    std::vector<core::FmtArg> row{e, mat, prop, ejes, dise};
    // The first line holds the properties and up to eight nodes; the row is built as a vector
    // because its length varies with the element.
    for (int c = 1; c <= std::min(nodes, kNodosLinea); ++c) row.emplace_back(ie.E(k, c));
    escribe(s, "(I5,4(1X,I5),8I6)", row);
    // Further nodes go on continuation lines of eight. An element with 20 nodes takes three lines:
    // nodes 1 to 8, 9 to 16 and 17 to 20.
    for (int c0 = kNodosLinea + 1; c0 <= nodes; c0 += kNodosLinea) {
      std::vector<core::FmtArg> more;
      for (int c = c0; c <= std::min(nodes, c0 + kNodosLinea - 1); ++c) more.emplace_back(ie.E(k, c));
      escribe(s, "(8I6)", more);
    }
  }
}

void MENNOD(const Nudos& nd, int g, int F, int count, int plane, int nodes) {
  Arreglo ie;
  bool fallo = false;
  if (!halla(nombre_estado("IE", g), "E", ie, "MENNOD", fallo)) {
    // An absent group array costs just this group's table: EELEM carries on with the next group
    // and still advances the element numbering by the full count.
    if (!fallo) core::write_fmt(err(), "(/' * ATENCION * Falta informacion de elementos del grupo',I4)", {g});
    return;
  }
  // The count comes from IGRU and the records from IEgg; taking the smaller one keeps the row loop
  // within ie.nf when the two disagree.
  ENNOD(nd, ie, g, F, std::min(count, ie.nf), plane, nodes);
}

// Rigid-jointed bar group g: elements F .. F + count - 1.
void EBNRE(const Nudos& nd, const Arreglo& ie, const Arreglo& ca, const Arreglo& ln, int g, int F, int count) {
  const int s = sal();
  pagina();
  core::write_fmt(s, "(' E L E M E N T O S   D E L   G R U P O ',I5)", {g});
  core::write_record(s, " E L E M E N T O S   B A R R A  (Nudos Rígidos)"_l1);
  // The two headings differ in width and in the length column, which exists only with coordinates.
  // The row formats further down make the same distinction, so a change to one has to be made in
  // the other.
  if (!nd.hay_coor) {
    const std::string r68 = raya(68);
    core::write_fmt(s, "(1X,A)", {r68});
    core::write_fmt(s, "(' Núm. Nudo Núm. Núm. Núm. Núm. Cód.Li.','   Coordenadas Punto Auxiliar')"_l1, {});
    core::write_fmt(s, "(' Ele. Ini. Mat. Pro. Ejes Dise. N.Ini.','     X         Y         Z    ')", {});
    core::write_record(s, "      FIN.                      N.Fin.");
    core::write_fmt(s, "(1X,A)", {r68});
  } else {
    const std::string r78 = raya(78);
    core::write_fmt(s, "(1X,A)", {r78});
    core::write_fmt(s, "(' Núm. Nudo Núm. Núm. Núm. Núm. Cód.Li.','   Coordenadas Punto Auxiliar   Longitud')"_l1, {});
    core::write_fmt(s, "(' Ele. Ini. Mat. Pro. Ejes Dise. N.Ini.','     X         Y         Z    ')", {});
    core::write_record(s, "      Fin.                      N.Fin.");
    core::write_fmt(s, "(1X,A)", {r78});
    core::write_record(s, "");
  }

  for (int k = 1; k <= count; ++k) {
    if (salida_fallida()) return;
    const int e = F + k - 1;
    const std::int32_t n1 = ie.E(k, 1), n2 = ie.E(k, 2), ejes = ie.E(k, 5);
    int i1 = 0, i2 = 0;
    if (nd.hay_coor) {
      i1 = nd.indice(n1);
      i2 = nd.indice(n2);
      // The start node is named first when both ends are undefined. The test that follows looks at
      // the indices and not at bad, because the faulty node number may itself be 0.
      const std::int32_t bad = i1 == 0 ? n1 : i2 == 0 ? n2 : 0;
      if (i1 == 0 || i2 == 0) {
        nudo_no_definido("    existe un elemento (", e, bad);
        core::ErrorIrrecuperable("EBNRE");
        return;
      }
    }
    // The auxiliary point: CAgg, or the node the axes entry names (when its
    // coordinates can be had; otherwise CAgg as well).
    std::array<double, 3> aux{ca.D(k, 1), ca.D(k, 2), ca.D(k, 3)};
    // An axes entry of 0 names no node. When the entry names a number without a node, indice gives
    // 0 and the CAgg values set above remain in force.
    if (ejes != 0 && nd.hay_coor) {
      if (const int j = nd.indice(ejes); j > 0)
        for (int c = 1; c <= 3; ++c) aux[static_cast<std::size_t>(c - 1)] = nd.coor.D(j, c);
    }
    // With two nodes per bar the record reads: nodes in 1 and 2, material in 3, section properties
    // in 4, axes in 5 and design in 6.
    const std::int32_t mat = ie.E(k, 3), prop = ie.E(k, 4), dise = ie.E(k, 6);
    if (nd.hay_coor)
      core::write_fmt(s, "(1X,I4,5(1X,I4),1X,I6,1X,1P4E10.3)",
                      {e, n1, mat, prop, ejes, dise, ln.E(k, 1), aux[0], aux[1], aux[2], nd.distancia(i1, i2)});
    else
      core::write_fmt(s, "(1X,I4,5(1X,I4),1X,I6,1X,1P3E10.3)",
                      {e, n1, mat, prop, ejes, dise, ln.E(k, 1), aux[0], aux[1], aux[2]});
    // Each bar takes two lines. The blanks skip the element number and the material, property,
    // axes and design columns, so the end node stands under the start node and its release code
    // under that of the start.
    core::write_fmt(s, "(5X,1X,I4,20X,1X,I6)", {n2, ln.E(k, 2)});
  }
}

void MEBNRE(const Nudos& nd, int g, int F, int count) {
  Arreglo ie, ca, ln;
  bool fallo = false;
  if (!halla(nombre_estado("IE", g), "E", ie, "MEBNRE", fallo)) {
    if (!fallo) core::write_fmt(err(), "(/' * ATENCION * Falta informacion de los elementos del grupo',I4)", {g});
    return;
  }
  // The table needs all three arrays of the group. The first one not found ends the work on this
  // group with a notice of its own, before a page has been started.
  if (!halla(nombre_estado("CA", g), "D", ca, "MEBNRE", fallo)) {
    if (!fallo)
      core::write_fmt(err(),
                      "(/' * ATENCION * Falta informacion de coordenadas de los puntos auxiliares'/"
                      "'    de los elementos del grupo',I4)",
                      {g});
    return;
  }
  if (!halla(nombre_estado("LN", g), "E", ln, "MEBNRE", fallo)) {
    if (!fallo)
      core::write_fmt(err(),
                      "(/' * ATENCION * Falta informacion de los codigos de liberacion'/"
                      "'    de los elementos del grupo',I4)",
                      {g});
    return;
  }
  EBNRE(nd, ie, ca, ln, g, F, std::min(count, ie.nf));
}

void EELEM(const Nudos& nd, const Arreglo& igru) {
  // The smaller of the two counts is used, so the group loop reads no column of IGRU beyond
  // igru.nc.
  const int NGE = std::min(core::TAMMODELO.NumGrupos, igru.nc);
  int F = 1;
  for (int g = 1; g <= NGE; ++g) {
    if (salida_fallida()) return;
    // Negative counts are taken as 0. Otherwise a damaged count would move F backwards and give
    // the following groups element numbers already used.
    const int kind = igru.E(1, g), count = std::max(igru.E(2, g), 0), plane = igru.E(3, g),
              nodes = std::max(igru.E(4, g), 0);
    // Pinned bars and plane elements share one table, and the plane entry tells them apart inside
    // it. Rigid-jointed bars go their own way because they also have auxiliary points and end
    // releases.
    if (kind == 1 || kind == 3) {
      MENNOD(nd, g, F, count, plane, nodes);
    } else if (kind == 2) {
      MEBNRE(nd, g, F, count);
    } else {
      core::write_fmt(err(),
                      "(/' ** ERROR ** en escritura de datos'/'    La informacion de grupos'/"
                      "'    contiene un identificador desconocido (',I11,')'/'    para el grupo ',I11)",
                      {kind, g});
      // An unknown kind ends the whole table, not just this group; the tables of the earlier
      // groups are already written.
      core::ErrorIrrecuperable("EELEM");
      return;
    }
    // Numbering continues across groups whether or not the group could be listed. Groups of 10 and
    // 5 elements start at 1 and 11, and a third one would start at 16.
    F += count;
  }
}

// ---- loads ---------------------------------------------------------------------------

void MECARP(const TitulosEstados& t, int st) {
  Arreglo nc, fn;
  bool fallo = false;
  // The second lookup is skipped when the first does not succeed, so one notice covers either
  // array. The same pattern serves the bar and thermal loads.
  if (!halla(nombre_estado("NC", st), "E", nc, "MECARP", fallo) ||
      !halla(nombre_estado("FN", st), "D", fn, "MECARP", fallo)) {
    if (!fallo)
      core::write_fmt(err(), "(/' * ATENCION * Falta informacion de las cargas en nudos para el estado',I4)", {st});
    return;
  }
  const int s = sal();
  const auto& f = input::UNIDADES.FUERZAS_NUDO;
  const std::string r78 = raya(78);
  pagina();
  titulo_estado(t, st);
  core::write_record(s, " C A R G A S   E N   N U D O S");
  core::write_fmt(s, "(1X,A)", {r78});
  core::write_record(s, " Número                     Componentes de la carga"_l1);
  core::write_fmt(s, "(' de           FX          FY          FZ  ','        MX          MY          MZ')", {});
  core::write_fmt(s,
                  "(' Nudo',8X,'(',A3,')',7X,'(',A3,')',7X,'(',A3,')',5X,'(',A5,')',5X,'(',A5,')',5X,'(',A5,')')",
                  {etiqueta_recortada(f[0]), etiqueta_recortada(f[1]), etiqueta_recortada(f[2]),
                   etiqueta_recortada(f[3]), etiqueta_recortada(f[4]), etiqueta_recortada(f[5])});
  core::write_fmt(s, "(1X,A)", {r78});
  // Entry i of the node list goes with column i of the load array, so the loop stops at the
  // shorter of the two.
  const std::int64_t n = std::min<std::int64_t>(nc.size(), fn.nc);
  for (int i = 1; i <= n; ++i) {
    if (salida_fallida()) return;
    std::array<double, 6> c{};
    for (int k = 1; k <= 6; ++k) c[static_cast<std::size_t>(k - 1)] = fn.D(k, i);
    // A node whose six components are exactly zero is left out. The comparison has no tolerance,
    // so a tiny nonzero value still gets its row.
    if (std::all_of(c.begin(), c.end(), [](double v) { return v == 0.0; })) continue;
    core::write_fmt(s, "(1X,I6,1P6E12.4)", {nc.E_lineal(i), c[0], c[1], c[2], c[3], c[4], c[5]});
  }
}

void peso_propio(const TitulosEstados& t, const Arreglo& vgra, int st, int NDIM) {
  const int s = sal();
  pagina();
  titulo_estado(t, st);
  core::write_record(s, " P E S O   P R O P I O");
  core::write_record(s, " V E C T O R   G R A V E D A D");
  core::write_record(s, "");
  core::write_fmt(s, "(1X,A)", {raya(78)});
  constexpr std::array<std::string_view, 3> kEje{
      "(4X,'Componente según el eje X:',1PE15.7)"_l1,
      "(4X,'Componente según el eje Y:',1PE15.7)"_l1,
      "(4X,'Componente según el eje Z:',1PE15.7)"_l1,
  };
  // The gravity vector is read from row st of VGRA. NDIM comes from ndim and is at most 3, which
  // keeps the index within the three labels.
  for (int j = 1; j <= NDIM; ++j) core::write_fmt(s, kEje[static_cast<std::size_t>(j - 1)], {vgra.D(st, j)});
}

std::string_view etiqueta_carga_barra(int type) {
  constexpr std::array<std::string_view, 6> kTipos{"PUNT", "UNIF", "TR. ", "TR.D", "TRAP", "FEMP"};
  // A type outside 1..6 gives four blanks, the width of the other labels, so the load is still
  // listed and its columns stay in line.
  return type >= 1 && type <= 6 ? kTipos[static_cast<std::size_t>(type - 1)] : std::string_view("    ");
}

void MECARB(const TitulosEstados& t, int st) {
  Arreglo nb, fb;
  bool fallo = false;
  if (!halla(nombre_estado("NB", st), "E", nb, "MECARB", fallo) ||
      !halla(nombre_estado("FB", st), "D", fb, "MECARB", fallo)) {
    if (!fallo)
      core::write_fmt(err(), "(/' * ATENCION * Falta informacion de cargas en barras para el estado',I4)", {st});
    return;
  }
  const int s = sal();
  const std::string r77 = raya(77);
  pagina();
  titulo_estado(t, st);
  core::write_record(s, " C A R G A S   E N   E L E M E N T O S");
  core::write_fmt(s, "(1X,A)", {r77});
  core::write_fmt(s, "(' BARRA TIPO',25X,'PARAMETROS DE CARGA')", {});
  core::write_fmt(s, "('         DE      FB1        FB2        FB3      ','  FB4        FB5        FB6')", {});
  core::write_fmt(s, "('      CARGA   (FB7-DIC)  (FB8-DJC)    (FB9)     ','(FB10)     (FB11)     (FB12)')", {});
  core::write_record(s, "              (Zona de aplicacion)");
  core::write_fmt(s, "(1X,A)", {r77});
  // Column i of the integer array (element and load type) belongs to column i of the parameter
  // array, so the number of loads is the smaller of the two counts.
  const int n = std::min(nb.nc, fb.nc);
  for (int i = 1; i <= n; ++i) {
    if (salida_fallida()) return;
    const int type = nb.E(2, i);
    core::write_fmt(s, "(1X,I5,2X,A4,1P6E11.3)",
                    {nb.E(1, i), etiqueta_carga_barra(type), fb.D(1, i), fb.D(2, i), fb.D(3, i), fb.D(4, i),
                     fb.D(5, i), fb.D(6, i)});
    // Each load takes two lines. Type 6 has twelve parameters, six on each line; the other types
    // have eight, which leaves two for the second line. The heading names the alternative meanings
    // of the second line in parentheses.
    if (type == 6)
      core::write_fmt(s, "(12X,1P6E11.3)",
                      {fb.D(7, i), fb.D(8, i), fb.D(9, i), fb.D(10, i), fb.D(11, i), fb.D(12, i)});
    else
      core::write_fmt(s, "(12X,1P2E11.3)", {fb.D(7, i), fb.D(8, i)});
  }
}

void METERM(const TitulosEstados& t, int st) {
  Arreglo nt, ft;
  bool fallo = false;
  if (!halla(nombre_estado("NT", st), "E", nt, "METERM", fallo) ||
      !halla(nombre_estado("FT", st), "D", ft, "METERM", fallo)) {
    if (!fallo)
      core::write_fmt(err(), "(/' * ATENCION * Falta informacion de cargas termicas para el estado',I4)", {st});
    return;
  }
  const int s = sal();
  const std::string r19 = raya(19);
  pagina();
  titulo_estado(t, st);
  core::write_record(s, " C A R G A S   T E R M I C A S");
  core::write_fmt(s, "(1X,A)", {r19});
  core::write_record(s, " Número   Incremento"_l1);
  core::write_record(s, " de               de");
  core::write_record(s, " Elem.   Temperatura");
  core::write_fmt(s, "(1X,A)", {r19});
  // Element numbers and temperature increments are paired by position; the increment is the first
  // entry of column i.
  const std::int64_t n = std::min<std::int64_t>(nt.size(), ft.nc);
  for (int i = 1; i <= n; ++i) core::write_fmt(s, "(2X,I5,2X,1PE11.3)", {nt.E_lineal(i), ft.D(1, i)});
}

// The data-listing switch: ListarDatos, or the first order flag of the
// data listing.
bool listado_pedido() { return core::ORDENES.ListarDatos != 0 || ORDENES_LISTADOS.Datos[0] != 0; }

void apaga_listado() {
  core::ORDENES.ListarDatos = 0;
  ORDENES_LISTADOS.Datos = {};
}

}  // namespace

// ---- the tables -----------------------------------------------------------------------

void TablaControl() {
  // This table is built from core::TAMMODELO and the name of the unit system alone, so it has no
  // lookup and no case of absent data.
  const int s = sal();
  const core::TamModelo& t = core::TAMMODELO;
  pagina();
  core::write_record(s, " I N F O R M A C I Ó N   D E   C O N T R O L   D E L   A N Á L I S I S"_l1);
  core::write_fmt(s, "(1X,A)", {raya(69, '=')});
  const std::array<std::pair<std::string_view, int>, 10> rows{{
      {"Número de nudos . . . . . . . . . . . . . . . "_l1, t.NumNudos},
      {"Nudo más alto definido  . . . . . . . . . . . "_l1, t.MaxNumNudo},
      {"Número de nudos restringidos  . . . . . . . . "_l1, t.NumNudosRest},
      {"Número de materiales  . . . . . . . . . . . . "_l1, t.NumMateriales},
      {"Número de propiedades geométricas . . . . . . "_l1, t.NumPropiedades},
      {"Número de elementos . . . . . . . . . . . . . "_l1, t.NumElementos},
      {"Número de grupos de elementos . . . . . . . . "_l1, t.NumGrupos},
      {"Número de estados de carga simples  . . . . . "_l1, t.NumEstadosSimples},
      {"Número de estados de carga combinados . . . . "_l1, t.NumEstadosCombinados},
      {"Número de estados de carga envolventes. . . . "_l1, t.NumEnvolventes},
  }};
  for (const auto& [text, count] : rows) core::write_fmt(s, "(1X,A,I5)", {text, count});
  // The name of the unit system is trimmed and then padded to 4 characters to fill its A4 field.
  core::write_fmt(s, "(1X,'Sistema de Unidades . . . . . . . . . . . . . ',2X,A4)",
                  {core::padded(core::trimmed(input::ParamsCP.SISUNI), 4)});
}

void MENUME() {
  Arreglo nudi;
  bool fallo = false;
  if (!halla("NUDI", "E", nudi, "MENUME", fallo)) {
    if (!fallo) nota(err(), " * ATENCION * Falta información de numeración de nudos"_l1);
    return;
  }
  const int s = sal();
  const std::string r26 = raya(26);
  pagina();
  core::write_fmt(s, "(' N U M E R A C I O N   I N T E R N A   D E   L O S','   N U D O S')", {});
  core::write_fmt(s, "(1X,A,11X,A)", {r26, r26});
  core::write_fmt(s, "('  Numeración     Numeración',10X,'  Numeración     Numeración')"_l1, {});
  core::write_fmt(s, "(' del usuario        interne',10X,' del usuario        interna')", {});
  core::write_fmt(s, "(1X,A,11X,A)", {r26, r26});
  // The bound is the highest node number defined, not the number of nodes, so gaps in the
  // numbering are covered. Unlike MECOOR, this table also lists the numbers without a node, with
  // the entry NUDI holds for them.
  const int NUMNUD = core::TAMMODELO.MaxNumNudo;
  // Two numbers share a line, hence the step of 2. When the bound is odd the last one stands
  // alone: with 5 the lines are 1 and 2, 3 and 4, then 5, and entry 6 is not read.
  for (int i = 1; i <= NUMNUD; i += 2) {
    if (salida_fallida()) return;
    if (i + 1 <= NUMNUD)
      core::write_fmt(s, "(7X,I5,10X,I5,17X,I5,10X,I5)", {i, nudi.E_lineal(i), i + 1, nudi.E_lineal(i + 1)});
    else
      core::write_fmt(s, "(7X,I5,10X,I5)", {i, nudi.E_lineal(i)});
  }
}

void MECOOR() {
  Nudos nd;
  bool fallo = false;
  // Absence and failure are kept apart: after a failure the error is already reported and the
  // routine leaves silently, while an absent array gets its notice. Both COOR and NUDI are
  // required, since the rows are found through NUDI.
  nd.hay_coor = halla("COOR", "D", nd.coor, "MECOOR", fallo);
  if (fallo) return;
  if (!nd.hay_coor) {
    nota(err(), " * ATENCION * Falta información de coordenadas de nudos"_l1);
    return;
  }
  nd.hay_nudi = halla("NUDI", "E", nd.nudi, "MECOOR", fallo);
  if (fallo) return;
  if (!nd.hay_nudi) {
    nota(err(), " * ATENCION * Falta información de numeración de nudos"_l1);
    return;
  }
  const int NDIM = ndim("MECOOR");
  if (NDIM < 0) return;
  const int s = sal();
  const std::string_view L = etiqueta_recortada(input::UNIDADES.LONGITUD);
  pagina();
  core::write_record(s, " C O O R D E N A D A S   D E   L O S   N U D O S");
  core::write_fmt(s, "(1X,A)", {raya(47)});
  core::write_fmt(s, "(3X,'Número                   Coordenadas           ')"_l1, {});
  core::write_fmt(s, "(3X,'    de           X             Y             Z ')", {});
  core::write_fmt(s, "(3X,'  nudo',9X,'(',A2,')',10X,'(',A2,')',10X,'(',A2,')')", {L, L, L});
  core::write_fmt(s, "(1X,A)", {raya(52)});
  const int NUMNUD = core::TAMMODELO.MaxNumNudo;
  for (int i = 1; i <= NUMNUD; ++i) {
    if (salida_fallida()) return;
    // Rows come out in the order of the user's numbers although COOR is stored by internal index.
    // If NUDI(5) is 3, the line for node 5 shows row 3 of COOR; numbers without a node are
    // skipped.
    const int j = nd.indice(i);
    if (j == 0) continue;
    std::vector<core::FmtArg> row{i};
    for (int c = 1; c <= NDIM; ++c) row.emplace_back(nd.coor.D(j, c));
    escribe(s, "(4X,I5,3X,3(1PE13.6,1X))", row);
  }
}

void MEREST() {
  Arreglo nudr, igdr;
  bool fallo = false;
  if (!halla("NUDR", "E", nudr, "MEREST", fallo) || !halla("IGDR", "E", igdr, "MEREST", fallo)) {
    if (!fallo) nota(err(), " * ATENCION * Falta información de restricciones de nudos"_l1);
    return;
  }
  const int s = sal();
  pagina();
  core::write_record(s, " R E S T R I C C I O N E S   D E   L O S   N U D O S");
  core::write_fmt(s, "(1X,A)", {raya(51)});
  core::write_fmt(s, "(3X,'Número',13X,'Condiciones de contorno')"_l1, {});
  core::write_fmt(s, "(3X,'    de',10X,'Desplazamientos',5X,'Giros')", {});
  core::write_fmt(s, "(3X,'  nudo',11X,'DX   DY   DZ   GX   GY   GZ')", {});
  core::write_fmt(s, "(1X,A)", {raya(46)});
  constexpr std::array<std::string_view, 6> kGdl{"DX", "DY", "DZ", "GX", "GY", "GZ"};
  // The smallest of the three sizes limits the loop, so neither array is read beyond its own size
  // when the model's count of restrained nodes is larger.
  const std::int64_t n = std::min<std::int64_t>({core::TAMMODELO.NumNudosRest, nudr.size(), igdr.nc});
  // Here r is a position in the list of restrained nodes, not a node number; NUDR turns it into
  // the number printed.
  for (int r = 1; r <= n; ++r) {
    if (salida_fallida()) return;
    std::array<std::string_view, 6> c{};
    // A nonzero code means that the degree of freedom is restrained. Free ones print two blanks to
    // hold their column: codes 1, 1, 0, 0, 0, 1 show DX, DY and, in the last place, GZ.
    for (int g = 1; g <= 6; ++g)
      c[static_cast<std::size_t>(g - 1)] = igdr.E(g, r) != 0 ? kGdl[static_cast<std::size_t>(g - 1)] : "  ";
    core::write_fmt(s, "(4X,I5,8X,6(3X,A2))", {nudr.E_lineal(r), c[0], c[1], c[2], c[3], c[4], c[5]});
  }
}

void MEPROM() {
  Arreglo prom;
  bool fallo = false;
  if (!halla("PROM", "D", prom, "MEPROM", fallo)) {
    if (!fallo) nota(err(), " * ATENCION * Falta informacion de grupos de propiedades de material");
    return;
  }
  const int s = sal();
  const input::Unidades& u = input::UNIDADES;
  const std::string r78 = raya(78);
  pagina();
  core::write_record(s, " P R O P I E D A D E S   D E   M A T E R I A L E S");
  core::write_fmt(s, "(1X,A)", {r78});
  core::write_fmt(s, "(1X,'Número   Módulo de   Módulo de Coeficiente','        Peso Coeficiente      Límite')"_l1, {});
  core::write_fmt(s, "('     de Elasticidad Elasticidad          de','  Específico          de    Elástico')"_l1, {});
  core::write_fmt(s, "('  Mate.   Longitud. Transversal     Poisson','              Dilatación')"_l1, {});
  core::write_fmt(s, "(1X,10X,'(',A6,')',4X,'(',A6,')',16X,'(',A6,')',4X,'(',A6,')',4X,'(',A6,')')",
                  {etiqueta_recortada(u.TENSION), etiqueta_recortada(u.TENSION), etiqueta_recortada(u.PESO_ESP),
                   etiqueta_recortada(u.DILATACION), etiqueta_recortada(u.TENSION)});
  core::write_fmt(s, "(1X,A)", {r78});
  const int n = std::min(core::TAMMODELO.NumMateriales, prom.nf);
  for (int m = 1; m <= n; ++m) {
    if (salida_fallida()) return;
    std::vector<core::FmtArg> row{m};
    // Up to six properties are printed in the order they are stored, fewer when prom.nc is
    // smaller. The heading assumes that order: the two moduli, Poisson's ratio, specific weight,
    // expansion coefficient and elastic limit.
    for (int v = 1; v <= std::min(6, prom.nc); ++v) row.emplace_back(prom.D(m, v));
    escribe(s, "(2X,I5,1P6E12.4)", row);
  }
}

void MEPROE() {
  Arreglo proe, epre;
  bool fallo = false;
  if (!halla("PROE", "D", proe, "MEPROE", fallo)) {
    if (!fallo) nota(err(), " * ATENCION * Falta informacion de grupos de propiedades de geometria");
    return;
  }
  // The labels are required as well as the values, because each row starts with the family and
  // profile names; without them the table is not begun.
  if (!halla("EPRE", "A8", epre, "MEPROE", fallo)) {
    if (!fallo) nota(err(), " * ATENCION * Falta informacion de etiquetas de propiedades de geometria");
    return;
  }
  const int s = sal();
  const std::string r80 = raya(80);
  const std::string_view A = etiqueta_recortada(input::UNIDADES.AREA),
                         I = etiqueta_recortada(input::UNIDADES.MOM_INER);
  pagina();
  core::write_record(s, " P R O P I E D A D E S   G E O M E T R I C A S");
  core::write_fmt(s, "(1X,A)", {r80});
  core::write_fmt(s, "(' Identif. Núm.       Área                      ','Inercias')"_l1, {});
  core::write_fmt(s, "('(Familia)         Sección      Ejes Principales','            Ejes Locales       ')"_l1, {});
  core::write_fmt(s, "(' (Perfil)           Recta      Eje M      Eje N','      Eje X       EjeY       EjeZ')", {});
  core::write_fmt(s, "(20X,'(',A3,')',5(6X,'(',A3,')'))", {A, I, I, I, I, I});
  core::write_fmt(s, "(1X,A)", {r80});
  const int n = std::min(core::TAMMODELO.NumPropiedades, proe.nf);
  // Columns of PROE in the order of the heading: area, the inertias about the principal axes M and
  // N, then those about the local axes X, Y and Z. The order of this list has to follow the
  // heading.
  constexpr std::array<int, 6> kValores{1, 11, 12, 4, 5, 6};
  for (int p = 1; p <= n; ++p) {
    if (salida_fallida()) return;
    // Each property takes two lines: the family label alone, then the profile label with the
    // number and the values.
    core::write_fmt(s, "(1X,A8)", {epre.A(p, 1)});
    std::vector<core::FmtArg> row;
    const std::string perfil = epre.A(p, 2);
    row.emplace_back(perfil);
    row.emplace_back(p);
    // A column of the list beyond proe.nc is passed over and not read.
    for (int v : kValores)
      if (v <= proe.nc) row.emplace_back(proe.D(p, v));
    escribe(s, "(1X,A8,1X,I4,1P6E11.4)", row);
  }
}

void MEELEM() {
  Arreglo igru;
  bool fallo = false;
  if (!halla("IGRU", "E", igru, "MEELEM", fallo)) {
    if (!fallo) nota(err(), " * ATENCION * Falta informacion de grupos de elementos");
    return;
  }
  Nudos nd;
  nd.hay_coor = halla("COOR", "D", nd.coor, "MEELEM", fallo);
  // NUDI is not looked up after a failure on COOR, so the failure is reported once.
  if (!fallo) nd.hay_nudi = halla("NUDI", "E", nd.nudi, "MEELEM", fallo);
  if (fallo) return;
  // Coordinates can be reached only through NUDI, so COOR without it is an error. The opposite
  // case is accepted: node numbers are still checked, lengths are omitted and auxiliary points
  // come from CAgg.
  if (nd.hay_coor && !nd.hay_nudi) {
    core::write_record(err(), " ** ERROR ** en escritura de datos");
    core::write_record(err(), "    Existe informacion de coordenadas, pero no de numeracion de nudos");
    core::ErrorIrrecuperable("MEELEM");
    return;
  }
  nd.NDIM = ndim("MEELEM");
  if (nd.NDIM < 0) return;
  EELEM(nd, igru);
}

void MECARG() {
  TitulosEstados t;
  Arreglo tica, vgra;
  bool fallo = false;
  // The chain stops at the first array that is absent or fails, and fallo then tells which of the
  // two it was.
  const bool hay = halla("TIHC", "A", t.TIHC, "MECARG", fallo) && halla("TICA", "E", tica, "MECARG", fallo) &&
                   halla("VGRA", "D", vgra, "MECARG", fallo);
  if (fallo) return;
  if (!hay) {
    nota(err(), " * ATENCION * Falta informacion de los estados de carga");
    return;
  }
  const int NDIM = ndim("MECARG");
  if (NDIM < 0) return;
  for (int st = 1; st <= core::TAMMODELO.NumEstadosSimples; ++st) {
    if (salida_fallida()) return;
    // Column st of TICA says which kinds of load the state has: nodal, self-weight, bar and
    // thermal, in rows 1 to 4. A positive entry calls for that table.
    const int puntuales = tica.E(1, st), peso = tica.E(2, st), barras = tica.E(3, st), termicas = tica.E(4, st);
    // A state without loads gets a notice and no page, and the loop goes on. Entries 3, 0, 2, 0
    // would give two pages instead: nodal loads, then bar loads.
    if (puntuales <= 0 && peso <= 0 && barras <= 0 && termicas <= 0)
      core::write_fmt(err(), "(' * ATENCION * El estado',I4,' no tiene ningun tipo de cargas')", {st});
    if (puntuales > 0) MECARP(t, st);
    if (peso > 0) peso_propio(t, vgra, st, NDIM);
    if (barras > 0) MECARB(t, st);
    if (termicas > 0) METERM(t, st);
  }
}

void MECOMB() {
  const core::TamModelo& tm = core::TAMMODELO;
  // Having no combined states is a normal situation, so the remark goes to evd() and not to the
  // error unit, and no array is looked up.
  if (tm.NumEstadosCombinados <= 0) {
    nota(evd(), " * ATENCION * No existen estados de carga combinados");
    return;
  }
  TitulosEstados t;
  Arreglo esco;
  bool fallo = false;
  const bool hay = halla("TIHC", "A", t.TIHC, "MECOMB", fallo) && halla("ESCO", "D", esco, "MECOMB", fallo);
  if (fallo) return;
  if (!hay) {
    nota(err(), " * ATENCION * Falta informacion de los estados de carga combinados");
    return;
  }
  const int s = sal();
  const std::string r36 = raya(36);
  for (int c = 1; c <= tm.NumEstadosCombinados; ++c) {
    if (salida_fallida()) return;
    pagina();
    // ESCO is read by the combination's own number c, while the title needs the number among all
    // states: with 4 simple states, combination 2 is state 6.
    titulo_estado(t, tm.NumEstadosSimples + c);
    core::write_record(s, " E S T A D O   C O M B I N A D O");
    core::write_fmt(s, "(1X,A)", {r36});
    core::write_fmt(s, "(7X,'Estado',9X,'Coeficiente')", {});
    core::write_fmt(s, "(22X,'Ponderación')"_l1, {});
    core::write_fmt(s, "(1X,A)", {r36});
    // Only simple states with a nonzero weight are listed. Weights of 1.35, 0 and 1.5 give two
    // lines, for states 1 and 3.
    for (int k = 1; k <= tm.NumEstadosSimples; ++k)
      if (const double w = esco.D(c, k); w != 0.0) core::write_fmt(s, "(7X,I5,10X,1PE15.7)", {k, w});
  }
}

void MEENVO() {
  const core::TamModelo& tm = core::TAMMODELO;
  if (tm.NumEnvolventes <= 0) {
    nota(evd(), " * ATENCION * No existen estados de carga envolventes");
    return;
  }
  // Declared outside the loop so that copies taken from work files last for all envelopes; their
  // destructors remove them on each way out of the function.
  EntradaEnvolvente tihc("TIHC"), crit("CRIT");
  TitulosEstados t;
  Arreglo cr;
  const Busqueda bt = tihc.busca("A", t.TIHC);
  // After a failure on TIHC the second search is not made; bc takes over the same result and the
  // test below reports it once.
  const Busqueda bc = bt == Busqueda::FalloPool ? bt : crit.busca("A", cr);
  if (bt == Busqueda::FalloPool || bc == Busqueda::FalloPool) {
    core::ErrorIrrecuperable("MEENVO");
    return;
  }
  if (bt == Busqueda::Ausente || bc == Busqueda::Ausente) {
    nota(err(), " * ATENCION * Falta informacion de los estados de carga envolventes");
    return;
  }
  const int s = sal();
  constexpr int kPorLinea = 10;
  const std::string margen(18, ' ');  // the width of " Estados incluidos"
  for (int e = 1; e <= tm.NumEnvolventes; ++e) {
    if (salida_fallida()) return;
    // Envelopes are numbered after the simple and combined states. This number selects the title
    // and the LEnn list, whereas CRIT is read by the envelope's own number e.
    const int st = tm.NumEstadosSimples + tm.NumEstadosCombinados + e;
    const std::string name = nombre_estado("LE", st);
    if (name.empty()) {
      core::ErrorIrrecuperable("MEENVO");
      return;
    }
    // An envelope whose list names no state has no LEnn: it is listed with
    // an empty list.
    EntradaEnvolvente le_in(name);
    Arreglo le;
    if (le_in.busca("E", le) == Busqueda::FalloPool) {
      core::ErrorIrrecuperable("MEENVO");
      return;
    }
    pagina();
    titulo_estado(t, st);
    core::write_record(s, " E S T A D O   E N V O L V E N T E");
    core::write_record(s, "");
    core::write_record(s, "");
    const std::int64_t m = le.size();
    std::vector<core::FmtArg> line;
    // The first ten states share the line with the label and the rest follow in tens, indented by
    // 18 blanks to stay beneath them. A list of 23 states takes lines of 10, 10 and 3.
    for (std::int64_t i = 1; i <= std::min<std::int64_t>(m, kPorLinea); ++i) line.emplace_back(le.E_lineal(i));
    escribe(s, "(' Estados incluidos',10I5)", line);
    for (std::int64_t i0 = kPorLinea + 1; i0 <= m; i0 += kPorLinea) {
      line.clear();
      for (std::int64_t i = i0; i <= std::min<std::int64_t>(m, i0 + kPorLinea - 1); ++i)
        line.emplace_back(le.E_lineal(i));
      escribe(s, "(18X,10I5)", line);
    }
    // A list that exactly fills its last line is followed by a line of blanks: this happens with
    // 10 or 20 states, but not with 23 or with an empty list.
    if (m > 0 && m % kPorLinea == 0) core::write_record(s, margen);
    core::write_record(s, "");
    core::write_record(s, "");
    std::array<std::string, 12> words;
    // The twelve words are gathered first and printed as one line, each in a field of five
    // characters.
    for (int k = 1; k <= 12; ++k) words[static_cast<std::size_t>(k - 1)] = cr.A(e, k);
    std::vector<core::FmtArg> criterios(words.begin(), words.end());
    escribe(s, "(' Criterios:',12A5)", criterios);
    core::write_record(s, "");
    core::write_record(s, "");
  }
}

void UlvoEscDatos() {
  model::GuardaPrefijo guarda;
  // The sections look arrays up by bare names such as NUDI or COOR, so the prefix of the analysis
  // data set has to be in force before the first of them runs.
  if (!guarda.ok() || guarda.poner(model::ConjuntoUlvo) != 0) {
    core::ErrorIrrecuperable("UlvoEscDatos");
    // The request is cleared on this path too; otherwise it would still be pending after a listing
    // that could not start.
    apaga_listado();
    return;
  }
  if (listado_pedido()) {
    // The sections in order, up to the first lost record: that write's
    // failure ends the listing, told with the file and its reason.
    for (void (*section)() : {input::ListaParamsG, TablaControl, MENUME, MECOOR, MEREST, MEPROM, MEPROE,
                              MEELEM, MECARG, MECOMB, MEENVO}) {
      section();
      // A section that merely lacks its arrays returns after its notice and the next one still
      // runs; only a lost write ends the sequence.
      if (salida_fallida()) break;
    }
    // Called after a complete run as well as after a break, so a record lost in the last section
    // is also told.
    core::CompruebaEscritura(sal());
  }
  apaga_listado();
  // The prefix is restored explicitly here so that a failure to do so can be reported. The orders
  // have already been cleared by then and stay cleared whatever the outcome.
  if (guarda.restaurar() != 0) core::ErrorIrrecuperable("UlvoEscDatos");
}

}  // namespace results
