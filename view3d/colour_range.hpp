// The colour range of the model view: the band levels, the colour of a
// value, the band order by kind, the band colours and the legend.
//
// With n colours (75) the range has n - 2 levels L1 .. L(n-2), ascending,
// and n - 3 bands inside it.  Band colours C1 .. Cn are colour numbers:
// C1 white (below the range), C2 .. C(n-2) the palette from colour 41 on,
// C(n-1) colour 3, Cn black.  The state lives in ATRIB_DIBUJO.
#pragma once

#include <span>
#include <string_view>

namespace view3d {

// The kinds that keep their last range, in their order.
inline constexpr std::string_view kTiposRango[11] = {"GEOM", "PROP", "MATE", "DESP", "ESFU", "FUNU",
                                                     "REAC", "TENS", "CARG", "CATE", "REST"};

// Sets the levels, the tolerance and the uniform flag for the range
// vmin .. vmax of a kind (or, with factor not 0, for the current range
// times factor; with "Recu" + kind, for the range last kept for that kind).
// Returns the uniform flag.
int RangoUniforme(double vmax, double vmin, double factor, std::string_view modo);
// Colour and band of a value: orden 1 ascending, 2 descending, another the
// default band order.
void ColorValor(double v, int& color, int& banda, std::span<const float> niveles, std::span<const int> colores,
                int n, int orden);
// ColorValor with the range and colours of the drawing state.
void ColorValor(double v, int& color, int& banda, int orden = 0);
// Default band order of a kind: 2 for "REST", else 1; an unknown kind
// (while the loads are not shown) gives "En TipoRangoCol" and STATUS 1.
void TipoRangoCol(std::string_view tipo);
// Band colours and the palette (colours 41 on), grey with the grey switch.
void ColoresModelo();
// The legend at the right of the current model window.
void RangoCol();

// What the legend puts where, in pixels of the model area, for tests and
// the frame: the column of the labels, the boxes' left and right edges, the
// first box's top, the band height and the label step.
struct GeometriaLeyenda {
  float xL = 0, xB0 = 0, xB1 = 0, yT = 0, b = 0, wL = 0;
  int m = 1;
};
GeometriaLeyenda geometria_leyenda();
// The colour of legend box i (1 at the top) by the rules of the range.
int color_caja_leyenda(int i);
// The scale of the labels and its text for the largest level A.
double escala_leyenda(double A, std::string_view& text);
// The decimals of a label by its magnitude.
int decimales_etiqueta(double v);

}  // namespace view3d
