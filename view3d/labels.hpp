// The numbers and labels of the model view: the node numbers and labels
// (lists 2304 and 2307), the element numbers and labels on lines (2305,
// 2308) and on polygons (2306, 2309), written next to the drawing model.
//
// Each family has up to 10 sets (ATRIB_DIBUJO.Textos, view_state.hpp); a
// set covers the numbers of its pool list, the stem ("LIPUNU" node numbers,
// "LIPUET" node labels, "LILINU" element numbers, "LILIET" element labels)
// followed by the two digits of the set, or every node or element when
// that list does not exist.  Every set of a family goes into the family's
// list in one pass, so that the texts of all the sets are drawn together.
//
// Alignment codes of a set's style (h: 1 the text starts at the anchor,
// 2 centred on it, 3 ends at it; v: 1 below the anchor, 3 centred, 5
// above): 0 (2, 3), 1 (3, 5), 2 (2, 5), 3 (1, 5), -1 (3, 1), -2 (2, 1),
// -3 (1, 1); for lines and polygons also 10 h + v.
//
// MNUMPU and MNUMEL (layers.hpp) take the mode "TODO" (every set) or "ULTI"
// (the last set only) and the kind "NUME" (numbers) or "ETIQ" (labels).
#pragma once

namespace view3d {

// The families in ATRIB_DIBUJO.Textos.
inline constexpr int kNumerosNudos = 0, kEtiquetasNudos = 1, kNumerosElementos = 2, kEtiquetasElementos = 3;

// The horizontal and vertical code of an alignment code (centred and below
// for an unknown one).
struct CodigosAlineacion {
  int h = 2, v = 1;
};
CodigosAlineacion codigos_alineacion(int code);

// The text angle (radians) of a bar drawn from (x1, y1) to (x2, y2), the
// first end being the one of larger x: 0 for a horizontal bar, pi/2 for a
// vertical one, otherwise the slope's angle in [0, pi/2) or (3pi/2, 2pi).
double angulo_texto_barra(double x1, double y1, double x2, double y2);

}  // namespace view3d
