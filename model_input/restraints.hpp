// The restraints block ">RESTRICCIONES": the fixed degrees of freedom.
//
// A line names one node ("n"), every node ("TODO"), a list in braces or a
// stored list, followed by the words DX DY DZ GX GY GZ; a single node may
// start a linear, planar or spatial generation ("... L N dN", "P N dN",
// "E N dN"); "MODI NUDO k" shifts the following numbers.  The result, in the
// analysis data set:
//   NUDR ("E", 1 x NumNudosRest): the restrained node numbers, in the order
//        the nodes first appear;
//   IGDR ("E", 6 x NumNudosRest): IGDR(g, r) = 1 when freedom g of node
//        NUDR(1, r) is fixed.
// Only nodes that have coordinates are recorded: a number without a node is
// left out with a warning (a listed one silently, as lists always were).
#pragma once

namespace model_input {

// Reads the block.  An absent block gives its notice and no fault; a block
// without a restrained node leaves neither array.  Line faults set STATUS.
void MLREST();

}  // namespace model_input
