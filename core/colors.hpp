// The colour table COLORES, the grey tables and the result palette.
//
// Colours are addressed by number, from 1: the 30 named colours never
// change; the 7 role colours (backgrounds of the windows, model texts,
// nodes, elements) start as copies of named colours and are replaced by the
// colour commands; the entries after them receive the result palette when
// the model view sets up its colours.  Components are single reals 0..1;
// the role colours also keep the toolkit's packed colour, built from the
// three integers int(component * 255).
//
// The result palette (DefPaleta) is a table of its own, up to 256 entries,
// that the model view copies into COLORES and the surface graphs hand to
// their drawing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

inline constexpr int kNamedColours = 30;   // entries 1..30
inline constexpr int kColourEntries = 37;  // named and role colours
inline constexpr int kColourRoom = 296;    // room of the component tables
inline constexpr int kPaletteSize = 256;   // largest result palette

// Numbers of the colours used by name.
inline constexpr int kNegro = 1, kBlanco = 2, kGrisB = 3, kGrisM = 4, kGrisO = 5;
inline constexpr int kRojoB = 6, kRojoM = 7, kRojoO = 8;
inline constexpr int kOcreB = 9, kOcreM = 10, kOcreO = 11;
inline constexpr int kVerdeB = 12, kVerdeM = 13, kVerdeO = 14;
inline constexpr int kCianoB = 15, kCianoM = 16, kCianoO = 17;
inline constexpr int kAzulB = 18, kAzulM = 19, kAzulO = 20;
inline constexpr int kMagenB = 21, kMagenM = 22, kMagenO = 23;
inline constexpr int kMarronB = 24, kMarronM = 25, kMarronO = 26;
inline constexpr int kNaranja = 27, kAzulC = 28, kVerdeOO = 29, kCianoOO = 30;
// Role colours.
inline constexpr int kFondoVM = 31;   // frame (main window) background
inline constexpr int kFondoM = 32;    // model window background
inline constexpr int kFondoF = 33;    // function window background
inline constexpr int kFondoT = 34;    // text window background
inline constexpr int kTextoM = 35;    // model texts
inline constexpr int kNudos = 36;     // nodes
inline constexpr int kElemento = 37;  // elements

// The colour table; index 0 of every array is unused.
struct Colores {
  std::array<std::string, kColourEntries + 1> nombre;  // 8 characters, blank-padded
  std::array<float, kColourRoom + 1> rojo{}, verde{}, azul{};
  std::array<std::int32_t, kColourEntries + 1> empaquetado{};  // packed colour
  std::array<std::int32_t, 256> grises{};  // entry i: grey level int(i * 255 / 256)
  std::array<int, 16> niveles16{};         // 0, 16, ..., 240 (the optimisation graphs)
};
inline Colores COLORES;

// The result palette; index 0 unused.
struct Paleta {
  int n = 0;  // entries built last
  std::array<std::int32_t, kPaletteSize + 1> empaquetado{};
  std::array<float, kPaletteSize + 1> rojo{}, verde{}, azul{};
};
inline Paleta PALETA;

// Builds COLORES (names, components, packed role colours) and the two grey
// tables.  Start-up and the command "Colores iniciales".
void IniColores();

// Builds the result palette of n entries (1..256): "Colores" a hue ramp from
// blue (entry 1) to red (entry n) with the packed colours; "Grises" the grey
// ramp (n - i) / n, packed colours untouched; "ColoresW" hands the packed
// colours of entries 1..n to the drawing of the graphs (graphics_palette).
// Another kind: the notice "Tipo de paleta: <kind>, no válida", no change.
void DefPaleta(int n, std::string_view kind);

// The packed colours last handed over by DefPaleta "ColoresW", in order.
const std::array<std::int32_t, kPaletteSize>& graphics_palette();
int graphics_palette_size();

}  // namespace core
