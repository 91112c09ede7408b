/*
 * Keeps the camera record CAMARA behind accessors that store or return one item, chosen by a mode
 * word. A store of zoom or framing ends by storing the picture rectangle again, because
 * PLANO_CUADRO is where the scales and offsets sx, ox, sy and oy are recomputed. The eye, the
 * viewed point, the up vector, the angle and the view mode take no part in those four values.
 * Another mode word goes to one common error path.
 */
#include "view3d/camera.hpp"

#include <cmath>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "view3d/view_state.hpp"

namespace view3d {

namespace {

enum class Modo { Poner, Coger, Otro };

// Only the caller's word is cut to the compared length, so with 5 "PONERLO" counts as "PONER"
// while "PONE" stays short and gives Otro. The min with the word's size keeps the length within a
// short or empty word.
Modo modo(std::string_view word, std::size_t compared = std::string_view::npos) {
  const std::string_view w = compared == std::string_view::npos ? word : word.substr(0, std::min(compared, word.size()));
  if (core::same_text(w, "PONER")) return Modo::Poner;
  if (core::same_text(w, "COGER")) return Modo::Coger;
  return Modo::Otro;
}

void refuse(std::string_view word, std::string_view routine) {
  core::write_list(core::FICHSES.IFERR, {"** ERROR ** Modo ", std::string(word), " no valido"});
  core::ErrorIrrecuperable(routine);
}

void triple(std::string_view word, std::string_view routine, std::array<double, 3>& v, double& x, double& y,
            double& z) {
  switch (modo(word)) {
    case Modo::Poner:
      v = {x, y, z};
      return;
    case Modo::Coger:
      x = v[0];
      y = v[1];
      z = v[2];
      return;
    case Modo::Otro:
      return refuse(word, routine);
  }
}

// Must run after a change of Zoom, Encuadre or Cuadro, since the four results are stored and not
// worked out on reading. With x from 100 to 500, zoom 2 and fx 10, sx is 2/400 = 0.005 and ox is
// 10 + 100/2 = 60.
void derive() {
  Camara& c = CAMARA;
  const auto& q = c.Cuadro;
  c.sx = c.Zoom / static_cast<double>(q[1] - q[0]);
  c.ox = c.Encuadre[0] + static_cast<double>(q[0]) / c.Zoom;
  c.sy = c.Zoom / static_cast<double>(q[3] - q[2]);
  c.oy = c.Encuadre[1] + static_cast<double>(q[2]) / c.Zoom;
}

}  // namespace

void VTM_CAMARA(std::string_view mode, double& x, double& y, double& z) {
  triple(mode, "VTM_CAMARA", CAMARA.Ojo, x, y, z);
}

void VTM_MOTIVO(std::string_view mode, double& x, double& y, double& z) {
  triple(mode, "VTM_MOTIVO", CAMARA.Motivo, x, y, z);
}

void VTM_UP(std::string_view mode, double& x, double& y, double& z) {
  Camara& c = CAMARA;
  switch (modo(mode)) {
    case Modo::Poner: {
      const double len = std::sqrt(x * x + y * y + z * z);
      c.Arriba = {x, y, z};
      if (len == 0.0) {
        core::write_list(core::FICHSES.IFERR, {"** ERROR ** Vector vertical nulo (", x, y, z, ") no valido"});
        core::ErrorIrrecuperable("VTM_UP");
        return;
      }
      // Reached only with a length other than 0, so there is no 0/0. (0, 3, 4) has length 5 and is
      // kept as (0, 0.6, 0.8); the caller's own x, y, z stay undivided.
      c.Arriba = {x / len, y / len, z / len};
      return;
    }
    case Modo::Coger:
      x = c.Arriba[0];
      y = c.Arriba[1];
      z = c.Arriba[2];
      return;
    case Modo::Otro:
      return refuse(mode, "VTM_UP");
  }
}

void VTM_ANGULO(std::string_view mode, double& a) {
  switch (modo(mode, 5)) {
    case Modo::Poner:
      CAMARA.Angulo = a;
      return;
    case Modo::Coger:
      a = CAMARA.Angulo;
      return;
    case Modo::Otro:
      return refuse(mode, "VTM_ANGULO");
  }
}

void VTM_ZOOM(std::string_view mode, double& z) {
  switch (modo(mode, 5)) {
    case Modo::Poner: {
      // The zoom divides in derive(), so zero and negative values are turned away here and the
      // former zoom stays in force.
      if (z <= 0.0) {
        const std::string text = core::fmt("('Zoom no valido (',G14.6,')')", {z});
        core::AVISOS_C("ATENCION", std::span<const std::string>(&text, 1), static_cast<int>(text.size()), 1);
        return;
      }
      // The rectangle is read and stored again unchanged: the store is what makes derive() run
      // with the new zoom.
      float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
      PLANO_CUADRO("COGER", x1, x2, y1, y2);
      CAMARA.Zoom = z;
      PLANO_CUADRO("PONER", x1, x2, y1, y2);
      return;
    }
    case Modo::Coger:
      z = CAMARA.Zoom;
      return;
    case Modo::Otro:
      return refuse(mode, "VTM_ZOOM");
  }
}

void VTM_ENCUADRE(std::string_view mode, double& fx, double& fy) {
  switch (modo(mode)) {
    case Modo::Poner: {
      float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
      // Same round trip as in VTM_ZOOM: ox and oy contain the framing offsets and would stay at
      // the old ones without the second call.
      PLANO_CUADRO("COGER", x1, x2, y1, y2);
      CAMARA.Encuadre = {fx, fy};
      PLANO_CUADRO("PONER", x1, x2, y1, y2);
      return;
    }
    case Modo::Coger:
      fx = CAMARA.Encuadre[0];
      fy = CAMARA.Encuadre[1];
      return;
    case Modo::Otro:
      return refuse(mode, "VTM_ENCUADRE");
  }
}

void PLANO_CUADRO(std::string_view mode, float& x1, float& x2, float& y1, float& y2) {
  switch (modo(mode)) {
    case Modo::Poner:
      CAMARA.Cuadro = {x1, x2, y1, y2};
      derive();
      return;
    case Modo::Coger:
      x1 = CAMARA.Cuadro[0];
      x2 = CAMARA.Cuadro[1];
      y1 = CAMARA.Cuadro[2];
      y2 = CAMARA.Cuadro[3];
      return;
    case Modo::Otro:
      return refuse(mode, "PLANO_CUADRO");
  }
}

void VtM_modo(std::string_view mode, int& m) {
  switch (modo(mode)) {
    case Modo::Poner:
      CAMARA.Modo = m;
      return;
    case Modo::Coger:
      m = CAMARA.Modo;
      return;
    case Modo::Otro:
      return refuse(mode, "VtM_modo");
  }
}

}  // namespace view3d
