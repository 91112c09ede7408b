/*
 * Computes the vertices and normals of cylinders, disks and spheres and stores them without
 * drawing anything. A shape works in its own coordinates and hands its points to vertice, which
 * applies the top matrix of pila_ and appends the result to cuerpo_, where each primitive records
 * its range. Transform and colour are state read while a shape is written, so they have to be set
 * before it and leave stored vertices as they are. Shapes called one after another add to the same
 * body.
 */
#include "view3d/tessellation.hpp"

#include <cmath>

namespace view3d {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kCache = 240;  // the most slices a quadric is cut in

}  // namespace

Teselador::Teselador() {
  Matriz identidad{};
  identidad[0] = identidad[5] = identidad[10] = identidad[15] = 1.0;
  pila_.push_back(identidad);
}

void Teselador::multiplica(const Matriz& m) {
  // Copied, because r overwrites the same matrix while the products still need the old values.
  const Matriz a = pila_.back();
  Matriz& r = pila_.back();
  for (int c = 0; c < 4; ++c)
    for (int f = 0; f < 4; ++f) {
      double s = 0.0;
      // The new matrix multiplies from the right, so the transform given last acts first: after
      // traslada(1, 0, 0) and gira(90, 0, 0, 1), the point (1, 0, 0) turns to (0, 1, 0) and then
      // moves to (1, 1, 0).
      for (int k = 0; k < 4; ++k) s += a[static_cast<std::size_t>(k * 4 + f)] * m[static_cast<std::size_t>(c * 4 + k)];
      r[static_cast<std::size_t>(c * 4 + f)] = s;
    }
}

void Teselador::traslada(float x, float y, float z) {
  Matriz m{};
  m[0] = m[5] = m[10] = m[15] = 1.0;
  m[12] = x;
  m[13] = y;
  m[14] = z;
  multiplica(m);
}

void Teselador::gira(float grados, float x, float y, float z) {
  const double len = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z);
  // A zero axis has no direction and would divide by zero, so the call is ignored. Other axes are
  // scaled to length 1, which the matrix below needs.
  if (len == 0.0) return;
  const double ux = x / len, uy = y / len, uz = z / len;
  const double a = grados * kPi / 180.0, c = std::cos(a), s = std::sin(a), t = 1.0 - c;
  Matriz m{};
  m[0] = t * ux * ux + c;
  m[1] = t * ux * uy + s * uz;
  m[2] = t * ux * uz - s * uy;
  m[4] = t * ux * uy - s * uz;
  m[5] = t * uy * uy + c;
  m[6] = t * uy * uz + s * ux;
  m[8] = t * ux * uz + s * uy;
  m[9] = t * uy * uz - s * ux;
  m[10] = t * uz * uz + c;
  m[15] = 1.0;
  multiplica(m);
}

void Teselador::guarda() { pila_.push_back(pila_.back()); }

void Teselador::recupera() {
  // The last matrix stays, so a call without a matching guarda does nothing and back() keeps an
  // element to return.
  if (pila_.size() > 1) pila_.pop_back();
}

void Teselador::normal(float x, float y, float z) { normal_ = {x, y, z}; }

void Teselador::empieza(GLenum modo) {
  PrimitivaCuerpo p;
  p.modo = modo;
  // Copied at the start, so a later color() reaches only primitives begun after it.
  p.rgba = rgba_;
  p.primero = static_cast<int>(cuerpo_.vertices.size());
  cuerpo_.primitivas.push_back(p);
}

void Teselador::vertice(float x, float y, float z) {
  const Matriz& m = pila_.back();
  VerticeNormal v{};
  for (std::size_t f = 0; f < 3; ++f) {
    v[f] = static_cast<float>(m[f] * x + m[4 + f] * y + m[8 + f] * z + m[12 + f]);
    // The transform is rigid: the normal turns with its rotation.
    v[3 + f] = static_cast<float>(m[f] * normal_[0] + m[4 + f] * normal_[1] + m[8 + f] * normal_[2]);
  }
  cuerpo_.vertices.push_back(v);
  // Counts into the primitive begun last, so empieza has to come first.
  ++cuerpo_.primitivas.back().cuenta;
}

// Nothing is left to close, since vertice keeps the count as it goes.
void Teselador::termina() {}

