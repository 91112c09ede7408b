/*
 * Compiles the number, label and grid lists with nothing in them, whatever sets or kinds are asked
 * for. The two selection tests look only at the mode, so each node or element counts as selected
 * under "Dibujo". The other functions leave the state untouched.
 */
#include "view3d/layers.hpp"

#include <GL/gl.h>

#include <initializer_list>

#include "core/colors.hpp"
#include "core/pool.hpp"
#include "core/text.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/view_state.hpp"
#include "view3d/views.hpp"

namespace view3d {

namespace {

void empty_lists(std::initializer_list<unsigned> lists) {
  for (unsigned l : lists) {
    // Compiling again replaces the list's former contents, so calling it afterwards draws nothing.
    glNewList(l, GL_COMPILE);
    glEndList();
  }
}

}  // namespace

void RotuloModelo() {}

void MNUMPU(std::string_view, std::string_view) { empty_lists({kListaNumerosNudos, kListaEtiquetasNudos}); }

void MNUMEL(std::string_view, std::string_view) {
  empty_lists({kListaNumerosLineas, kListaNumerosPoligonos, kListaEtiquetasLineas, kListaEtiquetasPoligonos});
}

void MallaPuntos() { empty_lists({kListaMalla}); }

void TextoVentanaModelo() {}

void IniAtributosDibujo() {}

bool NudoSeleccionado(int, std::string_view mode) { return core::same_text(mode, "Dibujo"); }

bool ElemSeleccionado(int, std::string_view mode) { return core::same_text(mode, "Dibujo"); }

void actSelecNudos(std::string_view) {}

void actSelecElems(std::string_view) {}

}  // namespace view3d
