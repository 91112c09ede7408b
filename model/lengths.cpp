// Element lengths and areas (LONG): MLONG finds and creates the arrays,
// ELONKG walks the groups, ELONG and AREA compute the values of one group.
#include "model/lengths.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/info_services.hpp"

namespace model {

using namespace core::literals;

namespace {

constexpr std::string_view kLengthsError = " ** ERROR ** en calculo de longitudes";

// An array of the analysis data set with its shape.
struct Found {
  int pos = 0, nf = 0, nc = 0, np = 0;
  std::string type;
};

// Looks under the prefix in force, so the caller chooses the data set first; MLONG also uses it
// for LONG under the shared prefix. Any nonzero result means failure.
int find(std::string_view name, Found& a) {
  int length = 0;
  if (core::BUSCA(name, a.pos) != 0) return 1;
  return core::TAMANO(name, a.nf, a.nc, a.np, a.type, length);
}

// A bar joined to an undefined node: the notice, then STATUS 1.
void bad_bar(int e, int a, int b) {
  // ELONG passes either the incidences, when one of them is 0, or the node table indices, when a
  // node was not found. In both cases a 0 in the notice marks the undefined end.
  const std::vector<std::string> lines{
      core::padded("Existe un elemento conectado a un nudo no definido", 80),
      core::padded(core::fmt("('   kEl =',I6,', nudoI =',I6,', nudoJ =',I6)", {e, a, b}), 80)};
  core::AVISOS("SEGUIR", lines, 70, 2);
  core::AVISOS_T("SEGUIR", "En cálculo de longitudes y áreas (ELONG)"_l1);
  // Sets the failure status without calling ErrorIrrecuperable, so ELONKG can go on with the
  // remaining groups.
  core::STATUS = 1;
}

// A group whose incidences are missing (or too small for its elements).
void missing_incidences(int iferr, int g) {
  core::write_fmt(iferr, "(A/A,I11)", {kLengthsError, "    Falta informacion de elementos del grupo", g});
}

}  // namespace

// Writes the distance between the end nodes of each bar from first to last. The first bad bar ends
// the group: lengths already written stay, and the later bars are not computed.
int ELONG(const NudosLongitud& nodes, const TablaIncidencias& ie, int first, int last,
          std::span<double> LONG) {
  for (int e = first; e <= last; ++e) {
    // Incidence rows are counted within the group, while LONG is indexed by the model's element
    // number. In a group starting at element 11, element 13 is row 3 and its length goes to
    // LONG[12].
    const int k = e - first + 1;
    const int nI = ie.at(k, 1), nJ = ie.at(k, 2);
    if (nI == 0 || nJ == 0) {
      bad_bar(e, nI, nJ);
      return 1;
    }
    // Incidences hold node numbers, which must be turned into table indices before coordinates can
    // be read; index 0 means the node is not in the table.
    const int pI = nodes.table.index(nI), pJ = nodes.table.index(nJ);
    if (pI == 0 || pJ == 0) {
      bad_bar(e, pI, pJ);
      return 1;
    }
    double sum = 0.0;
    // Coordinate differences of 3, 4 and 0 add up to 25, a length of 5.
    for (int c = 1; c <= nodes.ncoor; ++c) {
      const double d = nodes.table.coord_of_index(pI, c) - nodes.table.coord_of_index(pJ, c);
      sum += d * d;
    }
    LONG[static_cast<std::size_t>(e - 1)] = std::sqrt(sum);
  }
  return 0;
}

// Computes each 4-node area as the sum of two triangles and refuses elements whose node order or
// shape gives no valid area. Unlike a bad bar, a bad plane element is reported through
// ErrorIrrecuperable and also ends ELONKG.
int AREA(int iferr, const NudosLongitud& nodes, const TablaIncidencias& ie, int first, int last,
         std::span<double> LONG) {
  auto undefined_node = [&](int e, int node) {
    core::write_fmt(iferr, "(A/A,I11,A/A,I11)",
                    {" ** ERROR ** en calculo de areas", "    Existe un elemento (", e, ")",
                     "    conectado a un nudo no definido: ", node});
    core::ErrorIrrecuperable("AREA");
    return 1;
  };
  for (int e = first; e <= last; ++e) {
    const int k = e - first + 1;
    int c[4], p[4];
    for (int i = 0; i < 4; ++i) {
      c[i] = ie.at(k, i + 1);
      if (c[i] == 0) return undefined_node(e, 0);
    }
    for (int i = 0; i < 4; ++i) {
      p[i] = nodes.table.index(c[i]);
      if (p[i] == 0) return undefined_node(e, c[i]);
    }
    double x[4], y[4];
    for (int i = 0; i < 4; ++i) {
      // Only the first two coordinates are used; a third one has no effect on the area.
      x[i] = nodes.table.coord_of_index(p[i], 1);
      y[i] = nodes.table.coord_of_index(p[i], 2);
    }
    // Twice the signed areas of the triangles 1-2-3 and 3-4-1.
    const double det1 = (y[2] - y[1]) * (x[1] - x[0]) - (y[1] - y[0]) * (x[2] - x[1]);
    // For corners (0,0), (2,0), (2,3), (0,3), det1 = 3 * 2 - 0 = 6 and det2 = (-3) * (-2) - 0 = 6,
    // so the area is 3 + 3 = 6. Nodes listed counterclockwise give positive values.
    const double det2 = (y[0] - y[3]) * (x[3] - x[2]) - (y[3] - y[2]) * (x[0] - x[3]);
    LONG[static_cast<std::size_t>(e - 1)] = std::abs(0.5 * det1) + std::abs(0.5 * det2);
    // Either value negative means a clockwise or badly folded element. One zero value is accepted
    // if the other is positive, as when node 4 repeats node 3 and the element is a triangle; a
    // zero sum means that both are zero.
    if (det1 < 0.0 || det2 < 0.0 || det1 + det2 == 0.0) {
      core::write_list(iferr, {" ** ATENCION ERROR**"});
      core::write_list(iferr, {"   Area elemento ", e, " negativa o cero"});
      core::write_list(iferr, {"   det1= ", det1, "   det2= ", det2, "   det1+det2= ", det1 + det2});
      core::write_list(iferr, {"   nudos: ", p[0], p[1], p[2], p[3]});
      core::write_list(iferr, {"    coor: ", p[0], x[0], y[0]});
      for (int i = 1; i < 4; ++i) core::write_list(iferr, {"          ", p[i], x[i], y[i]});
      core::ErrorIrrecuperable("AREA");
      return 1;
    }
  }
  return 0;
}

// Element numbers are not stored in IGRU: they follow from the running total of the groups'
// counts. The current prefix must be that of the analysis data set, because the IEgg arrays are
// looked up under it.
int ELONKG(int iferr, const NudosLongitud& nodes, std::span<const std::int32_t> IGRU, int ngroups,
           std::span<double> LONG) {
  auto fatal = [] {
    core::ErrorIrrecuperable("ELONKG");
    return 1;
  };
  std::int64_t count = 0;
  for (int g = 1; g <= ngroups; ++g) {
    const int kind = IGRU[static_cast<std::size_t>(4 * (g - 1))];
    const int n = IGRU[static_cast<std::size_t>(4 * (g - 1) + 1)];
    const auto first = static_cast<int>(count + 1);
    const auto last = static_cast<int>(count + std::max(n, 0));
    // Advanced before any group is skipped, so the numbering of later groups holds. With counts
    // 10, 0 and 5, the third group covers elements 11 to 15.
    count = last;
    // A group refused by the reader, or left without elements, has no
    // incidences and nothing to compute; the later groups still are.
    if (n <= 0) continue;

    std::string name(4, ' ');
    if (core::NOMBRE("IE", g, name) != 0) return fatal();
    int flag = 0;
    if (core::EXISTE(name, flag) != 0) return fatal();
    Found a;
    if (flag == 1 && find(name, a) != 0) return fatal();
    // Plane elements need four node columns, bars two. The column test below is applied to known
    // kinds only, so an unknown kind gets past it to its own message further down.
    const int needed = kind == 3 ? 4 : 2;
    if (flag == 0 || a.nf < n || (kind >= 1 && kind <= 3 && a.nc < needed)) {
      // Lengths of a group with elements are missing: the model is not usable.
      missing_incidences(iferr, g);
      core::STATUS = 1;
      continue;
    }
    // MLONG makes LONG at least as long as the sum of the group counts; this check keeps any
    // shorter array from being written past its end.
    if (last > static_cast<int>(LONG.size())) return fatal();
    // The array's own row count is the stride between columns, and it may be larger than the
    // group's element count n.
    const TablaIncidencias ie{
        std::span<const std::int32_t>(core::IA(a.pos), static_cast<std::size_t>(a.nf) * a.nc), a.nf};
    if (kind == 1 || kind == 2) {
      ELONG(nodes, ie, first, last, LONG);  // a bad bar does not stop the other groups
    } else if (kind == 3) {
      // AREA has already given its report, so the failure is passed on without a second one.
      if (AREA(iferr, nodes, ie, first, last, LONG) != 0) return 1;
    } else {
      core::write_fmt(iferr, "(A/A/A,I11,A/A,I11)",
                      {kLengthsError, "    La informacion de grupos",
                       "    contiene un identificador desconocido (", kind, ")", "    para el grupo ", g});
      return fatal();
    }
  }
  return 0;
}

// Checks the input arrays, finds or makes LONG, then has ELONKG fill it. The arrays belong to
// different data sets, so the prefix is switched on the way and each look-up depends on the last
// poner before it.
void MLONG() {
  auto fatal = [] { core::ErrorIrrecuperable("MLONG"); };
  GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.poner(ConjuntoUlvo) != 0) return fatal();
  const int iferr = core::FICHSES.IFERR;