void Teselador::cilindro(double r1, double r2, double h, int slices, int stacks) {
  // The ring needs one entry more than its slices to close, so 240 entries allow 239 slices.
  if (slices >= kCache) slices = kCache - 1;
  if (slices < 2 || stacks < 1 || r1 < 0.0 || r2 < 0.0 || h < 0.0) return;
  std::array<float, kCache> sinc{}, cosc{}, sinn{}, cosn{};
  const float delta = static_cast<float>(r1 - r2);
  const float length = static_cast<float>(std::sqrt(static_cast<double>(delta) * delta + h * h));
  if (length == 0.0f) return;
  // ratio and zn tilt the unit normal with the side: radii 5 and 2 with height 4 give delta 3 and
  // length 5, so 0.8 outwards and 0.6 along z.
  const float ratio = static_cast<float>(h / length);
  const float zn = delta / length;
  for (int i = 0; i < slices; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const auto angle = static_cast<float>(2 * kPi * i / slices);
    sinn[k] = static_cast<float>(ratio * std::sin(angle));
    cosn[k] = static_cast<float>(ratio * std::cos(angle));
    sinc[k] = static_cast<float>(std::sin(angle));
    cosc[k] = static_cast<float>(std::cos(angle));
  }
  const auto s = static_cast<std::size_t>(slices);
  // The closing entry repeats the first exactly, so the seam has no gap from rounding.
  sinc[s] = sinc[0];
  cosc[s] = cosc[0];
  sinn[s] = sinn[0];
  cosn[s] = cosn[0];
  auto height = [&](int j) { return static_cast<float>(j * h / stacks); };
  auto radius = [&](int j) { return static_cast<float>(r1 - delta * (static_cast<float>(j) / static_cast<float>(stacks))); };
  if (!lineas_) {
    for (int j = 0; j < stacks; ++j) {
      const float zl = height(j), zh = height(j + 1), rl = radius(j), rh = radius(j + 1);
      empieza(GL_QUAD_STRIP);
      // Sine goes to x and cosine to y, so the ring starts on the y axis and runs clockwise seen
      // from +z. Low point before high then makes the quads counter-clockwise from outside. With 8
      // slices a strip has 18 vertices.
      for (std::size_t i = 0; i <= s; ++i) {
        normal(sinn[i], cosn[i], zn);
        vertice(rl * sinc[i], rl * cosc[i], zl);
        vertice(rh * sinc[i], rh * cosc[i], zh);
      }
      termina();
    }
    return;
  }
  // Lines: the rings at each height, then the lines along the length.
  for (int j = 0; j <= stacks; ++j) {
    const float zl = height(j), rl = radius(j);
    empieza(GL_LINE_STRIP);
    for (std::size_t i = 0; i <= s; ++i) {
      normal(sinn[i], cosn[i], zn);
      vertice(rl * sinc[i], rl * cosc[i], zl);
    }
    termina();
  }
  // Stops before s, which would repeat the first line.
  for (std::size_t i = 0; i < s; ++i) {
    normal(sinn[i], cosn[i], 0.0f);
    empieza(GL_LINE_STRIP);
    for (int j = 0; j <= stacks; ++j) {
      const float zl = height(j), rl = radius(j);
      vertice(rl * sinc[i], rl * cosc[i], zl);
    }
    termina();
  }
}

