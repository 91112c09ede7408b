// The shape models of a shape-design problem (TIPP_OPT beginning "DOF"):
// the design variables move the control points of a plane shape model,
// whose curves place the nodes of the superelements that the mesh
// generator meshes again.
//
// A shape model is a set of pool arrays under the owner prefix in force
// when the update runs (the program's data set, set by IntOA):
//   COOR_PG  D (nPG, 2)   geometry points: fixed corners and boundary points
//   COOR_PF  D (nPF, 2)   base points from which the control points move
//   COOR_PC  D (nPC, 2)   control points, moved by the design (MACT_PC)
//   COOR_PS  D (27 N, 2)  mesh samples of the B-spline curves, curve order
//   COOR_PD  D (nPD, 2)   interpolated points (ECOOR_PD)
//   COOR_SE  D (nN, 2)    superelement nodes (MACT_CS)
//   DIR_PC   D (nDIR)     directions in radians from the x axis
//   INF_PC   E (nPC, 4)   base point, direction, design variable, second
//                         design variable added (0 none)
//   INF_CC   E (nCC, 2)   curve list: kind (1 segment, 2 B-spline, 3 arc)
//                         and the row in INF_REC, INF_BS or INF_ARCO
//   INF_REC  E (nREC, 4)  segments: end point and its set, end point and set
//   INF_ARCO E (nARCO, 6) arcs: point on the circle and set, centre and
//                         set, start and end angles in whole degrees
//   INF_BS   E (nBS, c)   B-splines: first and last control points and
//                         sets, kind (2, 3), weighted, interval rule (1
//                         chord lengths), closed, m, then m interior points
//                         and their sets
//   WGTS     D (nW)       weight of the k-th control point of every curve
//   NPT_BS   E (1)        mesh samples per span N
//   INF_PD   E (nPD, 5)   interpolated points: A and set, B and set, t in
//                         thousandths: A + t/1000 (B - A)
//   TPD      E (nPD)      1 when the row is computed in the current pass
//   INF_N_SE E (nN, 2)    superelement nodes: set and point
//   INF_SE   E (nSE, 14)  superelements: kind (1 eight nodes, 2 four), the
//                         nodes, and the mesh values the file carries
// Set codes: in the curve tables 1 COOR_PG and any other COOR_PC; in
// INF_PD and INF_N_SE 1 COOR_PG, 2 COOR_PS, 3 COOR_PD.
//
// The built-in models are shape_builtin.hpp; the curves bsplines.hpp; the
// curve pass and its drawing set shape_drawing.hpp; the mesh generator's
// file mesh_file.hpp.
#pragma once

#include <cstdint>
#include <span>

#include "design/shape_arrays.hpp"

namespace design {

// Sweeps of the interpolated points before a cycle is reported.
inline constexpr int kBarridosPD = 30;

// The shape model of the problem loaded: built once, on the first update.
// Loading a problem empties the pool, so the state is reset at start-up and
// at every load (IniModeloForma).
struct EstadoModeloForma {
  bool ModeloCreado = false;
};
inline EstadoModeloForma MODELO_FORMA;

// The shape model's state and the B-spline sample counters for a new
// problem: no model built.
void IniModeloForma();

// The shape-model update that applying a design runs in place of the
// coordinate links: the model (first time), the control points, the curve
// pass, the interpolated points, the superelement nodes, "fichgen.dat" and
// the mesh generator.  It stops at the first step that leaves STATUS other
// than 0, so that no mesh is made from a step that failed.  The first mesh
// generated must be the mesh of the model loaded (its nodes, elements and
// their nodes), since the analysis keeps the data file's restraints, loads
// and elements: another mesh gives " **ERROR**", "   La malla generada no
// coincide con la del modelo" and the counts on the errors file and the
// fatal-error report "DF_ACTUA".
void DF_ACTUA();

// Builds the built-in model that the first two characters of ID_MOD name
// ("m1" .. "m4", lower case); its curve options are characters 4 to 7.
// Another name, or an option outside its values: " **ERROR**" and
// "   Modelo <ID_MOD> no valido" on the errors file and the fatal-error
// report "DF_DMOD".  "m2" is built by the routine installed in
// HOOKS.MD_M2; while none is, a notice says it is not available.
void DF_DMOD();

// COOR_PC from VDIS; a pool failure or a reference out of its table ends
// in the fatal-error report "MACT_PC".
void MACT_PC();
// The executor: control point i = base + VDIS(INF_PC(i,3)) (cos, sin) of
// its direction, plus VDIS(INF_PC(i,4)) along it when that column is above
// 0.  0, or 1 for a reference outside its array.
int EACT_PC(PuntosPlano COOR_PC, TablaEnteros INF_PC, PuntosPlano COOR_PF, std::span<const double> DIR_PC,
            std::span<const double> VDIS);

// Finds or creates COOR_PD and TPD and runs ECOOR_PD; a pool failure ends
// in the fatal-error report "MCOOR_PD".
void MCOOR_PD();
// The executor: sweeps the rows of INF_PD until each is computed from
// points already known, at most 30 sweeps.  Rows still waiting (a cycle)
// give their records on the errors file and the fatal-error report
// "ECOOR_PD"; the rows computed keep their values.  0 or 1.
int ECOOR_PD(PuntosPlano COOR_PG, PuntosPlano COOR_PS, TablaEnteros INF_PD, PuntosPlano COOR_PD,
             std::span<std::int32_t> TPD);

// COOR_SE from the points its nodes name; a pool failure ends in the
// fatal-error report "MACT_CS".
void MACT_CS();
// The executor: every node of every superelement (8 for kind 1, 4 for kind
// 2) copied from its set; a node of another set code is left unchanged.
// 0, or 1 for a reference outside its array.
int EACT_CS(PuntosPlano COOR_SE, PuntosPlano COOR_PG, PuntosPlano COOR_PD, PuntosPlano COOR_PS,
            TablaEnteros INF_N_SE, TablaEnteros INF_SE);

// Traces of the update, written to the standard output; nothing calls them.
void mgpam();
void mrepg_pam(int a, int b, int c);

}  // namespace design
