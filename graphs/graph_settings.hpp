// Settings of the surface graphs (AjustesGraficos), changed only by the
// commands of the graph console, and the stand-alone graph windows of the
// genetic-algorithm tools with what each shows.
#pragma once

#include <string>

namespace graphs {

struct AjustesGraficos {
  int xi = 1, xj = 2;  // design variables used as x and y by the variable surfaces
  int FiltroX = 0;
  float FiltroXmin = 0.0f, FiltroXmax = 0.0f;
  int FiltroY = 0;
  float FiltroYmin = 0.0f, FiltroYmax = 0.0f;
  int FiltroZ = 0;
  float FiltroZmin = 0.0f, FiltroZmax = 0.0f;
  int FiltroMinimo = 0;   // equal x and y keep the smallest z
  int FiltroMaximo = 0;   // equal x and y keep the largest z
  float FactorZ = 1.0f;
  int EscalaX = 0;
  float EscalaXmin = 0.0f, EscalaXmax = 0.0f;
  int EscalaY = 0;
  float EscalaYmin = 0.0f, EscalaYmax = 0.0f;
  int EscalaZ = 0;
  float EscalaZmin = 0.0f, EscalaZmax = 0.0f;
  int Grafico3D = 1;      // 3-D surface; 2-D contour map when off
  float InterpolacionX = 0.0f, InterpolacionY = 0.0f;
  float AnguloRotacion = 90.0f;   // degrees
  float AnguloElevacion = 22.5f;  // degrees
};
inline AjustesGraficos AJUSTES_GRAFICOS;

// The graph windows of the genetic-algorithm tools (-1: not open).
struct VentanasGraficos {
  int Superficie = -1;           // "Ventana de la superficie del problema"
  int SuperficiesAjuste = 0;     // it shows the fit and penalty surfaces
  int GraficosParametricos = 0;  // it shows the parameter-study graphs
  std::string ArchivoParametrico;  // the parameter-study file they are drawn from
  int EspacioDiseno = -1;        // the design-space window
  int EspacioDisenoVisible = 0;  // it shows the design-space plot
};
inline VentanasGraficos VENTANAS_GRAFICOS;

// Every setting to its default: no filters or fixed scales, z factor 1,
// 3-D, view angles 90 and 22.5 degrees.
void IniConsolaGraficos();

}  // namespace graphs
