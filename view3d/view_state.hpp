// The state of the 3-D model view that lives for the whole run: the drawing
// attributes ATRIB_DIBUJO, the interaction state of the model view (drawing
// modes, mouse-interaction modes), the interactive view transform of the
// model window, the camera's up vector, the quantity shown TIPO_RESUL, the
// selection scalars, the model texts and the symbol-size multipliers; with
// the resets that the start-up and every load run.
//
// The menu commands change these fields between resets; the menu and toolbar
// state, the message handling and the drawing read them.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/toolkit.hpp"

namespace view3d {

// Drawing attributes (reset by IniEstadoDibujo); the command that toggles a
// switch stands beside it.
struct AtribDibujo {
  int Cargas = 1;                  // loads drawn (40300)
  int Restricciones = 1;           // restraints (40125)
  int Valores = 1, Valores2 = 0;   // value labels (40336)
  int DiagColores = 0;             // graduated-colour line diagrams (40263)
  int DiagSolido = 0;              // solid diagrams (40297)
  int DiagLineal = 0;              // line diagrams (40299)
  int MallaPuntos = 0;             // 2-D point grid (40023)
  int EjesModelo = 0;              // global axes (40245)
  int EjesElementos = 0;           // element axes (40252)
  int MallaElementos = 0;          // finite-element mesh (40141)
  int Implosion = 0;               // imploded mesh (40332)
  float FactorImplosion = 0.1f;    // shrink factor of the imploded mesh
  int NumerarNudos = 0;            // 4005
  int NumerarBarras = 0;           // 4003
  int NumerarElementosFinitos = 0; // 4006
  int EtiquetarNudos = 0;          // 4010
  int EtiquetarElementos = 0;      // 4009
  int EtiquetarElementosFinitos = 0;  // 4011
  int SolidoBordes = 0;            // edges of the solid model (40237)
  int RangoColores = 0;            // colour range legend (40250)
  int PaletaGrises = 0;            // grey palette (40328)
  int ColoresSuavizados = 0;       // smoothed colours (40331)
  int Deformada = 0;               // deformed structure (40116)
  int Indeformada = 0;             // undeformed structure (40123)
  int Nudos3D = 0;                 // nodes drawn in 3-D (4027)
  int PicksVisibles = 0;           // hover picks of nodes and elements (40290)
  int ProyeccionOrtogonal = 1;     // orthogonal projection (40160); conical otherwise
  float EscalaPerfiles = 1.0f;     // profile scale (40312, 40315, 40334)
  int EstadoCarga = 0;             // load state shown (40180, 40206, 4024)
  int PropiedadSeccion = 0;        // section property shown (40155)
  int PropiedadMaterial = 0;       // material property shown (40168)
  std::string TipoVista = "GEOM";  // display kind, 4 characters
  std::string NombreVista = "Vista???    ";  // current view name, 12 characters
  int NumColores = 75;             // colours of the colour range
  int TamanoTexto = 12;            // text size of the labels
  std::array<float, 6> AlturasTexto{0.015f, 0.015f, 0.015f, 0.015f, 0.015f, 0.015f};
  // Fixed values of the drawing.
  std::string NombreEstructura = "Est???  ";  // 8 characters
  float EscalaCargasNudos = 1.5f;     // node loads, self-weight, thermal loads, nodal forces
  float EscalaCargasElementos = 1.5f; // element loads
  std::array<float, 8> Factores{1.4f, 1.4f, 1.75f, 1.75f, 0.42f, 2.8f, 0.055f, 0.02f};
  int AlineacionTexto = -2;        // text alignment code
  float AnguloTexto = -1.0f;       // text angle code
  int ModoRango = 3;               // colour-range mode
  // Colours of the drawing layers, COLORES numbers.
  std::array<int, 9> ColoresCapas{5, 7, 19, 1, 20, 18, 6, 15, 37};
  int FactorLineas = 1;            // global line-width factor
  int DobleBuffer = 1;             // double buffering
  int MapaMemoria = 0;             // rendering into a memory bitmap
};
inline AtribDibujo ATRIB_DIBUJO;

// Interaction state of the model view (reset by IniInteraccion).
struct Interaccion {
  int OcultarPartes = 1;     // hidden-part removal (40069)
  int Iluminacion = 0;       // lighting (40161)
  int Transparencia = 0;     // transparency (40165)
  int ModeloLineal = 1;      // drawing model "Lineal" (40163)
  int ModeloAlambrico = 0;   // "Alámbrico" (40162)
  int ModeloPuntos = 0;      // "Puntos" (40152)
  int ModeloSolido = 0;      // "Sólido" (40209)
  int RotacionDinamica = 0;  // 40102
  int TraslacionDinamica = 0;  // 40106
  int ZoomDinamico = 0;      // 40104
  int ZoomVentana = 0;       // window-zoom mode (40070)
  int SeleccionPuntero = 0;  // hover pick (40290)
  int SeleccionVentana = 0;  // selection by window (40261)
  int ModoSeleccion = 0;     // a selection mode is on (40261, 40290)
  int SoloSeleccionados = 0; // show only the selected (40294)
  int NombresNudos = 0;      // picking names the nodes
  int NombresElementos = 0;  // picking names the elements
  int RenderSeleccion = 0;   // a frame of a pick: the model only
  int Regenerar = 0;         // the next preprocess rebuilds with the deformation
  int Reencuadrar = 0;       // the next frame re-frames the view
  int SombreadoSuave = 1;    // smooth shading
  int RecalcularCaja = 1;    // the drawing model recomputes its box
  int ContadorInteraccion = 0;  // steps of the interaction in progress
  std::string FormaSeleccion = "Rectangular ";  // "Rectangular" or "Eliptica", 12 characters
  int TamSimbolo1 = 12, TamSimbolo2 = 12;  // sizes of the point and 3-D element drawing
};
inline Interaccion INTERACCION;

// The interactive transform of the model window and the mouse state.
struct VistaInteractiva {
  double Azimut = 0.0, Inclinacion = 0.0;  // degrees
  double tx = 0.0, ty = 0.0, tz = 0.0;     // translation; tz the camera distance, negative
  double sx = 1.0, sy = 1.0, sz = 1.0;     // the three view scale factors
  int ModoTeclado = 0;                     // 0 none, 1 rotate, 2 pan, 3 zoom, 4..6 scale x, y, z
  std::array<int, 3> ModoBoton{};          // drag mode of buttons 1..3 (1 rotate, 2 pan, 3 zoom)
  std::array<int, 3> Pulsado{};            // buttons 1..3 held
  int Arrastrando = 0;                     // a drag of a dynamic mode is in progress
  // Modifier flags decoded from the key-state word: values 16, 8, 4, 2, 1.
  int Tecla16 = 0, Tecla8 = 0, Tecla4 = 0, Tecla2 = 0, Tecla1 = 0;
};
inline VistaInteractiva VISTA;

// Camera items set by the initial view.
struct Camara {
  std::array<double, 3> Arriba{0.0, 1.0, 0.0};  // up vector, length 1
  std::string EjeArriba = "????";               // up axis of the automatic view; "????" none yet
};
inline Camara CAMARA;

// The quantity the model view shows.
struct TipoResul {
  std::string Tipo = "GEOM";      // "GEOM", "PROP", "MATE", "DESP", "FUNU", "REAC", "ESFU", "TENS", "REST"
  int CompDesplazamiento = 0;     // 0 |D|, 1..6
  int CompFuerzaNudo = 1;
  int CompReaccion = 1;
  int CompEsfuerzo = 1;           // 1..6 N, Vy, Vz, T, My, Mz; 7..12 the same
  int CompTension = 1;
  int CompRestriccion = 1;
};
inline TipoResul TIPO_RESUL;

// Scalars of the node and element selection.
struct Seleccion {
  int NudoMostrado = 0;     // node under the pointer (0 none)
  int ElemMostrado = 0;     // element under the pointer (0 none)
  int HaySelNudos = 0;      // the last node update left nodes selected
  int HaySelElems = 0;
  int ModoPalabra = 0;      // pick mode chosen by the menu commands
};
inline Seleccion SELECCION;

// Texts of the model window.
struct TextosModelo {
  std::array<std::string, 10> Lineas;  // information lines, 200 characters each
  std::string NombreModelo = std::string(80, ' ');
  std::string Titulo = "Nuevo";
};
inline TextosModelo TEXTOS_MODELO;

// User multipliers of the symbol sizes (base 1.0).
struct EscalasSimbolos {
  float Cargas = 1.0f;
  float Diagramas = 1.0f;
  float FuerzasNudos = 1.0f;
};
inline EscalasSimbolos ESCALAS;

// Routines of the program above the model view that its resets call; the
// shell installs them at start-up.  An empty hook does nothing.
struct Hooks {
  std::function<void(std::string_view mode)> actMenuBH_SelRaton;
};
inline Hooks HOOKS;

// ---- resets ------------------------------------------------------------------

// Interaction state to its start values, the mouse items of the menus and
// toolbars released ("Ini+NoPulsado_Todo"), the arrow cursor; the quantity
// shown "GEOM" with component 1.
void IniInteraccion();
// Drawing attributes to their defaults (text size 12, every height 0.015).
void IniEstadoDibujo();
// Text size of the labels: every text height becomes size * 0.015 / 12.
void TamTexto(int size);
// Initial view of a new model: IniInteraccion, IniEstadoDibujo, no up axis,
// up vector (0, 1, 0), VtM_iniInteraccion, IniSeleccion.
void IniVistaModelo();
// Keyboard mode, button modes, pressed and dragging flags to 0.
void VtM_iniInteraccion();
// Empties the node and element selection.
void IniSeleccion();
// Model texts: information lines blank, model name blank, title "Nuevo";
// the table of the free editor windows empty, its last file "Nuevo".
void IniTextosModelo();
// Load-display multiplier back to 1.
void IniEscalaCargas();

// Decodes the key-state word (value2) of a mouse message into the modifier
// flags: -1 leaves them; 32 or more clears them; else bits 16, 8, 4, 2, 1.
void VtM_estadoTeclas(const platform::REGMENSAJE& msg);

}  // namespace view3d
