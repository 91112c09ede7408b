#include "view3d/bitmap_fonts.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/gl_context.hpp"

namespace view3d {

namespace {

// A window resized again and again asks for ever new sizes: the fonts kept
// are bounded, the one used longest ago goes first.  The lists are only
// called, never compiled into other lists, so a font that goes leaves no
// list behind that draws it.
constexpr std::size_t kFuentesMaximas = 48;

struct Hecha {
  platform::GlFont font;
  unsigned base = 0;
  std::uint64_t uso = 0;
};

struct Fuentes {
  std::vector<Hecha> hechas;
  std::uint64_t reloj = 0;
  int grupo = 0;  // the share group the lists were made in
};
Fuentes fuentes;

auto clave(const platform::GlFont& f) { return std::tie(f.face, f.bold, f.height, f.width, f.escapement); }

bool compilando() {
  GLint list = 0;
  glGetIntegerv(GL_LIST_INDEX, &list);
  return list != 0;
}

}  // namespace

unsigned listas_fuente(const platform::GlFont& font, int& rc) {
  rc = 0;
  Fuentes& f = fuentes;
  if (f.grupo != platform::gl_share_group()) {
    // The lists went with the group they were made in.
    f.hechas.clear();
    f.grupo = platform::gl_share_group();
  }
  for (Hecha& h : f.hechas)
    if (clave(h.font) == clave(font)) {
      h.uso = ++f.reloj;
      return h.base;
    }
  if (compilando()) return 0;
  if (f.hechas.size() >= kFuentesMaximas) {
    const auto oldest =
        std::min_element(f.hechas.begin(), f.hechas.end(), [](const Hecha& a, const Hecha& b) { return a.uso < b.uso; });
    glDeleteLists(oldest->base, platform::kFontGlyphs);
    f.hechas.erase(oldest);
  }
  const unsigned base = glGenLists(platform::kFontGlyphs);
  if (base == 0) {
    rc = -1;
    return 0;
  }
  rc = platform::gl_bitmap_font(font, base);
  if (rc != 0) {
    glDeleteLists(base, platform::kFontGlyphs);
    return 0;
  }
  f.hechas.push_back({font, base, ++f.reloj});
  return base;
}

int fuentes_guardadas() { return static_cast<int>(fuentes.hechas.size()); }

}  // namespace view3d
