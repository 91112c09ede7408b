// The sketch of the separate-legs foundation "CIM5" in the plane z = 0 (x
// right, y up): the plan of the plate, the step and the shaft with the
// local axes; the elevations in planes xz and yz with the inclined shaft,
// the pyramidal top, the anchor and the ground line; a reference box and
// the two corners of the drawing's extents.
//
// The first drawing after a load fixes the frame: where the views stand,
// the reference box and the extents.  Later designs are drawn centred where
// the first one was, at the same scale, so that the changes of a design
// show as they happen.
#include <algorithm>
#include <array>
#include <cmath>

#include "problems/drawings.hpp"
#include "problems/legs_data.hpp"
#include "problems/legs_evaluation.hpp"

namespace problems {

namespace {

constexpr int kPuntosCim5 = 63;

struct Marco {
  bool fijado = false;
  double ga = 0, gb = 0;     // half sides of the plate of the first drawing
  double ye = 0;             // level of the base in the elevations
  double xe2 = 0;            // origin of the yz elevation
  double t = 0, u = 0, v = 0;  // reference box: place and sizes
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;  // extents
};
Marco MARCO_CIM5;

struct Punto {
  double x = 0, y = 0;
};

// One elevation: its origin x0, the sides of plate, step and shaft in its
// plane, the lean of the shaft (+1 the xz elevation, -1 the mirrored yz
// one), the shaft's inclination and the anchor's angle, the anchor's
// offset.  Its 17 points (those of 18-34 in xz) and the two ends of the
// ground line.
struct Alzado {
  std::array<Punto, 17> p;
  Punto g1, g2;
};
Alzado alzado(const ParametrosCim5& q, double x0, double ye, double L1, double L2, double L3, double lean,
              double incl, double ang, double offset) {
  Alzado a;
  const double y1 = ye + q.t1, y2 = y1 + q.t2, yg = y2 + q.t3;
  const double x3 = x0 + (L1 - L2) / 2.0, x4 = x3 + L2, x5 = x0 + (L1 - L3) / 2.0, x6 = x5 + L3;
  const double x28 = x5 + lean * q.t3 * std::tan(incl), x30 = x28 + lean * q.HSOB * std::tan(incl);
  a.p = {{{x0, ye}, {x0 + L1, ye},
          {x0, y1}, {x3, y1}, {x4, y1}, {x0 + L1, y1},
          {x3, y2}, {x5, y2}, {x6, y2}, {x4, y2},
          {x28, yg}, {x28 + L3, yg},
          {x30, yg + q.HSOB}, {x30 + L3, yg + q.HSOB},
          {x30 + L3 / 2.0, yg + q.HSOB + q.HPIR}}};
  a.p[15] = {a.p[14].x + lean * offset, a.p[14].y + q.Z0};
  a.p[16] = {a.p[15].x - lean * q.LANC * std::sin(ang), a.p[15].y - q.LANC * std::cos(ang)};
  a.g1 = {x28 - L2 / 2.0, yg};
  a.g2 = {x28 + L3 + L2 / 2.0, yg};
  return a;
}

struct Linea {
  int p1, p2, estilo, color;
};
constexpr Linea kLineas[] = {
    // plan outlines
    {1, 2, 1, 2}, {3, 4, 1, 2}, {5, 6, 1, 2}, {13, 14, 1, 2}, {15, 16, 1, 2}, {9, 10, 1, 2}, {11, 12, 1, 2},
    {1, 11, 1, 2}, {3, 9, 1, 2}, {5, 7, 1, 2}, {13, 15, 1, 2}, {14, 16, 1, 2}, {4, 10, 1, 2}, {2, 12, 1, 2},
    // diagonals of the shaft's top, its edges in plan
    {13, 17, 1, 2}, {14, 17, 1, 2}, {15, 17, 1, 2}, {16, 17, 1, 2}, {7, 15, 1, 2}, {5, 13, 1, 2}, {6, 14, 1, 2},
    // elevation xz
    {18, 19, 1, 2}, {18, 20, 1, 2}, {19, 23, 1, 2}, {20, 21, 1, 2}, {22, 23, 1, 2}, {21, 24, 1, 2}, {22, 27, 1, 2},
    {24, 25, 1, 2}, {26, 27, 1, 2}, {25, 28, 1, 2}, {26, 29, 1, 2}, {28, 30, 1, 2}, {29, 31, 1, 2}, {30, 31, 1, 2},
    {30, 32, 1, 2}, {31, 32, 1, 2},
    // elevation yz
    {35, 36, 1, 2}, {35, 37, 1, 2}, {36, 40, 1, 2}, {37, 38, 1, 2}, {39, 40, 1, 2}, {38, 41, 1, 2}, {39, 44, 1, 2},
    {41, 42, 1, 2}, {43, 44, 1, 2}, {42, 45, 1, 2}, {43, 46, 1, 2}, {45, 47, 1, 2}, {46, 48, 1, 2}, {47, 48, 1, 2},
    {47, 49, 1, 2}, {48, 49, 1, 2},
    // ground lines, anchors, local axes, reference box
    {28, 52, 1, 14}, {29, 53, 1, 14}, {45, 54, 1, 14}, {46, 55, 1, 14}, {33, 34, 4, 5}, {50, 51, 4, 5},
    {17, 56, 3, 7}, {17, 57, 3, 7}, {58, 59, 1, 3}, {59, 60, 1, 3}, {60, 61, 1, 3}, {61, 58, 1, 3}};

}  // namespace

void IniDibujoCim5() { MARCO_CIM5 = Marco{}; }

void Dibujo_CIM5(std::span<const double> VDIS, const ArraysDibujo& arrays, ContadoresDibujo& n) {
  if (!Dims_CIM5(VDIS, "D_Graficos_Cims")) return;
  double cost = 0.0;
  Coste_CIM5(cost, 0, 0);
  const ParametrosCim5& q = PARAMETROS_CIM5;
  const double a1 = q.a1, b1 = q.b1, a2 = q.a2, b2 = q.b2, a3 = q.a3, b3 = q.b3;
  Marco& m = MARCO_CIM5;
  const double gap = 0.15 * (a1 + b1);
  if (!m.fijado) {
    m.ga = a1 / 2.0;
    m.gb = b1 / 2.0;
    m.ye = b1 + gap;
    m.xe2 = a1 + gap;
    m.v = 0.5 * (a1 + b1);
    m.u = 0.9 * m.v;
    m.t = 0.7 * (a1 + b1);
  }
  // Each view stays centred where the first design stood.
  const double dx = m.ga - a1 / 2.0, dy = m.gb - b1 / 2.0;
  const double xp = dx, yp = dy;

  std::array<Punto, kPuntosCim5 + 1> P{};  // from 1
  P[1] = {xp, yp};
  P[2] = {xp + a1, yp};
  P[12] = {xp + a1, yp + b1};
  P[11] = {xp, yp + b1};
  const Punto c3{xp + (a1 - a2) / 2.0, yp + (b1 - b2) / 2.0};
  P[3] = c3;
  P[4] = {c3.x + a2, c3.y};
  P[10] = {c3.x + a2, c3.y + b2};
  P[9] = {c3.x, c3.y + b2};
  const Punto c5{c3.x + (a2 - a3) / 2.0, c3.y + (b2 - b3) / 2.0};
  P[5] = c5;
  P[6] = {c5.x + a3, c5.y};
  P[8] = {c5.x + a3, c5.y + b3};
  P[7] = {c5.x, c5.y + b3};
  const double up = q.t3 + q.HSOB;
  const Punto c13{c5.x + up * std::tan(q.BXZ), c5.y + up * std::tan(q.BYZ)};
  P[13] = c13;
  P[14] = {c13.x + a3, c13.y};
  P[15] = {c13.x, c13.y + b3};
  P[16] = {c13.x + a3, c13.y + b3};
  P[17] = {c13.x + a3 / 2.0, c13.y + b3 / 2.0};
  P[56] = {P[17].x + a1 / 2.0 * std::cos(q.ALFA), P[17].y - a1 / 2.0 * std::sin(q.ALFA)};
  P[57] = {P[17].x + b1 / 2.0 * std::sin(q.ALFA), P[17].y + b1 / 2.0 * std::cos(q.ALFA)};

  const Alzado xz = alzado(q, xp, m.ye, a1, a2, a3, 1.0, q.BXZ, q.ANGAXZ, q.X0);
  const Alzado yz = alzado(q, m.xe2 + dy, m.ye, b1, b2, b3, -1.0, q.BYZ, q.ANGAYZ, q.Y0);
  for (std::size_t k = 0; k < 17; ++k) {
    P[18 + k] = xz.p[k];
    P[35 + k] = yz.p[k];
  }
  P[52] = xz.g1;
  P[53] = xz.g2;
  P[54] = yz.g1;
  P[55] = yz.g2;
  P[58] = {m.t, 0.0};
  P[59] = {m.t + m.u, 0.0};
  P[60] = {m.t + m.u, m.v};
  P[61] = {m.t, m.v};

  if (!m.fijado) {
    m.xmin = m.xmax = P[1].x;
    m.ymin = m.ymax = P[1].y;
    for (int k = 2; k <= 61; ++k) {
      m.xmin = std::min(m.xmin, P[k].x);
      m.xmax = std::max(m.xmax, P[k].x);
      m.ymin = std::min(m.ymin, P[k].y);
      m.ymax = std::max(m.ymax, P[k].y);
    }
    m.xmin -= 0.05 * (m.xmax - m.xmin);
    m.ymin -= 0.05 * (m.ymax - m.ymin);
    m.xmax += 0.05 * (m.xmax - m.xmin);
    m.ymax += 0.05 * (m.ymax - m.ymin);
    m.fijado = true;
  }
  P[62] = {m.xmin, m.ymin};
  P[63] = {m.xmax, m.ymax};

  Trazado t(arrays, n);
  t.textos_en_blanco();
  for (int k = 1; k <= kPuntosCim5; ++k) {
    const int at = t.punto(P[k].x, P[k].y, 0.0, 1, 1);
    if (at > 0) arrays.NUPU[static_cast<std::size_t>(at - 1)] = at;
  }
  for (const Linea& l : kLineas) t.linea(l.p1, l.p2, l.estilo, 0.0, l.color);
}

}  // namespace problems
