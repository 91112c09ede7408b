// The record notation of the listings as the formatter writes it, the
// placing of unit labels, texts from the pool, the missing-array note and
// the line counter of the results tables.
#include "results/listing_format.hpp"

#include <gtest/gtest.h>

#include "listing_fixture.hpp"

namespace listing_test {
namespace {

using namespace core::literals;

struct Caso {
  const char* format;
  double value;
  const char* expected;
};

TEST(ListingNotation, NumberFields) {
  const Caso casos[] = {
      {"(1PE12.4)", 1.23456, "  1.2346E+00"},
      {"(1PE12.4)", -0.000123, " -1.2300E-04"},
      {"(1PE12.4)", 0.0, "  0.0000E+00"},
      {"(E12.4)", 5.0, "  0.5000E+01"},
      {"(1PE11.3)", 1.0e100, "  1.000+100"},
      {"(1PE11.3)", -2.5e-120, " -2.500-120"},
      {"(1PE15.7)", -9.81, " -9.8100000E+00"},
      {"(1PE13.6)", 4.0, " 4.000000E+00"},
      {"(F6.1)", -15.0, " -15.0"},
  };
  for (const Caso& c : casos) EXPECT_EQ(core::fmt(c.format, {c.value}), c.expected) << c.format << " " << c.value;
  // An F field after 1PE fields of the same record is written unscaled.
  EXPECT_EQ(core::fmt("(1PE11.3,0PF6.1,1PE11.3)", {45.04, 45.04, 2.0}), "  4.504E+01  45.0  2.000E+00");
}

TEST(ListingNotation, IntegerAndTextFields) {
  EXPECT_EQ(core::fmt("(I3)", {100}), "100");
  EXPECT_EQ(core::fmt("(' Estado de cargas',I3,':')", {1000}), " Estado de cargas***:");
  // A one-letter label trimmed in A3 is preceded by two blanks; as stored in
  // A6 it is followed by five.
  EXPECT_EQ(core::fmt("('(',A3,')')", {results::etiqueta_recortada("m     ")}), "(  m)");
  EXPECT_EQ(core::fmt("('(',A6,')')", {results::etiqueta("m")}), "(m     )");
  // A trimmed label longer than its field is cut.
  EXPECT_EQ(core::fmt("('(',A3,')')", {results::etiqueta_recortada("kN/mm2")}), "(kN/)");
  // Two values for three fields: the text before the third is written.
  EXPECT_EQ(core::fmt("(I5,' y ',I5,' z ',I5)", {1, 2}), "    1 y     2 z ");
  // Blanks at the very end of a record add nothing.
  EXPECT_EQ(core::fmt("(7X,I5,10X,I5,17X,I5)", {1, 1}), "           1              1");
  EXPECT_EQ(results::raya(3), "---");
  EXPECT_EQ(results::raya(2, '='), "==");
}

TEST(ListingNotation, PoolTextsReadNulAsBlank) {
  const char raw[8] = {'T', 'U', 'B', 'O', '\0', '\0', '\0', '\0'};
  EXPECT_EQ(results::texto_pool(raw, 8), "TUBO    ");
}

class ListingFormat : public ListingTest {};

TEST_F(ListingFormat, MissingArrayNoteKeepsItsDescriptionBlanks) {
  results::nota_falta_informacion("grupos de elementos");
  EXPECT_EQ(err(true), (Lines{" * ATENCION * Falta informacion de grupos de elementos            "}));
}

TEST_F(ListingFormat, TitlesAndArraysOutsideTheirDimensions) {
  titles({"PRIMERO", "SEGUNDO"});
  results::TitulosEstados t;
  under(kUlvo, [&] { ASSERT_EQ(results::localiza("TIHC", "A", t.TIHC), results::Busqueda::Encontrado); });
  EXPECT_EQ(t.titulo(2, 3), "SEGUNDO     ");
  EXPECT_EQ(t.titulo(3, 2), "        ");  // no such state
  put_doubles("XD", 2, 2, 1, {1, 2, 3, 4});
  results::Arreglo a;
  under(kUlvo, [&] {
    EXPECT_EQ(results::localiza("XD", "E", a), results::Busqueda::Ausente);  // another type
    ASSERT_EQ(results::localiza("XD", "D", a), results::Busqueda::Encontrado);
    EXPECT_EQ(results::localiza("NADA", "D", a), results::Busqueda::Ausente);
  });
  under(kUlvo, [&] { ASSERT_EQ(results::localiza("XD", "D", a), results::Busqueda::Encontrado); });
  EXPECT_EQ(a.D(2, 1), 2.0);
  EXPECT_EQ(a.D(1, 2), 3.0);
  EXPECT_EQ(a.D(3, 1), 0.0);
  EXPECT_EQ(a.D_lineal(5), 0.0);
  EXPECT_EQ(results::nombre_estado("DE", 7), "DE07");
}

TEST_F(ListingFormat, LineCounterAfterEachPageStart) {
  {
    results::Paginacion pg(core::FICHSES.IFSAL, 10);
    EXPECT_TRUE(pg.primera());
    pg.nueva_pagina();
    EXPECT_FALSE(pg.primera());
    EXPECT_EQ(pg.lineas(), 15);
    pg.suma(46);
    EXPECT_EQ(pg.lineas(), 61);
    pg.nueva_pagina();
    EXPECT_EQ(pg.lineas(), 15);
  }  // the table ends: its records reach the unit
  EXPECT_EQ(rst(), (Lines{"#PAGINA 1", "#FECHA", "", "", "", "#PAGINA 2", "#FECHA", ""}));
}

}  // namespace
}  // namespace listing_test
