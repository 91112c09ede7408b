// Bitmap and outline fonts of the OpenGL windows through FreeType and
// fontconfig.
#include "platform/gl_fonts.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Liberation first, then the DejaVu face of the same kind.
struct FaceNames {
  const char* family;
  const char* fallback;
};
// Face numbers start at 1, so face_file reads entry face - 1 after checking the range. Faces 1 and
// 4 name the same families; as faces and glyphs are cached by file path, both share one open face.
constexpr std::array<FaceNames, 4> kFaces{{
    {"Liberation Serif", "DejaVu Serif"},      // 1 "Roman"
    {"Liberation Mono", "DejaVu Sans Mono"},   // 2 "Courier"
    {"Liberation Sans", "DejaVu Sans"},        // 3 "Arial"
    {"Liberation Serif", "DejaVu Serif"},      // 4 "Times New Roman"
}};

// Windows-1252 codes 0x80 .. 0x9F; 0 where the code page has no character.
constexpr std::array<char32_t, 32> kHigh{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Owns FreeType and every face opened through it. Faces are shared by all sizes and angles of a
// file, so size and transform are passing state that a user sets before loading glyphs. A null
// entry records a file that would not open.
struct Library {
  FT_Library ft = nullptr;
  Library() { FT_Init_FreeType(&ft); }
  ~Library() {
    // Faces go before the library, because FT_Done_FreeType destroys the faces still open and a
    // later FT_Done_Face would touch freed memory.
    for (auto& [key, face] : faces)
      if (face) FT_Done_Face(face);
    if (ft) FT_Done_FreeType(ft);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  std::map<std::string, FT_Face> faces;  // by file
};

Library& library() {
  static Library lib;
  return lib;
}

// Path and family that fontconfig matches for a family and weight, when the
// match is of that family.
std::pair<std::string, std::string> match(const char* family, bool bold) {
  std::pair<std::string, std::string> out;
  if (!FcInit()) return out;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions must run before FcFontMatch: they apply the configuration's rules and fill
  // in the properties the pattern leaves open.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  if (found) {
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(name)) == family) {
      // The two strings belong to the pattern found, so they are copied before it is destroyed.
      out = {reinterpret_cast<const char*>(file), reinterpret_cast<const char*>(name)};
    }
    FcPatternDestroy(found);
  }
  FcPatternDestroy(pattern);
  return out;
}

// Looks a face up through fontconfig once for each number and weight. Failures and numbers outside
// 1 to 4 are remembered too, as a pair of empty strings.
std::pair<std::string, std::string> face_file(int face, bool bold) {
  static std::map<std::pair<int, bool>, std::pair<std::string, std::string>> known;
  const auto key = std::make_pair(face, bold);
  if (const auto it = known.find(key); it != known.end()) return it->second;
  std::pair<std::string, std::string> out;
  if (face >= 1 && face <= 4) {
    const FaceNames& names = kFaces[static_cast<std::size_t>(face - 1)];
    out = match(names.family, bold);
    if (out.first.empty()) out = match(names.fallback, bold);
  }
  known[key] = out;
  return out;
}

// Gives the shared face of a font's file, or null when no file matches, FreeType did not start or
// the file cannot be opened. The library keeps ownership, so callers never close it.
FT_Face open_face(int face, bool bold) {
  const std::string path = face_file(face, bold).first;
  if (path.empty() || !library().ft) return nullptr;
  auto& faces = library().faces;
  if (const auto it = faces.find(path); it != faces.end()) return it->second;
  FT_Face f = nullptr;
  if (FT_New_Face(library().ft, path.c_str(), 0, &f) != 0) f = nullptr;
  // A failure is stored as well, so a bad file is tried once and not at every text drawn.
  faces[path] = f;
  return f;
}

