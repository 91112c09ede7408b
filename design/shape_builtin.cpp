// The built-in shape models m1, m3 and m4: their fixed tables and builders.
#include "design/shape_builtin.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/reader_support.hpp"
#include "design/shape_arrays.hpp"
#include "design/shape_models.hpp"
#include "input/problem_control.hpp"

namespace design {

namespace {

// pi as models m1 and m4 convert their angles, and as model m3 does.
constexpr double kPi = 3.14159265359;
// About 2.9e-7 below kPi: 180 degrees become 3.14159236 in MD_M3. Merging the two constants would
// shift the directions of that model's control points.
constexpr double kPiM3 = 3.14159236;

struct Punto {
  double x, y;
};

// A reference to a point: its set code and its number.  In the curve
// tables PG has code 1 and PC 2; in the mesh tables PG 1, PS 2 and PD 3.
struct Ref {
  // The set stands first here, but most tables store the number first and the set second; INF_N_SE
  // alone keeps this order. The methods of Modelo do the swap.
  int set, k;
};
constexpr Ref PG(int k) { return {1, k}; }
// Shares code 2 with PS, so only the table tells them apart: PC belongs in INF_REC, INF_ARCO and
// INF_BS, PS in INF_N_SE and INF_PD. The compiler does not catch a mix-up, since both give a plain
// Ref.
constexpr Ref PC(int k) { return {2, k}; }
constexpr Ref PS(int k) { return {2, k}; }
constexpr Ref PD(int k) { return {3, k}; }

// An interpolated point: A, B and the position in thousandths.
struct Interpolado {
  Ref a, b;
  // An integer so that it fits the table INF_PD; 500 is the point halfway between a and b.
  int t;
};

// A superelement of eight nodes: its nodes and its divisions (columns 12
// and 13); columns 10, 11 and 14 are 1 in every built-in model.
struct Super8 {
  // Node numbers are rows of INF_N_SE. Neighbours name the same three nodes along a common side:
  // the first two elements of MD_M1 share 3, 4 and 5.
  std::array<int, 8> nodos;
  // Elements that share a side agree on its divisions. Positions 1 to 3 and 5 to 7 of nodos are
  // divided by columnas, positions 3 to 5 and 7, 8, 1 by filas. In MD_M3 the side 20, 21, 22 has
  // columnas 4 in both its elements; a change to one count has to be carried through the whole
  // chain of neighbours.
  int filas, columnas;
};

// The arrays of one builder, created under the prefix in force and filled
// through their views.  The first pool failure is reported with the
// builder's name; later calls do nothing.
class Modelo {
 public:
  Modelo(std::string_view routine, OpcionesCurva o) : routine_(routine), o_(o) {}

  // Has to be asked before writing through a returned view: after a failure the view holds a null
  // pointer.
  bool ok() const { return ok_; }

  // The number of values fixes the number of rows, so an array of default points reserves zero
  // coordinates for a later step to fill. On failure the view returned is empty, with cap 0.
  PuntosPlano puntos(std::string_view name, std::span<const Punto> values) {
    PuntosPlano v;
    if (!crea_arreglo(name, "D", static_cast<int>(values.size()), 2)) return v;
    v = {core::DA(pos_), static_cast<int>(values.size())};
    for (int k = 1; k <= v.cap; ++k) {
      v.x(k) = values[static_cast<std::size_t>(k - 1)].x;
      v.y(k) = values[static_cast<std::size_t>(k - 1)].y;
    }
    return v;
  }

  void reales(std::string_view name, std::span<const double> values, int rows) {
    if (!crea_arreglo(name, "D", rows, 1)) return;
    double* d = core::DA(pos_);
    // Cleared first because rows may exceed the number of values; the reverse would make the copy
    // run past the array.
    std::fill(d, d + rows, 0.0);
    std::copy(values.begin(), values.end(), d);
  }

