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
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit.hpp"

namespace view3d {

// The numbering or labelling sets of one family of texts (node numbers,
// node labels, element numbers, element labels; labels.hpp): how many the
// dialogs defined and the text style of each of the 10 sets: font kind,
// colour, alignment code, size (relative to the drawing area's height) and
// angle (degrees; negative: automatic).  The family's default colour is
// the one IniAtributosDibujo gives every set.
struct FamiliaTextos {
  static constexpr int kConjuntos = 10;
  int Conjuntos = 0;
  std::array<int, kConjuntos> Fuente{3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  std::array<int, kConjuntos> Color{35, 35, 35, 35, 35, 35, 35, 35, 35, 35};
  std::array<int, kConjuntos> Alineacion{-2, -2, -2, -2, -2, -2, -2, -2, -2, -2};
  std::array<float, kConjuntos> Tamano{0.015f, 0.015f, 0.015f, 0.015f, 0.015f,
                                       0.015f, 0.015f, 0.015f, 0.015f, 0.015f};
  std::array<float, kConjuntos> Angulo{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int ColorDefecto = 35;
};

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
  double FactorZoomProyeccion = 1.5;  // the projection's zoom factor (40058 and 4025 put back 1.5)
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
  int RepTensiones = 3;            // stresses of plane elements: 1 element, 2 integration points,
                                   // 3 nodal, 4 element values at the nodes
  int ColoresVertice = 0;          // band polygons take each vertex's own band colour
  float AnchoContorno = 0.42f;     // outline width of polygons
  int FuenteContorno = 0;          // characters as filled outlines instead of bitmaps
  float FactorTamano = 1.0f;       // section size factor
  int NudosEsfericos = 0;          // "Nudos esféricos"
  int FiltroRestricciones = 1;     // restraints shown only as far as the structure type uses them
  int ModeloSolidoAtributo = 0;    // solid model of the display-attributes dialog
  // The colour range (colour_range.hpp): levels L1 .. L(n-2), tolerance,
  // uniform flag, default band order, the last maximum and minimum of each
  // kind, the band colours C1 .. Cn (colour numbers), the legend's width
  // fraction, font and the width it reserved in the last frame.
  std::array<float, 75> Niveles{};
  float Tolerancia = 1.0e-6f;
  int Uniforme = 0;
  int OrdenBandas = 1;
  std::array<std::array<double, 2>, 11> ExtremosTipo{};  // max, min by kind
  std::array<int, 76> ColoresBanda{};                    // C1 at [1]
  float FraccionLeyenda = 0.055f;
  int FuenteLeyenda = 3;
  float AnchoLeyenda = 0.0f;
  // Numbers and labels: node numbers, node labels, element numbers and
  // element labels (labels.hpp), and the colour of the information text.
  std::array<FamiliaTextos, 4> Textos{};
  int ColorTextoInfo = 35;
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
  int Facetas = 12;          // facets round a solid member
  int PilasEsfera = 12;      // stacks of the node spheres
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
  std::array<double, 3> RefX{}, RefY{};    // pointer position of buttons 1..3 at the press or last move
  int ZoomPorEscala = 1;                   // a zoom drag scales (1) or moves the camera (0)
  int MovimientoHabilitado = 0;            // mouse moves were enabled before the press
  // A copy of the transform: azimuth, tilt, tx, ty, tz, sx, sy, sz.
  using Copia = std::array<double, 8>;
  Copia Guardada{0, 0, 0, 0, 0, 1, 1, 1};
  Copia Inicial{0, 0, 0, 0, 0, 1, 1, 1};
};
inline VistaInteractiva VISTA;

// The camera of the model view (camera.hpp reads and writes it): eye,
// viewed point, up vector (length 1), view angle, zoom, framing offsets,
// the picture rectangle x1, x2, y1, y2 with its derived scales and
// offsets, the view mode; and the up axis of the automatic view.
struct Camara {
  std::array<double, 3> Ojo{};
  std::array<double, 3> Motivo{};
  std::array<double, 3> Arriba{0.0, 1.0, 0.0};
  double Angulo = 0.0;
  double Zoom = 0.0;
  std::array<double, 2> Encuadre{};
  std::array<float, 4> Cuadro{0.0f, 1.0f, 0.0f, 1.0f};
  double sx = 0.0, ox = 0.0, sy = 0.0, oy = 0.0;
  int Modo = 0;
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
  float FactorDeformada = 0.0f;   // deformation amplification factor, 0 .. 250 (0 undeformed)
};
inline TipoResul TIPO_RESUL;

// The model area of the current model window (pixels, origin at the lower
// left of the client area): the client size W x H and the area
// [x0, x1] x [y0, y1] = [g, W - g] x [g, H - g], g = 0.0005 (W + H); and the
// margins the overlays of the last frame reserved inside it (the legend at
// the right, the emblem and the text block at the top, a band at the
// bottom), which the frame keeps the model out of.
struct AreaModelo {
  float W = 0, H = 0;
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  float MargenInferior = 0, AltoRotulo = 0, AltoTextos = 0;
};
inline AreaModelo AREA_MODELO;

// What the projection of the last model window left: TamPixel, the world
// length of one pixel at the viewed point; the orthographic box or the
// perspective; the extents of the automatic view and the box it kept last;
// the alpha of member colours (0.8 while transparency is compiled in).
struct Proyeccion {
  double TamPixel = 0.0;
  double Izquierda = 0, Abajo = 0, Cerca = 0, Lado = 0;
  double Fovy = 0, Aspecto = 0, Lejos = 0;
  double E1 = 0, E2 = 0, D = 0;
  std::array<double, 6> CajaGuardada{};
  float Alfa = 0.0f;
};
inline Proyeccion PROYECCION;

// A selection table of nodes or elements (selection.hpp): one row per
// node or element number, four columns stored one after the other:
// 1 selected, 2 the selection before the last update, 3 drawn, 4 the
// numbers of the selected rows packed from row 1 in ascending order.
struct TablaSeleccion {
  bool existe = false;
  int filas = 0;
  std::vector<std::int32_t> v;  // filas x 4
  std::int32_t& at(int row, int column) {
    return v[static_cast<std::size_t>(row - 1) + static_cast<std::size_t>(column - 1) * static_cast<std::size_t>(filas)];
  }
  std::int32_t at(int row, int column) const {
    return v[static_cast<std::size_t>(row - 1) + static_cast<std::size_t>(column - 1) * static_cast<std::size_t>(filas)];
  }
};

// The node and element selection: its scalars and its tables (the current
// ones and the saved copies of the selection and of the drawn set).
struct Seleccion {
  int NudoMostrado = 0;     // node under the pointer (0 none)
  int ElemMostrado = 0;     // element under the pointer (0 none)
  int HaySelNudos = 0;      // the last node update left nodes selected
  int HaySelElems = 0;
  int ModoPalabra = 0;      // pick mode chosen by the menu commands
  TablaSeleccion Nudos, NudosGuardados, Elems, ElemsGuardados;
  // The model-selection dialog starts from the whole model while this is
  // 1; an area selection clears it.
  int LlenadoInicialDialogo = 1;
  // The pick under the pointer (picking.cpp): the names of the last pick
  // and of the one before, the nodes and elements it found, and the shown
  // node and element of the last pick that redrew.
  std::array<int, 10> Nombres{}, NombresPrevios{};
  std::vector<int> NudosPicados, ElemsPicados;
  int NudoPrevio = 0, ElemPrevio = 0;
};
inline Seleccion SELECCION;

// Texts of the model window.
struct TextosModelo {
  std::array<std::string, 10> Lineas;  // information lines, 200 characters each
  std::string NombreModelo = std::string(80, ' ');
  std::string Titulo = "Nuevo";
  // The text of the messages window as it stood after its last line: its
  // last 20,000 characters.
  std::string Mensajes;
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
  // The menu items of the window layouts ("Actualizar").
  std::function<void(std::string_view mode)> ActMenusVentanas;
  // The drawing-mode items ("Actualizar").
  std::function<void(std::string_view mode)> EstadoModeloDibujo;
  // The floating menu's "Cancelar": ends the mouse selection in progress.
  std::function<void()> CancelaSeleccion;
  // The handles of the model windows in table order; none while the model
  // windows are closed.
  std::function<std::vector<int>()> VentanasModelo;
  // Opens the messages window "Avisos" unless it is open: its handle, -1
  // when it cannot be had.
  std::function<int()> VentanaAvisos;
  // Redraws the function windows.
  std::function<void()> DibFunciones;
  // Builds the drawing model of a built-in design problem (IDPU other than
  // "TOEF") from its current design; STATUS 1 on failure.
  std::function<void()> mg_PU;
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
// Model texts: information lines blank, model name blank, title "Nuevo",
// the copy of the messages window empty;
// the table of the free editor windows empty, its last file "Nuevo".
void IniTextosModelo();
// Load-display multiplier back to 1.
void IniEscalaCargas();

// Decodes the key-state word (value2) of a mouse message into the modifier
// flags: -1 leaves them; 32 or more clears them; else bits 16, 8, 4, 2, 1.
void VtM_estadoTeclas(const platform::REGMENSAJE& msg);

}  // namespace view3d