// The em of a font in pixels, vertically and horizontally, by the cell
// height and the average character width.
void em_sizes(FT_Face f, const GlFont& font, double& emx, double& emy) {
  // The font's height measures the whole cell, not the em, so it is scaled by em over cell. With
  // 2048 units per em, a cell of 2560 and a height of 20, emy is 20 x 2048 / 2560 = 16 pixels.
  const double upem = f->units_per_EM;
  double cell = f->ascender - f->descender;
  double average = upem / 2;
  // The Windows ascent and descent of the OS/2 table define the cell where they are given.
  // Otherwise the face's own ascender and descender serve (the descender is negative, hence the
  // subtraction), and half an em stands for the average width.
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) cell = os2->usWinAscent + os2->usWinDescent;
    if (os2->xAvgCharWidth > 0) average = os2->xAvgCharWidth;
  }
  emy = std::abs(font.height) * upem / cell;
  // A positive width stretches the glyphs on their own axis: width 10 with an average of 1024
  // units in 2048 gives emx = 20. Zero or less keeps the natural proportions.
  emx = font.width > 0 ? font.width * upem / average : emy;
}

// Glyph index 0 is code 32, the space; every loop over a glyph set relies on this offset.
char32_t code_of(int i) { return windows1252(static_cast<unsigned char>(32 + i)); }

// One rasterised glyph as glBitmap takes it: rows bottom first, one bit a
// pixel, most significant first, rows of whole bytes.
struct Glyph {
  int width = 0, height = 0;
  // The origin is counted from the bitmap's lower left corner, and the move is the pen's advance,
  // y upwards. A glyph without ink keeps zero size and empty bits but still has its move.
  float xorig = 0, yorig = 0, xmove = 0, ymove = 0;
  std::vector<GLubyte> bits;
};
using GlyphSet = std::array<Glyph, kFontGlyphs>;

using FontKey = std::tuple<std::string, long, long, int>;

// Renders all glyphs of a font at its size and angle, or finds them in the cache; null when the
// face cannot be opened. Sets are never dropped, so the pointer stays valid until exit and rotulo
// can use the address as a key.
const GlyphSet* rasterise(const GlFont& font) {
  static std::map<FontKey, std::unique_ptr<GlyphSet>> cache;
  FT_Face f = open_face(font.face, font.bold);
  if (!f) return nullptr;
  double emx = 0, emy = 0;
  em_sizes(f, font, emx, emy);
  // FreeType sizes are in 64ths of a pixel: 16.5 pixels become 1056. The rounded sizes go into the
  // key, so fonts that render alike share a set.
  const auto w26 = std::lround(emx * 64), h26 = std::lround(emy * 64);
  const FontKey key{face_file(font.face, font.bold).first, w26, h26, font.escapement};
  if (const auto it = cache.find(key); it != cache.end()) return it->second.get();

  auto set = std::make_unique<GlyphSet>();
  // At 72 dots per inch a point is a pixel, so the sizes pass through unchanged.
  FT_Set_Char_Size(f, w26, h26, 72, 72);
  // The escapement is in tenths of a degree, anticlockwise, and the matrix is 16.16 fixed point.
  // For 900 the angle is 90 degrees: xx and yy are 0, xy is -65536 and yx is 65536.
  const double a = font.escapement / 10.0 * 3.14159265358979323846 / 180.0;
  FT_Matrix m;
  m.xx = static_cast<FT_Fixed>(std::lround(std::cos(a) * 65536.0));
  m.xy = static_cast<FT_Fixed>(std::lround(-std::sin(a) * 65536.0));
  m.yx = static_cast<FT_Fixed>(std::lround(std::sin(a) * 65536.0));
  m.yy = m.xx;
  FT_Set_Transform(f, &m, nullptr);
  for (int i = 0; i < kFontGlyphs; ++i) {
    Glyph& g = (*set)[static_cast<std::size_t>(i)];
    const char32_t c = code_of(i);
    // A code without a character takes glyph 0, the font's missing-glyph shape, as does a
    // character the font lacks.
    const FT_UInt index = c != 0 ? FT_Get_Char_Index(f, c) : 0;
    if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) continue;
    const FT_GlyphSlot s = f->glyph;
    const FT_Bitmap& b = s->bitmap;
    // The move, already turned by the transform, is stored before the test for an empty bitmap;
    // otherwise a space would not advance the pen.
    g.xmove = static_cast<float>(s->advance.x) / 64.0f;
    g.ymove = static_cast<float>(s->advance.y) / 64.0f;
    if (b.pixel_mode != FT_PIXEL_MODE_MONO || b.width == 0 || b.rows == 0) continue;
    g.width = static_cast<int>(b.width);
    g.height = static_cast<int>(b.rows);
    g.xorig = static_cast<float>(-s->bitmap_left);
    // bitmap_top counts up from the base line to the top row, while glBitmap wants the origin's
    // height above the bottom row. A glyph 12 rows high with its top at 8 gives 4, the depth of
    // its descender.
    g.yorig = static_cast<float>(g.height - s->bitmap_top);
    const int row_bytes = (g.width + 7) / 8;
    g.bits.assign(static_cast<std::size_t>(row_bytes) * g.height, 0);
    for (int r = 0; r < g.height; ++r) {
      // FreeType's rows run from the top, so the last is read first. The source steps by its own
      // pitch, which may be wider than the whole bytes kept here.
      const unsigned char* src = b.buffer + static_cast<std::ptrdiff_t>(g.height - 1 - r) * b.pitch;
      std::copy_n(src, row_bytes, &g.bits[static_cast<std::size_t>(r) * row_bytes]);
    }
  }
  // The face is shared, so the turn is taken off before anyone else loads a glyph from it, such as
  // gl_outline_font.
  FT_Set_Transform(f, nullptr, nullptr);
  const GlyphSet* out = set.get();
  cache.emplace(key, std::move(set));
  return out;
}

