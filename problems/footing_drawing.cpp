// The drawing of the stepped footing "CIM2": the two steps, the pedestal
// and its pyramid as solids, the largest footing the limits admit around
// them, and the four legs of the tower with their anchors as lines.
//
// x along a, y along b, z upward from the centre of the footing at ground
// level; once drawn, every point is lowered by Hs + Hp so that the apex of
// the pyramid lies at z = 0.  Each group of four corners runs (-x, -y),
// (+x, -y), (-x, +y), (+x, +y).
#include <cmath>

#include "core/state.hpp"
#include "problems/drawings.hpp"
#include "problems/footing_data.hpp"
#include "problems/footing_evaluation.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/view_state.hpp"

namespace problems {

namespace {

constexpr int kTipoLinea = 11;       // a member drawn as a body
constexpr double kGruesoPata = 0.07; // its size
constexpr int kAzulMedio = 19, kGrisMedio = 4, kMarronOscuro = 26;

// Four corners of a rectangle of half-sides hx, hy at height z.
void esquinas(Trazado& t, double hx, double hy, double z) {
  t.punto(-hx, -hy, z);
  t.punto(hx, -hy, z);
  t.punto(-hx, hy, z);
  t.punto(hx, hy, z);
}

}  // namespace

void DibujoCim2(std::span<const double> VDIS, const ArraysDibujo& a, ContadoresDibujo& n) {
  if (!DimensionesCim2(VDIS, "D_Graficos_Cims")) return;
  const ParametrosCim2& p = PARAMETROS_CIM2;
  Trazado t(a, n);
  t.colores_puntos(0);
  t.lineas_y_solidos(1);
  t.textos_en_blanco();

  const double hmax = p.HMAX, h = p.t1 + p.t2;
  esquinas(t, p.A1MAX / 2, p.B1MAX / 2, -hmax);  // 1-4
  esquinas(t, p.a1 / 2, p.b1 / 2, -h);           // 5-8
  esquinas(t, p.a1 / 2, p.b1 / 2, -p.t2);        // 9-12
  esquinas(t, p.a2 / 2, p.b2 / 2, -p.t2);        // 13-16
  esquinas(t, p.a2 / 2, p.b2 / 2, p.HS);         // 17-20
  t.punto(0, 0, p.HS + p.HP);                    // 21
  esquinas(t, p.A1MAX / 2, p.B1MAX / 2, 0);      // 22-25

  // 26-29: the lower ends of the anchors, in ring order; 30-49: the legs
  // upward, a third of the anchor's run at each step, the third one on
  // the pedestal's top.
  const double rx = p.L * std::sin(p.ANGXZ), ry = p.L * std::sin(p.ANGYZ),
               rz = p.L * std::cos(p.ANGXZ) * std::cos(p.ANGYZ);
  constexpr int kSx[4] = {-1, 1, 1, -1}, kSy[4] = {-1, -1, 1, 1};
  for (int k = 0; k <= 5; ++k)
    for (int j = 0; j < 4; ++j) {
      const double f = 1.0 - k / 3.0;
      t.punto(kSx[j] * (p.LADOA0 / 2 + f * rx), kSy[j] * (p.LADOB0 / 2 + f * ry), p.HS - f * rz);
    }

  const auto leg = [&](int p1, int p2) { t.linea(p1, p2, kTipoLinea, kGruesoPata, kAzulMedio); };
  for (int j = 0; j < 4; ++j) leg(26 + j, 26 + (j + 1) % 4);
  for (int j = 0; j < 4; ++j) leg(26 + j, 46 + j);
  constexpr int kZigzag[4][5] = {{26, 31, 34, 39, 42}, {27, 32, 35, 40, 43}, {28, 33, 36, 41, 44}, {29, 30, 37, 38, 45}};
  for (const auto& z : kZigzag)
    for (int s = 0; s < 4; ++s) leg(z[s], z[s + 1]);

  t.solido({{{5, 7, 8, 6}, {5, 9, 11, 7}, {7, 8, 12, 11}, {5, 6, 10, 9}, {6, 8, 12, 10}, {9, 10, 12, 11}}},
           kGrisMedio);
  t.solido({{{13, 14, 18, 17}, {14, 16, 20, 18}, {16, 15, 19, 20}, {15, 13, 17, 19}, {}, {}}}, kGrisMedio);
  t.solido({{{17, 18, 21, 0}, {18, 20, 21, 0}, {20, 19, 21, 0}, {19, 17, 21, 0}, {}, {}}}, kGrisMedio);
  t.solido({{{1, 3, 4, 2}, {1, 2, 23, 22}, {2, 4, 25, 23}, {4, 3, 24, 25}, {1, 22, 24, 3}, {22, 23, 25, 24}}},
           kMarronOscuro);

  view3d::MCajaCentro();
  const double drop = p.HS + p.HP;
  for (int k = 1; k <= n.puntos; ++k) t.mueve(k, t.coordenada(k, 1), t.coordenada(k, 2), t.coordenada(k, 3) - drop);

  view3d::Interaccion& in = view3d::INTERACCION;
  in.ModeloSolido = 1;
  in.OcultarPartes = 1;
  in.Iluminacion = 1;
  in.Transparencia = 1;
}

}  // namespace problems
