// The drawings of the built-in design problems: the model view's drawing
// model (view3d/drawing_model.hpp) built from the problem's current design
// instead of from nodes and elements.
//
// mg_PU is what the view's preprocess calls for a problem other than
// "TOEF".  Mp_Graficos_PU makes the drawing-model arrays at their
// capacities, under the prefix "####"+"####" where the view reads its
// drawing model whatever prefix is current:
//
//   points   1000  CPUN R(3) COPC R(3) NUPU E ITPU E (kind) ICPU E (colour)
//                  IEPU R EPUN A8(2)
//   lines    1000  LINS E(3) (end points, 0) ITLI E ICLI E(2) IELI R ELIN A8(3)
//   polygons 1000  IPOL E(4000 vertex entries) INPO E(6) NUPO E ICPO E(4) EPOL A8(2)
//   solids   1000  INPE E(6 faces, 4 vertices) point numbers, 0 past the last
//                  vertex of a face; ICPE the same shape, colours; ETPE A8
//
// D_Graficos_Cims fills them by the problem's geometry; then every family
// is cut to what was filled, and a family left empty is deleted.  No
// geometry writes past a capacity.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace problems {

inline constexpr int kCapPuntos = 1000, kCapLineas = 1000, kCapPoligonos = 1000, kCapVertices = 4000,
                     kCapSolidos = 1000, kCarasSolido = 6, kVerticesCara = 4;

// The drawing-model arrays as a geometry routine fills them (first index
// fastest, each with its capacity as leading dimension).
struct ArraysDibujo {
  std::span<float> CPUN, COPC, IEPU, IELI;
  std::span<std::int32_t> NUPU, ITPU, ICPU, LINS, ITLI, ICLI, IPOL, INPO, NUPO, ICPO, INPE, ICPE;
  std::span<char> EPUN, ELIN, EPOL, ETPE;
};

// What a geometry routine filled.
struct ContadoresDibujo {
  int puntos = 0, lineas = 0, poligonos = 0, vertices = 0;
  int dimension = 3;
  int solidos = 0, caras = kCarasSolido, vertices_cara = kVerticesCara;
};

// The drawing model of the built-in problem in its current design; the
// view framed on it.  The shown kind becomes "GEOM".
void mg_PU();
// Creates (or clears) the arrays, fills them through D_Graficos_Cims and
// cuts them to what was filled; the fatal report "Mp_Graficos_PU" after a
// pool failure.
void Mp_Graficos_PU();
// The geometry of the problem named by IDPU; another identifier writes its
// lines to the errors file and gives the fatal report "D_Graficos_Cims".
void D_Graficos_Cims(std::span<const double> VDIS, int NVD, const ArraysDibujo& a, ContadoresDibujo& n);

// The geometries (footing_drawing.cpp, girder_drawing.cpp, legs_drawing.cpp).
void DibujoCim2(std::span<const double> VDIS, const ArraysDibujo& a, ContadoresDibujo& n);
void DibujoVA10(std::span<const double> VDIS, const ArraysDibujo& a, ContadoresDibujo& n);
// The separate-legs foundation as a sketch in the plane z = 0: its plan and
// its two elevations, 63 points and 65 lines, drawn in the frame (place,
// scale, extents) that its first drawing after a load fixed.
void Dibujo_CIM5(std::span<const double> VDIS, const ArraysDibujo& a, ContadoresDibujo& n);
// Forgets that frame: the next drawing fixes a new one (each CIM5 load).
void IniDibujoCim5();

// Fills the arrays item by item, never past a capacity: an item that does
// not fit is left out (0 is returned for a point that does not fit, and a
// line or a solid naming such a point is left out too).
class Trazado {
 public:
  Trazado(const ArraysDibujo& a, ContadoresDibujo& n) : a_(a), n_(n) {}
  // A point; its number, or 0 when the points are full.
  int punto(double x, double y, double z, int kind = 0, int colour = 0);
  // Moves point p (from 1) to (x, y, z).
  void mueve(int p, double x, double y, double z);
  double coordenada(int p, int c) const;
  // A line between two points with its kind, value and colour at both ends.
  void linea(int p1, int p2, int kind, double value, int colour);
  // A solid of up to six faces of up to four points (0 ends a face), one
  // colour, an optional text; its number, or 0 when it was left out.
  int solido(const std::array<std::array<int, kVerticesCara>, kCarasSolido>& faces, int colour,
             std::string_view text = "");
  // Every point colour, line kind and colour and solid colour to v.
  void colores_puntos(int v);
  void lineas_y_solidos(int kind_and_colour);
  void textos_en_blanco();

 private:
  const ArraysDibujo& a_;
  ContadoresDibujo& n_;
};

}  // namespace problems
