// The load layer of the model window (list 2311): the loads of the load
// state shown as coloured glyphs (arrows for forces, open arcs with an
// arrowhead for moments, an arrow at the model's centre for self weight, a
// thick bar along the element for a thermal load), each family scaled so
// that its largest load is a fixed share of the model size; a combination
// as its simple states times their coefficients.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace view3d {

inline constexpr int kEstadosCarga = 100;  // coefficients by state 1 .. 99

// Scale factors of the load families (EscalasRepCargas) and the largest
// distributed load of the last state of their range.
struct EscalasCargas {
  float FuerzasNudos = 1.0e20f;     // "FX" "FY" "FZ"
  float MomentosNudos = 1.0e20f;    // "MX" "MY" "MZ"
  float FuerzasBarras = 1.0e20f;    // "Fx" "Fy" "Fz" (loads of types 1 and 6)
  float MomentosBarras = 1.0e20f;   // "Mx" "My" "Mz"
  float Repartidas = 1.0e20f;       // "qx" "qy" "qz" (types 2 to 5)
  float MomentosRepartidos = 1.0e20f;  // "mx" "my" "mz" (type 2)
  float PesoPropio = 1.0e20f;       // "VGRA"
  double qmax = 0.0;
};
inline EscalasCargas ESCALAS_CARGAS;

// Extremes of one state's loads.
struct ExtremosCargas {
  double fmin = 0, fmax = 0, mmin = 0, mmax = 0;      // nodal forces, nodal moments (ValsExtsCN)
  double pfmin = 0, pfmax = 0, pmmin = 0, pmmax = 0;  // point and end forces, moments (ValsExtsCE)
  double qmin = 0, qmax = 0, m2min = 0, m2max = 0;    // distributed forces, moments
  std::vector<int> cargados;                          // the loaded nodes, in increasing order
};

// The loads of the load state shown, into list 2311.
void RepCargas();
// The scale factors over the simple states first .. last with their
// coefficients (coef[k] for state k).
void EscalasRepCargas(int first, int last, std::span<const double> coef);
// The factor of a key ("FX" .. "mz", "VGRA") and its axis letter; false
// (after its notice) for another key.
bool FactoresRepCargas(std::string_view key, float& scale, char& axis);
// Extremes of the nodal loads of a simple state over every node; 0, or 1
// after the notice "En ValsExtsCN" (STATUS 1).
int ValsExtsCN(int state, ExtremosCargas& x);
// Extremes of the element loads of a state (all start at 0).
void ValsExtsCE(int state, ExtremosCargas& x);
// Extremes of the positive thermal loads of a state (both start at 0).
void ValsExtsCT(int state, double& tmin, double& tmax);
// The families of one state times its coefficient.
void RepCargasPesoPropio(int state, double coef, bool range_set);
void RepCargasNudos(int node, int state, double coef);
void RepCargasElementos(int element, int state, double coef);
void RepCargasTermicas(int element, int state, double coef);
// Arrows of a distributed load of loaded length S, end values q1 and q2
// and scale s, with one metre in model units: 2 for the end forces of type
// 6 or a few, int(U) + 1 below 14, else 15; U = S / min(metre, (|q1| +
// |q2|) s).
int numero_flechas(int type, double S, double q1, double q2, double s, double metre);

}  // namespace view3d