// ---- outlines --------------------------------------------------------------------

using Contour = std::vector<std::array<double, 2>>;

// Collects a glyph's outline as polygons while FreeType walks it. The callbacks get this object
// through their user pointer; move_to comes first in each contour, so the others can add to the
// last one.
struct Decomposer {
  std::vector<Contour> contours;
  double scale = 1;
  std::array<double, 2> last{};
  static constexpr int kSteps = 6;

  void to(double x, double y) {
    last = {x * scale, y * scale};
    contours.back().push_back(last);
  }
};

int move_to(const FT_Vector* p, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  d->contours.emplace_back();
  d->to(p->x, p->y);
  return 0;
}
int line_to(const FT_Vector* p, void* user) {
  static_cast<Decomposer*>(user)->to(p->x, p->y);
  return 0;
}
// Flattens a quadratic curve into six chords. The start is already stored, so k begins at 1; k = 3
// weighs the points 1/4, 1/2, 1/4, and k = 6 lands on the end. Only c and p are scaled here, as
// the start already is.
int conic_to(const FT_Vector* c, const FT_Vector* p, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  const auto p0 = d->last;
  for (int k = 1; k <= Decomposer::kSteps; ++k) {
    const double t = static_cast<double>(k) / Decomposer::kSteps, u = 1 - t;
    const double x = u * u * p0[0] + 2 * u * t * c->x * d->scale + t * t * p->x * d->scale;
    const double y = u * u * p0[1] + 2 * u * t * c->y * d->scale + t * t * p->y * d->scale;
    d->last = {x, y};
    d->contours.back().push_back(d->last);
  }
  return 0;
}
// The cubic works likewise: at k = 3 the four points weigh 1/8, 3/8, 3/8 and 1/8.
int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* p, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  const auto p0 = d->last;
  const double s = d->scale;
  for (int k = 1; k <= Decomposer::kSteps; ++k) {
    const double t = static_cast<double>(k) / Decomposer::kSteps, u = 1 - t;
    const double x = u * u * u * p0[0] + 3 * u * u * t * c1->x * s + 3 * u * t * t * c2->x * s + t * t * t * p->x * s;
    const double y = u * u * u * p0[1] + 3 * u * u * t * c1->y * s + 3 * u * t * t * c2->y * s + t * t * t * p->y * s;
    d->last = {x, y};
    d->contours.back().push_back(d->last);
  }
  return 0;
}