  struct Needed {
    std::string_view name, what;
  };
  for (const Needed& need : {Needed{"COOR", "coordenadas"}, Needed{"NUDI", "numeracion de nudos"},
                             Needed{"IGRU", "grupos de elementos"}}) {
    int flag = 0;
    if (core::EXISTE(need.name, flag) != 0) return fatal();
    if (flag == 0) {
      core::write_fmt(iferr, "(A/A,A)", {kLengthsError, "    Falta informacion de ", core::padded(need.what, 19)});
      return;
    }
  }
  Found coor, igru;
  if (find("COOR", coor) != 0 || find("IGRU", igru) != 0) return fatal();

  // A table without 4 rows per group cannot be read, so it counts as no groups at all.
  const int ngroups = igru.nf == 4 ? std::clamp(core::TAMMODELO.NumGrupos, 0, igru.nc) : 0;
  const std::span<const std::int32_t> table(core::IA(igru.pos), static_cast<std::size_t>(4 * ngroups));
  std::int64_t total = 0;
  // Negative counts are taken as 0, as ELONKG does, so both reach the same total.
  for (int g = 1; g <= ngroups; ++g) total += std::max(table[static_cast<std::size_t>(4 * (g - 1) + 1)], 0);
  // One entry per element; a LONG of another length (the element count
  // changed) is made again rather than written past its end.
  const int elements = static_cast<int>(std::max<std::int64_t>({1, core::TAMMODELO.NumElementos, total}));