  TablaEnteros tabla(std::string_view name, int nf, int nc) {
    TablaEnteros t;
    if (!crea_arreglo(name, "E", nf, nc)) return t;
    t = {core::IA(pos_), nf, nc};
    // The zeros matter: the fillers write only the columns they know, and a row of INF_BS is often
    // wider than its curve needs.
    std::fill(t.p, t.p + static_cast<std::ptrdiff_t>(nf) * nc, 0);
    return t;
  }

  // Directions in degrees stored as radians with the model's pi.
  void direcciones(std::span<const double> degrees, double pi) {
    // Room for 32 directions, against the 30 of MD_M3, the longest list. The loop below does not
    // test the bound, so a model with more control points needs a larger buffer.
    std::array<double, 32> r{};
    for (std::size_t k = 0; k < degrees.size(); ++k) r[k] = degrees[k] * pi / 180.0;
    reales("DIR_PC", std::span<const double>(r.data(), degrees.size()), static_cast<int>(degrees.size()));
  }

  // INF_PC from rows of base point, direction, design variable, second one.
  void control(std::span<const std::array<int, 4>> rows) {
    // Row i describes control point i. Its first entry is a row of COOR_PF and its second a row of
    // DIR_PC, so these three lists have to be renumbered together.
    const TablaEnteros t = tabla("INF_PC", static_cast<int>(rows.size()), 4);
    for (int i = 1; ok_ && i <= t.nf; ++i)
      for (int j = 1; j <= 4; ++j) t.at(i, j) = rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
  }

  // Inside the class this name hides the free function filas of the reader support. Only columns 1
  // and 2 are written, so nc must be at least 2.
  void filas(std::string_view name, int nc, std::span<const std::array<int, 2>> rows) {
    const TablaEnteros t = tabla(name, static_cast<int>(rows.size()), nc);
    for (int i = 1; ok_ && i <= t.nf; ++i) {
      t.at(i, 1) = rows[static_cast<std::size_t>(i - 1)][0];
      t.at(i, 2) = rows[static_cast<std::size_t>(i - 1)][1];
    }
  }

  // Segments: pairs of end points.
  void segmentos(std::initializer_list<std::array<Ref, 2>> rows) {
    const TablaEnteros t = tabla("INF_REC", static_cast<int>(rows.size()), 4);
    int i = 0;
    for (const auto& r : rows) {
      // Tested before the first write, since t has no storage once a creation has failed. For
      // {PG(1), PG(2)} the row becomes 1, 1, 2, 1.
      if (!ok_) return;
      ++i;
      t.at(i, 1) = r[0].k, t.at(i, 2) = r[0].set, t.at(i, 3) = r[1].k, t.at(i, 4) = r[1].set;
    }
  }

  // One arc: a point on the circle, the centre and the two angles.
  void arco(Ref p, Ref c, int from, int to) {
    // The table has a single row, so a model can hold one arc and calls this once. The angles are
    // whole degrees: 0 to 360 for the full circle of MD_M3, 0 to 180 for the half circle of MD_M4.
    const TablaEnteros t = tabla("INF_ARCO", 1, 6);
    if (!ok_) return;
    t.at(1, 1) = p.k, t.at(1, 2) = p.set, t.at(1, 3) = c.k, t.at(1, 4) = c.set, t.at(1, 5) = from, t.at(1, 6) = to;
  }

  // Row i of INF_BS: a curve through consecutive control points first ..
  // last, all of set PC, with the options of the identifier.
  void curva(TablaEnteros t, int i, int first, int last) {
    if (!ok_) return;
    // Counts the points strictly between the ends, which have columns 1 to 4 to themselves. The
    // row needs 9 + 2m columns: points 1 to 19 give m = 17 and 43 columns, the exact width MD_M3
    // asks for.
    const int m = last - first - 1;
    t.at(i, 1) = first, t.at(i, 2) = 2, t.at(i, 3) = last, t.at(i, 4) = 2;
    t.at(i, 5) = o_.tipo, t.at(i, 6) = o_.ponderada, t.at(i, 7) = o_.cuerdas, t.at(i, 8) = o_.cerrada;
    t.at(i, 9) = m;
    for (int j = 1; j <= m; ++j) {
      // Each inner point takes a pair of columns, number and set: j = 1 fills 10 and 11, j = 17
      // fills 42 and 43. The table must have been created wide enough, as nothing is tested here.
      t.at(i, 10 + 2 * (j - 1)) = first + j;
      t.at(i, 11 + 2 * (j - 1)) = 2;
    }
  }

