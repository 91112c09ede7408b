// The links of the design variables: design properties, materials and
// coordinates, and the discrete-profile conditions.
#include <gtest/gtest.h>

#include "core/text.hpp"
#include "design/discrete_conditions.hpp"
#include "design/links.hpp"
#include "design_fixture.hpp"

namespace {

using namespace core::literals;
using design_test::DesignTest;

// Shared by the property, material and coordinate tests. enlaces may be called repeatedly in one
// test, because variables() empties the pool and the files first; the model's sizes stay as last
// set.
class Links : public DesignTest {
 protected:
  // Reads the variables, then the links as the design run does (under the
  // program's model prefix).
  void enlaces(const std::vector<std::string>& lines) {
    variables(lines);
    // On failure this returns from the helper alone, so the links are not read but the calling
    // test continues.
    ASSERT_EQ(core::STATUS, 0);
    core::PONPREF("Vort", "ane ");
    design::MDIOA();
  }
  // Column c of I_VDIS.
  std::vector<int> columna(int c) {
    const std::vector<int> all = ints("I_VDIS");
    // I_VDIS has four columns and one row per design variable, stored column by column, so a
    // column is a run of n values.
    const std::size_t n = all.size() / 4;
    // Both braced values are iterators, so this builds a vector from a range and not a list of two
    // numbers. c runs from 1 to 4.
    return {all.begin() + static_cast<long>((c - 1) * n), all.begin() + static_cast<long>(c * n)};
  }
};

TEST_F(Links, DesignPropertiesAreStoredCountedAndListed) {
  // A property line gives its number, the model's property set, the profile, the quantity, a
  // constant and the number of terms. A term line gives its factor, how many variables it has, and
  // a variable number and a real for each. Property 1 therefore has two terms, the second with
  // variables 1 and 2.
  enlaces(con_variables(4, {">PROPIEDADES DE DISEÑO", "1 2 TUBV AREA 0.5 2", "2.0 1 1 1.0", "3.0 2 1 0.5 2 2.0",
                            "2 3 IPE AREA 0.0 1", "1.0 1 1 1.0"}));
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(I("NPD", 1), 2);
  EXPECT_EQ(I("NVP", 1), 2);  // variable 1 in both properties counts once
  // These are the property sets of the model, 2 and 3, in the order of the design properties 1 and
  // 2.
  EXPECT_EQ(ints("INPD"), (std::vector<int>{2, 3}));
  EXPECT_EQ(texts("TIPP", 4), (std::vector<std::string>{"TUBV", "IPE"}));
  EXPECT_EQ(texts("TIPV", 4), (std::vector<std::string>{"AREA", "AREA"}));
  // Shrunk to 2 entries, 2 terms, 2 variables: (k, t, j) first index fastest.
  EXPECT_EQ(shape("INVP").nc, 2);
  EXPECT_EQ(shape("INVP").np, 2);
  // Read with the property fastest: term 1 has variable 1 in both properties, term 2 of property 1
  // has variables 1 and 2, and the zeros are places that no term uses.
  EXPECT_EQ(ints("INVP"), (std::vector<int>{1, 1, 1, 0, 0, 0, 2, 0}));
  // Kind 1 marks the variables of properties; variables 3 and 4 are linked to nothing and stay 0
  // in both columns.
  EXPECT_EQ(columna(1), (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(columna(2), (std::vector<int>{1, 2, 0, 0}));
  // NTER and IVAR must be gone once the links are stored, while PROPD remains.
  EXPECT_FALSE(exists("NTER"));
  EXPECT_FALSE(exists("IVAR"));
  EXPECT_TRUE(exists("PROPD"));
  EXPECT_TRUE(in_order(results(), {"*******************************", "INTERFASE OPTIMIZACION/ANALISIS",
                                   "Relaciones Vars. Optimizacion/Vars. Propiedades",
                                   "Numero de propiedades de diseno          2",
                                   "Numero de variables de propiedades       2",
                                   "1     2  TUBV  AREA     0.50000  2"}));
}

TEST_F(Links, AConstantMustBeWrittenAsAReal) {
  // The two files differ in the constant alone, 0.0 against 0: the integer is refused even though
  // its value is the same.
  enlaces(con_variables(2, {">PROPIEDADES DE DISEÑO", "1 1 TUBV AREA 0.0 1", "1.0 1 1 1.0"}));
  EXPECT_EQ(core::STATUS, 0);
  enlaces(con_variables(2, {">PROPIEDADES DE DISEÑO", "1 1 TUBV AREA 0 1", "1.0 1 1 1.0"}));
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(warnings(), {std::string("Datos de propiedades de diseño no válidos"_l1), "En EPRODI"}));
}

struct Fault {
  const char* name;
  std::vector<std::string> block;
  // Unlike the table of the constraint tests, all property records are looked for in the warnings
  // file; the coordinate tests reuse this type and look in the errors file.
  std::string record;  // a record of the warnings file
};
class PropertyFaults : public Links, public testing::WithParamInterface<Fault> {};

// Numbers outside the model or the room are refused before they are
// stored (the model has 4 elements and 4 property sets).
TEST_P(PropertyFaults, AreRefusedWithTheirNotice) {
  std::vector<std::string> lines{">PROPIEDADES DE DISEÑO"};
  lines.insert(lines.end(), GetParam().block.begin(), GetParam().block.end());
  // Two design variables are declared, which is what makes variable 3 in the table an invalid one.
  enlaces(con_variables(2, lines));
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(warnings(), {GetParam().record, "En EPRODI"}));
}

// With four property sets, design property 5 is past the room and set 7 does not exist. Eleven
// terms, or eleven variables in a term, exceed the dimensions. Design property numbers must also
// follow one another: 1 twice is a repetition, and 1 then 3 leaves a gap.
const Fault kFaults[] = {
    {"PastTheRoom", {"5 1 TUBV AREA 0.0 0"}, std::string("**ERROR** Superado el número máximo de propiedades de diseño"_l1)},
    {"PropertySet", {"1 7 TUBV AREA 0.0 0"}, std::string("Propiedad del modelo no válida"_l1)},
    {"Variable", {"1 1 TUBV AREA 0.0 1", "1.0 1 3 1.0"}, std::string("Datos de propiedades de diseño no validos"_l1)},
    {"Terms", {"1 1 TUBV AREA 0.0 11"}, "Dimensiones insuficientes"},
    {"Variables", {"1 1 TUBV AREA 0.0 1", "1.0 11 1 1.0"}, "Dimensiones insuficientes"},
    {"Repeated", {"1 1 TUBV AREA 0.0 0", "1 2 TUBV AREA 0.0 0"}, std::string("Propiedad de diseño repetida"_l1)},
    {"Gap", {"1 1 TUBV AREA 0.0 0", "3 2 TUBV AREA 0.0 0"}, std::string("Propiedades de diseño no correlativas"_l1)},
};
INSTANTIATE_TEST_SUITE_P(Links, PropertyFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& i) { return std::string(i.param.name); });

