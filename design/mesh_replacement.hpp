// The generated mesh of a shape model in place of the data file's mesh.
//
// The first generation of a shape-design problem may give other nodes and
// elements than the data file holds (a coarse mesh of the user's, or the
// mesh of another shape model).  The generated mesh then becomes the model:
// its nodes and elements replace the analysis data set's, and what the user
// wrote on nodes is carried to the generated nodes by position:
//   - a degree of freedom restrained at every node stays restrained at
//     every node;
//   - a generated node takes the restraints of a node of the file at its
//     position, and those that both ends of an element side of the file
//     share when it lies on that side (with linear elements such a side is
//     held along its whole length);
//   - point loads and displacement constraints go to the generated node at
//     their node's position.
// Whatever cannot be carried so (a load or a constraint where no generated
// node lies, a support the generated mesh cannot hold, element loads,
// element constraints, node coordinate links) refuses the replacement with
// its records in the errors file; nothing is changed then.
#pragma once

namespace design {

// After GENMALLA has written the generated mesh into the program's model:
// rebuilds the analysis data set on it.  0, or 1 after the records and the
// fatal-error report "DF_ACTUA".
int SustituyeMalla();

}  // namespace design
