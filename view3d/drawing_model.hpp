// The drawing model (ModeloGrafico): the points, lines and polygons the
// model view draws, as named arrays under the owner prefix "####"+"####"
// (seen under every prefix), built from the model and its results for one
// display kind:
//
// points (capacity N)   NUPU E(N) node number; CPUN R(N,3) and COPC R(N,3)
//                       coordinates (deformed when displacements apply);
//                       PUVI L(N) visible; EPUN A8(N,2) node number, value
//                       label; ITPU E(N) kind code 1000 base + 100 tx + 10 ty
//                       + tz + 200 rx + 20 ry + 2 rz; ICPU E(N) colour;
//                       IEPU R(N) largest size of the bars at the point
// lines (capacity M)    LINS E(M,3) points of ends I and J, element; ELIN
//                       A8(M,3) element, end labels; ITLI E(M) kind (3 shown
//                       without value); ICLI E(M,2) end colours; IELI R(M)
//                       size; VALI R(M,2) end values; NULI E(bars) line of
//                       each bar element (0 not drawn)
// polygons (capacity P) IPOL E(k P) points in perimeter order, concatenated;
//                       INPO E(P,6) nodes, start in IPOL, four corner nodes;
//                       EPOL A8(P,2) element, value label; ICPO E(P,k)
//                       vertex colours; VAPO R(P,k) vertex values; NUPO
//                       E(plane elements) polygon of each plane element
//
// The display kinds: GEOM, MATE, PROP, DISE (design view: REST when the
// design constraints exist, else PROP), REST, and the result kinds DESP,
// FUNU, REAC, ESFU, TENS.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace view3d {

// Counts, box and the display parameters of the drawing model.
struct ModeloGrafico {
  int NumPuntos = 0, NumLineas = 0, NumPoligonos = 0, NumVertices = 0;
  // Box of the drawing points: minima, maxima, centre, sizes, the largest,
  // the diagonal, the mean and a second copy of the largest.
  std::array<double, 3> Min{}, Max{}, Centro{}, Lados{};
  double Mayor = 0, Diagonal = 0, Media = 0, Mayor2 = 0;
  std::string TipoEfectivo = "GEOM";  // the kind the last build drew
  // Display parameters (IniDibujoModelo).
  std::string ModoRango = "AUTO";  // colour range: "AUTO" from the values, else kept
  int ColorearValores = 1;         // lines and polygons coloured by their values
  int RangoActivo = 1;             // the automatic range scans the values first
  int Leyes = 0;                   // bar values from the extremes of the force or stress laws
  int GrupoElegido = 0;            // 0 every group, else only that group
  std::vector<int> ListaElementos; // element filter of the drawn selection (empty: none)
  float FactorValores = 1.0f;      // values multiplied by it
  // Node number -> point index (0: not a point), built with the points.
  std::vector<std::int32_t> PuntoDeNudo;
};
inline ModeloGrafico MODELO_GRAFICO;

// Rebuilds the drawing model for the display kind of the drawing state;
// on failure STATUS is 1 and no drawing model is left.
void CreaModeloGrafico();
// Deletes every drawing-model array and sets the counts to 0.
void BorraModelo();
// The box of the drawing points (when CPUN exists).
void MCajaCentro();
// The box of n points (x, y, z rows of a table of leading dimension ld).
void CajaCentroPuntos(std::span<const float> xyz, int ld, int n);

// The point kind code of a node: 1000 base + the restraint digits.
int codigo_punto(int base, const std::array<int, 6>& restraints);
// The perimeter order of an element of n nodes (4..8): corners 1-4 with
// the mid-side nodes 5-8 between them (1-based local node numbers).
std::vector<int> orden_perimetro(int n);
// An 8-character value label: 6 decimals below 1, 3 below `middle` (1000,
// or 10000 for properties), 1 otherwise.
std::string etiqueta_valor(double v, double middle = 1000.0);
// The number of a node or element in its field of 8, right-justified, as
// the edit I8 writes it (asterisks when it does not fit).
std::string etiqueta_numero(int n);

// ---- the element pass ----------------------------------------------------------

// Creates the line and polygon arrays and appends every drawn element
// with its values, labels and colours; false on failure.
bool AsignaPropiedadesDibujo(std::string_view kind);
// The two end values of a bar for ESFU and TENS (kind 1 pinned, 2 rigid)
// from its stored end forces or stresses.
std::array<double, 2> valores_barra(int kind, std::string_view display, int component,
                                    std::span<const double> forces);

}  // namespace view3d
