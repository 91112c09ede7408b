#include "view3d/view_state.hpp"

#include "view3d/camera.hpp"
#include "core/editor_windows.hpp"
#include "core/text.hpp"

namespace view3d {

namespace {

constexpr int kBaseTextSize = 12;
constexpr float kBaseTextHeight = 0.015f;

}  // namespace

void IniInteraccion() {
  INTERACCION = Interaccion{};
  TIPO_RESUL.Tipo = "GEOM";
  TIPO_RESUL.CompEsfuerzo = 1;
  TIPO_RESUL.CompTension = 1;
  if (HOOKS.actMenuBH_SelRaton) HOOKS.actMenuBH_SelRaton("Ini+NoPulsado_Todo");
  platform::set_cursor(0);
}

void IniEstadoDibujo() { ATRIB_DIBUJO = AtribDibujo{}; }

void TamTexto(int size) {
  const float height = static_cast<float>(size) * kBaseTextHeight / static_cast<float>(kBaseTextSize);
  ATRIB_DIBUJO.AlturasTexto.fill(height);
  ATRIB_DIBUJO.TamanoTexto = size;
}

void VtM_iniInteraccion() {
  VISTA.ModoTeclado = 0;
  VISTA.ModoBoton.fill(0);
  VISTA.Pulsado.fill(0);
  VISTA.Arrastrando = 0;
}

void IniSeleccion() {
  // The shown items, the mode word and the flags to 0; the four tables are
  // freed (the next update makes them anew: nothing selected, all drawn).
  SELECCION = Seleccion{};
}

void IniVistaModelo() {
  IniInteraccion();
  IniEstadoDibujo();
  CAMARA.EjeArriba = "????";
  double ux = 0.0, uy = 0.1, uz = 0.0;
  VTM_UP("PONER", ux, uy, uz);
  VtM_iniInteraccion();
  IniSeleccion();
}

void IniTextosModelo() {
  TEXTOS_MODELO.Lineas.fill(std::string(200, ' '));
  TEXTOS_MODELO.NombreModelo = std::string(80, ' ');
  TEXTOS_MODELO.Titulo = "Nuevo";
  TEXTOS_MODELO.Mensajes.clear();
  // The free editor windows' table starts again; the windows themselves
  // belong to the window layout.
  core::EdicionVentanas& e = core::VENTANAS_EDICION;
  e.ArchivosEdicion.fill(core::padded("Nuevo", 256));
  e.VentanaArchivo.fill(-1);
  e.NumArchivosEdicion = 0;
  e.UltimoArchivoEdicion = "Nuevo";
}

void IniEscalaCargas() { ESCALAS.Cargas = 1.0f; }

void VtM_estadoTeclas(const platform::REGMENSAJE& msg) {
  int s = msg.value2;
  if (s == -1) return;
  VistaInteractiva& v = VISTA;
  v.Tecla16 = v.Tecla8 = v.Tecla4 = v.Tecla2 = v.Tecla1 = 0;
  if (s >= 32) return;
  auto take = [&s](int bit) {
    if (s >= bit && s < 2 * bit) {
      s -= bit;
      return 1;
    }
    return 0;
  };
  v.Tecla16 = take(16);
  v.Tecla8 = take(8);
  v.Tecla4 = take(4);
  v.Tecla2 = take(2);
  v.Tecla1 = s == 1 ? 1 : 0;
}

}  // namespace view3d
