// The objective and the constraint definitions: MDIAO, the objective block,
// the constraint families and the method blocks.
#include <gtest/gtest.h>

#include "core/text.hpp"
#include "design/definitions.hpp"
#include "design_fixture.hpp"

namespace {

using namespace core::literals;
using design_test::DesignTest;

// Each call of definiciones starts from an emptied pool and new files, so a test may call it
// several times and compare problems. The model's sizes are kept between calls, so model() has to
// be called before the lines that depend on it.
class Definitions : public DesignTest {
 protected:
  // The design variables, then the objective and constraints of the lines
  // as the design run reads them (under the program's model prefix).
  void definiciones(const std::vector<std::string>& lines) {
    // The objective heading comes first, so lines placed before any other ">" heading belong to
    // the objective block, and an empty list still gives an objective block with nothing in it.
    std::vector<std::string> all{">FUNCION OBJETIVO"};
    all.insert(all.end(), lines.begin(), lines.end());
    variables(con_variables(2, all));
    // A failed ASSERT leaves just this helper, not the calling test: MDIAO is then skipped and the
    // caller's own checks go on.
    ASSERT_EQ(core::STATUS, 0);
    // variables() has left the prefix at "####", so this must come after it and before MDIAO,
    // which works on the model's arrays.
    core::PONPREF("Vort", "ane ");
    design::MDIAO();
  }
  // Rows of a table as (column 1, column 2) pairs.
  std::vector<std::pair<int, int>> filas(std::string_view name) {
    std::vector<std::pair<int, int>> out;
    // The table's row count is taken from its shape, and the pairs come out in stored order, so
    // comparisons with filas also check the order of the rows.
    for (int r = 1; r <= shape(name).nf; ++r) out.emplace_back(I2(name, r, 1), I2(name, r, 2));
    return out;
  }
  using Rows = std::vector<std::pair<int, int>>;
};

// ---- objective ----------------------------------------------------------------------------

TEST_F(Definitions, WithoutConstraintsEveryTableGoesAndTheSummaryIsZero) {
  // With no TIPF line the objective falls back to PESO.
  definiciones({});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(texts("TFUN", 4).at(0), "PESO");
  EXPECT_EQ(I("NREST", 1), 0);
  // The tables of families that have no rows must be missing from the pool, not merely empty.
  for (std::string_view name : {"I_RT", "IRED", "I_RE", "IREDE", "I_RD", "DADM", "I_RPG", "I_RPL", "COST", "TCOS",
                                "INDL", "INDL2"})
    EXPECT_FALSE(exists(name)) << name;
  EXPECT_TRUE(exists("COSH"));
  EXPECT_EQ(texts("NORMA", 8).at(0), "NO");
  EXPECT_EQ(ints("ICPD"), (std::vector<int>{0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(I("ICON", 1), 0);
  EXPECT_TRUE(in_order(results(), {"INTERFASE ANALISIS/OPTIMIZACION", "Funcion Objetivo",
                                   "Tipo de Funcion Objetivo              PESO",
                                   std::string("Resumen de Restricciones de diseño"_l1),
                                   "Numero total de restricciones          0", "Norma:                          NO",
                                   "de estabilidad global               0"}));
  // The summary's title contains this word and is expected above, so has must not accept a mere
  // fragment of a record.
  EXPECT_FALSE(has(results(), "Restricciones"));
}

TEST_F(Definitions, CostFactorsMustGiveEveryPropertySet) {
  // "TIPF COST" and "TIPF = COST" are the same line; four property sets.
  for (std::string_view kind_line : {"TIPF COST", "TIPF = COST"}) {
    definiciones({std::string(kind_line), "FACTORES DE COSTE", "1 A 3 CPUL 2.5", "4 CPUV 3.0"});
    ASSERT_EQ(core::STATUS, 0) << kind_line;
    // The range "1 A 3" gives CPUL to sets 1, 2 and 3, and the second line completes the four sets
    // of the default model.
    EXPECT_EQ(texts("TCOS", 4), (std::vector<std::string>{"CPUL", "CPUL", "CPUL", "CPUV"}));
    EXPECT_TRUE(has(results(), "4    CPUV 0.30000E+01"));
  }
  // A fifth property set leaves the same two lines one factor short, 4 against 5.
  model(4, 4, 5, 1);
  definiciones({"TIPF = COST", "FACTORES DE COSTE", "1 A 3 CPUL 2.5", "4 CPUV 3.0"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"** ERROR ** en FACTORES DE COSTE.", "Numero de factores (           4  ) distinto",
                                  "del numero de propiedades (           5  )"}));
  // Here the number itself is out of range: 6 with five property sets. It meets the range message,
  // not the count message above.
  definiciones({"TIPF = COST", "FACTORES DE COSTE", "2 A 6 CPUL 2.5"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {std::string("Nº de factores            6  excesivo"_l1),
                                  std::string("Rango válido de 1 a            5 ."_l1)}));
}

TEST_F(Definitions, AnUnknownObjectiveIsRefused) {
  definiciones({"TIPF = MASA"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "**ERROR** Funcion Objetivo *MASA* no valida"));
}

// Every fault of the file is shown at once: a faulty objective still lets
// the constraint blocks be read, checked and listed, and the load fails.
TEST_F(Definitions, AFaultyObjectiveStillLetsTheConstraintsBeReadAndListed) {
  definiciones({"TIPF = MASA", ">RESTRICCIONES DE TENSION", "ELEMENTOS RESTRINGIDOS", "TIPO TENSION 1 2"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "**ERROR** Funcion Objetivo *MASA* no valida"));
  // Two elements in the single load state of the default model make the 2 rows listed.
  EXPECT_TRUE(in_order(results(), {"Restricciones de Tension/pandeo", "Numero restricciones de tension/pandeo     2"}));
  // NREST is missing after a failed load, so it serves the tests as the sign that the definitions
  // were not completed.
  EXPECT_FALSE(exists("NREST"));

  // Node 5 does not exist in a model of four nodes, so this file has two faults and both have to
  // be reported.
  definiciones({"TIPF = MASA", ">RESTRICCIONES DE DESPLAZAMIENTO", "5 1 0.1 0.1"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "**ERROR** Funcion Objetivo *MASA* no valida"));
  EXPECT_TRUE(has_part(errors(), "no validos (nudos 1 a")) << testing::PrintToString(errors());
  EXPECT_FALSE(exists("NREST"));
}

// ---- stress and buckling --------------------------------------------------------------------

TEST_F(Definitions, StressRowsGoStateByStateAndSelectTheirStates) {
  model(6, 4, 4, 3);
  definiciones({">RESTRICCIONES DE TENSION", "ELEMENTOS RESTRINGIDOS", "TIPO TENSION 5 6"});
  ASSERT_EQ(core::STATUS, 0);
  // The element changes fastest and the state slowest; without an ESTADOS line the two elements
  // are repeated for all three states, 2 * 3 = 6 rows.
  EXPECT_EQ(filas("I_RT"), (Rows{{5, 1}, {6, 1}, {5, 2}, {6, 2}, {5, 3}, {6, 3}}));
  // Every state with rows is evaluated.
  EXPECT_EQ(ints("ESTC_RTP"), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(I("NREST", 1), 6);
  EXPECT_EQ(I("ICPD", 1), 6);
  EXPECT_EQ(I("ICON", 1), 6);

  // The state line comes before the kind line and limits the rows to state 2; its flag is set at
  // position 2 and the others stay 0.
  definiciones({">RESTRICCIONES DE TENSION", "ELEMENTOS RESTRINGIDOS", "ESTADOS 2", "TIPO TENSION 5 6"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(filas("I_RT"), (Rows{{5, 2}, {6, 2}}));
  EXPECT_EQ(ints("ESTC_RTP"), (std::vector<int>{0, 1, 0}));
}

TEST_F(Definitions, KindLinesWithAndWithoutEqualsGiveTheSameRows) {
  // The equals signs, the spaces around them and the word before the element list are all
  // optional, so the four spellings must expand to the same four rows.
  for (std::string_view line : {"TIPO TENSION 1 A 4", "TIPO = TENSION ELEMENTOS = 1 A 4", "TIPO TENSION ELEMS 1 A 4",
                                "TIPO= TENSION ELEMENTOS= 1 A 4"}) {
    definiciones({">RESTRICCIONES DE TENSION", "ELEMENTOS RESTRINGIDOS", std::string(line)});
    ASSERT_EQ(core::STATUS, 0) << line;
    EXPECT_EQ(filas("I_RT"), (Rows{{1, 1}, {2, 1}, {3, 1}, {4, 1}})) << line;
  }
}

TEST_F(Definitions, TheNormAndTheBucklingKindAreReadWithTheirEquals) {
  model(4, 4, 4, 2);
  // Two families in one file, each with its own ELEMENTOS RESTRINGIDOS line. ARESTT SI asks for
  // the grouping of the stress rows, which sets LRED and leaves the IRED table in the pool.
  definiciones({">RESTRICCIONES DE TENSION", "ARESTT SI", "ELEMENTOS RESTRINGIDOS", "NORMA= NBE-MV",
                "TIPO PANDEO_A 1", ">RESTRICCIONES DE PANDEO DE ELEMENTOS", "ELEMENTOS RESTRINGIDOS", "ESTADOS 2",
                "TIPO= N_MV_103 MACROELEMS= 1 A 3"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(texts("NORMA", 8).at(0), "NBE-MV");
  EXPECT_EQ(I("LASCE", 1), 1);
  EXPECT_EQ(I("LRED", 1), 1);
  EXPECT_TRUE(exists("IRED"));
  // ESTADOS 2 belongs to the buckling block, so its three elements appear in state 2 alone.
  EXPECT_EQ(filas("I_RPG"), (Rows{{1, 2}, {2, 2}, {3, 2}}));
  // Unlike the rows, which name state 2, these flags are set for both states.
  EXPECT_EQ(ints("ESTC_RPG"), (std::vector<int>{1, 1}));
  EXPECT_EQ(I("LPAND_G", 1), 1);
  EXPECT_TRUE(in_order(results(), {"Agrupamiento de restricciones              T", "Restricciones de pandeo global",
                                   "Numero de restricciones                3"}));
}

TEST_F(Definitions, GroupsOfRisingElementsAreListedTogether) {
  model(8, 4, 4, 1);
  // Elements 1, 2, 3 and 7 break into two runs: rows 1 to 3 hold elements 1 to 3, and row 4 starts
  // a new group because 7 does not follow 3.
  definiciones({">RESTRICCIONES DE TENSION", "ELEMENTOS RESTRINGIDOS", "TIPO TENSION 1 A 3 7"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_TRUE(in_order(results(), {"krest_i  krest_f   kele_i   kele_f      khc      Tipo",
                                   "-----------------------------------------------------",
                                   "1 a      3        1 a      3        1   TENSION",
                                   "4 a      4        7 a      7        1   TENSION"}));
}

TEST_F(Definitions, AnElementLineEndsTheStateList) {
  model(4, 4, 4, 3);
  // Element 1 is read under ESTADOS 3 and gets one row. The second ELEMENTOS RESTRINGIDOS line
  // drops that list, so element 2 gets a row in each of the three states.
  definiciones({">RESTRICCIONES DE TENSION", "ELEMENTOS RESTRINGIDOS", "ESTADOS 3", "TIPO TENSION 1",
                "ELEMENTOS RESTRINGIDOS", "TIPO TEVM 2"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(filas("I_RT"), (Rows{{1, 3}, {2, 1}, {2, 2}, {2, 3}}));
}

struct Fault {
  // It becomes part of the test's name, so it must be unique in the table and hold letters, digits
  // or underscores, as GoogleTest requires.
  const char* name;
  std::vector<std::string> lines;
  std::string record;  // a record of the errors file, or of the warnings file when it begins "!"
};
class ConstraintFaults : public Definitions, public testing::WithParamInterface<Fault> {};

TEST_P(ConstraintFaults, StopTheLoadWithTheirRecords) {
  // The sizes decide which lines are faulty: with four elements, four nodes and 6 degrees of
  // freedom per node, a 5 or a 7 in the table below is out of range.
  model(4, 4, 4, 2);
  definiciones(GetParam().lines);
  EXPECT_EQ(core::STATUS, 1);
  const std::string& r = GetParam().record;
  // The "!" marks the file to search and is cut off before the comparison, since it is no part of
  // the record.
  if (r.starts_with("!"))
    EXPECT_TRUE(has_part(warnings(), r.substr(1))) << testing::PrintToString(warnings());
  else
    EXPECT_TRUE(has_part(errors(), r)) << testing::PrintToString(errors());
  // Whichever file carries the message, the load must stop before NREST is stored.
  EXPECT_FALSE(exists("NREST"));
}

// For slenderness, "1 A 4" already fills the four elements and one more line makes a fifth row.
// The displacement lines fail in three ways: a node written as the real 3.0, node 5 of 4, and
// degree of freedom 7 of 6. Stability takes one state, so "1 2" is refused.
const Fault kFaults[] = {
    {"NoKindLine", {">RESTRICCIONES DE TENSION", "TIPO TENSION 1"}, "No se han definido el tipo y los"},
    {"StressKind", {">RESTRICCIONES DE TENSION", "ELEMENTOS RESTRINGIDOS", "TIPO TRACCION 1"},
     std::string("Tipo de restricción de tensión TRACCION no válida"_l1)},
    {"Norm", {">RESTRICCIONES DE TENSION", "ELEMENTOS RESTRINGIDOS", "NORMA= EC3", "TIPO TENSION 1"},
     "Norma * EC3      * no implementada"},
    {"SlendernessPastNE",
     {">RESTRICCIONES DE ESBELTEZ", "ELEMENTOS RESTRINGIDOS", "TIPO = NORM 1 A 4", "TIPO = ASCE 1"},
     "Numero excesivo de rests. de esbeltez"},
    {"SlendernessNoKind", {">RESTRICCIONES DE ESBELTEZ", "ELEMENTOS RESTRINGIDOS"},
     "!** ERROR ** En la lectura de las restricciones de esbeltez"},
    {"DisplacementReal", {">RESTRICCIONES DE DESPLAZAMIENTO", "3.0 1 0.1 0.1"},
     std::string("!Datos de restricciones de desplazamiento no válidos"_l1)},
    {"DisplacementNode", {">RESTRICCIONES DE DESPLAZAMIENTO", "5 1 0.1 0.1"}, "no validos (nudos 1 a"},
    {"DisplacementDof", {">RESTRICCIONES DE DESPLAZAMIENTO", "1 7 0.1 0.1"}, "no validos (nudos 1 a"},
    {"StabilityStates", {">RESTRICCIONES DE ESTABILIDAD GLOBAL", "ESTADOS 1 2"},
     "Restricciones de estabilidad global: un solo estado de carga"},
    {"StabilityLine", {">RESTRICCIONES DE ESTABILIDAD GLOBAL", "1 2"}, "Datos de rest. de estab. no validos"},
};
INSTANTIATE_TEST_SUITE_P(Definitions, ConstraintFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& i) { return std::string(i.param.name); });

TEST_F(Definitions, AReducedFamilyCountsTheSlotsItFills) {
  // Stress rows of 2 elements in states 1 and 3 of 3, reduced: 4 property
  // slots in each of the two states; slenderness of 3 elements, reduced: the
  // 4 property slots its states share.
  model(4, 4, 4, 3);
  // The two ARES lines reduce their families, so the totals come from property slots and not from
  // the rows read. The state line inside the stress block must not reach the slenderness block.
  definiciones({">RESTRICCIONES DE TENSION", "ARESTT SI", "ELEMENTOS RESTRINGIDOS", "ESTADOS 1 3", "TIPO TENSION 1 2",
                ">RESTRICCIONES DE ESBELTEZ", "ARESTE SI", "ELEMENTOS RESTRINGIDOS", "TIPO = NORM ELEMENTOS = 1 A 3"});
  ASSERT_EQ(core::STATUS, 0);
  // NRT and NRE still count rows: 2 elements in 2 states make 4, and 3 elements make 3.
  EXPECT_EQ(I("NRT", 1), 4);
  EXPECT_EQ(I("NRE", 1), 3);
  // The total takes slots instead: 4 property sets in each of 2 states for stress, plus 4 shared
  // slots for slenderness, 8 + 4 = 12. Adding NRT and NRE would give 7.
  EXPECT_EQ(I("NREST", 1), 4 * 2 + 4);
  EXPECT_EQ(I("ICPD", 1), 12);
  EXPECT_TRUE(in_order(results(), {"Numero total de restricciones         12", "de tension                          8",
                                   "de esbeltez de elementos            4"}));
}

// ---- slenderness, displacements, stability ------------------------------------------------------

TEST_F(Definitions, SlendernessStatesAreThoseOfItsStateLine) {
  model(4, 4, 4, 4);
  // The state line follows the kind line here, and still sets the states of the slenderness rows.
  definiciones({">RESTRICCIONES DE ESBELTEZ", "ELEMENTOS RESTRINGIDOS", "TIPO = NORM ELEMENTOS = 1 2",
                "ESTADOS 2 4"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(ints("ESTC_RE"), (std::vector<int>{0, 1, 0, 1}));
  // Slenderness has one row per element and none per state, so row 2 is element 2 and the listing
  // shows "todas" for the states.
  EXPECT_EQ(I2("I_RE", 2, 1), 2);
  EXPECT_EQ(I2("I_RE", 2, 3), 31);
  EXPECT_TRUE(has(results(), "1 a      2        1 a      2    todas  NORMAL"));
}

TEST_F(Definitions, DisplacementRowsListTheirGlobalDegreeOfFreedomAndSelectTheirStates) {
  model(4, 6, 4, 2);
  // One line becomes one row per load state, with the state in column 3. The listing adds the
  // global degree of freedom: (5 - 1) * 6 + 2 = 26.
  definiciones({">RESTRICCIONES DE DESPLAZAMIENTO", "5 2 0.5 0.25"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(filas("I_RD"), (Rows{{5, 2}, {5, 2}}));
  EXPECT_EQ(I2("I_RD", 2, 3), 2);
  EXPECT_EQ(ints("ESTC_RD"), (std::vector<int>{1, 1}));
  EXPECT_TRUE(has(results(), "5      2     26      1   0.500000E+00   0.250000E+00"));
}

TEST_F(Definitions, TheStabilityConstraintTakesOneState) {
  model(4, 4, 4, 3);
  // Without a state line the constraint falls on state 1; the second call moves it to state 3.
  definiciones({">RESTRICCIONES DE ESTABILIDAD GLOBAL", "FIN"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(I("NREG", 1), 1);
  EXPECT_EQ(ints("ESTC_REG"), (std::vector<int>{1, 0, 0}));
  definiciones({">RESTRICCIONES DE ESTABILIDAD GLOBAL", "ESTADOS 3"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(ints("ESTC_REG"), (std::vector<int>{0, 0, 1}));
  EXPECT_TRUE(in_order(results(), {"Restricciones de Estabilidad global", "1       3"}));
}

// ---- constructive and method blocks -----------------------------------------------------------------

TEST_F(Definitions, TheErectorLoadKeepsTheNumbersOfItsStates) {
  model(4, 4, 4, 6);
  // The kind is accepted in mixed case, as the odd spelling of MONTAdoR checks.
  definiciones({">RESTRICCIONES CONSTRUCTIVAS", "TIPO= PESO MONTAdoR", "PESOM 1000.0 DIRPM 0.0 0.0 -1.0",
                "ESTADOS 2 5"});
  ASSERT_EQ(core::STATUS, 0);
  // The entries are state numbers at their own positions, not the 0 and 1 flags of the other ESTC
  // arrays, so comparing them with 1 would miss states 2 and 5.
  EXPECT_EQ(ints("ESTC_PM"), (std::vector<int>{0, 2, 0, 0, 5, 0}));
  EXPECT_EQ(I("LPESOM", 1), 1);
  EXPECT_EQ(D("PESOM", 1), 1000.0);
  EXPECT_TRUE(has(results(), "Estados de carga:      0   2   0   0   5   0"));

  // Without the TIPO line the constraint stays off and is not listed, yet the direction is still
  // read and stored.
  definiciones({">RESTRICCIONES CONSTRUCTIVAS", "PESOM 800.0 DIRPM 1.0 0.0 0.0"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(I("LPESOM", 1), 0);
  EXPECT_EQ(doubles("DIRPM"), (std::vector<double>{1.0, 0.0, 0.0}));
  EXPECT_FALSE(has(results(), "Restricciones constructivas"));
}

TEST_F(Definitions, StressRatioBlockKeepsItsDefaultsForWhatItLacks) {
  model(4, 4, 4, 2);
  // The block gives two values; MAXVSR and EXPR_EG have to come from the defaults.
  definiciones({">STRESS RATIO", "NITSR0 = 3", "ESTADOS 2"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(I("NITSR0", 1), 3);
  EXPECT_EQ(D("MAXVSR", 1), -2.0);
  EXPECT_EQ(D("EXPR_EG", 1), 0.75);
  EXPECT_EQ(ints("ESTC_SR"), (std::vector<int>{0, 1}));
  EXPECT_TRUE(in_order(results(), {"Optimizacion por Stress Ratio", "Numero de iteraciones iniciales              3",
                                   "no realizar un Stress Ratio            -2.000"}));
  // No general parameter was made of the block's values.
  EXPECT_EQ(input::PARAM_GEN.N, 0);

  // With no block at all the defaults must still be in the pool, but the listing of the method is
  // left out.
  definiciones({});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(D("MAXVSR", 1), -2.0);
  EXPECT_EQ(I("SRDISC", 1), 0);
  EXPECT_FALSE(has(results(), "Optimizacion por Stress Ratio"));
}

TEST_F(Definitions, ResizingKeepsItsOwnStatesAndAYesStays) {
  model(4, 4, 4, 2);
  // Two rules are checked in one file: an ESTADOS line acts on the block it stands in, 2 for
  // displacements and 1 for resizing, and a later REDIM= NO does not undo the earlier SI.
  definiciones({">RESTRICCIONES DE DESPLAZAMIENTO", "ESTADOS 2", "1 1 0.5 0.5", ">REDIMENSIONADO", "REDIM= SI",
                "REDIM= NO", "ESTADOS 1", ">ESCALADO DEL DISEÑO", "ESCAL= SI", "*FIN DE BLOQUES"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(I("REDIM", 1), 1);
  EXPECT_EQ(ints("ESTC_RED"), (std::vector<int>{1, 0}));
  EXPECT_EQ(ints("ESTC_RD"), (std::vector<int>{0, 1}));
  EXPECT_EQ(I("ESCAL", 1), 1);

  definiciones({});
  EXPECT_EQ(I("REDIM", 1), 0);
  // With no state line, resizing considers both load states.
  EXPECT_EQ(ints("ESTC_RED"), (std::vector<int>{1, 1}));
  EXPECT_EQ(I("ESCAL", 1), 0);
}

TEST_F(Definitions, AProblemAboveTheConstraintLimitIsRefused) {
  // 2600 elements in 2 states give 5200 rows, past the number allowed.
  model(2600, 4, 4, 2);
  definiciones({">RESTRICCIONES DE TENSION", "ELEMENTOS RESTRINGIDOS", "TIPO TENSION TODOS"});
  EXPECT_EQ(core::STATUS, 1);
  // The summary is written before the refusal, so the user can see the total that was too large.
  EXPECT_TRUE(has(results(), "Numero total de restricciones       5200"));
  EXPECT_TRUE(has(warnings(), std::string("Número de restricciones de diseño superior al máximo"_l1)));
  EXPECT_FALSE(exists("NREST"));
}

}  // namespace