// Vertices the tessellator makes where contours cross, kept until the
// glyph's list is compiled.
std::deque<std::array<GLdouble, 3>>& combined() {
  // A deque leaves its elements in place when it grows at the end, so the pointers already handed
  // to the tessellator stay good; a vector would move them.
  static std::deque<std::array<GLdouble, 3>> store;
  return store;
}

void GLAPIENTRY tess_begin(GLenum type) { glBegin(type); }
void GLAPIENTRY tess_end() { glEnd(); }
// The data pointer is the one given to gluTessVertex or made by tess_combine; both point to three
// doubles.
void GLAPIENTRY tess_vertex(void* v) { glVertex3dv(static_cast<const GLdouble*>(v)); }
void GLAPIENTRY tess_combine(GLdouble coords[3], void*[4], GLfloat[4], void** out) {
  combined().push_back({coords[0], coords[1], coords[2]});
  *out = combined().back().data();
}

// Fills the glyph's contours as one flat face at depth z. The tessellator reads the points until
// the polygon ends, so the vectors must not grow or move meanwhile. The normal also tells it which
// side to face.
void cap(GLUtesselator* tess, std::vector<std::vector<std::array<GLdouble, 3>>>& points, double z, double nz) {
  glNormal3d(0, 0, nz);
  gluTessNormal(tess, 0, 0, nz);
  gluTessBeginPolygon(tess, nullptr);
  for (auto& contour : points) {
    gluTessBeginContour(tess);
    for (auto& p : contour) {
      // The depth is written into the shared points, so each cap overwrites the one before; the
      // side faces give their own depths.
      p[2] = z;
      gluTessVertex(tess, p.data(), p.data());
    }
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
}

}  // namespace

// Outside 0x80 to 0x9F the code page agrees with Unicode. Code 0x80 becomes 0x20AC, while 0x81
// gives 0, meaning no character.
char32_t windows1252(unsigned char code) {
  if (code >= 0x80 && code <= 0x9F) return kHigh[code - 0x80];
  return code;
}

std::string font_file(int face, bool bold) { return face_file(face, bold).first; }
std::string font_family(int face, bool bold) { return face_file(face, bold).second; }

// Scales the face's design measures by the em that em_sizes finds, from the same table and
// fallbacks, so the cell height comes back as the height asked for. Without a face the metrics
// keep their default values.
FontMetrics font_metrics(const GlFont& font) {
  FontMetrics m;
  FT_Face f = open_face(font.face, font.bold);
  if (!f) return m;
  double emx = 0, emy = 0;
  em_sizes(f, font, emx, emy);
  FT_Set_Char_Size(f, std::lround(emx * 64), std::lround(emy * 64), 72, 72);
  const double upem = f->units_per_EM;
  double ascent = f->ascender, descent = -f->descender, average = upem / 2;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      ascent = os2->usWinAscent;
      descent = os2->usWinDescent;
    }
    if (os2->xAvgCharWidth > 0) average = os2->xAvgCharWidth;
  }
  m.cell_height = static_cast<int>(std::lround((ascent + descent) * emy / upem));
  m.ascent = static_cast<int>(std::lround(ascent * emy / upem));
  m.average_width = static_cast<int>(std::lround(average * emx / upem));
  return m;
}

