// Inside the menu-command dispatcher: the function of each menu, which runs
// the commands the command table (dispatcher.cpp) routes to it, and what
// those functions share: the busy cursor, the toolbar-state shorthand and
// the refresh patterns.  Only the dispatcher's own files include it.
#pragma once

#include <string_view>

#include "core/state.hpp"
#include "platform/toolkit.hpp"
#include "view3d/view_state.hpp"

namespace shell::comandos {

// ---- the menus ------------------------------------------------------------------------
//
// Each runs the command msg.value1 of its menu to its end; a number the
// menu does not hold goes to the result-map selection, as any number
// without a routine.

// "&Archivo": loading and updating the model, the problem's files in
// editor windows, printing and images, the floating toolbar and "Salir".
void menu_archivo(const platform::REGMENSAJE& msg);
// "&Datos": the dialogs and the listing of the data.
void menu_datos(const platform::REGMENSAJE& msg);
// "A&nálisis": the analysis, the tables, diagrams and listing of the results.
void menu_analisis(const platform::REGMENSAJE& msg);
// "&Optimización": the methods, the design variables and constraints shown.
void menu_optimizacion(const platform::REGMENSAJE& msg);
// "&Ver": views, projection, modes of the mouse and redraws.
void menu_ver(const platform::REGMENSAJE& msg);
// "&Modelo": drawing models, drawing attributes (most on the toolbars) and colours.
void menu_modelo(const platform::REGMENSAJE& msg);
// "&Selección": the selection modes and the selection of nodes and elements.
void menu_seleccion(const platform::REGMENSAJE& msg);
// "Ve&ntanas": the layouts and the child windows opened or closed.
void menu_ventanas(const platform::REGMENSAJE& msg);
// "&Herramientas": the tools, and the stop of the running process.
void menu_herramientas(const platform::REGMENSAJE& msg);
// "A&yuda": the help documents and "Acerca de".
void menu_ayuda(const platform::REGMENSAJE& msg);

// "Fondo blanco", whose item text the command turns to "Recuperar fondo" and back.
inline constexpr int kComandoFondoBlanco = 40260;

// ---- small helpers ------------------------------------------------------------------

// The busy cursor: remembers the shape shown and shows the busy cursor;
// restaura() shows the remembered shape again.
class Ocupado {
 public:
  Ocupado() : saved_(platform::cursor()) {
    core::ESTADO.CursorGuardado = saved_;
    platform::set_cursor(core::ESTADO.CursorOcupado);
  }
  void restaura() const { platform::set_cursor(saved_); }

 private:
  int saved_;
};

void bh(int item, std::string_view mode);
void flip(int& flag);

view3d::AtribDibujo& atrib();
view3d::Interaccion& inter();

bool results_exist();
int first_group_kind();
bool bar_model();
bool opt_iso();

// The result kind and the display kind together.
void show_kind(std::string_view kind);

// Refresh patterns: R1 result menus and a new drawing model, R2 a new
// drawing model, R3 the drawing model already prepared, V re-framing first.
void R1();
void R2();
void R3();
void V();

}  // namespace shell::comandos
