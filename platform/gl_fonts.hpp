// Fonts of the OpenGL windows: the characters 32 to 255 of a face compiled
// into display lists, as bitmaps or as filled outlines.
//
// The program names four faces by number: 1 "Roman", 2 "Courier", 3 "Arial",
// 4 "Times New Roman".  They are drawn with the metric-compatible Liberation
// faces (Serif, Mono, Sans, Serif), found through fontconfig, with DejaVu as
// the fallback.  Sizes follow the Windows font rules the program was made
// for: a height is the height of the character cell (ascent plus descent),
// a width the average character width.  Character codes are those of
// Windows-1252 (Latin-1 but for 0x80-0x9F), so that the program's Latin-1
// texts draw with their accents.
//
// Glyphs are rasterised through FreeType once per face, size and angle and
// kept; building the lists again for the same font only compiles them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/toolkit.hpp"

namespace platform {

inline constexpr int kFontGlyphs = 224;  // characters 32 .. 255

struct GlFont {
  int face = 3;         // 1 .. 4
  bool bold = false;
  int height = 0;       // cell height, pixels
  int width = 0;        // average character width, pixels; 0: the face's own for the height
  int escapement = 0;   // angle of the base line, tenths of a degree counter-clockwise
};

// Compiles lists base .. base + 223, one character each: a glBitmap at the
// current raster position (the glyph's origin on the base line), advancing
// it along the rotated base line.  0, or 1 when no font file was found.
int gl_bitmap_font(const GlFont& font, unsigned base);

// Draws a text (Windows-1252 codes 32 to 255; others are left out) at the
// current raster position as one glBitmap a character, without the lists:
// a display list being compiled keeps the glyphs themselves, whatever font
// the lists hold later.  0, or 1 when no font file was found.
int gl_bitmap_text(const GlFont& font, std::string_view text);

// Draws a text as gl_bitmap_text does, pixel for pixel, with one glBitmap
// for the whole text where the font's advances are whole pixels; the
// bitmap of a text is composed once and kept.
int gl_bitmap_label(const GlFont& font, std::string_view text);

// Compiles lists base .. base + 223 as filled glyphs in em units (the em is
// 1.0), front face at z = 0, extruded by `extrusion` em towards -z with side
// faces and normals, each list ending with a translation by the character's
// advance.  Height, width and angle do not apply.  0, or 1 without a font file.
int gl_outline_font(const GlFont& font, unsigned base, float extrusion);

// The font file drawn for a face number and weight; empty when there is none.
std::string font_file(int face, bool bold);

// The family name of that file ("Liberation Sans" ...).
std::string font_family(int face, bool bold);

// What a bitmap font of these sizes measures, pixels: the cell (ascent and
// descent) and the average character width.
struct FontMetrics {
  int cell_height = 0;
  int average_width = 0;
  int ascent = 0;
};
FontMetrics font_metrics(const GlFont& font);

// Draws a text (Windows-1252 codes 32 to 255) into a window's image, in one
// colour, its base line starting at pixel (x, y) of the image (top row
// first) and running along the font's escapement (900: upwards).  0, or 1
// when no font file was found.
int raster_text(Raster& r, const GlFont& font, int x, int y, std::string_view text, std::uint8_t red,
                std::uint8_t green, std::uint8_t blue);
// The length of a text along its base line, pixels.
int text_advance(const GlFont& font, std::string_view text);

// The Unicode character of a Windows-1252 code.
char32_t windows1252(unsigned char code);

}  // namespace platform