TEST_F(Links, MaterialsTakeTheEntryAfterTheirNumberAndOneKindPerVariable) {
  model(4, 4, 4, 1, 2);
  // Material numbers in the file start at 0 and are stored one higher, so 0 and 1 become 1 and 2
  // in INMD. The kind keeps its case, as "Rho" shows.
  enlaces(con_variables(3, {">MATERIALES DE DISEÑO", "0 E 0.0 1", "1.0 1 2 1.0", "1 Rho 7.8 1", "2.0 1 3 1.0"}));
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(I("NMD", 1), 2);
  EXPECT_EQ(ints("INMD"), (std::vector<int>{1, 2}));
  EXPECT_EQ(texts("TIPM", 4), (std::vector<std::string>{"E", "Rho"}));
  // Kind 3 marks material variables; variable 1 appears in no term and stays 0.
  EXPECT_EQ(columna(1), (std::vector<int>{0, 3, 3}));

  // A variable of a design property cannot also move a material.
  enlaces(con_variables(3, {">PROPIEDADES DE DISEÑO", "1 1 TUBV AREA 0.0 1", "1.0 1 1 1.0", ">MATERIALES DE DISEÑO",
                            "0 E 0.0 1", "1.0 1 1 1.0"}));
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"**ERROR**", "Variable            1  ya tiene asignado tipo", "Tipo=            1"}));

  // Material 2 is none of the model's two (numbered 0 and 1).
  enlaces(con_variables(3, {">MATERIALES DE DISEÑO", "2 E 0.0 0"}));
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has_part(errors(), "Material de diseño no válido"_l1));
}

