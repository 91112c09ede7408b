// A GLU quadric that lives for one call: made with its draw style, deleted
// when the call ends.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

namespace view3d {

class Cuadrica {
 public:
  explicit Cuadrica(GLenum style) : q_(gluNewQuadric()) { estilo(style); }
  ~Cuadrica() {
    if (q_) gluDeleteQuadric(q_);
  }
  Cuadrica(const Cuadrica&) = delete;
  Cuadrica& operator=(const Cuadrica&) = delete;
  void estilo(GLenum style) const {
    if (q_) gluQuadricDrawStyle(q_, style);
  }
  void cilindro(double r1, double r2, double h, int slices, int stacks) const {
    if (q_) gluCylinder(q_, r1, r2, h, slices, stacks);
  }
  void disco(double inner, double outer, int slices, int loops) const {
    if (q_) gluDisk(q_, inner, outer, slices, loops);
  }
  void esfera(double r, int slices, int stacks) const {
    if (q_) gluSphere(q_, r, slices, stacks);
  }

 private:
  GLUquadric* q_;
};

}  // namespace view3d
