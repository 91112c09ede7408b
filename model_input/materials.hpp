// The materials block ">MATERIALES": the materials by number.
//
// A line gives a material number, a list in braces or a stored list, then
// either the values E G Nu Rho Alfa SigE [SigC [SigP]] or a reference to a
// material database file ("name quality" or "name_quality", a ".BDM" file).
// "MODI MATE k" shifts the following numbers.  The result, visible under
// every owner prefix ("####"):
//   PROM ("D",   NumMateriales x 8): PROM(m, p), property p of material m
//        (E, G, Nu, Rho, Alfa, SigE, SigC, SigP);
//   MATS ("A12", NumMateriales x 2): name and quality of a database material,
//        "-" for one given by values.
// Row m belongs to material number m: the arrays run to the highest number
// defined, and NumMateriales is that number, so no material is lost to gaps
// or repeats in the numbering (which only give the numbering notice).  A row
// that no line defined stays zero: its MATS name is all NUL bytes.
#pragma once

#include <string>
#include <string_view>

namespace model_input {

// The property names of PROM, as the database knows them.
inline constexpr std::string_view kNombresPropMat[8] = {"E", "G", "Nu", "Rho", "Alfa", "SigE", "SigC", "SigP"};

// Reads the block.  An absent block gives its notice and no fault.
void MLPROM();

// Splits a text "name_component" at its first "_": name 1 to 8 characters,
// component 1 to 12 up to the last non-blank.  Both outputs come back
// blank-padded (8 and 12 characters) and stay blank, after a notice, when
// the text is not of that shape.
void SepGamaComp(std::string_view text, std::string& name, std::string& component);

// Material m (from 1) was defined by a line of the block: 1 <= m <=
// NumMateriales and its row holds a name.  Works under any prefix.
bool MaterialDefinido(int m);

}  // namespace model_input
