// The curve pass of a shape model: DF_REPF, EDF_REPF, DIVREC and DIVARCO.
#include "design/shape_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "design/bsplines.hpp"
#include "design/reader_support.hpp"
#include "design/shape_models.hpp"

namespace design {

namespace {

// kVuelta holds exactly twice the digits of kPi. arco compares an angle span built from kPi with
// kVuelta, so the two constants must change together.
constexpr double kPi = 3.14159265359;
constexpr double kVuelta = 6.28318530718;
constexpr std::string_view kRutina = "DF_REPF";

// Point k of a curve-table set: 1 the geometry points, any other the
// control points.
bool punto_curva(const ArreglosPase& a, int k, int set, double& x, double& y) {
  // A set number other than 1 reads the control points, so a bad set is not caught here, but a bad
  // row is. On false, x and y keep their former values.
  const PuntosPlano& P = set == 1 ? a.PG : a.PC;
  if (!P.tiene(k)) return false;
  x = P.x(k);
  y = P.y(k);
  return true;
}

// The drawing set being filled: every point and line is counted, only
// those within the capacity are stored.
class Dibujo {
 public:
  explicit Dibujo(ArreglosPase& a) : a_(a) {}

  // Returns the point's number even when it is past the capacity and was not stored, so the final
  // count is the size needed, which DF_REPF reports.
  int punto(double x, double y, int kind) {
    ++np_;
    if (np_ <= a_.cap) {
      a_.CPUN[np_ - 1] = static_cast<float>(x);
      // The arrays are stored by columns with cap rows: with cap 500, point 3 has its x in cell 2
      // and its y in cell 502. cap must therefore equal the number of rows the array was created
      // with.
      a_.CPUN[a_.cap + np_ - 1] = static_cast<float>(y);
      a_.TPUN[np_ - 1] = kind;
    }
    return np_;
  }
  // The ends are point numbers from punto and may lie past the capacity. DF_REPF then ends in its
  // overflow report, before the drawing set is cut to size.
  void linea(int p1, int p2, int kind) {
    ++nl_;
    if (nl_ <= a_.cap) {
      a_.CLIN[nl_ - 1] = p1;
      a_.CLIN[a_.cap + nl_ - 1] = p2;
      a_.TLIN[nl_ - 1] = kind;
    }
  }
  int puntos() const { return np_; }
  int lineas() const { return nl_; }

