// The bar members of the model view drawn as bodies, and the glyphs drawn
// with them: the entry of the solid members and its body primitives (round
// rods, cylinders, cones, 3-D arrows), the section outlines of the profiled
// members swept along them and coloured by the result shown, the member's
// local frame, the extrusion of an outline, facet normals, face groups, the
// axes glyphs, and the point and support glyphs.
//
// Everything here draws into the display list being compiled.  Colours are
// numbers of the colour table; sizes on screen are pixels times TamPixel.
//
// The member frame: local x runs from end I to end J; local y lies in the
// plane of the member and its auxiliary point K, on K's side; without K
// (all three components within 1e-8 of 0) y is horizontal and
// perpendicular to the member, and for a vertical member global +X.
// Drawing in the frame is: translate to I, turn the azimuth about z, the
// elevation about y and the roll about x (VtM_angulosSegmento gives them).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "view3d/primitives.hpp"

namespace view3d {

// What the member drawing keeps for the whole run: the reports of an
// auxiliary point aligned with its member (never reset).
struct EstadoMiembros {
  int ErroresCosDir = 0;
};
inline EstadoMiembros ESTADO_MIEMBROS;

// Section outline: up to two closed parts in the section plane, y along
// the member's local y (across the flanges, width b) and z along its local
// z (the depth h), origin on the member's axis.  Rows beyond the row
// capacity (36 for I and IPN sections, 32 for tubes and rectangles) are
// never written.
struct Contorno {
  static constexpr int kFilasMax = 36;
  int filas = kFilasMax;            // row capacity
  int partes = 0;                   // 1 or 2
  std::array<int, 2> puntos{};      // points of each part
  // part, point (0-based): y and z
  std::array<std::array<std::array<float, 2>, kFilasMax>, 2> yz{};
  float y(int part, int i) const { return yz[static_cast<std::size_t>(part)][static_cast<std::size_t>(i)][0]; }
  float z(int part, int i) const { return yz[static_cast<std::size_t>(part)][static_cast<std::size_t>(i)][1]; }
  void pon(int part, int i, double y, double z) {
    yz[static_cast<std::size_t>(part)][static_cast<std::size_t>(i)] = {static_cast<float>(y), static_cast<float>(z)};
  }
  // Every point cleared, no parts.
  void limpia() {
    yz = {};
    partes = 0;
    puntos = {};
  }
};

// ---- entry and body primitives ----------------------------------------------

// Draws one member body between end I and end J by its line kind (1 a body,
// 10 a wire arrow I -> J, 11 a cylinder I -> J), size (section area),
// end colours and end values; error 1 when it was not drawn (a coordinate
// that is not a number, zero length), after its notices.  STATUS is left as
// it was found, so that a stop or a failure of the pass is never lost.
void RepElems3D(int element, const Vertice& I, const Vertice& J, int kind, float size,
                const std::array<int, 2>& colours, const std::array<float, 2>& values, int& error);
// A round rod I -> J of diameter De (wall et), or from the size when either
// is 0; kind 1 is a pinned bar (tapered ends with spherical nodes).
void RepBarraCircular(int element, int kind, const Vertice& I, const Vertice& J, float size, double De, double et,
                      int slices, int stacks, const std::array<int, 2>& colours, const std::array<float, 2>& values);
// A possibly tapered cylinder P1 (radius r1) -> P2 (radius r2).
void RepCilindro(const Vertice& P1, const Vertice& P2, float r1, float r2, int slices, int stacks,
                 const std::array<int, 2>& colours);
// A possibly tapered cylinder along local +z, z = 0 (r1) .. h (r2); equal
// colours a GLU cylinder, different colours a faceted prism with a gradient.
void RepTroncoCono(double r1, double r2, double h, int slices, int stacks, int colour1, int colour2);
// An arrow ("3D", "2D": shaft and cone with its point at P2) or a line ("L")
// P1 -> P2; width is the shaft's width, head the head's share of the length,
// factor the head radius factor.  The caller's width is never changed.
void RepFlecha3D(std::string_view form, const Vertice& P1, const Vertice& P2, float width, float head, float factor,
                 int colour);

// ---- section outlines and their colours --------------------------------------

// The section renderers: profiled members (I, IPN, tubes) and boxes.
void RepPerfilesE(int element, const Vertice& I, const Vertice& J, const std::array<int, 2>& colours,
                  const std::array<float, 2>& values, std::string_view series);
void RepPerfilIPN(int element, const Vertice& I, const Vertice& J, const std::array<int, 2>& colours,
                  const std::array<float, 2>& values, std::string_view series);
void RepPerfilesTubulares(int element, const Vertice& I, const Vertice& J, const std::array<int, 2>& colours,
                          const std::array<float, 2>& values, std::string_view series);
// b and h come back as drawn (from the size when either is 0, times the
// section size factor).
void RepPerfilRECT(int element, const Vertice& I, const Vertice& J, float size, double& b, double& h,
                   const std::array<int, 2>& colours, const std::array<float, 2>& values);

// Outline of an I section (form "MPer": a half profile, a T cut from it).
void ContornoPerfilI(double b, double h, double h1, double e, double e1, double r, double u, Contorno& c,
                     std::string_view form);
// Outline of an IPN section ("IPNC": two of them, flange tips touching).
void ContornoPerfilIPN(double b, double h, double h1, double e, double e2, double r, double t, double u,
                       Contorno& c, std::string_view form, std::string_view series);
// Rectangle b x h: 4 corners (nb = nh = 2), else 4 (nh/2 + nb/2) points.
void ContornoRectangulo(double b, double h, int nb, int nh, Contorno& c);
// Round tube (12 + 12 points) and rectangular tube (8 + 8) of an element;
// false when its section data cannot be had.
bool ContornoTuboCircular(int element, float factor, Contorno& c);
bool ContornoTuboRectangular(int element, float factor, Contorno& c);
// The 2k vertex values of the piece from station i to i + 1 (0-based) of
// part p: the four corner laws (corner 1 (-b/2, -h/2), 2 (b/2, -h/2),
// 3 (b/2, h/2), 4 (-b/2, h/2); m stations each) interpolated bilinearly;
// "TEVM" gives their absolute values.
void ValoresContorno(double b, double h, const Contorno& c, int part, const std::array<std::span<const float>, 4>& corners,
                     int i, std::span<float> values, std::string_view component);

// ---- member frame, extrusion, faces and axes --------------------------------

// Local axes x', y', z' in global components; complete false when they
// could not be had (zero length, K on the member's axis).
struct EjesLocales {
  std::array<std::array<float, 3>, 3> e{};
  bool completos = false;
};
EjesLocales CosenosDirectores(const Vertice& I, const Vertice& J, const Vertice& K, int line);
// The roll (degrees) that turns the reference vector into the member's y'.
float AnguloGiro(const Vertice& I, const Vertice& J, const Vertice& K, const Vertice& reference, int line);
// The angle (degrees, 0 .. 360) from unit vector v to unit vector u,
// turning towards global +z.
float AnguloVectores(const Vertice& u, const Vertice& v);
// Unit normal of a facet from three of its vertices; a degenerate facet
// leaves the normal as it was (after its notice) or, flat in z, (0, 0, 1).
void NormalCara(const Vertice& P0, const Vertice& P1, const Vertice& P2, Vertice& normal, int number);
// Extrudes part p of an outline (k points) from start to end in the member
// frame, Beta added to the roll; colours and values of 2k vertices (start
// ring, end ring).
void RepPerfilExtruido(const Vertice& start, const Vertice& end, const Vertice& K, const Contorno& c, int part,
                       std::span<const int> colours, std::span<const float> values, int element, bool start_cap,
                       bool end_cap, bool by_values, bool closed);
// F face polygons of up to V vertices: table(f, i) the point of vertex i of
// face f (first index fastest), colours likewise; CPUN the points (x, y, z
// columns of `points` rows).
void RepCarasPoligonos(int points, int faces, int vertices, std::span<const float> CPUN,
                       std::span<const int> table, std::span<const int> colours);
// Local axes of element e (while the element-axes switch is on).
void EjesElementos(int element);
// Axes glyph at the origin of the current frame: "Modelo" compiles list
// 2303 with the labels X, Y, Z; "Elementos" draws half-size axes in place.
void EjesGlifo(std::string_view what);

// Turns the current matrix into the member frame of I -> J (translate to I,
// azimuth, elevation, roll + extra) and gives the length.
float marco_miembro(const Vertice& I, const Vertice& J, const Vertice& K, int element, float extra_roll = 0.0f);

// ---- point and support glyphs -------------------------------------------------

// Glyph of a point (node n) at (x, y, z) by its kind code, colour and size,
// with its supports while the restraints are shown.
void SimbolosPuntos(int node, int kind, int colour, float size, float x, float y, float z);
enum class Apoyo { RodilloX, RodilloY, RodilloZ, Articulado, Empotrado };
// A support body of symbol size S at (x, y, z).
void SimbolosApoyos(Apoyo kind, float x, float y, float z, float S);
// Makes the support bodies of size S and colour alpha once, as arrays
// that the supports of the frame then copy to their nodes (before the
// model list is compiled).
void PreparaGlifosApoyos(float S, float alpha);
// Between these two the supports drawn by SimbolosApoyos wait and are then
// drawn together (in render mode; a pick draws each at once).  Ending the
// run while a chained list is compiled ends that piece of the list there:
// the supports are drawn from their arrays before the piece that follows.
// The 2-pixel points of SimbolosPuntos wait likewise (while no names are
// loaded) and are drawn together from arrays, in their order, before
// anything else is drawn after them.
void EmpiezaLoteApoyos();
void DibujaLoteApoyos();
// Whether the points wait to be drawn together (on unless switched off;
// the pictures are the same).
void PuntosJuntos(bool on);
// The symbol size of the supports in the current projection.
float tamano_apoyos();
// One symbol of a point's restraints: a support body, or the ring round
// the axis (0 x, 1 y, 2 z) of a restrained rotation.
struct SimboloApoyo {
  Apoyo apoyo = Apoyo::RodilloX;
  bool anillo = false;
  int eje = 0;
  bool operator==(const SimboloApoyo&) const = default;
};
// The symbols of a point kind code in drawing order (x, then y, then z;
// translation before rotation): one fixed support when all six degrees of
// freedom are held in a rigid-jointed structure, one pinned support when
// the three translations are, else a roller or ring for each restrained
// direction the structure type shows.
std::vector<SimboloApoyo> simbolos_apoyo(int kind);

// ---- drawing state shared by the bodies ---------------------------------------

// The section size factor: the profile scale of the toolbar times the
// factor of the display-attributes dialog.
float factor_seccion();
// The drawing mode on: 'S' "Sólido", 'A' "Alámbrico", 'P' "Puntos", 'L'
// "Lineal", 0 none.
char modo_dibujo();

// ---- element and node data the bodies and layers read --------------------------

// Group kind (1 pinned, 2 rigid) and element type ("BNAE", ...); 0 or 1.
int tipo_de_elemento(int element, int& kind, std::string& type);
// The node type (TIPN of the node service); 0 or 1.
int tipo_de_nudo(int node, int& type);
// A section value ("b", "h", "De", "et", "h1", "e", "e1", "e2", "ez",
// "Beta", "A" ...) of the element; 0 or 1.
int dato_seccion(int element, std::string_view name, double& value);
// The auxiliary point K; 0 or 1.
int punto_auxiliar(int element, Vertice& K);
// The ends of a bar element from its nodes, moved by factor times their
// displacements in the state when factor > 0; 0 or 1.
int extremos_elemento(int element, int state, float factor, Vertice& I, Vertice& J);
// A node's coordinates, moved likewise; 0 or 1.
int posicion_nudo(int node, int state, float factor, Vertice& P);

// While one lives (the outermost of them), posicion_nudo looks each node up
// once for a state and factor and gives the same position again, and
// tipo_de_elemento and tipo_de_nudo answer from the tables of every
// element's kind and every node's type, looked up once: for a drawing that reaches every node from each of its elements,
// the model and its results not changing meanwhile.
class PosicionesRetenidas {
 public:
  PosicionesRetenidas();
  ~PosicionesRetenidas();
  PosicionesRetenidas(const PosicionesRetenidas&) = delete;
  PosicionesRetenidas& operator=(const PosicionesRetenidas&) = delete;

 private:
  bool owner_ = false;
};

}  // namespace view3d
