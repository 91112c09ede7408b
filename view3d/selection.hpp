// The node and element selection of the model view: for every node and
// element, whether it is selected, whether it was before the last update,
// and whether it is drawn, with saved copies of the selection and of the
// drawn set (the tables of SELECCION, view_state.hpp).
//
// The updates are driven by mode words, compared without trailing blanks
// (case counts):
//   "ActListaSel"          only the status-bar list, the tables unchanged
//   "LiberaMemoria"        frees both tables of the kind
//   "Sel0" / "SelT"        nothing / everything selected
//   "DibT"                 everything drawn
//   "GuardarSeleccion", "RecuperarSeleccion", "GuardarDibujo",
//   "RecuperarDibujo"      the saved copy of the selection or of the drawn set
//   "ListaT"               exactly the numbers of the list selected
//   "ListaMas", "ListaMenos"  the numbers of the list added, taken out
//   "ListaInv", "ListaInvMas" the numbers of the list toggled
//   "InvertirSeleccion"    every row toggled
//   "SeleccionPrecedente"  back to the selection before the last update
//   "SeleccionADibujo"     exactly the selection drawn
//   "MemD"                 the lists of the model-selection dialog: "NudosS"
//                          for nodes; "ElemsS", "PropsS" (property sets) and
//                          "MatsS" (materials) for elements, their union; a
//                          list whose first entry is -1 means all, no list
//                          at all selects everything
// Any other word gives a notice and acts as "MemD".  Every update but
// "LiberaMemoria" ends by showing the first 20 selected numbers in the
// status bar ("SN: " in part 2, "SE: " in part 3).
//
// A table has one row per number: the node table's rows run to the larger of
// the node count and the largest node number, the element table's to the
// element count.  A table that does not exist yet, or whose size no longer
// fits the model, is made anew by the next update: nothing selected,
// everything drawn.  Numbers of a list outside the table are ignored, with
// one notice per update.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace view3d {

void actSelecNudos(std::string_view mode, std::span<const int> list = {});
void actSelecElems(std::string_view mode, std::span<const int> list = {});

// Node n / element e against the selection: "Seleccion" selected, "Dibujo"
// drawn (everything is drawn while no table exists), "Mostrado" the one
// under the pointer.  Another word, and 0, give false.
bool NudoSeleccionado(int n, std::string_view mode);
bool ElemSeleccionado(int e, std::string_view mode);

// Adds the nodes of every selected element to the node selection, one
// update per element.
void SelecNudosDependientes();
// Deselects every selected element whose first or second node is not selected.
void EliminaElemsParciales();

// Writes the first length(text) / 4 numbers of the list into text, each
// right-justified in 4 characters; the rest of text blank.
void TextoListaEnteros(std::span<const int> list, std::string& text);

}  // namespace view3d
