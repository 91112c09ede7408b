// The budget of the structure: dialog 210 "Presupuesto de la estructura"
// (dia_Presupuesto, command 20021).
//
// Every element is priced from the element service: its length and its
// weight per metre (specific weight x area) in metres and kiloponds, and a
// unit price per kilopond by its material kind.  The table has one row per
// element, or one per profile of each profile family (families in the
// order they first appear, and their profiles likewise), with the totals
// of length, weight and cost.  The unit prices are edited in the dialog and
// applied with "Aplicar"; each opening starts from the defaults.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dialogs {

inline constexpr int kDialogoPresupuesto = 210;
inline constexpr int kRejillaPresupuesto = 10022;
inline constexpr int kRadioGrupos = 10030, kRadioElementos = 10031;
inline constexpr int kCampoLongitudTotal = 10026, kCampoPesoTotal = 10027, kCampoCosteTotal = 10028;
inline constexpr int kCampoPrecioAcero = 10045, kCampoPrecioAluminio = 10046, kCampoPrecioHormigon = 10047,
                     kCampoPrecioMadera = 10048;
inline constexpr int kBotonAplicar = 10052, kBotonSalirPresupuesto = 10053;

// Kiloponds per force unit and metres per length unit of a units system.
struct FactoresPresupuesto {
  double F = 1.0, M = 1.0;
};

// The factors of a units system: those of the budget's own table ("SI",
// "mkN", "mt", "cmkp", "mkp", "mmkN", "US-B"; 101.833 kp/kN and 0.0254 m/in
// in single precision), or for any other system the units service knows,
// from its force and length units; the "US-B" factors for the rest.
FactoresPresupuesto FactoresUnidades(std::string_view system);

// Unit prices: steel and aluminium per kp, concrete and wood per m3.
struct PreciosUnitarios {
  double acero = 1.6, aluminio = 4.0, hormigon = 300.0, madera = 600.0;
};

// The price per kp of a material kind (12 characters or fewer): "ACERO" and
// "-" the steel price, "ALUMINIO" the aluminium one, "HORMIGÓN" the concrete
// price / 2500 kp/m3, "MADERA" the wood price / 500 kp/m3; false for any
// other kind.
bool PrecioKp(std::string_view kind, const PreciosUnitarios& prices, double& price);

// One row of the table: an element, or a profile of a family with its sums.
struct PartidaPresupuesto {
  int numero = 0;                     // the element, or the row in groups mode
  std::string material, calidad, familia, perfil;
  double longitud = 0.0;              // m
  double peso_metro = 0.0;            // kp/m
  double peso = 0.0;                  // kp
  double precio = 0.0;                // per kp
  double coste = 0.0;
};

struct Presupuesto {
  std::vector<PartidaPresupuesto> filas;
  double longitud = 0.0, peso = 0.0, coste = 0.0;  // totals
};

// Prices every element of the model (TAMMODELO), by element (grupos false)
// or by profile.  An element of a kind without a price costs 0, with one
// notice per kind (the kinds noticed gather in avisados).  1 when an element
// query fails (STATUS 1): the rows priced so far stand in elements mode, none
// in groups mode; 0 otherwise.
int CalculaPresupuesto(bool grupos, const PreciosUnitarios& prices, const FactoresPresupuesto& factors,
                       std::set<std::string>& avisados, Presupuesto& out);

// Runs the dialog until the user leaves it; ends with STATUS 1 when an
// element query fails (the dialog then unloaded).
void dia_Presupuesto();

}  // namespace dialogs
