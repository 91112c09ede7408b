// The entry of the model view: a redraw rebuilds the drawing model and
// draws every model window layer by layer.
#include "view3d/model_view.hpp"

#include <GL/gl.h>
#include <GL/glu.h>

#include <string>

#include "core/colors.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"
#include "platform/toolkit.hpp"
#include "view3d/colour_range.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/frame.hpp"
#include "view3d/layers.hpp"
#include "view3d/members.hpp"
#include "view3d/primitives.hpp"
#include "view3d/view_state.hpp"
#include "view3d/views.hpp"

namespace view3d {

namespace {

void status(std::string_view text) { core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO", text, 0); }

bool general_model() { return core::same_text(input::ParamsCP.IDPU, "TOEF"); }

// A redraw asked for while a frame is being drawn (the message pump runs
// inside the compile of the model list) waits until that frame is done:
// a list cannot be opened inside another.
struct Dibujando {
  int depth = 0;
  bool refresh = false, draw = false;
};
Dibujando drawing;

// The window whose frame the layer lists hold, and its client size then;
// -1 when they hold none that can be drawn again.
struct ListasDibujadas {
  int window = -1;
  int width = 0, height = 0;
};
ListasDibujadas listas;

class EnDibujo {
 public:
  EnDibujo() { ++drawing.depth; }
  ~EnDibujo() { --drawing.depth; }
  EnDibujo(const EnDibujo&) = delete;
  EnDibujo& operator=(const EnDibujo&) = delete;
};

// The whole surface of the current window to the background.
void clear_frame() {
  const core::Colores& c = core::COLORES;
  glDisable(GL_SCISSOR_TEST);
  glDrawBuffer(GL_BACK);
  glClearColor(c.rojo[core::kFondoM], c.verde[core::kFondoM], c.azul[core::kFondoM], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void run_deferred() {
  if (drawing.depth != 0) return;
  if (drawing.refresh) {
    drawing.refresh = drawing.draw = false;
    RefrescarModelo();
  } else if (drawing.draw) {
    drawing.draw = false;
    DibujoModelo();
  }
}

}  // namespace

PasadaDibujo::PasadaDibujo() { ++drawing.depth; }

PasadaDibujo::~PasadaDibujo() {
  --drawing.depth;
  run_deferred();
}

bool DibujoEnCurso() { return drawing.depth != 0; }

void IniDibujoModelo() {
  if (general_model()) {
    actSelecNudos("Sel0");
    actSelecElems("Sel0");
  }
  IniAtributosDibujo();
  ModeloGrafico& m = MODELO_GRAFICO;
  m.ModoRango = "AUTO";
  TIPO_RESUL.FactorDeformada = 0.0f;
  TIPO_RESUL.CompEsfuerzo = 1;
  TIPO_RESUL.CompTension = 1;
  ATRIB_DIBUJO.EstadoCarga = 1;
  ATRIB_DIBUJO.Niveles.fill(0.0f);
  m.ColorearValores = 1;
  m.RangoActivo = 1;
  m.Leyes = 0;
  m.GrupoElegido = 0;
  m.ListaElementos.clear();
  m.FactorValores = 1.0f;
  ColoresModelo();
}

void PreprocesoModelo() {
  status("Preproceso del modelo ...");
  Interaccion& in = INTERACCION;
  core::Estado& e = core::ESTADO;
  if (e.ModeloNuevo != 0) {
    in.Reencuadrar = 1;
    if (general_model()) in.RecalcularCaja = 1;
    IniDibujoModelo();
  }
  if (!general_model()) {
    // A built-in design problem draws itself in its current design.
    if (in.Regenerar != 0) in.Reencuadrar = 1;
    core::call_hook(HOOKS.mg_PU);
  } else if (in.Regenerar != 0) {
    if (!core::same_text(input::ParamsAnalisis.TIPAN, "NOLI")) {
      in.Reencuadrar = 1;
      in.RecalcularCaja = 1;
    }
    CreaModeloGrafico();
  } else {
    // The undeformed drawing model; the factor is kept as it is.
    const float factor = TIPO_RESUL.FactorDeformada;
    TIPO_RESUL.FactorDeformada = 0.0f;
    CreaModeloGrafico();
    if (core::STATUS == 0) TIPO_RESUL.FactorDeformada = factor;
  }
  if (e.ModeloNuevo != 0) {
    VtM_vistas("GuardarVistaInicial");
    e.ModeloNuevo = 0;
  }
  status("Fin Preproceso del modelo");
}

void RefrescarModelo() {
  if (drawing.depth != 0) {
    drawing.refresh = true;
    return;
  }
  if (core::ESTADO_MODELO.ModeloCargado == 0 || VentanasModelo().empty()) return;
  const int saved = platform::cursor();
  platform::set_cursor(core::ESTADO.CursorOcupado);
  {
    const EnDibujo guard;
    PreprocesoModelo();
  }
  if (core::STATUS == 0) DibujoModelo();
  platform::set_cursor(saved);
  run_deferred();
}

void DibujoModelo() {
  if (drawing.depth != 0) {
    drawing.draw = true;
    return;
  }
  const std::vector<int> windows = VentanasModelo();
  if (windows.empty()) return;
  listas.window = -1;
  {
    const EnDibujo guard;
    status("Dibujo del modelo ...");
    core::call_hook(HOOKS.ActMenusVentanas, "Actualizar");
    AtribDibujo& a = ATRIB_DIBUJO;
    if (!core::same_text(TIPO_RESUL.Tipo, "GEOM") && a.DiagSolido == 0 && a.DiagLineal == 0 && a.DiagColores == 0)
      a.DiagColores = 1;
    const Interaccion& in = INTERACCION;
    for (int h : windows) {
      if (core::STATUS != 0) break;
      if (SeleccionaVentanaModelo(h) != 0) continue;
      // The layers of a window reach each element and node several times:
      // their kinds and positions are looked up once for all of them.
      const PosicionesRetenidas retained;
      clear_frame();
      const bool overlays = in.RenderSeleccion == 0;
      if (overlays) RotuloModelo();
      VISTASMODEL();
      if (overlays && core::STATUS == 0) {
        RepCargas();
        if (a.NumerarNudos != 0 || in.NombresNudos != 0) MNUMPU("TODO", "NUME");
        if (a.EtiquetarNudos != 0) MNUMPU("TODO", "ETIQ");
        if (a.NumerarBarras != 0 || a.NumerarElementosFinitos != 0 || in.NombresElementos != 0)
          MNUMEL("TODO", "NUME");
        if (a.EtiquetarElementos != 0 || a.EtiquetarElementosFinitos != 0) MNUMEL("TODO", "ETIQ");
        RepDiagramas("Activos");
        MallaPuntos();
        RangoCol();
        TextoVentanaModelo();
      }
      // A layer whose list went without a batch to take its arrays (a map
      // switched off) leaves them to no one.
      LoteSegmentos::suelta_repuesto();
      if (core::STATUS != 0) break;
      guarda_area_ventana(h);
      VtM_pintar(0, -1, 1);
    }
    if (core::STATUS == 0) {
      // The layer lists hold the last window's frame.
      const platform::PixelRect r = platform::client_rect(windows.back());
      listas = {windows.back(), r.width, r.height};
      core::ESTADO.ModeloDibujado = 1;
      core::call_hook(HOOKS.EstadoModeloDibujo, "Actualizar");
      core::call_hook(HOOKS.ActMenusVentanas, "Actualizar");
      status("Fin de Dibujo del modelo");
    }
  }
  run_deferred();
}

void RepintaModelo(int h) {
  const Interaccion& in = INTERACCION;
  const platform::PixelRect r = platform::client_rect(h);
  const bool reuse = drawing.depth == 0 && listas.window == h && listas.width == r.width && listas.height == r.height &&
                     core::ESTADO.ModeloDibujado == 1 && in.Reencuadrar == 0 && in.RenderSeleccion == 0;
  if (!reuse) {
    DibujoModelo();
    return;
  }
  const EnDibujo guard;
  if (SeleccionaVentanaModelo(h) != 0) return;
  clear_frame();
  // The frame of DibujoModelo with the lists it compiled: the overlays
  // drawn again, the 3-D layers called.
  RotuloModelo();
  ProyeccionModelo();
  EstadoGL("Desactivar");
  RangoCol();
  TextoVentanaModelo();
  guarda_area_ventana(h);
  VtM_pintar(0, -1, 1);
}

void DimVentanaModelo(int n) {
  const std::vector<int> windows = VentanasModelo();
  if (n < 1 || n > static_cast<int>(windows.size())) return;
  const int previous = platform::current_window();
  const int h = windows[static_cast<std::size_t>(n - 1)];
  platform::select_window(h);
  const platform::PixelRect r = platform::client_rect(h);
  AreaModelo& m = AREA_MODELO;
  m.W = static_cast<float>(r.width);
  m.H = static_cast<float>(r.height);
  const float g = (m.W + m.H) * 0.001f * 0.5f;
  m.x0 = g;
  m.x1 = m.W - g;
  m.y0 = g;
  m.y1 = m.H - g;
  guarda_area_ventana(h);
  platform::select_window(previous);
}

bool ProyectaPunto(int handle, double x, double y, double z, double& px, double& py) {
  if (SeleccionaVentanaModelo(handle) != 0) return false;
  GLdouble model[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble wz = 0;
  return gluProject(x, y, z, model, projection, viewport, &px, &py, &wz) == GL_TRUE;
}

}  // namespace view3d
