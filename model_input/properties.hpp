// The properties block ">PROPIEDADES": the geometric property sets.
//
// A line gives a set number, a list in braces or a stored list, then either
// the section values A Ay Az It Iy Iz b h De et with up to two labels (a
// quoted text, two words, or "label1_label2"), or a profile of a series
// file (".PER"): "series profile [Beta]" or "series_profile", Beta 0, 90 or
// -90 turning the section (90 and -90 swap the y and z values).  "MODI PROP
// k" shifts the following numbers.  The result:
//   PROE ("D", NumPropiedades x 22, visible under every prefix): PROE(s, p),
//        property p of set s, names as in kNombresPropElem;
//   EPRE ("A8", NumPropiedades x 2, analysis data set): the two labels of a
//        set, "-" when it has none; series and profile for a profile.
// Row s belongs to set number s: the arrays run to the highest number
// defined and NumPropiedades is that number, so no set is lost to gaps or
// repeats (which only give the numbering notice).  A row that no line
// defined stays zero: its EPRE labels are NUL bytes.
#pragma once

#include <string_view>

namespace model_input {

// The property names of PROE, as the profile database knows them.
inline constexpr std::string_view kNombresPropElem[22] = {
    "A", "Ay", "Az", "It", "Iy", "Iz", "Iyz", "Wx", "Wy", "Wz", "Im",
    "In", "b", "h", "De", "et", "h1", "e1", "e", "e2", "ez", "Beta"};

// Reads the block.  An absent block gives its notice and no fault; a
// missing series file or profile lets the block be read to its end and then
// fails it; any other line fault stops it at once.
void MLPROE();

// Property set s (from 1) was defined by a line of the block: 1 <= s <=
// NumPropiedades and its row holds labels.  Works under the analysis
// data set's prefix (EPRE lives there).
bool PropiedadDefinida(int s);

}  // namespace model_input
