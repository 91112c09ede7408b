// The model data tables (dialog 123, dia_DatosModelo, command 40191): the
// loaded model's nodes, elements, materials, geometric properties and
// buckling data in five tabbed tables over ranges of nodes, elements and
// element groups, printed or saved like the results tables; and the
// general parameters and variables of the data file (dialog 128,
// dia_ParametrosGenerales, command 40075).  Both sort by a heading click.
//
// The "Pandeo" table lists the bars of the ranges with what the buckling
// service of the member checks answers of each; plane elements have no row.
#pragma once

#include <array>
#include <string_view>

namespace dialogs {

inline constexpr int kDialogoDatosModelo = 123;
inline constexpr int kCampoNudoIni = 1378, kCampoNudoFin = 1379;
inline constexpr int kCampoElemIni = 1380, kCampoElemFin = 1381;
inline constexpr int kCampoGrupoIni = 1390, kCampoGrupoFin = 1391;
inline constexpr int kBotonImprimirDatos = 1386, kBotonGuardarDatos = 1396, kBotonGuardarHTMLDatos = 1395,
                     kBotonSalirDatos = 1387;
inline constexpr int kFilasDatos = 5000;  // nodes, elements or groups of a range at most

enum TablaDatos { kTNudos, kTElementos, kTMateriales, kTPropiedades, kTPandeo, kNumTablasDatos };

struct DefTablaDatos {
  int pagina, rejilla, casilla;
  std::string_view titulo;
  std::string_view nombre;
};
extern const std::array<DefTablaDatos, kNumTablasDatos> kTablasDatos;

struct EstadoDatosModelo {
  int nudo1 = 1, nudo2 = 0, elem1 = 1, elem2 = 0, grupo1 = 1, grupo2 = 0;
  int pagina = 158;
  std::array<int, kNumTablasDatos> filas{}, columnas{};
  int clicks = 0;
  bool mostrado = false;
};
inline EstadoDatosModelo DATOS_MODELO;

// Runs until the user leaves, or ends at once with STATUS 1 when a model
// service fails.
void dia_DatosModelo();

inline constexpr int kDialogoParametros = 128;
inline constexpr int kRejillaParametros = 1200, kBotonSalirParametros = 1203;

void dia_ParametrosGenerales();

}  // namespace dialogs