  // WGTS of the listed size, long enough for the largest curve (of
  // `largest` control points) once it is closed; 1.5 at the model's two
  // positions when weighted.
  void pesos(int size, int largest, int k1, int k2) {
    // With cerrada 1, MD_M1 goes from 4 weights to 7 and MD_M4 from 11 to 12, while MD_M3 keeps
    // its 32, already more than 19 + 3.
    const int n = o_.cerrada == 1 ? std::max(size, largest + 3) : size;
    if (!crea_arreglo("WGTS", "D", n, 1)) return;
    double* w = core::DA(pos_);
    std::fill(w, w + n, 1.0);
    // k1 and k2 count from 1 and must lie within size. They are positions along the curve, so in a
    // model with two curves the same weights stand at the same positions of both.
    if (o_.ponderada == 1) w[k1 - 1] = w[k2 - 1] = 1.5;
  }

  void muestras(int n) {
    if (!ok_) return;
    // Written by name through the pool instead of through a view; a failed write ends in the same
    // report as a failed creation.
    if (!crea_arreglo("NPT_BS", "E", 1, 1) || core::ESCMDE_1("NPT_BS", n) != 0) falla();
  }

  void superelementos(std::span<const Super8> rows) {
    const TablaEnteros t = tabla("INF_SE", static_cast<int>(rows.size()), 14);
    for (int e = 1; ok_ && e <= t.nf; ++e) {
      const Super8& s = rows[static_cast<std::size_t>(e - 1)];
      t.at(e, 1) = 1;
      // Node j goes to column 1 + j, so the eight nodes fill columns 2 to 9, between the 1 of
      // column 1 and the fixed columns 10 and 11.
      for (int j = 1; j <= 8; ++j) t.at(e, 1 + j) = s.nodos[static_cast<std::size_t>(j - 1)];
      t.at(e, 10) = 1, t.at(e, 11) = 1, t.at(e, 12) = s.filas, t.at(e, 13) = s.columnas, t.at(e, 14) = 1;
    }
  }

  void nodos(std::span<const Ref> rows) {
    const TablaEnteros t = tabla("INF_N_SE", static_cast<int>(rows.size()), 2);
    for (int k = 1; ok_ && k <= t.nf; ++k) {
      // The row number is the node number that Super8 uses. Inserting a reference in the middle of
      // a list renumbers all the nodes after it and breaks the element tables.
      t.at(k, 1) = rows[static_cast<std::size_t>(k - 1)].set;
      t.at(k, 2) = rows[static_cast<std::size_t>(k - 1)].k;
    }
  }

  // Row i defines PD(i). A row may build on a PD of a later row, as the first row of MD_M1 does
  // with PD(2), so the rows cannot be evaluated simply from top to bottom.
  void interpolados(std::span<const Interpolado> rows) {
    const TablaEnteros t = tabla("INF_PD", static_cast<int>(rows.size()), 5);
    for (int i = 1; ok_ && i <= t.nf; ++i) {
      const Interpolado& r = rows[static_cast<std::size_t>(i - 1)];
      t.at(i, 1) = r.a.k, t.at(i, 2) = r.a.set, t.at(i, 3) = r.b.k, t.at(i, 4) = r.b.set, t.at(i, 5) = r.t;
    }
  }

  // MACT_PC on the control-point tables just filled.
  void puntos_control() {
    if (!ok_) return;
    // MACT_PC takes no arguments and finds its data in the pool, so the builders create their
    // point, direction and control tables before this call.
    MACT_PC();
    // MACT_PC answers through STATUS. A failure here only clears ok_, without the fatal report of
    // falla, and the mesh tables that follow are then not created.
    if (core::STATUS != 0) ok_ = false;
  }

