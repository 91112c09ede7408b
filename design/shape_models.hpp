// The shape models of a shape-design problem (TIPP_OPT beginning "DOF"):
// the design variables move the control points of a plane shape model,
// whose curves place the nodes of the superelements that the mesh
// generator meshes again.
#pragma once

namespace design {

// The shape-model update that applying a design runs in place of the
// coordinate links.  Not part of this version yet: it says so and leaves
// STATUS 1, so that no design is evaluated on coordinates it did not move.
void DF_ACTUA();

}  // namespace design
