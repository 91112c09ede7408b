// The colour table, its grey tables and the result palette.
#include "core/colors.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/state.hpp"
#include "core/text.hpp"
#include "platform/message_box.hpp"
#include "platform/toolkit.hpp"

namespace {

using namespace core::literals;

// SetUp gives each test fresh global state, an empty box list and a colour table filled by
// IniColores. It does not set PALETA itself, so a palette test calls DefPaleta before it compares
// anything.
class Colours : public testing::Test {
 protected:
  void SetUp() override {
    core::FICHSES = {};  // no files open: a notice is only a box
    core::ESTADO = {};
    platform::clear_message_boxes();
    core::IniColores();
  }
};

TEST_F(Colours, NamedColoursKeepTheirNamesAndComponents) {
  const core::Colores& c = core::COLORES;
  struct Case {
    int n;
    const char* name;
    float r, g, b;
  };
  for (const Case& k : {Case{1, "NEGRO", 0, 0, 0}, Case{2, "BLANCO", 1, 1, 1}, Case{4, "GRIS-M", 0.45f, 0.45f, 0.45f},
                        Case{13, "VERDE-M", 0, 0.75f, 0}, Case{25, "MARRON-M", 0.8f, 0.64f, 0.4f},
                        Case{28, "AZUL-C", 0.8569f, 0.9098f, 1}, Case{30, "CIANO-OO", 0, 0.45f, 0.5f},
                        Case{31, "FondoVM", 0.8569f, 0.9098f, 1}, Case{34, "FondoT", 1, 1, 1},
                        Case{35, "TextoM", 0, 0, 0}, Case{36, "Nudos", 0, 0.5f, 0},
                        Case{37, "Elemento", 0, 0.75f, 0}}) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(c.nombre[k.n], core::padded(k.name, 8));
    EXPECT_FLOAT_EQ(c.rojo[k.n], k.r);
    EXPECT_FLOAT_EQ(c.verde[k.n], k.g);
    EXPECT_FLOAT_EQ(c.azul[k.n], k.b);
  }
}

TEST_F(Colours, RoleColoursCarryTheTruncatedPackedColour) {
  const core::Colores& c = core::COLORES;
  for (int n : {core::kFondoVM, core::kFondoM, core::kFondoF})
    EXPECT_EQ(c.empaquetado[n], platform::pack_rgb(218, 232, 255)) << n;
  EXPECT_EQ(c.empaquetado[core::kFondoT], platform::pack_rgb(255, 255, 255));
  EXPECT_EQ(c.empaquetado[core::kTextoM], platform::pack_rgb(0, 0, 0));
  // 0.5 * 255 = 127.5 must give 127, where rounding would give 128. The 0.75 of the next line
  // gives 191.25, which is 191 either way.
  EXPECT_EQ(c.empaquetado[core::kNudos], platform::pack_rgb(0, 127, 0));
  EXPECT_EQ(c.empaquetado[core::kElemento], platform::pack_rgb(0, 191, 0));
}

TEST_F(Colours, GreyTablesHoldTheirLevels) {
  const core::Colores& c = core::COLORES;
  EXPECT_EQ(c.grises[0], platform::pack_rgb(0, 0, 0));
  // The checked levels fit i * 255 / 256 with the fraction dropped: 128 gives 127.5, hence 127,
  // and 255 gives 254.004, hence 254. The last grey is therefore not full white.
  EXPECT_EQ(c.grises[128], platform::pack_rgb(127, 127, 127));
  EXPECT_EQ(c.grises[255], platform::pack_rgb(254, 254, 254));
  EXPECT_EQ(c.niveles16[0], 0);
  EXPECT_EQ(c.niveles16[1], 16);
  EXPECT_EQ(c.niveles16[15], 240);
}

TEST_F(Colours, InitialColoursRestoreAChangedBackground) {
  // Both forms of the colour are spoiled, the real components and the packed value, because they
  // are stored apart: restoring one would leave the other white.
  core::COLORES.rojo[core::kFondoM] = 1.0f;
  core::COLORES.verde[core::kFondoM] = 1.0f;
  core::COLORES.azul[core::kFondoM] = 1.0f;
  core::COLORES.empaquetado[core::kFondoM] = platform::pack_rgb(255, 255, 255);
  core::IniColores();
  EXPECT_EQ(core::COLORES.empaquetado[core::kFondoM], platform::pack_rgb(218, 232, 255));
  EXPECT_FLOAT_EQ(core::COLORES.rojo[core::kFondoM], 0.8569f);
}

