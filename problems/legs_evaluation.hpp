// The evaluation of the separate-legs foundation "CIM5": its dimensions
// from the 20 design variables, its cost and its constraints.
//
//   a1 = 2 (d1 + d4 + d7)  b1 = 2 (d2 + d5 + d8)  t1 = d3   (base plate)
//   a2 = 2 (d4 + d7)       b2 = 2 (d5 + d8)       t2 = d6   (step)
//   a3 = 2 d7              b3 = 2 d8              t3 = d9   (buried shaft)
//   d10 ASF, d11 ATF (shaft), d12 AEA, d13 AEB (step), d14 APSA, d15 APSB,
//   d16 APIA, d17 APIB (plate, top and bottom), reinforcement areas (m2,
//   m2/m); d18 ALFA, d19 BXZ, d20 BYZ in degrees (the foundation's turn and
//   the shaft's inclinations in xz and yz).
//
// Constraints 1 to 39 bound the sizes, the covers of the anchor, the
// anchorage depth and the reinforcement; then 17 criteria for each
// leg-load entry (soil, eccentricity, overturning, the shaft, and the
// bending, shear and punching of the plate and of the step), or 17 shared
// by all the entries, each the smallest over them, with AGRUPA "SI".  A
// value of 0 or more is satisfied.  No value is infinite or undefined: a
// check whose divisor is zero, or whose section has no depth, width or
// tension steel to check, gives -1.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "checks/concrete_bending.hpp"
#include "checks/concrete_compound_bending.hpp"
#include "checks/concrete_shear_torsion.hpp"

namespace problems {

// Converts the angles of the design variables (degrees) into radians.
inline constexpr double kGradoCim5 = 0.017453293;

// The dimensions of a design into PARAMETROS_CIM5, then HT, the anchor's
// angles (those of the shaft) and its length LANC; false (with the fatal
// report under `caller`) when VDIS holds fewer than 20 values.
bool Dims_CIM5(std::span<const double> VDIS, std::string_view caller = "Efda_CIM5");

// The parts of the cost of one leg's foundation for the current dimensions.
struct CosteCim5 {
  double Vh = 0, Vx = 0, Vc = 0;  // volumes of concrete, excavation, compaction
  double LANC = 0, S = 0;          // anchor length, formwork area
  double Wl = 0, Wt = 0;           // weights of longitudinal and transverse steel
  double hormigon = 0, excavacion = 0, compactacion = 0, anclaje = 0, encofrado = 0, longitudinal = 0,
         transversal = 0;
  double total = 0;                // NPATAS times the sum of the seven costs
  double ponderado = 0;            // times FCOSTE: the objective
};
CosteCim5 CosteCim5Actual();

// The cost into the objective and PARAMETROS_CIM5; its listing on the unit
// with print codes 1, 3 and 4.
void Coste_CIM5(double& FOBJ, int impresion, int unidad);

// The evaluation routine (the nineteen arguments of problem_frame.hpp):
// the dimensions, the cost when asked for, the constraints when asked for.
// No derivatives: their flags stay as they are.
void Efda_CIM5(int NVD, std::span<const double> VDIS, int NRES, int NREI, double& FOBJ, int IFOB,
               std::span<double> REST, std::span<const std::int32_t> IRES, std::span<double> DFOB,
               std::span<std::int32_t> IDFO, std::span<double> DRES, std::span<std::int32_t> IDRES, int pide_fobj,
               int pide_rest, int pide_dfob, int pide_dres, int ILLA, int impresion, int unidad);

// Computes every constraint i with IRES(i) > 0 into REST(i) for the
// current dimensions; with print code 1 or 3 lists them on the unit.
void RS_CIM5(std::span<const std::int32_t> IRES, std::span<double> REST, int impresion, int unidad);

// The reinforced-concrete section checks the criteria call, as the member
// checks give them (all in kp and m: the evaluation runs them in the units
// system "mkp").  Replaceable, so that a caller can watch what is passed.
struct SeccionesCim5 {
  std::function<int(double b, double h, double r, double fyk, double cma, double fck, double cmh, double Ast,
                    double Asc, double& Mu)>
      CMFSSR = checks::CMFSSR;
  std::function<int(double b, double h, double bw, double hf, double r, double fyk, double cma, double fck,
                    double cmh, double Ast, double Asc, double& Mu)>
      CMFSST = checks::CMFSST, CMFSTI = checks::CMFSTI;
  std::function<int(double b, double h, double r, double fyk, double cma, double fck, double cmh, double At,
                    double& Vcu, double& Vsu)>
      RCORT_H = checks::RCORT_H;
  std::function<int(double a, double b, double ai, double bi, double h, double r, double ha, double hb, double fck,
                    double cmh, double& Vpu)>
      CMPUNZ = checks::CMPUNZ;
  std::function<int(double b, double h, double r, double fyk, double cma, double fck, double cmh, int nra,
                    int nrb, double As, double Nd, double Mdx, double Mdy, double& Nu)>
      CMFESR = checks::CMFESR;
};
inline SeccionesCim5 SECCIONES_CIM5;

}  // namespace problems
