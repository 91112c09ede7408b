// Local buckling constraints of the plates of a steel profile.
//
// For each local-buckling constraint of the design problem (a row i of
// I_RPL: column 1 the macro-element m, column 2 the load state s) the plates
// of the profile of m's first bar (DATPER) are checked: when the mean axial
// force of m is compressive, against a width-to-thickness limit that
// depends on the restraint of the plate's edges and on the member's
// slenderness (PLCOMP); otherwise for the normal and shear stresses at the
// plate's edges at the governing member end against the critical buckling
// stress of the plate (PLFLEXP).  REST = the value of the worst plate, with
// I_REST = (5, i, s).
//
// A plate edge is restrained ("SI") when another plate that does not join
// the same two nodes has that node; its restraint K is the sum over those
// plates of |l sin theta| / t (l, t the other plate's length and thickness,
// theta the angle between the two plates at the node, its cosine clamped
// to [-1, 1]).  A plate with both edges restrained is internal, with one an
// outstand.
//
// The limits scale with sqrt(sigma_ref / S), sigma_ref being 2400 kp/cm2
// in the units of the problem: 2400 "cmkp", 24000 "mt", 2.4E8 "SI", 2.4E5
// "mkN", 0.24 "mmkN", and 2400 kp/cm2 converted by the units' factors in
// the other systems.
//
// The arrays are those of steel_global_buckling.hpp, with I_RPL in place of
// I_RPG and SIGM columns 1 to 3 (S1, S2, S3) all used.
#pragma once

#include <cstdint>
#include <span>

#include "checks/steel_global_buckling.hpp"
#include "model/thin_walled.hpp"

namespace checks {

// sigma_ref of the current units system.  False after the fatal report of
// the units service.
bool TensionReferenciaPlacas(double& sigma_ref);

// The buckling coefficients of an internal plate of aspect ratio alpha
// (length over width) whose edge stresses are sigma1 (the larger) and psi
// sigma1: ks for the normal stresses (5 for psi = 1 and alpha >= 1), kt for
// the shear.  False for psi above 1.
bool CoeficientesAbolladura(double psi, double alpha, double& ks, double& kt);

// The compression check of the plates of sec for a member of length L,
// slenderness lambda and stress S1: the smallest value and the first plate
// slot that gives it.  0; or 1 after the lines of a plate too narrow or with
// both edges free and the fatal report "PLCOMP".
int PLCOMP(const model::SeccionPared& sec, double L, double S1, double lambda, double& value, int& plate);

// The bending check of the plates of the profile of property row p of
// macro-element m in load state s: the stresses at the plate's nodes for the
// section forces at end 1 of the chain's end bar of side a and at end 2 of
// that of side b (MPTENS "PUNT", principal axes).  0; or 1 after the fatal
// report ("PLFLEXP" or the routine that detected the fault).
int PLFLEXP(int s, int p, int m, const DatosMacroelementos& d, const model::SeccionPared& sec, double L, double S1,
            double S2, double E, double S3, double& value, int& plate);

// The constraints of load state s: one value for each row of I_RPL of
// state s, in row order, appended after nc.  0; or 1 after the fatal report.
int ERESPL(int s, std::span<double> REST, std::span<std::int32_t> I_REST, int NREST, int NRPL, int& nc,
           const DatosMacroelementos& d, const model::Tabla<const std::int32_t>& I_RPL);

// Every local-buckling constraint of every load state, appended to REST and
// I_REST after nc; NRPL is the number of rows of I_RPL.  A failure ends in
// the fatal-error report ("mrestpl_v" or the routine that detected it).
void mrestpl_v(std::span<double> REST, std::span<std::int32_t> I_REST, int NREST, int NRPL, int& nc);

}  // namespace checks