  // LONG is kept under the shared prefix, so it must be sought and created there.
  if (prefix.poner(ConjuntoComun) != 0) return fatal();
  int flag = 0, lpos = 0;
  if (core::EXISTE("LONG", flag) != 0) return fatal();
  Found existing;
  if (flag == 1 && find("LONG", existing) != 0) return fatal();
  // An existing LONG is reused only if its total length and its type both match.
  if (flag == 1 && existing.nf * existing.nc * existing.np == elements && core::same_text(existing.type, "D")) {
    lpos = existing.pos;
  } else if (core::CREA_C("LONG", "D", elements, 1, 1, lpos) != 0) {
    return fatal();
  }

  int ires = 0;
  double dres = 0.0;
  std::string cres;
  if (inf_pc_a(0, "NDIM", ires, dres, cres) != 0) return fatal();
  core::GDLNUDO.CoordsNudo = ires;

  // inf_pc_a puts back the prefix it found, here the shared one, so the analysis data set must be
  // chosen again for the look-ups in ELONKG.
  if (prefix.poner(ConjuntoUlvo) != 0) return fatal();
  NodeTable node_table;
  if (node_table.load() != 0) return fatal();
  // "NDIM" answers 3, but no more coordinates are used than COOR has columns: with 2 columns, bar
  // lengths are measured in the plane.
  const NudosLongitud nodes{node_table, std::clamp(ires, 0, coor.nc)};
  // The result can be ignored because each path in ELONKG that returns 1 has already called
  // ErrorIrrecuperable.
  ELONKG(iferr, nodes, table, ngroups, std::span<double>(core::DA(lpos), static_cast<std::size_t>(elements)));
  // The guard sets the caller's prefix back.
}

}  // namespace model