namespace {

// The unpacking of glBitmap's rows as the glyphs hold them, for the life of
// the object.
class Desempaquetado {
 public:
  Desempaquetado() {
    // glBitmap reads its rows by this client state even while a list is compiled, so the object
    // must live across those calls. The push and pop give the caller's settings back.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  }
  ~Desempaquetado() { glPopClientAttrib(); }
  Desempaquetado(const Desempaquetado&) = delete;
  Desempaquetado& operator=(const Desempaquetado&) = delete;
};

void bitmap(const Glyph& g) {
  // With no bits the size is zero too, and glBitmap only moves the raster position.
  glBitmap(g.width, g.height, g.xorig, g.yorig, g.xmove, g.ymove, g.bits.empty() ? nullptr : g.bits.data());
}

}  // namespace

// Compiles list base + i for code 32 + i, so the caller must have kFontGlyphs list numbers from
// base and a current context. Without a font it returns 1 before touching any list.
int gl_bitmap_font(const GlFont& font, unsigned base) {
  const GlyphSet* set = rasterise(font);
  if (!set) return 1;
  const Desempaquetado unpacking;
  for (int i = 0; i < kFontGlyphs; ++i) {
    glNewList(base + static_cast<unsigned>(i), GL_COMPILE);
    bitmap((*set)[static_cast<std::size_t>(i)]);
    glEndList();
  }
  return 0;
}

int gl_bitmap_text(const GlFont& font, std::string_view text) {
  const GlyphSet* set = rasterise(font);
  if (!set) return 1;
  const Desempaquetado unpacking;
  for (const char c : text) {
    // The cast comes first because a plain char may be signed, which would make codes from 128
    // negative. Codes outside the set are skipped and do not move the pen.
    const int i = static_cast<unsigned char>(c) - 32;
    if (i >= 0 && i < kFontGlyphs) bitmap((*set)[static_cast<std::size_t>(i)]);
  }
  return 0;
}

namespace {

// A text as one bitmap: the glyphs' bits set where they would fall drawn one
// after the other from the same raster position, its move the advance of
// the whole text.  Glyph origins are whole pixels; while the advances are
// too, each glyph lands on the pixels of its own glBitmap.  `whole` is
// false when an advance has a fraction (a turned base line): such a text
// is drawn glyph by glyph.
struct Rotulo {
  bool whole = true;
  Glyph g;
};

bool entero(float v) { return v == std::floor(v); }

// Places the glyphs in a first pass, then sizes the bitmap and merges their bits. For a glyph 5
// wide moving 6, then one 4 wide with xorig -1, the left edges are 0 and 7 and the width is 11.
Rotulo compone(const GlyphSet& set, std::string_view text) {
  Rotulo out;
  struct Sitio {
    const Glyph* g;
    float x, y;
  };
  std::vector<Sitio> sitios;
  // The origin starts far below any real value, so the first glyph with ink sets it, even when
  // negative.
  float dx = 0, dy = 0, xo = -1e30f, yo = -1e30f;
  for (const char c : text) {
    const int i = static_cast<unsigned char>(c) - 32;
    if (i < 0 || i >= kFontGlyphs) continue;
    const Glyph& g = set[static_cast<std::size_t>(i)];
    if (!entero(g.xmove) || !entero(g.ymove)) out.whole = false;
    if (!g.bits.empty()) {
      sitios.push_back({&g, dx - g.xorig, dy - g.yorig});
      // The largest distance from a left edge back to the text's start becomes the bitmap's
      // origin. Adding it to a glyph's place makes the leftmost column 0, even when ink lies left
      // of the start.
      xo = std::max(xo, g.xorig - dx);
      yo = std::max(yo, g.yorig - dy);
    }
    dx += g.xmove;
    dy += g.ymove;
  }
  if (!out.whole) return out;
  Glyph& l = out.g;
  l.xmove = dx;
  l.ymove = dy;
  if (sitios.empty()) return out;
  l.xorig = xo;
  l.yorig = yo;
  for (const Sitio& s : sitios) {
    l.width = std::max(l.width, static_cast<int>(s.x + xo) + s.g->width);
    l.height = std::max(l.height, static_cast<int>(s.y + yo) + s.g->height);
  }
  const int row_bytes = (l.width + 7) / 8;
  l.bits.assign(static_cast<std::size_t>(row_bytes) * l.height, 0);
  for (const Sitio& s : sitios) {
    const int col0 = static_cast<int>(s.x + xo), row0 = static_cast<int>(s.y + yo);
    const int glyph_bytes = (s.g->width + 7) / 8;
    for (int r = 0; r < s.g->height; ++r)
      for (int c = 0; c < s.g->width; ++c) {
        if ((s.g->bits[static_cast<std::size_t>(r * glyph_bytes + c / 8)] & (0x80 >> (c % 8))) == 0) continue;
        const int col = col0 + c;
        // Bits are joined by OR, so glyphs that overlap keep each other's ink. Column 10 is byte
        // 1, mask 0x80 >> 2 = 0x20.
        l.bits[static_cast<std::size_t>((row0 + r) * row_bytes + col / 8)] |= static_cast<GLubyte>(0x80 >> (col % 8));
      }
  }
  return out;
}

// The texts composed, for each rasterised font; the program draws a small
// set of labels over and over (the axes and values of the function
// windows), so the set is dropped whole when it grows past a bound.
const Rotulo& rotulo(const GlyphSet& set, std::string_view text) {
  static std::map<std::pair<const GlyphSet*, std::string>, Rotulo, std::less<>> cache;
  constexpr std::size_t kMaxRotulos = 4096;
  std::pair<const GlyphSet*, std::string> key{&set, std::string(text)};
  // The reference returned points into the cache and holds until a later call empties it, so a
  // caller must finish with it before composing another text.
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  if (cache.size() >= kMaxRotulos) cache.clear();
  return cache.emplace(std::move(key), compone(set, text)).first->second;
}

}  // namespace

int gl_bitmap_label(const GlFont& font, std::string_view text) {
  const GlyphSet* set = rasterise(font);
  if (!set) return 1;
  const Rotulo& r = rotulo(*set, text);
  // Fractional moves make each glyph's pixel depend on the raster position, so a single bitmap
  // cannot stand for the text.
  if (!r.whole) return gl_bitmap_text(font, text);
  const Desempaquetado unpacking;
  // A bitmap of no size and no bits may be dropped from a display list
  // being compiled: an empty text keeps its move as one clear pixel.
  static constexpr GLubyte kNada[1] = {0};
  const Glyph& g = r.g;
  if (g.bits.empty())
    glBitmap(1, 1, 0.0f, 0.0f, g.xmove, g.ymove, kNada);
  else
    bitmap(g);
  return 0;
}

// Draws into a raster without OpenGL, with x and y as the pen's start on the base line. Set pixels
// replace what is there, opaque, and the rest of the picture stays.
int raster_text(Raster& r, const GlFont& font, int x, int y, std::string_view text, std::uint8_t red,
                std::uint8_t green, std::uint8_t blue) {
  const GlyphSet* set = rasterise(font);
  if (!set) return 1;
  // The pen keeps its fractions and each glyph is rounded on its own, so rounding errors do not
  // add up along a turned text.
  double px = x, py = y;
  for (const char c : text) {
    const int i = static_cast<unsigned char>(c) - 32;
    if (i < 0 || i >= kFontGlyphs) continue;
    const Glyph& g = (*set)[static_cast<std::size_t>(i)];
    const int row_bytes = (g.width + 7) / 8;
    // The glyph's lower left corner, the image's rows running down.
    const int x0 = static_cast<int>(std::lround(px - g.xorig)), y0 = static_cast<int>(std::lround(py + g.yorig));
    for (int row = 0; row < g.height; ++row)
      for (int col = 0; col < g.width; ++col) {
        const GLubyte byte = g.bits[static_cast<std::size_t>(row * row_bytes + col / 8)];
        if ((byte & (0x80 >> (col % 8))) == 0) continue;
        const int xx = x0 + col, yy = y0 - row;
        // Clipping is by pixel, so a text partly outside the raster still shows the part inside.
        if (xx < 0 || yy < 0 || xx >= r.width || yy >= r.height) continue;
        std::uint8_t* p = &r.rgba[(static_cast<std::size_t>(yy) * static_cast<std::size_t>(r.width) +
                                   static_cast<std::size_t>(xx)) * 4];
        p[0] = red, p[1] = green, p[2] = blue, p[3] = 255;
      }
    px += g.xmove;
    // Glyph moves count upwards and image rows downwards, hence the minus.
    py -= g.ymove;
  }
  return 0;
}

int text_advance(const GlFont& font, std::string_view text) {
  const GlyphSet* set = rasterise(font);
  if (!set) return 0;
  double a = 0.0;
  for (const char c : text) {
    const int i = static_cast<unsigned char>(c) - 32;
    if (i < 0 || i >= kFontGlyphs) continue;
    const Glyph& g = (*set)[static_cast<std::size_t>(i)];
    // The length of the move is its advance along the base line at any angle: a move of (3, 4)
    // counts 5. Rounding waits for the total.
    a += std::hypot(g.xmove, g.ymove);
  }
  return static_cast<int>(std::lround(a));
}

// Compiles solid glyphs one unit to the em, with the front at z = 0 and the back at -extrusion.
// Only the face and weight of the font count; the caller's matrix gives size and angle.
int gl_outline_font(const GlFont& font, unsigned base, float extrusion) {
  FT_Face f = open_face(font.face, font.bold);
  if (!f) return 1;
  GLUtesselator* tess = gluNewTess();
  if (!tess) return 1;
  gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<void(GLAPIENTRY*)()>(tess_begin));
  gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<void(GLAPIENTRY*)()>(tess_end));
  gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<void(GLAPIENTRY*)()>(tess_vertex));
  gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<void(GLAPIENTRY*)()>(tess_combine));
  // Under the nonzero rule overlapping strokes stay filled, while an inner contour running the
  // other way leaves a hole.
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  FT_Outline_Funcs funcs{};
  funcs.move_to = move_to;
  funcs.line_to = line_to;
  funcs.conic_to = conic_to;
  funcs.cubic_to = cubic_to;
  const double upem = f->units_per_EM;
  for (int i = 0; i < kFontGlyphs; ++i) {
    const char32_t c = code_of(i);
    const FT_UInt index = c != 0 ? FT_Get_Char_Index(f, c) : 0;
    // The list is opened before the glyph is loaded, so a glyph that fails still leaves an empty
    // list that can be called.
    glNewList(base + static_cast<unsigned>(i), GL_COMPILE);
    // Unscaled loading gives font units, which is why outline and advance are both divided by the
    // units per em.
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
      const FT_GlyphSlot s = f->glyph;
      if (s->format == FT_GLYPH_FORMAT_OUTLINE && s->outline.n_contours > 0) {
        Decomposer d;
        d.scale = 1.0 / upem;
        FT_Outline_Decompose(&s->outline, &funcs, &d);
        std::vector<std::vector<std::array<GLdouble, 3>>> points;
        for (const Contour& k : d.contours) {
          auto& p = points.emplace_back();
          for (const auto& v : k) p.push_back({v[0], v[1], 0.0});
          // An outline may end on its starting point. The tessellator and the side loop both close
          // the contour themselves, so the repeated point would only add an edge of no length.
          if (p.size() > 1 && p.front()[0] == p.back()[0] && p.front()[1] == p.back()[1]) p.pop_back();
        }
        combined().clear();
        cap(tess, points, 0.0, 1.0);
        cap(tess, points, -extrusion, -1.0);
        // Side faces round every contour.
        for (const auto& p : points) {
          if (p.size() < 2) continue;
          glBegin(GL_QUADS);
          for (std::size_t k = 0; k < p.size(); ++k) {
            const auto& a = p[k];
            const auto& b = p[(k + 1) % p.size()];
            const double dx = b[0] - a[0], dy = b[1] - a[1];
            const double len = std::hypot(dx, dy);
            if (len > 0) glNormal3d(dy / len, -dx / len, 0.0);
            glVertex3d(a[0], a[1], 0.0);
            glVertex3d(a[0], a[1], -extrusion);
            glVertex3d(b[0], b[1], -extrusion);
            glVertex3d(b[0], b[1], 0.0);
          }
          glEnd();
        }
      }
      // Each list ends by moving the matrix, so lists called in turn set the text: an advance of
      // 1024 in 2048 units moves 0.5. It applies to blanks as well, and the caller must save the
      // matrix if it is needed again.
      glTranslated(static_cast<double>(s->advance.x) / upem, 0.0, 0.0);
    }
    glEndList();
  }
  gluDeleteTess(tess);
  combined().clear();
  return 0;
}

}  // namespace platform
