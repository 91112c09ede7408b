#include "view3d/layers.hpp"

#include <GL/gl.h>

#include <initializer_list>

#include "core/colors.hpp"
#include "core/pool.hpp"
#include "core/text.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/view_state.hpp"
#include "view3d/views.hpp"

namespace view3d {

namespace {

void empty_lists(std::initializer_list<unsigned> lists) {
  for (unsigned l : lists) {
    glNewList(l, GL_COMPILE);
    glEndList();
  }
}

// The kinds whose bars the diagram stands for.
bool diagram_kind(std::string_view kind) {
  for (std::string_view k : {"REST", "REAC", "PROP", "FUNU", "GEOM"})
    if (core::same_text(kind, k)) return false;
  return true;
}

}  // namespace

void RepCargas() { empty_lists({kListaCargas}); }

void RepDiagramas(std::string_view) {
  glNewList(kListaDiagramas, GL_COMPILE);
  const AtribDibujo& a = ATRIB_DIBUJO;
  const bool on = a.DiagColores != 0 || a.DiagLineal != 0 || a.DiagSolido != 0;
  const int lines = MODELO_GRAFICO.NumLineas;
  int pl = 0, pc = 0, pi = 0;
  if (on && lines > 0 && diagram_kind(MODELO_GRAFICO.TipoEfectivo) && core::BUSCA("LINS", pl) == 0 &&
      core::BUSCA("CPUN", pc) == 0 && core::BUSCA("ICLI", pi) == 0) {
    // The graduated colours along each bar, from its end values' bands.
    int nf = 0, nc = 0, np = 0, len = 0;
    std::string type;
    core::TAMANO("CPUN", nf, nc, np, type, len);
    const std::int32_t* L = core::IA(pl);
    const std::int32_t* C = core::IA(pi);
    const float* P = core::RA(pc);
    const float width = a.Factores[0] * static_cast<float>(a.FactorLineas);
    for (int j = 0; j < lines; ++j) {
      const int i1 = L[j], i2 = L[j + lines];
      if (i1 < 1 || i2 < 1 || i1 > nf || i2 > nf) continue;
      const Vertice p1{P[i1 - 1], P[i1 - 1 + nf], P[i1 - 1 + 2 * nf]};
      const Vertice p2{P[i2 - 1], P[i2 - 1 + nf], P[i2 - 1 + 2 * nf]};
      VtM_linea(1, C[j], C[j + lines], p1, p2, width);
    }
  }
  glEndList();
}

void SimbolosPuntos(int, int, int colour, float, float x, float y, float z) {
  glPointSize(2.0f);
  color_gl(colour);
  glBegin(GL_POINTS);
  glVertex3f(x, y, z);
  glEnd();
}

bool RepElems3D(int, const Vertice&, const Vertice&, int, float, const std::array<int, 2>&,
                const std::array<float, 2>&) {
  return false;
}

void EjesElementos(int) {}

void EjesGlifo(std::string_view) { empty_lists({kListaEjes}); }

void RepCarasPoligonos(int, int, int, std::span<const float>, std::span<const int>, std::span<const int>) {}

}  // namespace view3d
