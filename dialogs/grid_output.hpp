// What the table dialogs share: printing or saving a table (SalidaRejilla),
// sorting it by a heading click (SeleccionRejilla), the writer that fills
// a table row by row, and the wait for the next message of a dialog loop.
//
// A table is a grid field of a page of a tab control: page is the page's
// dialog, grid its field.  Saved tables go to the results folder as
// IDPR + "_" + name + ".rst" (tab-separated text) or ".html".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/toolkit.hpp"

namespace dialogs {

// order (compared without trailing blanks): "Imprimir" prints the range of
// the table under the title; "Guardar" and "GuardarHTML" save it as text or
// HTML and give the notice "Guardado en: " + file ("INFORMACION_NoA"); a
// file that cannot be written gives "No se ha podido guardar " + file
// ("ATENCION_NoA").  Any other order does nothing.
void SalidaRejilla(std::string_view order, int page, int grid, int first_column, int last_column, int first_row,
                   int last_row, std::string_view title, std::string_view name);

// The file of a saved table: results folder + IDPR + "_" + name + extension.
std::string ArchivoTabla(std::string_view name, std::string_view extension);

// Looks at what the user selected in the table (rows x columns): the whole
// table sets clicks to 0 and whole to 1; a column over all the rows (a
// heading click) adds 1 to clicks and sorts by the first selected column,
// ascending on an odd count and descending on an even one.  whole is 0 on
// every other return.
void SeleccionRejilla(int page, int grid, int rows, int columns, int& clicks, int& whole);

// Fills a table row by row: the grid is emptied and given the rows it may
// need (at most its most rows); rows are taken in turn until the grid is
// full, and termina() cuts it to the rows written.
class EscritorRejilla {
 public:
  EscritorRejilla(int page, int grid) : page_(page), grid_(grid) {}
  // Empties the table and gives it room for rows (cut to its most rows).
  void empieza(int rows);
  // The next row; false, with nothing taken, when the table is full.
  bool fila();
  bool lleno() const { return lleno_; }
  int filas() const { return fila_; }
  // The current row's cells: an integer, a number in a format (empty: the
  // column's own), a text, a colour, the row's heading.
  void entero(int column, int value) const;
  void real(int column, double value, std::string_view format = {}) const;
  void texto(int column, std::string_view text) const;
  void color(int column, int colour) const;
  void cabecera(std::string_view text) const;
  // Cuts the table to the rows written.
  void termina() const;

 private:
  int page_, grid_;
  int fila_ = 0, capacidad_ = 0;
  bool lleno_ = false;
};

// The buttons of a table dialog.
struct BotonesTabla {
  int imprimir, guardar, guardar_html, salir;
};

// The loop of a table dialog, until its close box or exit button: its print
// and save buttons call salida with the order ("Imprimir", "Guardar",
// "GuardarHTML"); a repaint goes to the repaint hook; a field change of the
// dialog calls campo with the field, a tab change pagina with the page
// entered, any other message otra.  A callback that returns false (a
// failed refill) ends the loop.  The dialog is unloaded at the end.
void BucleTabla(int dialog, const BotonesTabla& botones, const std::function<void(std::string_view)>& salida,
                const std::function<bool(int)>& campo, const std::function<void(int)>& pagina,
                const std::function<bool()>& otra);

// Waits for the next message of a dialog's loop.  A close request of the
// main window is put back for the event loop and reported as true: the
// dialog then ends, so that the program can close.
bool EsperaMensaje(int& kind, platform::REGMENSAJE& msg);

// The next message of a dialog's loop other than a repaint, which goes to
// the repaint hook meanwhile; false when the main window is being closed
// (its close request put back, as EsperaMensaje does).
bool MensajeDialogo(int& kind, platform::REGMENSAJE& msg);

}  // namespace dialogs
