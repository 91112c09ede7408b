// Applying a design to the model: IntOA puts the current design into the
// structure, in this order:
//   1. the transformation VDIS = MTRS VOPT + VCD0 (MTRSXD), once the
//      optimisation variables have been normalised (ESTADO_DISENO);
//   2. the design properties into PROE (MAPROE);
//   3. the design coordinates into COOR (MACOOR), then the analysis model's
//      copy of them (MCI_VTUL); or, for a shape-design problem (TIPP_OPT
//      beginning "DOF"), the shape model (DF_ACTUA) and the copy;
//   4. the element lengths (MLONG) after the coordinates moved, and once per
//      problem in any case;
//   5. the design materials into PROM (MAPROM).
// The data load runs it on the initial design, the evaluation processor
// before every analysis of a trial design and the design results before the
// final listings.  The steps run under the program's data set and report
// their own faults; IntOA does not stop between them, so the caller tests
// STATUS afterwards.
#pragma once

namespace design {

// The steps the loaded problem needs, each 0 or 1: transformation,
// properties, coordinates, shape model, materials.  A failed pool read
// ends in the fatal-error report "OintOA"; the flags already set stay.
void OintOA(int& transformation, int& properties, int& coordinates, int& shape, int& materials);

// Applies the current design.
void IntOA();

}  // namespace design