TEST_F(Links, VariablesAreNumberedWithinTheirKind) {
  // Variables 1 and 3 move a property, 2 a coordinate and 4 a material, so the kinds are 1, 2, 1,
  // 3.
  enlaces(con_variables(4, {">PROPIEDADES DE DISEÑO", "1 1 TUBV AREA 0.0 2", "1.0 1 1 1.0", "1.0 1 3 1.0",
                            ">COORDENADAS DE DISEÑO", "1 0.0 1", "1.0 1 2 1.0", ">MATERIALES DE DISEÑO",
                            "0 E 0.0 1", "1.0 1 4 1.0"}));
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(columna(1), (std::vector<int>{1, 2, 1, 3}));
  // The second column counts within a kind: variable 3 is the second property variable, so it gets
  // 2, while the first of each kind gets 1.
  EXPECT_EQ(columna(2), (std::vector<int>{1, 1, 2, 1}));
}

TEST_F(Links, WithoutBlocksTheLinkArraysAreDeleted) {
  // With no link block the tables go and the three counts read 0, so the counts have to be
  // consulted before any of the tables.
  enlaces(con_variables(2, {}));
  ASSERT_EQ(core::STATUS, 0);
  for (std::string_view name : {"INPD", "TIPP", "TIPV", "SUMP", "FACP", "INVP", "EXVP", "IVCN", "SUMC", "INMD", "TIPM"})
    EXPECT_FALSE(exists(name)) << name;
  EXPECT_EQ(I("NPD", 1), 0);
  EXPECT_EQ(I("NCD", 1), 0);
  EXPECT_EQ(I("NMD", 1), 0);
  // PROPD stays in the pool even when no property is linked.
  EXPECT_TRUE(exists("PROPD"));
  EXPECT_EQ(I("DISCP", 1), 0);
  EXPECT_EQ(columna(1), (std::vector<int>{0, 0}));
}

// ---- coordinates ---------------------------------------------------------------------

class Coordinates : public Links {
 protected:
  // The independent coordinates 1 and 2, then the given lines.
  void coordenadas(const std::vector<std::string>& lines) {
    // Coordinate 1 depends on design variable 1; coordinate 2 is the constant 10.0 with no terms.
    // The lines a test adds may refer to either, and a further independent coordinate would have
    // to be number 3.
    std::vector<std::string> block{">COORDENADAS DE DISEÑO", "1 0.0 1", "1.0 1 1 1.0", "2 10.0 0"};
    block.insert(block.end(), lines.begin(), lines.end());
    enlaces(con_variables(2, block));
  }
  // IVCN(n, c): 4 nodes, 7 columns.
  int ivcn(int n, int c) { return I2("IVCN", n, c); }
};

