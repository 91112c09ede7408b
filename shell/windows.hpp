// The windows of the program (module Mp_Ventanas): the main window, the
// layouts that split it into model, text and function panes, the free
// arrangement of child windows, their titles, and the stand-alone warnings
// and problem-surface windows.
//
// A layout code names the arrangement ("M", "MVTM", "MVT2M", "MHMT",
// "MHMT2", "TMTTT", "OPT_PMNL", "OPT_AG", "OPT_ISO").  Positions and sizes
// handed to the toolkit are its units 0..9999 of the parent's client area
// unless a routine says pixels.  Window handles are the toolkit's; -1 marks
// a window that is not open.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace shell {

// Window counts, layout codes, screen size and the status-bar parts.
struct ControlGen {
  std::string ConfVentIni = "M       ";  // initial layout code, 8 characters
  std::string ConfVent = "M       ";     // current layout code, 8 characters
  int ModoSplit = 1;           // 1: layouts are built by splitting the main window
  int VentanaAbierta = 0;      // the main window has been sized and opened once
  int iMFlag = 1, iMCount = 1;  // model windows in use, and how many
  int iFFlag = 0, iFCount = 0;  // function windows
  int iFFlagAbrir = 0;          // function-window flag to take when they open again
  int iTFlag = 0;               // text windows in use (their list and count: core::VENTANAS_EDICION)
  int iTFlagAbrir = 0;          // text-window flag to take when they open again
  int VentMensajesAbierta = 0;  // the messages text window is open
  int PrimeraLineaMensajes = 1; // the next message line is its first
  int AnchoPantalla = 0, AltoPantalla = 0;  // screen, pixels
  float EscalaX = 1.0f, EscalaY = 1.0f, Escala = 1.0f;  // width/1024, height/768, mean
  int NPartesBarra = 6;         // parts of the status bar
};
inline ControlGen CONTROL_GEN;

inline constexpr int kMaxModelo = 4;
inline constexpr int kMaxFunciones = 12;
inline constexpr int kMaxTextos = 4;

// A rectangle of the free arrangement.
struct Rect {
  int x = 0, y = 0, ancho = 0, alto = 0;
};

// Window handles and the measures of the main window.
struct Ventanas {
  std::array<int, kMaxModelo> ihModelo{-1, -1, -1, -1};  // 1: the model window of the layouts
  std::array<int, kMaxFunciones> ihFunciones{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int ihAvisos = -1;                                     // the warnings window

  // Main window, pixels: client size, screen positions of the outer and of
  // the client top-left corners, left border, the frame borders of a child
  // window, and the frame allowance of the layouts (0.345 of the top band).
  int AnchoCliente = 0, AltoCliente = 0;
  int xExterior = 0, yExterior = 0, xCliente = 0, yCliente = 0;
  int BordeIzq = 0;
  int BordeH = 0, BordeV = 0;    // pixels
  int BordeHU = 0, BordeVU = 0;  // units
  int Banda = 0, BandaU = 0;     // frame allowance, pixels and units
  int UnidadesX = 9999, UnidadesY = 9999;
  std::array<float, 2> FactorZoom{1.0f, 1.0f};  // zoom factors of the model windows

  // Free arrangement (SizeVentana), pixels and units.
  std::array<Rect, kMaxModelo> rModelo{}, rModeloU{};
  std::array<Rect, kMaxFunciones> rFunciones{}, rFuncionesU{};
  std::array<Rect, kMaxTextos> rTextos{}, rTextosU{};
  int AvisosAncho = 4500;  // largest extent of the warnings window, units of the width
};
inline Ventanas VENTANAS;

// Window flags, menus, icons and toolbars of the layouts.
inline constexpr int kFlagsPrincipal = 167;
inline constexpr int kFlagsSonda = 151;
inline constexpr int kFlagsModeloM = 18;
inline constexpr int kFlagsAvisos = 391;
inline constexpr int kFlagsSuperficie = 519;
inline constexpr int kMenuInicio = 30006;
inline constexpr int kIconoPrincipal = 2001, kIconoModelo = 2002, kIconoFunciones = 2003,
                     kIconoTextos = 2004;
inline constexpr int kBarraTextos = 30105;
inline constexpr int kEstiloDividido = 1024;  // function panes and panes split again
inline constexpr int kEstiloTexto = 32;       // text panes that carry the text toolbar

// Reset of the window state: measures the screen, split mode on, the main
// window not yet opened, layout "M", one model window, no function or text
// windows (no editor windows counted, no text panes), 6 status-bar parts, no
// warnings window.
void IniControlGeneral();

// Opens the main window the first time (10 %, 5 % of the screen, 80 % by
// 80 %, menu 30006, flags 167, cleared to "FondoVM", icon 2001), sets the
// first menu states and lays the status bar out.
void PreparaVentanaPrincipal();

// Screen size in pixels and the scale: width/1024, height/768, their mean.
void EscalaPantalla();

// Measures the main window (client size, corners, left border, frame
// allowance) and, with a probe child window, the frame borders of a child;
// resets the two model zoom factors.
void MideVentanaPrincipal();

// Builds the layout of the current code; an unknown code gives an error
// notice and no panes.  Menus and toolbars are refreshed in every case.
// 0 when the layout was built, 1 for an unknown code.
int ConfVentanas_RZK();

// Opens the windows of a kind ("TODO", "MVTM", ...): with the split mode on
// the whole layout is built (ConfVentanas_RZK).  0 done, 1 failure.
int AbreVentanas(std::string_view kind);

// Closes the child windows of a kind: "TODO" all, "MODE" model, "FUNC"
// function, "TEXT" text windows (the text panes and the free editor
// windows), "AVIS" the warnings window.  Handles become -1, counts stay.
// Always returns 1.
int CierraVentanas(std::string_view kind);

// Standard rectangles of the free arrangement over the main window's client
// area, for a kind ("TODO", "MODE", "FUNC").  1 done; 0 (and a message box)
// when the number of model or function windows has no arrangement.
int SizeVentana(std::string_view kind);

// Window titles: "VMARCO" the main window, "VHIJAS" the child windows,
// "TODAS" both (upper-cased).
void TitulosVentanas(std::string_view mode);

// Opens the warnings window "Avisos" (flags 391) near the upper left of the
// main window; does nothing when it is already open.
void VentanaAvisos();

// Opens "Ventana de la superficie del problema" (flags 519) at (50, 100),
// 700 x 700 pixels, cleared to "FondoF"; its handle in handle (-1 failed).
void VentanaSuperficie(int& handle);

// Selects a window and clears it to the colour of COLORES entry `colour`.
void LimpiaVentana(int window, int colour);

// The title text of the main window for the current problem.
std::string titulo_principal();

}  // namespace shell