void Teselador::disco(double inner, double outer, int slices, int loops) {
  if (slices >= kCache) slices = kCache - 1;
  if (slices < 2 || loops < 1 || outer <= 0.0 || inner < 0.0 || inner > outer) return;
  std::array<float, kCache> sinc{}, cosc{};
  const float delta = static_cast<float>(outer - inner);
  for (int i = 0; i <= slices; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const auto angle = static_cast<float>((kPi * 360.0 / 180.0) * i / slices);
    sinc[k] = static_cast<float>(std::sin(angle));
    cosc[k] = static_cast<float>(std::cos(angle));
  }
  const auto s = static_cast<std::size_t>(slices);
  sinc[s] = sinc[0];
  cosc[s] = cosc[0];
  normal(0.0f, 0.0f, 1.0f);
  int finish = loops;
  // A disk without a hole gets a fan at its centre in place of the innermost loop. With outer 6
  // and 3 loops, the fan reaches radius 2 and the strips cover 6 to 4 and 4 to 2.
  if (inner == 0.0) {
    finish = loops - 1;
    empieza(GL_TRIANGLE_FAN);
    vertice(0.0f, 0.0f, 0.0f);
    const float rl = static_cast<float>(outer - delta * (static_cast<float>(loops - 1) / static_cast<float>(loops)));
    // Runs backwards from s to 0 so that the fan is counter-clockwise seen from +z, the side its
    // normal faces. Testing before the decrement lets the unsigned index reach 0 and stop.
    for (std::size_t i = s + 1; i-- > 0;) vertice(rl * sinc[i], rl * cosc[i], 0.0f);
    termina();
  }
  for (int j = 0; j < finish; ++j) {
    const float rl = static_cast<float>(outer - delta * (static_cast<float>(j) / static_cast<float>(loops)));
    const float rh = static_cast<float>(outer - delta * (static_cast<float>(j + 1) / static_cast<float>(loops)));
    empieza(GL_QUAD_STRIP);
    for (std::size_t i = 0; i <= s; ++i) {
      vertice(rl * sinc[i], rl * cosc[i], 0.0f);
      vertice(rh * sinc[i], rh * cosc[i], 0.0f);
    }
    termina();
  }
}

void Teselador::esfera(double r, int slices, int stacks) {
  if (slices >= kCache) slices = kCache - 1;
  if (stacks >= kCache) stacks = kCache - 1;
  if (slices < 2 || stacks < 2 || r < 0.0) return;
  std::array<float, kCache> sa{}, ca{}, sb{}, cb{}, snb{}, cnb{};
  for (int i = 0; i < slices; ++i) {
    const auto angle = static_cast<float>(2 * kPi * i / slices);
    sa[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(angle));
    ca[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(angle));
  }
  for (int j = 0; j <= stacks; ++j) {
    const auto k = static_cast<std::size_t>(j);
    const auto angle = static_cast<float>(kPi * j / stacks);
    // snb and cnb are kept without the radius, as unit normals, beside the scaled positions in sb
    // and cb.
    snb[k] = static_cast<float>(std::sin(angle));
    cnb[k] = static_cast<float>(std::cos(angle));
    sb[k] = static_cast<float>(r * std::sin(angle));
    cb[k] = static_cast<float>(r * std::cos(angle));
  }
  const auto s = static_cast<std::size_t>(slices);
  const auto t = static_cast<std::size_t>(stacks);
  // The poles close to a point.
  sb[0] = 0.0f;
  sb[t] = 0.0f;
  sa[s] = sa[0];
  ca[s] = ca[0];
  const auto R = static_cast<float>(r);
  // The ends as fans, round from the poles.
  normal(sa[0] * snb[0], ca[0] * snb[0], cnb[0]);
  empieza(GL_TRIANGLE_FAN);
  vertice(0.0f, 0.0f, R);
  for (std::size_t i = s + 1; i-- > 0;) {
    normal(sa[i] * snb[1], ca[i] * snb[1], cnb[1]);
    vertice(sb[1] * sa[i], sb[1] * ca[i], cb[1]);
  }
  termina();
  normal(sa[t] * snb[t], ca[t] * snb[t], cnb[t]);
  empieza(GL_TRIANGLE_FAN);
  vertice(0.0f, 0.0f, -R);
  for (std::size_t i = 0; i <= s; ++i) {
    normal(sa[i] * snb[t - 1], ca[i] * snb[t - 1], cnb[t - 1]);
    vertice(sb[t - 1] * sa[i], sb[t - 1] * ca[i], cb[t - 1]);
  }
  termina();
  // The two fans take the first and last stack, so 4 stacks leave 2 strips here, and 2 stacks
  // leave none because the fans meet at the equator.
  for (std::size_t j = 1; j + 1 < t; ++j) {
    empieza(GL_QUAD_STRIP);
    for (std::size_t i = 0; i <= s; ++i) {
      normal(sa[i] * snb[j + 1], ca[i] * snb[j + 1], cnb[j + 1]);
      vertice(sb[j + 1] * sa[i], sb[j + 1] * ca[i], cb[j + 1]);
      normal(sa[i] * snb[j], ca[i] * snb[j], cnb[j]);
      vertice(sb[j] * sa[i], sb[j] * ca[i], cb[j]);
    }
    termina();
  }
}

}  // namespace view3d
