// The result diagrams on the model (list 2312): on every drawn bar the law
// of the quantity shown along the bar, as graduated lines (the axis
// coloured by value), line diagrams (outline and ordinates) or solid
// diagrams (filled bands); for nodal forces and reactions the arrows at the
// nodes instead.  Also the nodal force and reaction display and the
// descriptor of what an element shows, which the solid members read.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace view3d {

class LoteSegmentos;

// What one element shows: the function kind, the component's name, the
// plane of the diagram ('x', 'y' or 'z') and whether the value is constant
// along the element.
struct DescriptorDiagrama {
  std::string tipo = "    ";
  std::string componente = "    ";
  char plano = 'y';
  int uniforme = 1;
};

// The diagram scale (EscalasDiagramas) and the scale in force for the
// element being drawn (FactoresDiagramas: the scale times the component's
// sign factor for forces).
struct EscalaDiagramas {
  float Escala = 0.0f;
  float EnVigor = 0.0f;
};
inline EscalaDiagramas ESCALA_DIAGRAMAS;

// Diagram-size multiplier back to 1 (the analysis calls it when it
// releases its state).
void IniEscalaDiagramas();
// Scale = m min(L/5, 50 TamPixel) / F, F the larger |first|, |last| band
// level of the colour range (at least 1e-12, at most 1e12), L the mean
// model extent, m the diagram-size multiplier.
void EscalasDiagramas();
// The descriptor of element e for the kind and component shown, and the
// scale in force for it.
DescriptorDiagrama FactoresDiagramas(int element);
// The n values of the element's law of kind and component at its stations
// in a load state (values zeroed first); selector for stresses: 1..4 that
// section point, -1 the largest of the four, -2 the smallest, 0 the one of
// larger magnitude of those two.  0, or 1 when nothing could be had.
int DatosLeyes(std::string_view kind, std::string_view component, int element, int state, std::span<float> values,
               int selector);
// One element's diagram in the style of the mode ("Activos": the style
// whose switch is on; "LineasGraduadas", "DiagramasLineales",
// "DiagramasSolidos").  With a batch, graduated lines without value labels
// go into it in the model's axes (they lie on the member's axis).
void RepDiagramaElemento(std::string_view mode, int state, int element, LoteSegmentos* lote = nullptr);
// Whether the batched graduated lines join each run of stations of one
// colour into one segment (on unless switched off; the pictures are those
// of the stations drawn one by one, but for a pixel where a rasterised
// joint falls differently).
void TramosJuntos(bool on);

// Styles of the layers from the drawing attributes: the width of the
// diagram lines and of their axes, the axis colour, and the label font (a
// font kind, in a colour) of the loads, forces and diagrams.
float ancho_diagramas();
float ancho_ejes_diagramas();
int color_ejes_diagramas();
void fuente_etiquetas(int kind, int colour);

// ---- nodal forces and reactions -------------------------------------------------

// Scale factors of the nodal forces and reactions: forces, moments, and
// whether they hold for the layer being drawn.
struct EscalasFuerzas {
  float Fuerzas = 0.0f, Momentos = 0.0f;
  int Calculadas = 0;
};
inline EscalasFuerzas ESCALAS_FUERZAS;

// Extremes of the shown component's group over the drawn nodes outside the
// selection, and the largest magnitude of all six components.
struct ExtremosFuerzas {
  double fmin = 0, fmax = 0, mmin = 0, mmax = 0, absmax = 0;
};
// 0, or 1 after the notice "En ValsExtsFN" (STATUS 1).
int ValsExtsFN(int state, std::string_view kind, int component, ExtremosFuerzas& x);
// Both factors (0.25 b L / Fmax, b L / 18 / Mmax) and the colour range of
// the kind shown ("FUNU" or "REAC").
void EscalasRepFuerzas(int state);
// The factor of a key "FX" .. "MZ" and its axis letter; false (after its
// notice) for another key.  The factors are computed once per layer.
bool FactoresRepFuerzas(std::string_view key, float& scale, char& axis, int state);
// The chosen component at every drawn node: arrows for forces, arcs for
// moments.
void RepFuerzasNudos(int state);

// An open arc of 15 segments round point P about axis (0 x, 1 y, 2 z) of
// the current frame, radius r, turning with the sign of v: about x the
// angle decreases, about y and z it increases; the last segment is the
// arrowhead.
void arco_momento(const std::array<float, 3>& P, int axis, float r, double v, float width, int colour);

// The node numbers of the drawing model's points (the drawn nodes), in
// increasing order.
std::vector<int> nudos_dibujados();

}  // namespace view3d
