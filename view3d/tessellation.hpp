// Bodies of quadrics (cylinders, disks, spheres) tessellated into arrays in
// the primitives, order and normals that GLU's quadrics give them, under a
// transform of their own: a body made once this way is then drawn at many
// places from one array instead of the quadrics being run at each.
#pragma once

#include <GL/gl.h>

#include <array>
#include <vector>

namespace view3d {

// A vertex: position and normal.
using VerticeNormal = std::array<float, 6>;

// One primitive of a body in one colour: the vertices from `primero`,
// `cuenta` of them, drawn as `modo`.
struct PrimitivaCuerpo {
  GLenum modo = GL_TRIANGLES;
  std::array<float, 4> rgba{};
  int primero = 0, cuenta = 0;
};

struct CuerpoTeselado {
  std::vector<VerticeNormal> vertices;
  std::vector<PrimitivaCuerpo> primitivas;
  // The current colour and normal that drawing the body leaves (the normal
  // as last given, before the body's transform).
  std::array<float, 4> rgba_final{};
  std::array<float, 3> normal_final{0.0f, 0.0f, 1.0f};
};

class Teselador {
 public:
  Teselador();
  // The transform of what follows, as glTranslatef, glRotatef and the
  // matrix stack change the modelview matrix.
  void traslada(float x, float y, float z);
  void gira(float grados, float x, float y, float z);
  void guarda();
  void recupera();
  void color(const std::array<float, 4>& rgba) { rgba_ = rgba; }
  void normal(float x, float y, float z);
  // The draw style of the quadrics that follow: GL_FILL (GLU_FILL) or
  // GL_LINE (GLU_LINE; cylinders only).
  void estilo(bool lineas) { lineas_ = lineas; }
  void cilindro(double r1, double r2, double h, int slices, int stacks);
  void disco(double inner, double outer, int slices, int loops);
  void esfera(double r, int slices, int stacks);
  CuerpoTeselado& cuerpo() {
    cuerpo_.rgba_final = rgba_;
    cuerpo_.normal_final = normal_;
    return cuerpo_;
  }

 private:
  using Matriz = std::array<double, 16>;  // column-major, as GL keeps it
  void empieza(GLenum modo);
  void vertice(float x, float y, float z);
  void termina();
  void multiplica(const Matriz& m);

  std::vector<Matriz> pila_;
  std::array<float, 4> rgba_{};
  std::array<float, 3> normal_{0.0f, 0.0f, 1.0f};
  bool lineas_ = false;
  CuerpoTeselado cuerpo_;
};

}  // namespace view3d
