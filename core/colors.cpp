/*
 * Fills the shared colour tables in COLORES and builds chart palettes in PALETA, turning float
 * components into the toolkit's packed RGB values. IniColores writes the fixed colours first and
 * then the role colours copied from them. DefPaleta computes a colour or grey ramp in PALETA, and
 * a separate request, "ColoresW", passes the packed entries to the charts. That request also keeps
 * them in a file-local copy, which the two accessors at the end expose.
 */
#include "core/colors.hpp"

#include <algorithm>
#include <string>

#include "core/notices.hpp"
#include "core/text.hpp"
#include "platform/surface_charts.hpp"
#include "platform/toolkit.hpp"

namespace core {

using namespace core::literals;

namespace {

struct NamedColour {
  std::string_view name;
  float r, g, b;
};

// Position matters: entry k here becomes index k + 1 in COLORES, and the role colours refer to
// those indices. Reordering rows would silently change the colours of the roles.
constexpr std::array<NamedColour, kNamedColours> kNamed{{
    {"NEGRO", 0.0f, 0.0f, 0.0f},        {"BLANCO", 1.0f, 1.0f, 1.0f},
    {"GRIS-B", 0.75f, 0.75f, 0.75f},    {"GRIS-M", 0.45f, 0.45f, 0.45f},
    {"GRIS-O", 0.3f, 0.3f, 0.3f},       {"ROJO-B", 1.0f, 0.0f, 0.0f},
    {"ROJO-M", 0.8f, 0.0f, 0.0f},       {"ROJO-O", 0.5f, 0.0f, 0.0f},
    {"OCRE-B", 1.0f, 1.0f, 0.0f},       {"OCRE-M", 0.8f, 0.8f, 0.0f},
    {"OCRE-O", 0.5f, 0.5f, 0.0f},       {"VERDE-B", 0.0f, 1.0f, 0.0f},
    {"VERDE-M", 0.0f, 0.75f, 0.0f},     {"VERDE-O", 0.0f, 0.5f, 0.0f},
    {"CIANO-B", 0.0f, 1.0f, 1.0f},      {"CIANO-M", 0.0f, 0.8f, 0.8f},
    {"CIANO-O", 0.0f, 0.5f, 0.5f},      {"AZUL-B", 0.0f, 0.0f, 1.0f},
    {"AZUL-M", 0.0f, 0.0f, 0.8f},       {"AZUL-O", 0.0f, 0.0f, 0.5f},
    {"MAGEN-B", 1.0f, 0.0f, 1.0f},      {"MAGEN-M", 0.8f, 0.0f, 0.8f},
    {"MAGEN-O", 0.5f, 0.0f, 0.5f},      {"MARRON-B", 1.0f, 0.8f, 0.5f},
    {"MARRON-M", 0.8f, 0.64f, 0.4f},    {"MARRON-O", 0.5f, 0.4f, 0.25f},
    {"NARANJA", 1.0f, 0.5f, 0.0f},      {"AZUL-C", 0.8569f, 0.9098f, 1.0f},
    {"VERDE-OO", 0.0f, 0.45f, 0.0f},    {"CIANO-OO", 0.0f, 0.45f, 0.5f},
}};

struct RoleColour {
  // copy_of is a 1-based index into the COLORES tables, not into kNamed.
  std::string_view name;
  int copy_of;
};

constexpr std::array<RoleColour, kColourEntries - kNamedColours> kRoles{{
    {"FondoVM", kAzulC},
    {"FondoM", kAzulC},
    {"FondoF", kAzulC},
    {"FondoT", kBlanco},
    {"TextoM", kNegro},
    {"Nudos", kVerdeO},
    {"Elemento", kVerdeM},
}};

// The toolkit's level of a component: int(component * 255), truncated.  The
// table gives its components to four decimals (0.9098 for the level 232 of
// "AZUL-C"), so the product is allowed the error of that rounding before it
// is truncated; levels that the components hit exactly are not affected.
int level(float component) { return static_cast<int>(component * 255.0f + 0.01f); }

std::int32_t packed(float r, float g, float b) {
  return platform::pack_rgb(level(r), level(g), level(b));
}

// Changed only by a "ColoresW" request, so it can differ from PALETA once another ramp is built.
std::array<std::int32_t, kPaletteSize> handed_palette{};
int handed_count = 0;

}  // namespace

void IniColores() {
  Colores& c = COLORES;
  for (int n = 1; n <= kNamedColours; ++n) {
    const NamedColour& k = kNamed[static_cast<std::size_t>(n - 1)];
    c.nombre[n] = padded(k.name, 8);
    c.rojo[n] = k.r;
    c.verde[n] = k.g;
    c.azul[n] = k.b;
    c.empaquetado[n] = packed(k.r, k.g, k.b);
  }
  // Reads components stored by the loop above, so it must run second.
  for (int n = kNamedColours + 1; n <= kColourEntries; ++n) {
    const RoleColour& k = kRoles[static_cast<std::size_t>(n - kNamedColours - 1)];
    c.nombre[n] = padded(k.name, 8);
    c.rojo[n] = c.rojo[k.copy_of];
    c.verde[n] = c.verde[k.copy_of];
    c.azul[n] = c.azul[k.copy_of];
    c.empaquetado[n] = packed(c.rojo[n], c.verde[n], c.azul[n]);
  }
  for (int i = 0; i < 256; ++i) {
    // Integer division gives 0 for i = 0, 127 for i = 128 and 254 for i = 255; full white is not
    // reached.
    const int g = i * 255 / 256;
    c.grises[static_cast<std::size_t>(i)] = platform::pack_rgb(g, g, g);
  }
  for (int i = 0; i < 16; ++i) c.niveles16[static_cast<std::size_t>(i)] = 16 * i;
}

void DefPaleta(int n, std::string_view kind) {
  const std::string_view k = trimmed(kind);
  Paleta& p = PALETA;
  // Bounds every loop below to the palette arrays, which are used from index 1.
  const int count = std::clamp(n, 0, kPaletteSize);

  if (k == "Colores") {
    const float step = 4.0f / static_cast<float>(count);
    for (int j = 1; j <= count; ++j) {
      // h runs through four unit-wide segments, red to yellow, green, cyan and blue. The 0.1 keeps
      // the last step at 3.9; at 4.0, f would be 0 and the colour cyan instead of blue.
      const float h = static_cast<float>(j) * step - 0.1f;
      const int s = static_cast<int>(h);  // truncated towards zero
      const float f = h - static_cast<float>(s);
      float r = 0.0f, g = 0.0f, b = 0.0f;
      switch (s) {
        case 0: r = 1.0f; g = f; break;
        case 1: r = 1.0f - f; g = 1.0f; break;
        case 2: g = 1.0f; b = f; break;
        default: g = 1.0f - f; b = 1.0f; break;
      }
      // Stored in reverse, blue end first: with count = 4, j = 1 puts (1, 0.9, 0) in entry 4 and j
      // = 4 puts (0, 0.1, 1) in entry 1.
      const int e = count + 1 - j;
      p.rojo[e] = r;
      p.verde[e] = g;
      p.azul[e] = b;
      p.empaquetado[e] = packed(r, g, b);
    }
    p.n = count;
    return;
  }
  if (k == "Grises") {
    for (int i = count; i >= 1; --i) {
      // Entry count is black and entry 1 the lightest, (count - 1) / count: 0.75 for count = 4.
      const float grey = static_cast<float>(count - i) / static_cast<float>(count);
      p.rojo[i] = p.verde[i] = p.azul[i] = grey;
    }
    p.n = count;
    return;
  }
  if (k == "ColoresW") {
    // Takes the packed values already in PALETA, so the ramp must be built before this request.
    for (int i = 1; i <= count; ++i) handed_palette[static_cast<std::size_t>(i - 1)] = p.empaquetado[i];
    handed_count = count;
    platform::set_chart_palette(std::span(handed_palette).first(static_cast<std::size_t>(count)));
    return;
  }
  // An unknown kind, compared with case, leaves both palettes unchanged and only raises the
  // notice.
  std::string text("Tipo de paleta: ");
  text += k;
  text += ", no válida"_l1;
  AVISOS_T("ATENCION_NoA", text);
}

const std::array<std::int32_t, kPaletteSize>& graphics_palette() { return handed_palette; }
int graphics_palette_size() { return handed_count; }

}  // namespace core