TEST_F(Coordinates, EachKindOfDefinitionStoresItsCodeAndReferences) {
  // Later lines win where they touch the same node: node 3 first gets a mirrored Z, which the
  // intersection then replaces. The lower-case z and exx check that case does not matter.
  coordenadas({"COORDENADAS DIRECTAS", "1 X 1 z 2", "COORDENADAS SIMETRICAS", "2 X Y PXZ 1", "3 Z exx 1",
               "COORDENADAS INTERPOLADAS", "4 X 1 2 0.5", "COORDENADAS INTERPOLADAS", "2 Z 1 3 FAC_Y",
               "COORDENADAS INTERSECCION DE RECTAS", "3 1 2 4 2"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(I("NCD", 1), 2);
  // The last digits are the independent coordinate, 1 for X and 2 for Z, behind the leading 11 of
  // an unchanged sign.
  EXPECT_EQ(ivcn(1, 1), 110001);
  EXPECT_EQ(ivcn(1, 3), 110002);
  // PXZ gives the same code, 3, in the columns of both directions it was written for.
  EXPECT_EQ(ivcn(2, 1), 3);
  EXPECT_EQ(ivcn(2, 2), 3);
  // Code 9 marks an interpolated direction, with the two reference nodes in columns 4 and 5 and
  // the factor in column 6.
  EXPECT_EQ(ivcn(4, 1), 9);
  EXPECT_EQ(ivcn(4, 4), 1);
  EXPECT_EQ(ivcn(4, 5), 2);
  EXPECT_EQ(ivcn(4, 6), 50'000'000);  // 0.5 coded to 7 decimals
  // Node 2 is interpolated in Z after its mirrored X and Y: the reference
  // columns it shares take the later line's nodes and factor.
  EXPECT_EQ(ivcn(2, 3), 9);
  EXPECT_EQ(ivcn(2, 4), 1);
  EXPECT_EQ(ivcn(2, 5), 3);
  // FAC_Y is stored as -2 in the column that otherwise holds a numeric factor, so the sign tells
  // the two apart.
  EXPECT_EQ(ivcn(2, 6), -2);
  // The intersection sets every direction of node 3.
  EXPECT_EQ(ivcn(3, 1), 10);
  EXPECT_EQ(ivcn(3, 3), 10);
  EXPECT_EQ(ivcn(3, 7), 2);
  // Coordinate 2 is constant, so design variable 2 is left without a link.
  EXPECT_EQ(columna(1), (std::vector<int>{2, 0}));
  EXPECT_TRUE(in_order(results(), {"Relaciones Vars. Optimizacion/Vars. Geometria", "Coordenadas directas (<0)",
                                   "1    1         2", "Coordenadas simetricas (2-8)",
                                   "Coordenadas interpoladas linealmente (9)", "4   SI                 1       2    0.50000",
                                   "Coordenadas interseccion de rectas (10)", "3    1    2    4    2"}));
}

// -k takes independent coordinate k with its sign changed: the pair 1, -k
// packed (sign code 2) and listed as -k.
TEST_F(Coordinates, ANegatedDirectCoordinateIsStoredAndListedWithItsSign) {
  coordenadas({"COORDENADAS DIRECTAS", "1 Y 1", "4 Y -1 Z -2"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(ivcn(1, 2), 110001);
  // Compared with 110001, the leading 2 in place of 1 carries the changed sign; the coordinate
  // number itself stays positive.
  EXPECT_EQ(ivcn(4, 2), 210001);
  EXPECT_EQ(ivcn(4, 3), 210002);
  EXPECT_TRUE(in_order(results(), {"Coordenadas directas (<0)", "1         1", "4        -1   -2"}))
      << testing::PrintToString(results());
  // There are two independent coordinates, so -3 is outside the range in size, and 0 names none.
  for (const char* line : {"4 Y -3", "4 Y 0"}) {
    coordenadas({"COORDENADAS DIRECTAS", line});
    EXPECT_EQ(core::STATUS, 1) << line;
    EXPECT_TRUE(has_part(errors(), "Coordenada independiente")) << line;
  }
}

TEST_F(Coordinates, OnlyIndependentCoordinatesLeaveTheNodesAlone) {
  // The independent coordinates are counted although no node uses them, and IVCN exists but holds
  // zeros.
  coordenadas({"FIN DE COORDENADAS"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(I("NCD", 1), 2);
  const std::vector<int> all = ints("IVCN");
  EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](int v) { return v == 0; }));
}

class CoordinateFaults : public Coordinates, public testing::WithParamInterface<Fault> {};

TEST_P(CoordinateFaults, StopTheLoadWithTheirRecords) {
  // The two coordinates that coordenadas puts first are valid, so the fault comes from the added
  // lines.
  coordenadas(GetParam().block);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has_part(errors(), GetParam().record)) << testing::PrintToString(errors());
  EXPECT_TRUE(has(errors(), "Detectado en: EGEODI"));
}

// With 4 nodes, 2 coordinates and 2 variables: coordinate 4 after 2 leaves out 3, node 5 and
// reference 9 do not exist, and a node cannot mirror itself. A factor of 21.5, on the scale that
// stores 0.5 as 50'000'000, would be 2'150'000'000, more than a 32-bit int holds.
const Fault kCoordinateFaults[] = {
    {"NotConsecutive", {"4 0.0 0"}, "Las coordenadas independientes han de ser correlativas"},
    {"ThreeLetterKind", {"COORDENADAS SIMETRICAS", "2 X px 1"}, "Dato px no valido en coordenadas simetricas"},
    {"SameNode", {"COORDENADAS SIMETRICAS", "2 X PXY 2"}, "Nudo de referencia igual al definido"},
    {"NodeOutside", {"COORDENADAS DIRECTAS", "5 X 1"}, "Nudo 5 no valido"},
    {"ReferenceOutside", {"COORDENADAS SIMETRICAS", "2 X PXY 9"}, "Nudo 9 no valido"},
    {"IndependentOutside", {"COORDENADAS DIRECTAS", "1 X 3"}, "Coordenada independiente 3 no valida"},
    {"NegativeFactor", {"COORDENADAS INTERPOLADAS", "4 X 1 2 -0.5"}, "Factor de interpolacion"},
    {"FactorTooLarge", {"COORDENADAS INTERPOLADAS", "4 X 1 2 21.5"}, "Factor de interpolacion"},
    {"NoFactor", {"COORDENADAS INTERPOLADAS", "4 X 1 2"}, "no valido en coordenadas interpoladas"},
    {"VariableOutside", {"3 0.0 1", "1.0 1 3 1.0"}, "Num. variable de geometria"},
};
INSTANTIATE_TEST_SUITE_P(Coordinates, CoordinateFaults, testing::ValuesIn(kCoordinateFaults),
                         [](const testing::TestParamInfo<Fault>& i) { return std::string(i.param.name); });

// ---- discrete conditions ---------------------------------------------------------------

TEST(DiscreteConditions, ProfileCodesGiveTheirSeriesAndLabelCondition) {
  struct Case {
    std::string code, series, condition;
  };
  // After LS or LC, the digits 00 give the series itself as the condition; other digits become a
  // point and the number without its leading zero, so LS05 gives ".5" and LS12 ".12". Blank digits
  // leave the point alone.
  const Case cases[] = {{"LS00", "L", "L"},         {"LS05", "L", ".5"},     {"LS12", "L", ".12"},
                        {"LC00", "LC", "LC"},       {"LC10", "LC", ".10"},   {"LC08", "LC", ".8"},
                        {"TUBV", "TUBV", "T"},      {"TUB ", "TUBV", ".B"},  {"HEB ", "HEB", "HEB"},
                        {"IPE ", "IPE", "IPE"},     {"UPNP", "UPNP", "UPNP"}, {"LS  ", "L", "."}};
  for (const Case& c : cases) {
    // The fields have fixed widths, 8 and 12 characters. Filling them with '?' first means that
    // positions ECONDIS does not write would show up in the comparison.
    std::string gamad(8, '?'), cond(12, '?');
    ASSERT_EQ(design::ECONDIS(1, c.code.c_str(), gamad.data(), cond.data()), 0) << c.code;
    EXPECT_EQ(core::trimmed(gamad), c.series) << c.code;
    EXPECT_EQ(core::trimmed(cond), c.condition) << c.code;
  }
}

TEST_F(Links, AProfileCodeOutsideTheSeriesStopsADiscreteLoad) {
  // The run type must be set before the links are read, since the profile codes are checked for a
  // discrete run; the earlier tests use profile codes without it.
  input::ParamsCP.TIPEJ = "VDISC   ";
  enlaces(con_variables(2, {">PROPIEDADES DE DISEÑO", "1 1 HEB AREA 0.0 1", "1.0 1 1 1.0", "2 2 HEA AREA 0.0 1",
                            "1.0 1 2 1.0"}));
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"** ERROR **", "Tipo de perfil *HEA * no valido",
                                  std::string("Propiedad de diseño =            2"_l1)}));
  // The properties are converted in order: HEB was stored before HEA was refused, and the
  // condition of the refused one is left blank.
  EXPECT_EQ(texts("GAMAD", 8).at(0), "HEB");
  EXPECT_EQ(texts("COND", 12).at(1), "");
}

}  // namespace