 private:
  // The gate all creations pass: after one failure it returns at once without asking the pool
  // again. Position 0 is the failure mark of crea.
  bool crea_arreglo(std::string_view name, std::string_view type, int nf, int nc) {
    if (!ok_) return false;
    pos_ = crea(name, type, nf, nc, 1);
    if (pos_ == 0) falla();
    return ok_;
  }
  void falla() {
    // Cleared before the report, so the remaining steps of the builder do nothing if the report
    // returns.
    ok_ = false;
    core::ErrorIrrecuperable(routine_);
  }

  // A view, not a copy: the text must outlive the object, as the literals passed by the builders
  // do.
  std::string_view routine_;
  OpcionesCurva o_;
  bool ok_ = true;
  // Position of the array created last. The next creation overwrites it, so each method turns it
  // into a pointer straight away.
  int pos_ = 0;
};

// Kind 1 segment, 2 B-spline curve, 3 arc, and the row of its table.
constexpr int kSegmento = 1, kCurva = 2, kArco = 3;

OpcionesCurva opciones() { return LeeOpcionesCurva(input::ParamsCP.ID_MOD); }

}  // namespace

OpcionesCurva LeeOpcionesCurva(std::string_view id) {
  // Padding to 8 keeps the indexes 3 to 6 valid for a short identifier such as "m1", which gets
  // the fallbacks 2, 0, 0, 0.
  const std::string s = core::padded(id, 8);
  // The index counts from 0, so the options are characters 4 to 7 of the identifier. A blank or a
  // letter gives the fallback, while any digit is accepted without a range test.
  const auto digit = [&s](std::size_t i, int fallback) { return s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : fallback; };
  return {digit(3, 2), digit(4, 0), digit(5, 0), digit(6, 0)};
}

void MD_M1() {
  const OpcionesCurva o = opciones();
  Modelo m("MD_M1", o);
  // Four control points give a cubic one span and a quadratic two, so 12 or 6 samples per span
  // make 12 intervals either way. That lets the mesh tables below name PS(3), PS(5) and PS(9) for
  // both kinds.
  m.muestras(o.tipo == 3 ? 12 : 6);
  constexpr std::array<Punto, 6> pg{{{0, 0}, {200, 0}, {200, 45}, {155, 45}, {90, 90}, {0, 90}}};
  m.puntos("COOR_PG", pg);
  constexpr std::array<Punto, 1> pf{{{90, 45}}};
  m.puntos("COOR_PF", pf);
  constexpr std::array<double, 2> dirs{0, 90};
  m.direcciones(dirs, kPi);
  // Both points start from the base (90, 45). Direction 0 keeps the first on y = 45, in line with
  // the segment that ends at PG(4); direction 90 keeps the second on x = 90, below PG(5).
  constexpr std::array<std::array<int, 4>, 2> pc{{{1, 1, 2, 0}, {1, 2, 3, 0}}};
  m.control(pc);
  m.puntos("COOR_PC", std::array<Punto, 2>{});
  // The outline in order: segments 1 to 3 lead from PG(1) to PG(4), the curve from there to PG(5),
  // and segments 4 and 5 back to PG(1). The second number is a row of INF_REC or INF_BS, so
  // reordering those tables changes the outline.
  constexpr std::array<std::array<int, 2>, 6> cc{
      {{kSegmento, 1}, {kSegmento, 2}, {kSegmento, 3}, {kCurva, 1}, {kSegmento, 4}, {kSegmento, 5}}};
  m.filas("INF_CC", 2, cc);
  m.segmentos({{PG(1), PG(2)}, {PG(2), PG(3)}, {PG(3), PG(4)}, {PG(5), PG(6)}, {PG(6), PG(1)}});
  // The curve PG4, PC1, PC2, PG5: its ends are geometry points.
  const TablaEnteros bs = m.tabla("INF_BS", 1, 17);
  // The direct writes to bs below bypass the test inside curva, so they need their own.
  if (m.ok()) {
    // The range 0 to 3 is chosen for its inside: m = 2 and the inner points PC(1) and PC(2). The
    // ends 0 and 3 name no control point and are replaced at once by PG(4) and PG(5).
    m.curva(bs, 1, 0, 3);
    bs.at(1, 1) = 4, bs.at(1, 2) = 1, bs.at(1, 3) = 5, bs.at(1, 4) = 1;
  }
  // The curve has four points counting its two geometry ends, so positions 2 and 3 are PC(1) and
  // PC(2).
  m.pesos(4, 4, 2, 3);
  m.puntos_control();

  constexpr std::array<Super8, 4> se{{{{1, 2, 3, 4, 5, 6, 7, 8}, 6, 7},
                                      {{3, 9, 10, 11, 12, 13, 5, 4}, 6, 7},
                                      {{10, 14, 15, 16, 17, 18, 12, 11}, 6, 6},
                                      {{15, 19, 20, 21, 22, 23, 17, 16}, 6, 4}}};
  m.superelementos(se);
  // Nodes 12, 13 and 5 of the second element are PS(5), PS(9) and PG(5): that side follows the
  // curve, while the inner sides use interpolated points.
  constexpr std::array<Ref, 23> nse{PG(1),  PD(1),  PD(2),  PD(3), PG(5),  PD(4),  PG(6),  PD(5),
                                    PD(6),  PD(7),  PD(8),  PS(5), PS(9),  PD(9),  PD(10), PD(11),
                                    PG(4),  PS(3),  PD(12), PG(2), PD(13), PG(3),  PD(14)};
  m.nodos(nse);
  constexpr std::array<Interpolado, 14> pd{{{PG(1), PD(2), 500},
                                            {PG(1), PG(2), 275},
                                            {PG(5), PD(2), 450},
                                            {PG(5), PG(6), 500},
                                            {PG(6), PG(1), 450},
                                            {PD(7), PD(2), 500},
                                            {PD(2), PD(10), 500},
                                            {PS(5), PD(7), 400},
                                            {PD(7), PD(10), 500},
                                            {PG(1), PG(2), 750},
                                            {PD(10), PG(4), 600},
                                            {PD(10), PG(2), 500},
                                            {PG(2), PG(3), 500},
                                            {PG(4), PG(3), 500}}};
  m.interpolados(pd);
}

void MD_M3() {
  const OpcionesCurva o = opciones();
  Modelo m("MD_M3", o);
  m.muestras(3);
  // PG(2) is the centre (0, 130) and the other points lie on the circle of radius 10 around it.
  // Many of them are mesh nodes, so moving or resizing the hole means changing them all, not just
  // the two that define the arc.
  constexpr std::array<Punto, 19> pg{{{10, 130},
                                      {0, 130},
                                      {8.660254283, 134.9999996},
                                      {5.000000848, 138.6602535},
                                      {2.588191633, 139.6592579},
                                      {0.000001467948965, 140},
                                      {-2.588188797, 139.6592587},
                                      {-4.999998305, 138.660255},
                                      {-8.660252815, 135.0000021},
                                      {-10, 130.0000029},
                                      {-8.66025575, 125.000003},
                                      {-7.071070407, 122.9289348},
                                      {-5.00000339, 121.3397479},
                                      {-2.588194468, 120.3407428},
                                      {-0.000004403846889, 120},
                                      {2.588185961, 120.3407405},
                                      {4.999995762, 121.3397435},
                                      {7.071064179, 122.9289286},
                                      {8.660251347, 124.9999953}}};
  m.puntos("COOR_PG", pg);
  constexpr std::array<Punto, 7> pf{{{0, 130}, {0, 110}, {0, 90}, {0, 60}, {0, 35}, {0, 15}, {0, 0}}};
  m.puntos("COOR_PF", pf);
  constexpr std::array<double, 30> dirs{0,   0,   0,   0,   0,   0,   0,   30,  60, 90, 120, 150, 180, 180, 180,
                                        180, 180, 180, 180, 0,   0,   0,   0,   30, 90, 150, 180, 180, 180, 180};
  m.direcciones(dirs, kPiM3);
  // Base point and design variables of each control point; point i takes direction i.
  constexpr std::array<std::array<int, 3>, 30> base{{{7, 12, 17}, {6, 11, 16}, {5, 10, 15}, {4, 9, 14}, {3, 8, 13},
                                                     {2, 6, 0},   {1, 5, 0},   {1, 2, 0},   {1, 2, 0},  {1, 2, 0},
                                                     {1, 2, 0},   {1, 2, 0},   {1, 5, 0},   {2, 6, 0},  {3, 8, 13},
                                                     {4, 9, 14},  {5, 10, 15}, {6, 11, 16}, {7, 12, 17}, {7, 12, 1},
                                                     {6, 11, 0},  {5, 10, 0},  {4, 9, 0},   {3, 8, 0},  {3, 7, 0},
                                                     {3, 8, 0},   {4, 9, 0},   {5, 10, 0},  {6, 11, 0}, {7, 12, 0}}};
  std::array<std::array<int, 4>, 30> pc{};
  // The direction number is the row itself: the first point becomes 7, 1, 12, 17 and the twentieth
  // 7, 20, 12, 1.
  for (std::size_t i = 0; i < pc.size(); ++i) pc[i] = {base[i][0], static_cast<int>(i) + 1, base[i][1], base[i][2]};
  m.control(pc);
  m.puntos("COOR_PC", std::array<Punto, 30>{});
  // Apart from the arc, the pieces close one outline: curve 1 from PC(1) to PC(19), segment 1
  // between PC(19) and PC(30), curve 2 between PC(30) and PC(20), and segment 2 back to PC(1).
  constexpr std::array<std::array<int, 2>, 5> cc{{{kCurva, 1}, {kArco, 1}, {kSegmento, 1}, {kCurva, 2}, {kSegmento, 2}}};
  m.filas("INF_CC", 2, cc);
  m.segmentos({{PC(30), PC(19)}, {PC(20), PC(1)}});
  m.arco(PG(1), PG(2), 0, 360);
  const TablaEnteros bs = m.tabla("INF_BS", 2, 43);
  m.curva(bs, 1, 1, 19);
  m.curva(bs, 2, 20, 30);
  m.pesos(32, 19, 2, 3);
  m.puntos_control();

  constexpr std::array<Super8, 18> se{{{{1, 2, 3, 4, 5, 6, 7, 8}, 3, 4},
                                       {{7, 6, 5, 9, 10, 11, 12, 13}, 3, 4},
                                       {{12, 11, 10, 14, 15, 16, 17, 18}, 3, 4},
                                       {{17, 16, 15, 19, 20, 21, 22, 23}, 3, 4},
                                       {{22, 21, 20, 24, 25, 26, 28, 86}, 5, 4},
                                       {{28, 26, 25, 29, 30, 88, 31, 33}, 5, 4},
                                       {{30, 29, 25, 34, 35, 36, 37, 38}, 4, 5},
                                       {{37, 36, 35, 39, 40, 41, 42, 43}, 4, 5},
                                       {{42, 41, 40, 44, 45, 46, 47, 48}, 5, 5},
                                       {{50, 51, 52, 53, 47, 46, 45, 49}, 4, 5},
                                       {{55, 56, 57, 58, 52, 51, 50, 54}, 4, 5},
                                       {{55, 59, 65, 89, 60, 90, 57, 56}, 5, 4},
                                       {{65, 27, 28, 33, 31, 32, 60, 89}, 5, 3},
                                       {{62, 63, 64, 87, 65, 59, 55, 61}, 5, 4},
                                       {{67, 68, 69, 70, 64, 63, 62, 66}, 3, 4},
                                       {{72, 73, 74, 75, 69, 68, 67, 71}, 3, 4},
                                       {{77, 78, 79, 80, 74, 73, 72, 76}, 3, 4},
                                       {{82, 83, 84, 85, 79, 78, 77, 81}, 3, 4}}};
  m.superelementos(se);
  // The PS numbers run on from the first curve into the second: node 1 is PS(50), node 3 is PS(1)
  // across from it, and node 2, PD(1), is the point halfway between them.
  constexpr std::array<Ref, 90> nse{
      PS(50), PD(1),  PS(1),  PS(2),  PS(3),  PD(2),  PS(52), PS(51), PS(4),  PS(5),  PD(3),  PS(54), PS(53),
      PS(6),  PS(7),  PD(4),  PS(56), PS(55), PS(8),  PS(9),  PD(5),  PS(58), PS(57), PS(11), PS(13), PD(6),
      PS(62), PS(60), PD(7),  PG(19), PG(17), PG(15), PD(8),  PS(16), PS(18), PD(9),  PG(3),  PG(1),  PS(20),
      PS(22), PD(10), PG(5),  PG(4),  PS(25), PS(28), PD(11), PG(7),  PG(6),  PS(30), PS(32), PD(12), PG(9),
      PG(8),  PS(34), PS(37), PD(13), PG(11), PG(10), PD(14), PG(13), PS(39), PS(41), PD(15), PS(66), PS(64),
      PS(42), PS(43), PD(16), PS(68), PS(67), PS(44), PS(45), PD(17), PS(70), PS(69), PS(46), PS(47), PD(18),
      PS(72), PS(71), PS(48), PS(49), PD(19), PS(74), PS(73), PS(59), PS(65), PG(18), PD(20), PG(12)};
  m.nodos(nse);
  constexpr std::array<std::array<Ref, 2>, 20> ends{{{PS(50), PS(1)},  {PS(52), PS(3)},  {PS(54), PS(5)},
                                                     {PS(56), PS(7)},  {PS(58), PS(9)},  {PS(60), PS(13)},
                                                     {PG(19), PS(13)}, {PG(17), PS(60)}, {PG(3), PS(18)},
                                                     {PG(5), PS(22)},  {PG(7), PS(28)},  {PG(9), PS(32)},
                                                     {PG(11), PS(37)}, {PS(64), PS(37)}, {PS(66), PS(41)},
                                                     {PS(68), PS(43)}, {PS(70), PS(45)}, {PS(72), PS(47)},
                                                     {PS(74), PS(49)}, {PG(13), PS(64)}}};
  std::array<Interpolado, 20> pd{};
  // All twenty points are midpoints, so the list above holds only their ends. Entry i defines PD(i
  // + 1), and its order must match the PD numbers in nse.
  for (std::size_t i = 0; i < pd.size(); ++i) pd[i] = {ends[i][0], ends[i][1], 500};
  m.interpolados(pd);
}

void MD_M4() {
  const OpcionesCurva o = opciones();
  const bool cubic = o.tipo == 3;
  Modelo m("MD_M4", o);
  m.muestras(2);
  // PG(4) is the centre (67.5, 0) of a half circle of radius 7.5 from PG(3) to PG(2). PG(5) to
  // PG(11) lie on it, from 150 down to 15 degrees, and serve as mesh nodes.
  constexpr std::array<Punto, 11> pg{{{0, 0},
                                      {60, 0},
                                      {75, 0},
                                      {67.5, 0},
                                      {61.0048094716, 3.75},
                                      {63.75, 6.4951905284},
                                      {67.5, 7.5},
                                      {71.25, 6.4951905284},
                                      {72.8033008589, 5.3033008589},
                                      {73.9951905284, 3.75},
                                      {74.7444436972, 1.9411428383}}};
  m.puntos("COOR_PG", pg);
  constexpr std::array<Punto, 5> pf{{{67.5, 0}, {45, 0}, {30, 0}, {15, 0}, {0, 0}}};
  m.puntos("COOR_PF", pf);
  constexpr std::array<double, 9> dirs{0, 11.9888, 41.0076, 77.9911, 101.3099, 90, 90, 90, 90};
  m.direcciones(dirs, kPi);
  // Points 1 and 2 share variable 2, and points 8 and 9 share variable 8, so each pair keeps equal
  // values and nine points depend on seven variables.
  constexpr std::array<std::array<int, 4>, 9> pc{{{1, 1, 2, 0},
                                                  {1, 2, 2, 0},
                                                  {1, 3, 3, 0},
                                                  {1, 4, 4, 0},
                                                  {1, 5, 5, 0},
                                                  {2, 6, 6, 0},
                                                  {3, 7, 7, 0},
                                                  {4, 8, 8, 0},
                                                  {5, 9, 8, 0}}};
  m.control(pc);
  m.puntos("COOR_PC", std::array<Punto, 9>{});
  constexpr std::array<std::array<int, 2>, 5> cc{{{kSegmento, 1}, {kSegmento, 2}, {kArco, 1}, {kSegmento, 3}, {kCurva, 1}}};
  m.filas("INF_CC", 2, cc);
  m.segmentos({{PC(9), PG(1)}, {PG(1), PG(2)}, {PG(3), PC(1)}});
  m.arco(PG(3), PG(4), 0, 180);
  const TablaEnteros bs = m.tabla("INF_BS", 1, 40);
  m.curva(bs, 1, 1, 9);
  // Positions 4 and 5 are PC(4) and PC(5) here, since the curve starts at PC(1).
  m.pesos(11, 9, 4, 5);
  m.puntos_control();

  constexpr std::array<Super8, 6> se{{{{1, 2, 3, 4, 5, 6, 7, 8}, 7, 4},
                                      {{3, 9, 10, 11, 12, 13, 5, 4}, 7, 5},
                                      {{10, 14, 15, 16, 17, 18, 12, 11}, 7, 3},
                                      {{15, 19, 20, 21, 22, 23, 17, 16}, 7, 4},
                                      {{20, 24, 25, 26, 27, 28, 22, 21}, 7, 4},
                                      {{25, 29, 30, 31, 32, 33, 27, 26}, 7, 4}}};
  m.superelementos(se);
  // The far end of the curve is numbered as the kind gives its samples.
  const std::array<Ref, 3> extremo =
      cubic ? std::array<Ref, 3>{PS(11), PS(12), PS(13)} : std::array<Ref, 3>{PS(12), PS(14), PS(15)};
  // Nodes 5, 6 and 7 take the last samples of the curve. With 2 samples per span, nine control
  // points give a cubic 6 spans and 13 samples, a quadratic 7 spans and 15.
  const std::array<Ref, 33> nse{PG(1),  PD(1),  PD(2), PD(3),  extremo[0], extremo[1], extremo[2], PD(4), PD(5),
                                PG(2),  PD(6),  PS(9), PS(10), PG(5),      PG(6),      PD(7),      PS(7), PS(8),
                                PG(7),  PG(8),  PD(8), PS(5),  PS(6),      PG(9),      PG(10),     PD(9), PS(3),
                                PS(4),  PG(11), PG(3), PD(10), PS(1),      PS(2)};
  m.nodos(nse);
  // Repeats the first and third numbers of extremo, because PD(3) and PD(4) are midpoints of the
  // sides that end at nodes 5 and 7. A change to one has to be made in the other.
  const int q = cubic ? 11 : 12, r = cubic ? 13 : 15;
  const std::array<Interpolado, 10> pd{{{PG(1), PG(2), 300},
                                        {PG(1), PG(2), 600},
                                        {PD(2), PS(q), 500},
                                        {PG(1), PS(r), 500},
                                        {PG(1), PG(2), 800},
                                        {PG(2), PS(9), 500},
                                        {PG(6), PS(7), 450},
                                        {PG(8), PS(5), 400},
                                        {PG(10), PS(3), 400},
                                        {PG(3), PS(1), 400}}};
  m.interpolados(pd);
}

}  // namespace design
