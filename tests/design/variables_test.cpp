// The design variables and their options: the block "*VARIABLES DE DISEÑO"
// and the reduction, transformation and scaling sub-blocks.
#include <gtest/gtest.h>

#include "core/text.hpp"
#include "design_fixture.hpp"

namespace {

using namespace core::literals;
using design_test::DesignTest;

class Variables : public DesignTest {};

// The range line reads first number, A, last number, label, then minimum, initial and maximum.
// Each variable gets its own name from the label and its number, E-1 to E-3, and the same three
// values.
TEST_F(Variables, RangeLineDefinesLabelledActiveContinuousVariablesAndListsThem) {
  variables({"*VARIABLES DE DISEÑO", "1 A 3 E 10 20 30", "*FIN"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(texts("TXVD", 8), (std::vector<std::string>{"E-1", "E-2", "E-3"}));
  EXPECT_EQ(texts("TDIS", 8), (std::vector<std::string>{"No", "No", "No"}));
  EXPECT_EQ(doubles("DMIN"), (std::vector<double>{10, 10, 10}));
  EXPECT_EQ(doubles("VDIS"), (std::vector<double>{20, 20, 20}));
  EXPECT_EQ(doubles("DMAX"), (std::vector<double>{30, 30, 30}));
  // Shrunk to the three variables: states 1, optimisation variables 1..3.
  EXPECT_EQ(ints("I_VDIS"), (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 3}));
  // INDV is the inverse of the last three entries of I_VDIS: it gives the design variable behind
  // each optimisation variable.
  EXPECT_EQ(ints("INDV"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(I("ICPD", 3), 3);
  EXPECT_EQ(I("ICON", 3), 3);
  EXPECT_EQ(shape("MTRS").nf, 3);
  EXPECT_EQ(shape("MTRS").nc, 3);
  EXPECT_EQ(shape("VOPT").nf, 3);
  // Without factor lines there is no FACV array, although the listing still prints the three
  // factors as 1.000.
  EXPECT_FALSE(exists("FACV"));
  EXPECT_TRUE(in_order(results(), {"Variables de Diseno", "===================",
                                   "num. Variable     Val. minimo     Val. inicial      Val. maximo     Estado",
                                   "Factores:      fac_min=  1.000   fac_ini=  1.000   fac_max=  1.000",
                                   "1  E-1          10.00000000      20.00000000      30.00000000     ACTIVA"}));
}

TEST_F(Variables, FixedAndInactiveVariablesGetNoOptimisationVariable) {
  // Variable 1 carries no state word: its equal limits of 5.0 fix it, with state -1. Variable 2
  // has room to move but is switched off by INACTIVA, with state 0.
  variables({"*VARIABLES DE DISEÑO", "1 F 5.0 5.0 5.0", "2 I 1.0 2.0 3.0 INACTIVA", "3 V 1.0 2.0 3.0 ACTIVA CONT",
             "*FIN"});
  ASSERT_EQ(core::STATUS, 0);
  // States -1, 0, 1; only variable 3 moves, as optimisation variable 1.
  EXPECT_EQ(ints("I_VDIS"), (std::vector<int>{0, 0, 0, 0, 0, 0, -1, 0, 1, 0, 0, 1}));
  // Optimisation variables are numbered without gaps, so number 1 belongs to design variable 3
  // here.
  EXPECT_EQ(ints("INDV"), (std::vector<int>{3}));
  EXPECT_EQ(texts("TDIS", 8).at(2), "CONT");
  const auto r = results();
  EXPECT_TRUE(has_part(r, "INAC_LIM"));
  EXPECT_TRUE(has_part(r, "INACTIVA"));
}

TEST_F(Variables, FactorLinesScaleTheValuesOfTheLinesThatFollow) {
  variables({"*VARIABLES DE DISEÑO", "FAC_MIN = 0.5 FAC_INI = 1.0 FAC_MAX = 2.0", "1 V 10 20 30", "*FIN"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(D("DMIN", 1), 5.0);
  EXPECT_EQ(D("DMAX", 1), 60.0);
  EXPECT_TRUE(has(results(), "Factores:      fac_min=  0.500   fac_ini=  1.000   fac_max=  2.000"));
}

// Each faulty block: the records it leaves and where.  The reader ends
// with STATUS 1 and "Error en edatosg_vt".
struct Fault {
  // Used as the suffix of the test name, so it must be unique in the table and hold only
  // characters that GoogleTest accepts in a name.
  const char* name;
  // Only the lines inside the block; the test adds the header before them and *FIN after them.
  std::vector<std::string> lines;
  // The two lists are matched against separate outputs, each in the order given. The closing
  // warning is not listed here because the test appends it for every case.
  std::vector<std::string> errors, warnings;
};

class VariableFaults : public DesignTest, public testing::WithParamInterface<Fault> {};

TEST_P(VariableFaults, StopTheReadingWithTheirRecords) {
  const Fault& f = GetParam();
  std::vector<std::string> lines{"*VARIABLES DE DISEÑO"};
  lines.insert(lines.end(), f.lines.begin(), f.lines.end());
  lines.push_back("*FIN");
  variables(lines);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), f.errors));
  // The parameter is const, so the list is copied before the closing record is added. Being last,
  // that record must follow the warnings of the fault itself.
  std::vector<std::string> w = f.warnings;
  w.push_back("Error en edatosg_vt");
  EXPECT_TRUE(in_order(warnings(), w));
}

// Gap defines 1, 2 and 4: three variables, numbered up to 4. Repeated defines 1 twice, so four
// definitions reach only number 3. FactorsUnorder turns 10, 20, 30 into 20, 20, 15 with its
// factors 2, 1 and 0.5, which puts the minimum above the maximum. AboveLimit is one past the limit
// of 1000. KindCase shows that the kind is compared with its case, since CONT is accepted and cont
// is not. A wrong state word and a missing value give the same records.
const Fault kFaults[] = {
    {"Gap", {"1 V 1.0 2.0 3.0", "2 V 1.0 2.0 3.0", "4 V 1.0 2.0 3.0"},
     {"**ERROR** en la definicion de variables.", "Introducidas            3  variables",
      "Numeradas hasta la variable            4"},
     {}},
    {"Repeated", {"1 V 1.0 2.0 3.0", "1 A 2 V 1.0 2.0 3.0", "3 V 1.0 2.0 3.0"}, {"**ERROR** en la definicion de variables."}, {}},
    {"FactorsUnorder", {"FAC_MIN 2 x 1 x 0.5", "1 V 10 20 30"}, {},
     {std::string("** ERROR **  en datos de variables de diseño"_l1), "Valores variable            1  no validos"}},
    {"AboveLimit", {"1001 V 1.0 2.0 3.0"},
     {std::string("** ERROR **  Superado el número máximo de variables de diseño"_l1), "kvf =        1001",
      "mvdis =        1000"},
     {}},
    {"BelowOne", {"0 V 1.0 2.0 3.0"}, {std::string("** ERROR **  Número de variable de diseño no válido"_l1)}, {}},
    {"KindCase", {"1 V 1.0 2.0 3.0 ACTIVA cont"}, {},
     {"Tipo de variable discreta:cont incorrecto", std::string("Tipos válidos: CONT, NENT, ESP1, SRIG, Vesk, AISC"_l1)}},
    {"StateWord", {"1 V 1.0 2.0 3.0 ACTIVO"}, {"** ERROR**", "Texto incorrecto en variables"}, {}},
    {"MissingValue", {"1 V 1.0 2.0"}, {"** ERROR**", "Texto incorrecto en variables"}, {}},
};

// Names each case after its row, so a failure shows Gap or Repeated instead of an index.
INSTANTIATE_TEST_SUITE_P(Variables, VariableFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& i) { return std::string(i.param.name); });

// The partner of the AboveLimit case: 1000 is the last number accepted, and 1001 is refused. With
// every place in use the arrays keep their full size.
TEST_F(Variables, ExactlyTheLimitIsAcceptedAndNothingIsShrunk) {
  variables({"*VARIABLES DE DISEÑO", "1 A 1000 V 1.0 2.0 3.0", "*FIN"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(shape("VDIS").nf, 1000);
  EXPECT_EQ(shape("MTRS").nc, 1000);
  EXPECT_EQ(shape("INDV").nf, 1000);
}

// The missing block is noted among the warnings, and the lack of variables then sets STATUS to 1
// with a record among the errors.
TEST_F(Variables, NoVariableBlockEndsInTheFatalReport) {
  variables({"*FIN"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(warnings(), std::string("No hay informacion de VARIABLES DE DISEÑO"_l1)));
  EXPECT_TRUE(has(errors(), "** ERROR ** No hay variables definidas"));
}

TEST_F(Variables, NoOptimisationVariableIsAnError) {
  // Equal minimum, initial and maximum fix the only variable, so nothing is left to optimise. A
  // fixed variable is accepted when another one can move.
  variables({"*VARIABLES DE DISEÑO", "1 V 2.0 2.0 2.0", "*FIN"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), std::string("Error en lectura de variables de optimización"_l1)));
}

// ---- options ------------------------------------------------------------------------

TEST_F(Variables, WithoutTheSubBlocksEveryOptionHasItsDefault) {
  variables(con_variables(2, {}));
  ASSERT_EQ(core::STATUS, 0);
  // The reduction and violation checks read PRPD: it is there all the same,
  // and without a limit of the user every constraint may be retained.
  EXPECT_EQ(doubles("PRPD"), (std::vector<double>{1.0, 1.0, 5000.0, 1.0, 0.0, 0.0}));
  EXPECT_EQ(texts("REDRI", 4).at(0), "NO");
  // The limit has a value even though REDRI is NO.
  EXPECT_EQ(D("MAXDRI", 1), 1.0e-8);
  EXPECT_EQ(texts("TRSVAR", 8).at(0), "OM1T");
  EXPECT_EQ(texts("IMPTRSV", 4).at(0), "NO");
  // No transformation sub-block does not leave the scaling unset.
  EXPECT_EQ(D("SCBO", 1), 1000.0);
  EXPECT_EQ(texts("ESFO", 4).at(0), "SI");
  EXPECT_EQ(texts("ESRE", 4).at(0), "NO");
  EXPECT_FALSE(exists("SCG"));
  // These notices go to the error output while STATUS stays 0, so leaving out a sub-block is
  // reported but does not stop the reading.
  EXPECT_TRUE(has(errors(), std::string("* ATENCION * No hay informacion de REDUCCION DEL PROBLEMA DE DISEÑO"_l1)));
  EXPECT_TRUE(has(errors(), "* ATENCION * No hay informacion de TRANSFORMACION DE VARIABLES"));
  EXPECT_TRUE(has(results(), "Escalado de Funcion Objetivo                    SI"));
}

TEST_F(Variables, ReductionSubBlockDefaultsFollowTheProblemsConstraints) {
  // A built-in problem of 12 constraints made ICPD before the variables.
  input::ParamsCP.IDPU = "VA10";
  // ICPD must exist before the reader runs, so the test loads the lines, creates the array and
  // calls datosg_vt itself instead of using variables().
  load(con_variables(2, {">REDUCCION DEL PROBLEMA DE DISEÑO", "IMPDAT = SI"}));
  core::PONPREF("####", "####");
  int pos = 0;
  ASSERT_EQ(core::CREA("ICPD", "E", 6, 1, 1, pos), 0);
  *core::IA(pos) = 12;
  design::datosg_vt();
  ASSERT_EQ(core::STATUS, 0);
  // The third entry is the limit on retained constraints. It takes the 12 from the first entry of
  // ICPD, where a run without that array gets 5000.
  EXPECT_EQ(doubles("PRPD"), (std::vector<double>{1.0, 1.0, 12.0, 1.0, 0.0, 0.0}));
  EXPECT_TRUE(in_order(results(), {"Datos para Reduccion Problema de Diseno",
                                   "Numero maximo de restricciones de optimizacion:      12",
                                   "Reduccion de restricciones \"iguales\":              NO"}));
}

TEST_F(Variables, TheConstraintsToConsiderAreStored) {
  variables(con_variables(2, {">REDUCCION_PROBLEMA_DISEÑO", "REDENR = SI", "NMAXRO = 3", "RESTRICCIONES A CONSIDERAR",
                              "2 5 A 7"}));
  ASSERT_EQ(core::STATUS, 0);
  // The list mixes single numbers and ranges: 2 stands alone and "5 A 7" expands to 5, 6 and 7.
  EXPECT_EQ(ints("IRDC"), (std::vector<int>{2, 5, 6, 7}));
  // NMAXRO replaces the default limit in the third entry of PRPD.
  EXPECT_EQ(D("PRPD", 3), 3.0);
}

TEST_F(Variables, DataTransformationReadsItsVectorAndDiagonal) {
  // The vector may run over several lines: reading goes on until there is one constant for each of
  // the three variables. The matrix is given by its diagonal alone.
  variables(con_variables(3, {">TRANSFORMACION DE VARIABLES", "TRSV = DATO", "IMPTRSV = SI", "VECTOR DE CONSTANTES",
                              "0.5 0.25", "0.125", "MATRIZ DE TRANSFORMACION", "2 4 8"}));
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(doubles("VCD0"), (std::vector<double>{0.5, 0.25, 0.125}));
  // The diagonal 2, 4, 8 lands at places 1, 5 and 9 of the full 3 by 3 matrix, with zeros
  // elsewhere.
  EXPECT_EQ(doubles("MTRS"), (std::vector<double>{2, 0, 0, 0, 4, 0, 0, 0, 8}));
  // The matrix is listed as one run of nine values, six to a line, so the line breaks do not
  // follow its rows.
  EXPECT_TRUE(in_order(results(), {"Transformacion de Variables", "Tipo de transformacion (Escalado)            DATO",
                                   "Matriz de Transformacion (TRS)",
                                   "2.00000     0.00000     0.00000     0.00000     4.00000     0.00000",
                                   "0.00000     0.00000     8.00000"}));
}

TEST_F(Variables, TransformationKindsAreComparedAsWritten) {
  // OM1T is valid but om1t is not. The valid names mix cases, as int01 shows, so they must be
  // typed exactly as listed.
  variables(con_variables(2, {">TRANSFORMACION DE VARIABLES", "TRSV = om1t"}));
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"** ERROR **", "Transformacion de variables (om1t    ) no valida",
                                  std::string("Transformaciones válidas: OM1T OM1D0T int01 NULA"_l1)}));
}

TEST_F(Variables, ScalingReferenceZeroMeansTheDefaultAndNegativeReadsTheFactors) {
  variables(con_variables(2, {">ESCALADO DE FUNCIONES", "SCBOU = 0.0", "ESCF = NO"}));
  ASSERT_EQ(core::STATUS, 0);
  // A zero reference is replaced by 1000, the same value as when the sub-block is absent.
  EXPECT_EQ(D("SCBO", 1), 1000.0);
  EXPECT_EQ(texts("ESFO", 4).at(0), "NO");

  // A negative reference is kept as it is, and the factors are read from the headings that follow.
  // The constraint part starts with a count; 0 means no factors and no SCG array.
  variables(con_variables(2, {">ESCALADO DE FUNCIONES", "SCBOU = -1.0", "ESCALADO DE LA FUNCION OBJETIVO", "0.01",
                              "ESCALADO DE LAS RESTRICCIONES", "0"}));
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(D("SCBO", 1), -1.0);
  EXPECT_EQ(D("SCF", 1), 0.01);
  EXPECT_FALSE(exists("SCG"));

  // With a count of 2, two factors follow and SCG is created to hold them.
  variables(con_variables(2, {">ESCALADO DE FUNCIONES", "SCBOU = -1.0", "ESCALADO DE LA FUNCION OBJETIVO", "0.01",
                              "ESCALADO DE LAS RESTRICCIONES", "2", "0.5 0.25"}));
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(doubles("SCG"), (std::vector<double>{0.5, 0.25}));
}

}  // namespace
