// The settings of the function plots and the loading of a plot's curves.
//
// A function plot (function_plot.hpp) draws curves taken from a
// single-precision table of the pool into one plot area of a function
// window.  Its settings (AjustesFuncion) are set one at a time by plot
// orders (VtF_orden) and stay from one plot to the next until an order or a
// reset (VtF_reinicio) changes them; one set serves every plot and every
// function window.  MFUNDI loads the caller's table into the curve arrays
// of one plot (CurvasFuncion: COFU, TPFU, CPFU, EPFU, NPFU, IPLI, IBAR, CXPC,
// CYPC, made under the owner prefix in force and deleted by the plot).
//
// Tables are "VARFUN" (row = point, column = curve) or "FUNVAR" (row =
// curve, column = point).  The abscissa is the point's place in the point
// list ("ORDEN") or element p of a named single-precision array.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace graphs {

inline constexpr int kLargoTituloF = 80;

struct AjustesFuncion {
  // Titles: 80 characters, blank-padded, with the length sent.
  std::string Rotulo = std::string(kLargoTituloF, ' ');
  std::string EjeX = std::string(kLargoTituloF, ' ');
  std::string EjeY = std::string(kLargoTituloF, ' ');
  int LRotulo = 0, LEjeX = 0, LEjeY = 0;
  // Ranges as given (RANX, RANY) and their modes: "AUTO" from the data,
  // "DADO" as given ("INIC" after a full reset counts as given).
  std::array<float, 2> RangoX{}, RangoY{};
  std::string ModoX = "    ", ModoY = "    ";
  float PasoPedidoX = 0.0f, PasoPedidoY = 0.0f;  // INGX, INGY: > 0 least step, 0 one interval, < 0 automatic
  float FraccionX = 0.0f, FraccionY = 0.0f;      // PORX, PORY: extent of the grid lines
  bool Ejes = false, Funciones = false, Etiquetas = false;  // EJES, FUNC, ETIQ
  int Fuente = 0;          // TTEJ: face of every text
  int ColorTextos = 0;     // CTEJ: captions, tick, power-of-ten and value labels
  int TipoLineaEjes = 0;   // TLEJ: frame, zero lines and grid
  int ColorEjes = 0;       // CLEJ: frame and zero lines
  int ColorRejilla = 0;    // CLGR: grid lines
  int Marcador = 0;        // TPFU: marker symbol of the next curves
  int ColorMarcador = 0;   // CPFU (< 0: the curve's palette colour)
  int Polilinea = 0;       // TCFU: 0 no line, else the points are joined
  int ColorLinea = 0;      // CLFU (< 0: the curve's palette colour)
  int TipoLinea = 0;       // TLFU: polylines and bar outlines
  int Barras = 0;          // TBFU: 1 from the base line, 2 from this curve to the next
  int ColorBarras = 0;     // CBFU: bar fill
  int ColorBordeBarras = 0;  // CCFU: bar outline
  // Fractions without an order (set by every reset): the widening of
  // automatic x and y ranges and the frame margins.
  float MargenAutoX = 0.0f, MargenAutoY = 0.0f;
  float MargenMarcoX = 0.0f, MargenMarcoY = 0.0f;

  // What the plot being drawn derives (function_plot.cpp): the ranges, the
  // frame margins MX and MY, the scale factors, the world window (x0, x1,
  // y0, y1) and the tick steps.
  std::array<float, 2> X{}, Y{};
  float MX = 0.0f, MY = 0.0f;
  float SX = 0.0f, SY = 1.0f;
  std::array<float, 4> Mundo{};
  float PasoX = 0.0f, PasoY = 0.0f;
};
inline AjustesFuncion AJUSTES_FUNCION;

// The six colours given to the curves in the order of the curve list:
// medium red, magenta, ochre, green, cyan and blue.
inline constexpr std::array<int, 6> kPaletaCurvas{7, 22, 10, 13, 16, 19};

// Every setting zero or blank, as before the first reset (program start).
void IniAjustesFuncion();

// Sets one setting: order a 4-character code compared exactly; ival the
// integer of the integer orders, r[0] the real of the one-real orders, r[0]
// and r[1] the range of RANX and RANY, text the titles (cut at 80), the
// range modes (4 characters) and the switches ("SI" in its first two
// characters is on).  An unknown code is written to the errors file and
// reported as a fatal error of "VtF_orden"; nothing changes.
void VtF_orden(std::string_view order, int ival, std::array<float, 2> r, std::string_view text);

// "X" and "TODO": x range 0..20; "Y" and "TODO": y range 0..10; "TODO":
// modes "INIC" and "AUTO", grid fractions 1; every mode: automatic tick
// steps, the four fixed fractions (0, 0.05, 0.5, 0.35), face 5, caption
// colour 1.
void VtF_reinicio(std::string_view mode);

// Loads the curve arrays of one plot from table (kind "VARFUN"/"FUNVAR"):
// ncur curves of the curve list, npts points of the point list, x from the
// abscissa ("ORDEN" or an array name), y times scale.  0 loaded; 1 when a
// notice was given (or a fatal error reported) and nothing is to be drawn.
int MFUNDI(std::string_view table, std::string_view kind, int ncur, std::span<const int> curves, int npts,
           std::span<const int> points, std::string_view abscissa, float scale);

// The worker of MFUNDI over the table's elements (nf rows, nc columns) and
// the abscissa's (empty for "ORDEN"), filling the curve arrays found at
// their positions.  0 filled; 1 wrong kind (after its notice); 2 after a
// fatal error (a point or curve outside the table, a label that cannot be
// written).
struct PosicionesCurvas {
  int cofu = 0, tpfu = 0, cpfu = 0, epfu = 0, npfu = 0, ipli = 0, ibar = 0;
  int maxp = 0;  // rows of NPFU
};
int LFUNDI(std::span<const float> table, int nf, int nc, std::string_view kind, std::string_view name, float scale,
           std::span<const int> curves, std::span<const int> points, std::string_view abscissa_name,
           std::span<const float> abscissa, const PosicionesCurvas& at, bool labels);

// The value label of a point: y in 8 characters with 5 decimals below 1,
// 4 below 10, ... and none from 10000 on.  1 when it cannot be written.
int EtiquetaValor(float y, std::string& label);

// One notice line of the plotter: the text in a line of nc characters
// through the counted notices (mode "ATENCION" or "SEGUIR").
void AvisoFuncion(std::string_view mode, std::string_view text, int nc);

}  // namespace graphs
