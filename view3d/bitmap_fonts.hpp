// The glyph lists of the bitmap fonts of the model and function windows,
// made once for each face, weight, size and angle in the windows' share
// group and kept: a window redrawn at every iteration of an optimisation
// finds its font made.
#pragma once

#include "platform/gl_fonts.hpp"

namespace view3d {

// The first of the 224 glyph lists of a bitmap font (characters 32 to 255).
// A font not yet made is made, unless a display list is being compiled
// (no list can be made inside another); 0 when there are none.  rc is 0,
// 1 without a font file, or -1 when no lists could be had.
unsigned listas_fuente(const platform::GlFont& font, int& rc);

// The number of bitmap fonts kept.
int fuentes_guardadas();

}  // namespace view3d