 private:
  ArreglosPase& a_;
  int np_ = 0, nl_ = 0;
};

// Returns 1 so that a caller can report and leave in one statement. The bad references of
// control-point moves and superelement outlines end here too, not just those of the curve list.
int referencia_no_valida() {
  error({" **ERROR**"});
  error({"   Referencia no valida en la lista de curvas"});
  core::ErrorIrrecuperable(kRutina);
  return 1;
}

// The points of an arc at angles a1 + k step, k = 0 .. n - 1; closed when
// a1 - a2 is a whole turn or more, so that its step divides by n.
template <class Sink>
bool arco(int n, double R, double cx, double cy, double a1, double a2, Sink&& sink) {
  const bool closed = a1 - a2 >= kVuelta;
  // An open arc spreads n points over n - 1 steps, so that the last one falls on a2: 24 points
  // from 0 to 180 degrees are 180 / 23 degrees apart. A closed one does not repeat its first
  // point, and one turn takes 24 steps of -15 degrees.
  const double step = (a2 - a1) / (closed ? n : n - 1);
  for (int k = 0; k < n; ++k) {
    const double t = a1 + k * step;
    sink(k + 1, R * std::cos(t) + cx, R * std::sin(t) + cy);
  }
  return closed;
}

// Evaluates the curve in row r of INF_BS and adds its samples to the drawing. Columns 1 to 4 give
// the two end points as pairs of row and set, column 9 the number m of inner control points, and
// the columns from 10 their pairs. nps and nkbs are totals over the curves of the pass, and c is
// the ordinal of this curve.
int curva_bspline(ArreglosPase& a, Dibujo& d, int r, int c, int& nps, int& nkbs) {
  const TablaEnteros& T = a.BS_INF;
  if (r < 1 || r > T.nf || T.nc < 9) return referencia_no_valida();
  const int m = T.at(r, 9);
  // The last pair ends in column 9 + 2 m, which the table must reach: m = 3 needs 15 columns, and
  // a table of 14 is refused because 16 > 15.
  if (m < 0 || 10 + 2 * m > T.nc + 1) return referencia_no_valida();
  int n = m + 2;
  if (n > a.CPBS.cap) {
    // The points are refused before any is stored, as a closed curve is.
    dimension_insuficiente(" ** ERROR ** ", "parm", a.CPBS.cap, " necesaria ", n);
    core::ErrorIrrecuperable("CALBS");
    return 1;
  }
  const auto pon = [&](int row, int k, int set) {
    double x = 0.0, y = 0.0;
    if (!punto_curva(a, k, set, x, y)) return false;
    a.CPBS.x(row) = x;
    a.CPBS.y(row) = y;
    return true;
  };
  // The ends go to rows 1 and n, and the inner points to rows 2 to m + 1: j = 1 reads columns 10
  // and 11, j = 2 columns 12 and 13. The first bad reference stops the copying.
  bool ok = pon(1, T.at(r, 1), T.at(r, 2)) && pon(n, T.at(r, 3), T.at(r, 4));
  for (int j = 1; ok && j <= m; ++j) ok = pon(1 + j, T.at(r, 10 + 2 * (j - 1)), T.at(r, 11 + 2 * (j - 1)));
  if (!ok) return referencia_no_valida();

  // The counts of KN and BS start at zero, so each curve overwrites the rows of the one before.
  // That of PS starts at nps, so the mesh samples of all the curves follow one another.
  SalidaCurva out{a.KN, a.BS, a.PS, 0, 0, nps};
  if (CALBS(n, a.CPBS, T.at(r, 5), T.at(r, 7), T.at(r, 8), a.WGTS, kPasosDibujo, a.NPT, c, out) != 0) return 1;
  // The unions of this curve are about to be overwritten by the next one, so they are appended to
  // KBS. The room is checked before the first row is copied.
  if (nkbs + out.nkn > a.KBS.cap) {
    dimension_insuficiente(" ** ERROR ** ", "COOR_KBS", a.KBS.cap, " necesaria ", nkbs + out.nkn);
    core::ErrorIrrecuperable(kRutina);
    return 1;
  }
  for (int k = 1; k <= out.nkn; ++k) {
    ++nkbs;
    a.KBS.x(nkbs) = a.KN.x(k);
    a.KBS.y(nkbs) = a.KN.y(k);
  }
  // Draws the rows of PS that this curve added, as loose points without lines. nps must move on
  // after the loop, since it marks where the new rows begin.
  for (int k = nps + 1; k <= out.nps; ++k) d.punto(a.PS.x(k), a.PS.y(k), 5);
  nps = out.nps;
  int previous = 0;
  for (int k = 1; k <= out.nbs; ++k) {
    const int p = d.punto(a.BS.x(k), a.BS.y(k), 0);
    if (k > 1) d.linea(previous, p, 10);
    previous = p;
  }
  return 0;
}

// The first point of the row serves to give the radius, as its distance to the centre. The arc
// itself starts at the angle of column 5, in whole degrees, wherever that point lies. The test of
// T.p covers a model without INF_ARCO and must stay ahead of the reads of the row.
int arco_curva(const ArreglosPase& a, Dibujo& d, int r) {
  const TablaEnteros& T = a.ARCO;
  double px = 0.0, py = 0.0, cx = 0.0, cy = 0.0;
  if (T.p == nullptr || r < 1 || r > T.nf || T.nc < 6 || !punto_curva(a, T.at(r, 1), T.at(r, 2), px, py) ||
      !punto_curva(a, T.at(r, 3), T.at(r, 4), cx, cy))
    return referencia_no_valida();
  const double R = std::hypot(px - cx, py - cy);
  const double a1 = T.at(r, 5) * kPi / 180.0, a2 = T.at(r, 6) * kPi / 180.0;
  int first = 0, previous = 0;
  const bool closed = arco(kPuntosArco, R, cx, cy, a1, a2, [&](int k, double x, double y) {
    const int p = d.punto(x, y, 2);
    if (k == 1) first = p;
    else d.linea(previous, p, 10);
    previous = p;
  });
  // An open arc of 24 points has 23 chords. A closed one needs this 24th, from the last point back
  // to the first, because arco does not repeat the start.
  if (closed) d.linea(previous, first, 10);
  return 0;
}

// Kind 1 has eight nodes and kind 2 four; any other gives 0 and is not outlined. EACT_CS holds the
// same rule, so a new kind must be added in both places.
int nodos_superelemento(const TablaEnteros& SE, int e) {
  const int kind = SE.at(e, 1);
  return kind == 1 ? 8 : kind == 2 ? 4 : 0;
}

// Finds an array that must be there; false after the fatal-error report.
bool busca_o_falla(std::string_view name, Arreglo& a) {
  if (busca_arreglo(name, a)) return true;
  core::ErrorIrrecuperable(kRutina);
  return false;
}

}  // namespace

// Fills the drawing set in a fixed order: geometry points, curves, moves, outlines. The geometry
// points come first, so row k of COOR_PG is drawing point k. On failure both counts stay at 0,
// since the totals are handed over at the end.
int EDF_REPF(ArreglosPase& a, int curves, int moves, int outlines, int& npoints, int& nlines) {
  Dibujo d(a);
  npoints = nlines = 0;
  for (int k = 1; k <= a.PG.cap; ++k) d.punto(a.PG.x(k), a.PG.y(k), 1);

  if (curves != 0) {
    int c = 0, nps = 0, nkbs = 0;
    for (int i = 1; i <= a.CC.nf; ++i) {
      const int kind = a.CC.at(i, 1), r = a.CC.at(i, 2);
      if (kind == 1) {
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        if (r < 1 || r > a.REC.nf || !punto_curva(a, a.REC.at(r, 1), a.REC.at(r, 2), x1, y1) ||
            !punto_curva(a, a.REC.at(r, 3), a.REC.at(r, 4), x2, y2))
          return referencia_no_valida();
        const int p1 = d.punto(x1, y1, 2), p2 = d.punto(x2, y2, 2);
        d.linea(p1, p2, 10);
      } else if (kind == 2) {
        // c counts the B-spline rows alone: in a list of segment, curve, arc, curve, the curves
        // get 1 and 2.
        if (curva_bspline(a, d, r, ++c, nps, nkbs) != 0) return 1;
      } else if (kind == 3) {
        if (arco_curva(a, d, r) != 0) return 1;
      }
    }
  }

  if (moves != 0) {
    // Joins the base point of each control point to its present position, so the line shows the
    // move made by the design variables.
    for (int i = 1; i <= a.PC.cap && i <= a.PC_INF.nf; ++i) {
      const int b = a.PC_INF.at(i, 1);
      if (!a.PF.tiene(b)) return referencia_no_valida();
      const int p1 = d.punto(a.PF.x(b), a.PF.y(b), 4), p2 = d.punto(a.PC.x(i), a.PC.y(i), 1);
      d.linea(p1, p2, 12);
    }
  }

  // The interpolated points may refer to COOR_PS, which the curve loop fills, and the superelement
  // nodes may refer to the interpolated points. Hence this place after the curves, and this order.
  // Both steps return nothing, so failure is read from core::STATUS.
  MCOOR_PD();
  if (core::STATUS != 0) return 1;
  MACT_CS();
  if (core::STATUS != 0) return 1;

  if (outlines != 0) {
    PuntosPlano se;
    if (!busca_puntos("COOR_SE", se)) {
      core::ErrorIrrecuperable(kRutina);
      return 1;
    }
    for (int e = 1; e <= a.SE.nf; ++e) {
      // Column 1 of INF_SE holds the kind, which leaves nc - 1 columns for nodes; a narrower table
      // shortens the outline instead of being read past its end.
      const int k = std::min(nodos_superelemento(a.SE, e), a.SE.nc - 1);
      if (k < 1) continue;
      int previous = 0;
      // The extra turn goes back to the first node to close the outline: eight nodes give nine
      // points and eight lines.
      for (int j = 1; j <= k + 1; ++j) {
        const int node = a.SE.at(e, 1 + (j <= k ? j : 1));
        if (!se.tiene(node)) return referencia_no_valida();
        const int p = d.punto(se.x(node), se.y(node), 3);
        if (j > 1) d.linea(previous, p, 9);
        previous = p;
      }
    }
  }
  npoints = d.puntos();
  nlines = d.lineas();
  return 0;
}

void DF_REPF(int curves, int moves, int outlines) {
  const auto falla = [] { core::ErrorIrrecuperable(kRutina); };
  // One name stands for its whole group, here and for CPUN1 below, so an array added to a group
  // must be created and deleted along with the rest.
  if (existe("COOR_KN"))
    for (std::string_view name : {"COOR_KN", "COOR_BS", "COOR_PS", "CPBS", "COOR_KBS", "COOR_SE"})
      if (borra(name) != 0) return falla();
  if (existe("CPUN1"))
    for (std::string_view name : {"CPUN1", "TPUN1", "CLIN1", "TLIN1"})
      if (borra(name) != 0) return falla();

  int pcpun = 0, ptpun = 0, pclin = 0, ptlin = 0;
  if (core::CREA("CPUN1", "R", kMaxDibujo, 2, 1, pcpun) != 0 || core::CREA("TPUN1", "E", kMaxDibujo, 1, 1, ptpun) != 0 ||
      core::CREA("CLIN1", "E", kMaxDibujo, 2, 1, pclin) != 0 || core::CREA("TLIN1", "E", kMaxDibujo, 1, 1, ptlin) != 0)
    return falla();

  Arreglo pg, pc, cc, rec, bs, pf, inf_pc, wgts, se, nse, arco;
  if (!busca_o_falla("COOR_PG", pg) || !busca_o_falla("COOR_PC", pc) || !busca_o_falla("INF_CC", cc) ||
      !busca_o_falla("INF_REC", rec) || !busca_o_falla("INF_BS", bs) || !busca_o_falla("COOR_PF", pf) ||
      !busca_o_falla("INF_PC", inf_pc) || !busca_o_falla("WGTS", wgts) || !busca_o_falla("INF_SE", se) ||
      !busca_o_falla("INF_N_SE", nse))
    return;
  // NPT_BS sets the length of COOR_PS at 27 rows per unit, so 4 gives 108 rows; a value below 1
  // would leave no room for mesh samples.
  std::int32_t npt = 0;
  if (core::LECMDE_1("NPT_BS", npt) != 0 || npt < 1) return falla();
  // Arcs are optional. Without INF_ARCO the table in the pass stays empty, and an arc item in the
  // curve list ends as an invalid reference.
  const bool arcs = existe("INF_ARCO");
  if (arcs && !busca_o_falla("INF_ARCO", arco)) return;

  const auto crea_puntos = [](std::string_view name, int rows, PuntosPlano& v) {
    int pos = 0;
    if (core::CREA(name, "D", rows, 2, 1, pos) != 0) return false;
    v = {core::DA(pos), rows};
    std::fill(v.p, v.p + 2 * static_cast<std::ptrdiff_t>(rows), 0.0);
    return true;
  };
  ArreglosPase a;
  PuntosPlano coor_se;
  if (!crea_puntos("COOR_KN", kUniones, a.KN) || !crea_puntos("COOR_KBS", kUnionesPase, a.KBS) ||
      !crea_puntos("COOR_BS", kMuestrasDibujo, a.BS) || !crea_puntos("COOR_PS", kTramosMalla * npt, a.PS) ||
      !crea_puntos("CPBS", kPuntosControl, a.CPBS) || !crea_puntos("COOR_SE", nse.nf, coor_se))
    return falla();
  // The positions found before the creations stay: arrays are made above them.
  a.PG = {core::DA(pg.pos), pg.nf};
  a.PC = {core::DA(pc.pos), pc.nf};
  a.PF = {core::DA(pf.pos), pf.nf};
  a.CC = {core::IA(cc.pos), cc.nf, cc.nc};
  a.REC = {core::IA(rec.pos), rec.nf, rec.nc};
  a.BS_INF = {core::IA(bs.pos), bs.nf, bs.nc};
  if (arcs) a.ARCO = {core::IA(arco.pos), arco.nf, arco.nc};
  a.PC_INF = {core::IA(inf_pc.pos), inf_pc.nf, inf_pc.nc};
  a.SE = {core::IA(se.pos), se.nf, se.nc};
  a.WGTS = {core::DA(wgts.pos), wgts.size()};
  a.NPT = npt;
  a.CPUN = core::RA(pcpun);
  a.TPUN = core::IA(ptpun);
  a.CLIN = core::IA(pclin);
  a.TLIN = core::IA(ptlin);

  int npoints = 0, nlines = 0;
  if (EDF_REPF(a, curves, moves, outlines, npoints, nlines) != 0) return;
  // EDF_REPF counts past the capacity without storing, so the report can give the size needed,
  // such as 620 points. When both limits are passed, the points are reported.
  if (npoints > kMaxDibujo || nlines > kMaxDibujo) {
    const bool points = npoints > kMaxDibujo;
    dimension_insuficiente(" **ERROR**", points ? "puntos" : "lineas", kMaxDibujo, " Necesario ",
                           points ? npoints : nlines);
    return falla();
  }
  // An array keeps one row when nothing of its kind was drawn.
  const int rl = kMaxDibujo - std::max(nlines, 1), rp = kMaxDibujo - std::max(npoints, 1);
  // The rows to take away are 500 less those used: 120 lines remove 380, and no lines remove 499.
  // This comes last, as the column offsets used in filling rest on the full 500 rows.
  if (rl > 0 && (core::REDUCE("CLIN1", rl, 0, 0) != 0 || core::REDUCE("TLIN1", rl, 0, 0) != 0)) return falla();
  if (rp > 0 && (core::REDUCE("CPUN1", rp, 0, 0) != 0 || core::REDUCE("TPUN1", rp, 0, 0) != 0)) return falla();
}

// The two ends are set directly, so they carry no rounding from the running sum f. With n = 5 the
// inner points lie at 0.25, 0.5 and 0.75 of the way. An n outside 1 to P.cap leaves P as it was.
void DIVREC(PuntosPlano P, int n, double ax, double ay, double bx, double by) {
  if (n < 1 || n > P.cap) return;
  P.x(1) = ax, P.y(1) = ay;
  if (n < 2) return;
  P.x(n) = bx, P.y(n) = by;
  if (n < 3) return;
  const double e = 1.0 / (n - 1);
  double f = 0.0;
  for (int k = 2; k <= n - 1; ++k) {
    f += e;
    P.x(k) = ax + f * (bx - ax);
    P.y(k) = ay + f * (by - ay);
  }
}

void DIVARCO(PuntosPlano P, int n, double radius, double cx, double cy, double from, double to, char& closed) {
  // One point would make arco divide by n - 1 = 0. On this return closed is not written, so the
  // caller's value stays.
  if (n < 2 || n > P.cap) return;
  const bool c = arco(n, radius, cx, cy, from * kPi / 180.0, to * kPi / 180.0, [&P](int k, double x, double y) {
    P.x(k) = x;
    P.y(k) = y;
  });
  closed = c ? 'c' : 'a';
}

}  // namespace design