TEST_F(Colours, HueRampRunsFromBlueToRed) {
  core::DefPaleta(4, "Colores");
  const core::Paleta& p = core::PALETA;
  // Row 0 is a filler, as palette entries count from 1. The four colours lie 60 degrees of hue
  // apart, at 234, 174, 114 and 54.
  const float expected[5][3] = {{0, 0, 0}, {0, 0.1f, 1}, {0, 1, 0.9f}, {0.1f, 1, 0}, {1, 0.9f, 0}};
  for (int e = 1; e <= 4; ++e) {
    SCOPED_TRACE(e);
    EXPECT_NEAR(p.rojo[e], expected[e][0], 1e-6);
    EXPECT_NEAR(p.verde[e], expected[e][1], 1e-6);
    EXPECT_NEAR(p.azul[e], expected[e][2], 1e-6);
  }
  // Packed from the truncated components: 0.9 * 255 = 229.5 gives 229.
  EXPECT_EQ(p.empaquetado[4], platform::pack_rgb(255, 229, 0));
  EXPECT_EQ(p.empaquetado[1], platform::pack_rgb(0, 25, 255));
}

TEST_F(Colours, GreyRampDarkensTowardsTheLastEntryAndKeepsThePackedColours) {
  core::DefPaleta(4, "Colores");
  // "Grises" rewrites the three components but not the packed colours, so the value left by the
  // earlier "Colores" call must survive the next one.
  const std::int32_t packed_before = core::PALETA.empaquetado[2];
  core::DefPaleta(4, "Grises");
  const core::Paleta& p = core::PALETA;
  const float expected[5] = {0, 0.75f, 0.5f, 0.25f, 0};
  for (int e = 1; e <= 4; ++e) {
    EXPECT_FLOAT_EQ(p.rojo[e], expected[e]) << e;
    EXPECT_FLOAT_EQ(p.verde[e], expected[e]) << e;
    EXPECT_FLOAT_EQ(p.azul[e], expected[e]) << e;
  }
  EXPECT_EQ(p.empaquetado[2], packed_before);
}

TEST_F(Colours, WindowsPaletteHandsThePackedColoursOver) {
  core::DefPaleta(3, "Colores");
  // "ColoresW" hands over what PALETA already holds, so it needs a "Colores" call before it. The
  // graphics palette counts from 0, hence entry e is found at e - 1.
  core::DefPaleta(3, "ColoresW");
  ASSERT_EQ(core::graphics_palette_size(), 3);
  for (int e = 1; e <= 3; ++e)
    EXPECT_EQ(core::graphics_palette()[static_cast<std::size_t>(e - 1)], core::PALETA.empaquetado[e]);
}

TEST_F(Colours, UnknownPaletteKindIsRefusedAndChangesNothing) {
  core::DefPaleta(4, "Colores");
  // A copy, not a reference: a reference to the global would be compared with itself.
  const core::Paleta before = core::PALETA;
  core::DefPaleta(4, "Rojos");
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  // The prefix is 32 characters with the accented letter as one byte, so blanks added after the
  // text do not matter.
  EXPECT_EQ(platform::message_boxes()[0].text.substr(0, 32), "Tipo de paleta: Rojos, no válida"_l1);
  EXPECT_EQ(core::PALETA.rojo, before.rojo);
  EXPECT_EQ(core::PALETA.empaquetado, before.empaquetado);
}

TEST_F(Colours, PaletteSizeIsHeldToItsRoom) {
  core::DefPaleta(1000, "Grises");
  EXPECT_EQ(core::PALETA.n, core::kPaletteSize);
  EXPECT_FLOAT_EQ(core::PALETA.rojo[core::kPaletteSize], 0.0f);
  // The 1000 asked for is cut to the table size before the ramp is worked out: 1 - 1/256 here, not
  // 1 - 1/1000.
  EXPECT_FLOAT_EQ(core::PALETA.rojo[1], 255.0f / 256.0f);
}

}  // namespace
