// The results tables dialog 130 (dia_TablasResultados, command 40185): the
// results of the last analysis over ranges of load states, nodes and
// elements, in seven tabbed tables: nodal displacements, nodal forces and
// reactions (each load state closed by a red row of sums), element end
// forces, displacements of the element ends, force laws and stress laws
// along the bars.  Every change of a range refills every table from the
// information services; any table prints, saves as text or as HTML, and
// sorts by a heading click.
//
// The tables never hold more than kFilasTabla rows: the ranges typed are
// kept so that every table fits (at most kMaxRango nodes and elements, and
// as many load states as fit), and a table that a single load state
// overfills is cut at that many rows.  A model without nodes or elements
// gives empty tables; a service that fails ends the dialog (STATUS 1).
#pragma once

#include <array>
#include <string_view>

namespace dialogs {

inline constexpr int kDialogoTablasResultados = 130;
inline constexpr int kPestanasTablas = 1205;
// Spins: load states, nodes, elements, points along the bars, section points.
inline constexpr int kCampoEC1 = 1206, kCampoEC2 = 1222;
inline constexpr int kCampoNudo1 = 1362, kCampoNudo2 = 1361;
inline constexpr int kCampoElem1 = 1358, kCampoElem2 = 1359;
inline constexpr int kCampoPuntosLey = 1347, kCampoPuntosSeccion = 1363;
// Buttons.
inline constexpr int kBotonImprimirTablas = 1208, kBotonGuardarTablas = 1397, kBotonGuardarHTMLTablas = 1398,
                     kBotonSalirTablas = 1209;

inline constexpr int kFilasTabla = 50000;  // rows of a table at most
inline constexpr int kMaxRango = 5000;     // nodes or elements of a range at most
inline constexpr int kPuntosLeyes = 21;    // stations of the stored force laws

// The seven tables, in the order of their tabs.
enum TablaResultados { kTDesplazamientos, kTFuerzasNudos, kTReacciones, kTFuerzasElementos, kTLeyesDesp,
                       kTLeyesEsfuerzos, kTLeyesTensiones, kNumTablasResultados };

struct DefTablaResultados {
  int pagina, rejilla, casilla;
  std::string_view titulo;  // of its printout and HTML file
  std::string_view nombre;  // of its files
};
// Page, grid, check box of "Imprimir/guardar", title and file name of each
// table (the displacement laws are never printed or saved).
extern const std::array<DefTablaResultados, kNumTablasResultados> kTablasResultados;

// The dialog's state while it is open.
struct EstadoTablasResultados {
  int ec1 = 1, ec2 = 0;          // load states shown
  int nudo1 = 1, nudo2 = 0;      // node numbers shown
  int elem1 = 1, elem2 = 0;      // elements shown
  int puntos_ley = 2, puntos_seccion = 4;
  int pagina = 131;              // the page shown
  std::array<int, kNumTablasResultados> filas{}, columnas{};  // rows filled and columns shown
  int clicks = 0;                // heading clicks, for the sort direction
  bool sin_barras = false;       // the first element is no bar: no element tables
  int estados = 0, nudos = 0, elementos = 0;  // load states, largest node number, elements
};
inline EstadoTablasResultados TABLAS_RESULTADOS;

// Opens the dialog and runs it until the user leaves it (or a service fails).
void dia_TablasResultados();

// Its steps, for the benchmark: loads the dialog and sets the initial
// ranges (0, or 1 with the dialog unloaded when the load states cannot be
// had), and the whole fill with the ranges of TABLAS_RESULTADOS (0, or 1
// when a service failed).
int AbreTablasResultados();
int RellenaTablasResultados();

// A range field changed by the user: the state follows the field with the
// dialog's rules and the row limits.  False for a field that is no range.
bool CambiaRangoTablas(int field);

}  // namespace dialogs
