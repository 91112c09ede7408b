// The data listing: whole tables of a small truss, a frame group and a
// plane group against texts laid out by hand from the record layouts, and
// the notes, switches and faults around them.
#include "results/data_listing.hpp"

#include <gtest/gtest.h>

#include "listing_fixture.hpp"

namespace listing_test {
namespace {

// Each test puts by hand just the arrays its tables read. Tests of the whole listing go through
// UlvoEscDatos by way of listing(); the others call MEELEM, MECARG, MECOMB or MEENVO directly
// under kUlvo, so the table under test starts on page 1 with nothing before it.
class DataListing : public ListingTest {
 protected:
  // The small truss: nodes 1, 2 and 5 (numbers 3 and 4 unused), two bars,
  // one load state with a point load (and a zero one), self weight and a
  // thermal load.
  void truss() {
    // The gap in the numbering is what makes external and internal numbers differ: node 5 is the
    // third in use, so the numbering page must pair 5 with 3, and 3 and 4 with 0.
    nodes({{1, {0, 0, 0}}, {2, {4, 0, 0}}, {5, {0, 3, 0}}});
    put_ints("NUDR", 1, 3, 1, {1, 2, 5});
    // Six flags for each node, in the order of NUDR. Node 2 has 0, 0, 1, 1, 1, 1, so its row on
    // the restraints page leaves DX and DY blank; nodes 1 and 5 show all six names.
    put_ints("IGDR", 6, 3, 1, {1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    core::TAMMODELO.NumNudosRest = 3;
    // The materials table prints the first six values only. The two 9.9 at the end are fillers
    // that must not turn up in the listing. PROM, PROE and TICA go under kComun, unlike the other
    // arrays here.
    put_doubles("PROM", 1, 8, 1, {2.1e11, 8.1e10, 0.3, 78500.0, 1.2e-5, 2.6e8, 9.9, 9.9}, kComun);
    core::TAMMODELO.NumMateriales = 1;
    // Every slot starts at 7.7, so a value taken from a wrong position shows up as 7.7000E+00 in
    // the geometry table.
    std::vector<double> proe(22, 7.7);
    // The printed order is not the stored order: slot 0 is the area, slots 10 and 11 the inertias
    // about the M and N axes, slots 3 to 5 those about X, Y and Z. The row therefore reads
    // 1.0E-02, 3.0E-04, 1.0E-04, 5.0E-05, 2.0E-04, 1.0E-04.
    proe[0] = 0.01;
    proe[3] = 5.0e-5;
    proe[4] = 2.0e-4;
    proe[5] = 1.0e-4;
    proe[10] = 3.0e-4;
    proe[11] = 1.0e-4;
    put_doubles("PROE", 1, 22, 1, proe, kComun);
    // Family first, then profile. They take two lines in the table, and the numbers follow the
    // profile.
    put_texts("EPRE", "A8", 1, 2, {"TUBO", "T100x5"});
    core::TAMMODELO.NumPropiedades = 1;
    // A group row holds the kind, the number of elements, a subtype and the nodes per element.
    // Kind 1 gives the pinned bar table.
    group_table({{1, 2, 0, 2}});
    // The nodes come first, then material, geometry, axes and design element. Bar 1 runs from
    // (0,0,0) to (4,0,0), length 4; bar 2 from (0,3,0) to (4,0,0), length 5 by the 3-4-5 triangle.
    element_rows(1, {{1, 2, 1, 1, 0, 1}, {5, 2, 1, 1, 0, 2}});
    put_doubles("CA01", 2, 3, 1, std::vector<double>(6, 0.0));
    titles({"CARGA VERTICAL"});
    core::TAMMODELO.NumEstadosSimples = 1;
    // Six entries for each load state: the first counts the point loads, the second asks for self
    // weight, the third counts the bar loads and the fourth the thermal loads. Here that is 2
    // point loads, self weight, no bar load and 1 thermal load.
    put_ints("TICA", 6, 1, 1, {2, 1, 0, 1, 0, 0}, kComun);
    put_doubles("VGRA", 1, 3, 1, {0.0, -9.81, 0.0});
    put_ints("NC01", 1, 2, 1, {2, 5});
    // One column of six components for each node of NC01. Node 2 gets -1000 along Y; the column of
    // node 5 is all zero, so page 8 lists node 2 alone although TICA announces two loads.
    put_doubles("FN01", 6, 2, 1, {0, -1000.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    put_ints("NT01", 1, 1, 1, {1});
    put_doubles("FT01", 1, 1, 1, {25.0});
  }
  // The switch has to be set before each call, because UlvoEscDatos clears it.
  void listing() {
    core::ORDENES.ListarDatos = 1;
    results::UlvoEscDatos();
  }
};

TEST_F(DataListing, SmallTrussAsLaidOut) {
  truss();
  listing();
  // Each table opens a page of its own with the page mark, the date mark and a blank line, and two
  // blank lines close it except at the very end. Column positions count, since the lines are
  // compared whole.
  const Lines expected{
      "#PAGINA 1",
      "#FECHA",
      "",
      " I N F O R M A C I Ó N   D E   C O N T R O L   D E L   A N Á L I S I S",
      " =====================================================================",
      " Número de nudos . . . . . . . . . . . . . . .     3",
      " Nudo más alto definido  . . . . . . . . . . .     5",
      " Número de nudos restringidos  . . . . . . . .     3",
      " Número de materiales  . . . . . . . . . . . .     1",
      " Número de propiedades geométricas . . . . . .     1",
      " Número de elementos . . . . . . . . . . . . .     2",
      " Número de grupos de elementos . . . . . . . .     1",
      " Número de estados de carga simples  . . . . .     1",
      " Número de estados de carga combinados . . . .     0",
      " Número de estados de carga envolventes. . . .     0",
      " Sistema de Unidades . . . . . . . . . . . . .   SI",
      "",
      "",
      "#PAGINA 2",
      "#FECHA",
      "",
      " N U M E R A C I O N   I N T E R N A   D E   L O S   N U D O S",
      " --------------------------           --------------------------",
      "  Numeración     Numeración            Numeración     Numeración",
      " del usuario        interne           del usuario        interna",
      " --------------------------           --------------------------",
      "           1              1                     2              2",
      "           3              0                     4              0",
      "           5              3",
      "",
      "",
      "#PAGINA 3",
      "#FECHA",
      "",
      " C O O R D E N A D A S   D E   L O S   N U D O S",
      " -----------------------------------------------",
      "   Número                   Coordenadas",
      "       de           X             Y             Z",
      "     nudo         ( m)          ( m)          ( m)",
      " ----------------------------------------------------",
      "        1    0.000000E+00  0.000000E+00  0.000000E+00",
      "        2    4.000000E+00  0.000000E+00  0.000000E+00",
      "        5    0.000000E+00  3.000000E+00  0.000000E+00",
      "",
      "",
      "#PAGINA 4",
      "#FECHA",
      "",
      " R E S T R I C C I O N E S   D E   L O S   N U D O S",
      " ---------------------------------------------------",
      "   Número             Condiciones de contorno",
      "       de          Desplazamientos     Giros",
      "     nudo           DX   DY   DZ   GX   GY   GZ",
      " ----------------------------------------------",
      "        1           DX   DY   DZ   GX   GY   GZ",
      "        2                     DZ   GX   GY   GZ",
      "        5           DX   DY   DZ   GX   GY   GZ",
      "",
      "",
      "#PAGINA 5",
      "#FECHA",
      "",
      " P R O P I E D A D E S   D E   M A T E R I A L E S",
      " ------------------------------------------------------------------------------",
      " Número   Módulo de   Módulo de Coeficiente        Peso Coeficiente      Límite",
      "     de Elasticidad Elasticidad          de  Específico          de    Elástico",
      "  Mate.   Longitud. Transversal     Poisson              Dilatación",
      "           (  N/m2)    (  N/m2)                (  N/m3)    (m/m ºC)    (  N/m2)",
      " ------------------------------------------------------------------------------",
      "      1  2.1000E+11  8.1000E+10  3.0000E-01  7.8500E+04  1.2000E-05  2.6000E+08",
      "",
      "",
      "#PAGINA 6",
      "#FECHA",
      "",
      " P R O P I E D A D E S   G E O M E T R I C A S",
      " --------------------------------------------------------------------------------",
      " Identif. Núm.       Área                      Inercias",
      "(Familia)         Sección      Ejes Principales            Ejes Locales",
      " (Perfil)           Recta      Eje M      Eje N      Eje X       EjeY       EjeZ",
      "                    ( m2)      ( m4)      ( m4)      ( m4)      ( m4)      ( m4)",
      " --------------------------------------------------------------------------------",
      " TUBO",
      " T100x5      1 1.0000E-02 3.0000E-04 1.0000E-04 5.0000E-05 2.0000E-04 1.0000E-04",
      "",
      "",
      "#PAGINA 7",
      "#FECHA",
      "",
      " E L E M E N T O S   D E L   G R U P O     1",
      " E L E M E N T O S   B A R R A  (Nudos articulados)",
      " ---------------------------------------------------",
      "  Núm.  Núm.  Núm. Núm.  Núm.     Longitud    Nudos",
      "   de  Prop. Prop. Ejes  Elem.      ( m)",
      " Elem. Mate. Geom. Loca  Dise.",
      " ---------------------------------------------------",
      "    1     1     1     0     1   0.4000E+01    1    2",
      "    2     1     1     0     2   0.5000E+01    5    2",
      "",
      "",
      "#PAGINA 8",
      "#FECHA",
      "",
      " Estado de cargas    1: CARGA VERTICAL",
      " C A R G A S   E N   N U D O S",
      " ------------------------------------------------------------------------------",
      " Número                     Componentes de la carga",
      " de           FX          FY          FZ          MX          MY          MZ",
      " Nudo        (  N)       (  N)       (  N)     (  N*m)     (  N*m)     (  N*m)",
      " ------------------------------------------------------------------------------",
      "      2  0.0000E+00 -1.0000E+03  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00",
      "",
      "",
      "#PAGINA 9",
      "#FECHA",
      "",
      " Estado de cargas    1: CARGA VERTICAL",
      " P E S O   P R O P I O",
      " V E C T O R   G R A V E D A D",
      "",
      " ------------------------------------------------------------------------------",
      "    Componente según el eje X:  0.0000000E+00",
      "    Componente según el eje Y: -9.8100000E+00",
      "    Componente según el eje Z:  0.0000000E+00",
      "",
      "",
      "#PAGINA 10",
      "#FECHA",
      "",
      " Estado de cargas    1: CARGA VERTICAL",
      " C A R G A S   T E R M I C A S",
      " -------------------",
      " Número   Incremento",
      " de               de",
      " Elem.   Temperatura",
      " -------------------",
      "      1    2.500E+01",
  };
  EXPECT_EQ(rst(), expected) << joined(rst());
  EXPECT_TRUE(err().empty()) << joined(err());
  // No combinations and no envelopes: the two notes on the evolution file.
  EXPECT_EQ(evd(), (Lines{"", " * ATENCION * No existen estados de carga combinados", "",
                          " * ATENCION * No existen estados de carga envolventes"}));
  // The request is used up by the call, no error is flagged, and the prefix reads as the program's
  // own once the listing is done.
  EXPECT_EQ(core::ORDENES.ListarDatos, 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(prefix(), "Vortane ");
}

// The model is complete, so the empty files of the first call can only come from the missing
// request. Even the notes on combinations and envelopes stay out of the evolution file.
TEST_F(DataListing, SwitchOffWritesNothingAndEveryCallClearsIt) {
  truss();
  results::UlvoEscDatos();
  EXPECT_TRUE(rst().empty());
  EXPECT_TRUE(evd().empty());

  // The first order flag of the data listing asks for it as the switch does.
  results::ORDENES_LISTADOS.Datos[0] = 1;
  results::UlvoEscDatos();
  EXPECT_FALSE(rst().empty());
  // The order flag is used up just like the switch: a further listing needs it set again.
  EXPECT_EQ(results::ORDENES_LISTADOS.Datos[0], 0);
  EXPECT_EQ(core::ORDENES.ListarDatos, 0);
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(DataListing, GeneralParametersComeFirst) {
  truss();
  // One general parameter is enough to bring in the parameter table, which the plain truss listing
  // does not have.
  ASSERT_EQ(input::AnadeParamG("LUZ", "DOBL", 4.0, "Variable"), 0);
  listing();
  const Lines out = rst();
  // Page mark, date and blank line take indices 0 to 2, so index 3 is the first heading of the
  // listing. Without parameters the control information stands there.
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[3], " PARÁMETROS GENERALES DEL PROBLEMA");
  EXPECT_NE(std::find(out.begin(), out.end(), "#PAGINA 2"), out.end());
}

TEST_F(DataListing, RigidJointedGroupWithLengthsAndAuxiliaryNode) {
  nodes({{1, {0, 0, 0}}, {2, {0, 0, 3}}, {3, {4, 0, 3}}});
  group_table({{2, 2, 0, 2}});
  // Bar 1 takes its auxiliary point from CA01, bar 2 from node 1.
  element_rows(1, {{1, 2, 1, 2, 0, 0}, {2, 3, 1, 1, 1, 3}});
  // The array is stored by columns, so row 1 is (1, 0, 0) and row 2 is (9, 9, 9). Bar 2 names node
  // 1 as its auxiliary node and must print the coordinates of that node, (0, 0, 0); a 9 in its row
  // would mean that CA01 was read instead.
  put_doubles("CA01", 2, 3, 1, {1.0, 9.0, 0.0, 9.0, 0.0, 9.0});
  // One row for each bar and one column for each end, so the code 11 belongs to the final end of
  // bar 2. It appears on that bar's second line, beside the final node.
  put_ints("LN01", 2, 2, 1, {0, 0, 0, 11});
  under(kUlvo, [] { results::MEELEM(); });
  const Lines expected{
      "#PAGINA 1",
      "#FECHA",
      "",
      " E L E M E N T O S   D E L   G R U P O     1",
      " E L E M E N T O S   B A R R A  (Nudos Rígidos)",
      " ------------------------------------------------------------------------------",
      " Núm. Nudo Núm. Núm. Núm. Núm. Cód.Li.   Coordenadas Punto Auxiliar   Longitud",
      " Ele. Ini. Mat. Pro. Ejes Dise. N.Ini.     X         Y         Z",
      "      Fin.                      N.Fin.",
      " ------------------------------------------------------------------------------",
      "",
      "    1    1    1    2    0    0      0  1.000E+00 0.000E+00 0.000E+00 3.000E+00",
      "         2                          0",
      "    2    2    1    1    1    3      0  0.000E+00 0.000E+00 0.000E+00 4.000E+00",
      "         3                         11",
  };
  EXPECT_EQ(rst(), expected) << joined(rst());
}

// With neither coordinates nor numbering the table is still written, only without its length
// column. Compare the case of coordinates alone, which is an error.
TEST_F(DataListing, RigidJointedGroupWithoutCoordinates) {
  group_table({{2, 1, 0, 2}});
  element_rows(1, {{1, 2, 1, 1, 0, 0}});
  put_doubles("CA01", 1, 3, 1, {1.0, 2.0, 3.0});
  put_ints("LN01", 1, 2, 1, {100000, 11});
  under(kUlvo, [] { results::MEELEM(); });
  const Lines out = rst();
  // Three lines of page heading, two titles, a rule, three column headings and a rule put the
  // first bar at index 10. The table with lengths has one more blank line there, and its bars
  // start at index 11.
  ASSERT_EQ(out.size(), 12u) << joined(out);
  // The rows are 68 characters wide here, against 78 with the length column. The heading also
  // differs in case, "FIN." instead of "Fin.", so the two headings cannot share one text.
  EXPECT_EQ(out[5], " " + std::string(68, '-'));
  EXPECT_EQ(out[8], "      FIN.                      N.Fin.");
  // Axes number 0 takes the auxiliary point from CA01. The six digits of 100000 test the width of
  // the release code: one blank must still part it from the design column.
  EXPECT_EQ(out[10], "    1    1    1    1    0    0 100000  1.000E+00 2.000E+00 3.000E+00");
  EXPECT_EQ(out[11], "         2                         11");
}

TEST_F(DataListing, PlaneGroupHasNoLengths) {
  nodes({{1, {0, 0, 0}}, {2, {2, 0, 0}}, {3, {2, 1, 0}}, {4, {0, 1, 0}}});
  // Kind 3 is the plane group, and the third value picks its title: 1 gives TENSION PLANA, 2
  // DEFORMACION PLANA.
  group_table({{3, 1, 1, 4}});
  // The nodes are listed in the order stored, 1 2 4 3, without sorting. Coordinates are present,
  // yet no length is printed for this kind.
  element_rows(1, {{1, 2, 4, 3, 1, 1, 0, 0}});
  under(kUlvo, [] { results::MEELEM(); });
  const Lines expected{
      "#PAGINA 1",
      "#FECHA",
      "",
      " E L E M E N T O S   D E L   G R U P O     1",
      " E L E M E N T O S   P L A C A",
      " TENSION PLANA (  4 Nodos)",
      "",
      " ---------------------------------------------------------------------",
      "  Núm.  Núm.  Núm.  Núm.  Núm.                 Nodos",
      "   de  Prop. Prop. Ejes  Elem.",
      " Elem. Mate. Geom. Loca. Dise.",
      " -----------------------------------------------------------------------------",
      "    1     1     1     0     0     1     2     4     3",
  };
  EXPECT_EQ(rst(), expected) << joined(rst());
}

TEST_F(DataListing, NodeNumbersContinueEightToALine) {
  group_table({{3, 1, 2, 10}});
  // With ten nodes, the material is the eleventh value (3) and the geometry the twelfth (4): the
  // position of the properties depends on the nodes per element given in the group row.
  element_rows(1, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3, 4, 0, 0}});
  under(kUlvo, [] { results::MEELEM(); });
  const Lines out = rst();
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[5], " DEFORMACION PLANA ( 10 Nodos)");
  // Eight nodes fit beside the element data; 9 and 10 go to a second line that starts at the left
  // margin, not below the first node.
  EXPECT_EQ((Lines(out.end() - 2, out.end())),
            (Lines{"    1     3     4     0     0     1     2     3     4     5     6     7     8",
                   "     9    10"}));
}

TEST_F(DataListing, UndefinedNodeEndsTheGroupAndUnknownKindEndsTheElements) {
  nodes({{1, {0, 0, 0}}, {2, {1, 0, 0}}});
  // The first group fails at its second bar, the second group has a kind that is not known. Both
  // messages come from the one call, so an undefined node ends its own group but not the loop over
  // the groups.
  group_table({{1, 2, 0, 2}, {7, 1, 0, 2}});
  element_rows(1, {{1, 2, 1, 1, 0, 0}, {2, 9, 1, 1, 0, 0}});
  element_rows(2, {{1, 2, 1, 1, 0, 0}});
  under(kUlvo, [] { results::MEELEM(); });
  const Lines out = rst();
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "    1     1     1     0     0   0.1000E+01    1    2");  // bar 2 is not listed
  EXPECT_TRUE(contains_block(err(), {" ** ERROR ** en escritura de datos", "    Existe un elemento (          2)",
                                     "    conectado a un nudo no definido:           9"}))
      << joined(err());
  EXPECT_TRUE(contains_block(err(), {"", " ** ERROR ** en escritura de datos", "    La informacion de grupos",
                                     "    contiene un identificador desconocido (          7)",
                                     "    para el grupo           2"}))
      << joined(err());
  // Both faults are errors, unlike the notes on missing arrays, which leave STATUS at 0.
  EXPECT_EQ(core::STATUS, 1);
}

TEST_F(DataListing, CoordinatesWithoutNumberingStopTheElementTables) {
  // COOR is put alone, without the NUDR that relates its rows to node numbers. The check comes
  // before any output, so not even a page heading is written.
  put_doubles("COOR", 1, 3, 1, {0, 0, 0});
  group_table({{1, 1, 0, 2}});
  element_rows(1, {{1, 1, 1, 1, 0, 0}});
  under(kUlvo, [] { results::MEELEM(); });
  EXPECT_TRUE(rst().empty());
  EXPECT_TRUE(contains_block(err(), {" ** ERROR ** en escritura de datos",
                                     "    Existe informacion de coordenadas, pero no de numeracion de nudos"}))
      << joined(err());
  EXPECT_EQ(core::STATUS, 1);
}

TEST_F(DataListing, MissingArraysGiveTheirNotesAndTheListingGoesOn) {
  // The counts announce one state of each type while no array exists. With counts of zero the
  // combinations and envelopes would give the "No existen" notes on the evolution file instead.
  core::TAMMODELO.NumEstadosSimples = 1;
  core::TAMMODELO.NumEstadosCombinados = 1;
  core::TAMMODELO.NumEnvolventes = 1;
  listing();
  // Nine notes, one for each table in listing order: a missing array skips its own table and the
  // next one is still tried.
  EXPECT_EQ(err(), (Lines{"",
                          " * ATENCION * Falta información de numeración de nudos",
                          "",
                          " * ATENCION * Falta información de coordenadas de nudos",
                          "",
                          " * ATENCION * Falta información de restricciones de nudos",
                          "",
                          " * ATENCION * Falta informacion de grupos de propiedades de material",
                          "",
                          " * ATENCION * Falta informacion de grupos de propiedades de geometria",
                          "",
                          " * ATENCION * Falta informacion de grupos de elementos",
                          "",
                          " * ATENCION * Falta informacion de los estados de carga",
                          "",
                          " * ATENCION * Falta informacion de los estados de carga combinados",
                          "",
                          " * ATENCION * Falta informacion de los estados de carga envolventes"}))
      << joined(err());
  // A missing array is a warning only, so STATUS stays 0.
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(DataListing, LoadStatesWithoutLoadsOrWithMissingLoadArrays) {
  titles({"A", "B"});
  core::TAMMODELO.NumEstadosSimples = 2;
  // State 1 has nothing; state 2 claims point, bar and thermal loads that
  // are not there.
  put_ints("TICA", 6, 2, 1, {0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0}, kComun);
  put_doubles("VGRA", 2, 3, 1, std::vector<double>(6, 0.0));
  under(kUlvo, [] { results::MECARG(); });
  // Neither state has anything to print, so no page is opened. Each missing array has a note of
  // its own: the first one does not hide the other two.
  EXPECT_TRUE(rst().empty());
  EXPECT_EQ(err(), (Lines{" * ATENCION * El estado   1 no tiene ningun tipo de cargas", "",
                          " * ATENCION * Falta informacion de las cargas en nudos para el estado   2", "",
                          " * ATENCION * Falta informacion de cargas en barras para el estado   2", "",
                          " * ATENCION * Falta informacion de cargas termicas para el estado   2"}))
      << joined(err());
}

TEST_F(DataListing, BarLoadsListTheirParametersByType) {
  titles({"BARRAS"});
  core::TAMMODELO.NumEstadosSimples = 1;
  put_ints("TICA", 6, 1, 1, {0, 0, 2, 0, 0, 0}, kComun);
  put_doubles("VGRA", 1, 3, 1, {0, 0, 0});
  // Pairs of bar and load type: bar 3 with type 2, printed as UNIF, and bar 4 with type 6, printed
  // as FEMP.
  put_ints("NB01", 2, 2, 1, {3, 2, 4, 6});
  // Twelve parameters for each load, so load 1 fills indices 0 to 11 and load 2 indices 12 to 23.
  std::vector<double> fb(24, 0.0);
  fb[1] = -5.0;   // load 1: uniform, value 2
  fb[6] = 0.5;    // distance a
  // The value equals the parameter number, 1 to 12, so a shifted or swapped parameter shows
  // directly in the two FEMP lines.
  for (int k = 0; k < 12; ++k) fb[static_cast<std::size_t>(12 + k)] = k + 1.0;  // load 2: fixed-end forces
  put_doubles("FB01", 12, 2, 1, fb);
  under(kUlvo, [] { results::MECARG(); });
  const Lines out = rst();
  // Eleven lines of headings, indices 0 to 10, and two lines for each of the two loads.
  ASSERT_EQ(out.size(), 15u) << joined(out);
  EXPECT_EQ(out[3], " Estado de cargas    1: BARRAS");
  EXPECT_EQ(out[4], " C A R G A S   E N   E L E M E N T O S");
  EXPECT_EQ(out[6], " BARRA TIPO                         PARAMETROS DE CARGA");
  EXPECT_EQ(out[7], "         DE      FB1        FB2        FB3        FB4        FB5        FB6");
  EXPECT_EQ(out[8], "      CARGA   (FB7-DIC)  (FB8-DJC)    (FB9)     (FB10)     (FB11)     (FB12)");
  EXPECT_EQ(out[9], "              (Zona de aplicacion)");
  EXPECT_EQ(out[11], "     3  UNIF  0.000E+00 -5.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00");
  // The second line depends on the type: UNIF stops after FB7 and FB8, the loaded zone, while FEMP
  // goes on to FB12.
  EXPECT_EQ(out[12], "              5.000E-01  0.000E+00");
  EXPECT_EQ(out[13], "     4  FEMP  1.000E+00  2.000E+00  3.000E+00  4.000E+00  5.000E+00  6.000E+00");
  EXPECT_EQ(out[14], "              7.000E+00  8.000E+00  9.000E+00  1.000E+01  1.100E+01  1.200E+01");
}

TEST_F(DataListing, CombinationsListOnlyNonZeroCoefficients) {
  titles({"S1", "S2", "S3", "COMBINADA"});
  core::TAMMODELO.NumEstadosSimples = 3;
  core::TAMMODELO.NumEstadosCombinados = 1;
  // One coefficient for each simple state. The 0.0 of state 2 drops its row, and the sign of -1.5
  // must survive. The combination is numbered after the simple states, 3 + 1 = 4, and takes the
  // fourth title.
  put_doubles("ESCO", 1, 3, 1, {1.35, 0.0, -1.5});
  under(kUlvo, [] { results::MECOMB(); });
  const Lines expected{
      "#PAGINA 1",
      "#FECHA",
      "",
      " Estado de cargas    4: COMBINADA",
      " E S T A D O   C O M B I N A D O",
      " ------------------------------------",
      "       Estado         Coeficiente",
      "                      Ponderación",
      " ------------------------------------",
      "           1            1.3500000E+00",
      "           3           -1.5000000E+00",
  };
  EXPECT_EQ(rst(), expected) << joined(rst());
}

TEST_F(DataListing, EnvelopeListsWrapAfterTenStates) {
  titles({"S1", "S2", "E10", "E12", "E0"});
  core::TAMMODELO.NumEstadosSimples = 2;
  core::TAMMODELO.NumEnvolventes = 3;
  // Three envelopes by twelve components, stored by columns: component c of envelope e, both from
  // 1, is at (e - 1) + 3 (c - 1). Index 3 is thus envelope 1, component 2.
  std::vector<std::string> crit(36, "");
  crit[0] = "MAXI";
  crit[3] = "MINA";   // envelope 1, component 2
  crit[1] = "ABMA";   // envelope 2, component 1
  put_texts("CRIT", "A", 3, 12, crit);
  // The array name carries the state number, not the envelope number: after two simple states,
  // envelope 1 is state 3 and envelope 2 state 4.
  put_ints("LE03", 10, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  put_ints("LE04", 12, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  // Envelope 3 names no state: the reader made no LE05.
  under(kUlvo, [] { results::MEENVO(); });
  // These lines are compared with their trailing blanks. The title fills 72 characters (3 + 69),
  // and the twelve criteria of four letters, parted by single blanks, fill 59 (9 + 50).
  const Lines out = rst(true);
  const std::string blank18(18, ' ');
  // The twelve lines after the page heading. Exactly ten states fill the first line, and a
  // continuation line of 18 blanks follows all the same.
  const Lines first(out.begin() + 3, out.begin() + 15);
  EXPECT_EQ(first, (Lines{" Estado de cargas    3: E10" + std::string(69, ' '),
                          " E S T A D O   E N V O L V E N T E", "", "",
                          " Estados incluidos    1    2    3    4    5    6    7    8    9   10", blank18, "", "",
                          " Criterios: MAXI MINA" + std::string(50, ' '), "", "", ""}))
      << joined(out);
  // Envelopes 1 and 2 print the same first ten states, so the second one is found by searching on
  // from the line after the first.
  const auto at = std::find(out.begin(), out.end(),
                            " Estados incluidos    1    2    3    4    5    6    7    8    9   10");
  ASSERT_NE(std::find(at + 1, out.end(), " Estados incluidos    1    2    3    4    5    6    7    8    9   10"),
            out.end());
  const auto second = std::find(at + 1, out.end(), " Estados incluidos    1    2    3    4    5    6    7    8    9   10");
  EXPECT_EQ(*(second + 1), blank18 + "   11   12");
  EXPECT_EQ(*(second + 2), "");
  EXPECT_EQ(*(second + 4), " Criterios: ABMA" + std::string(55, ' '));
  // The search compares whole lines, so only the list without numbers matches, that of envelope 3.
  // A missing list is no error here.
  EXPECT_NE(std::find(out.begin(), out.end(), " Estados incluidos"), out.end());
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(DataListing, EnvelopeArraysFromWorkFiles) {
  titles({"S1", "ENV"});
  core::TAMMODELO.NumEstadosSimples = 1;
  core::TAMMODELO.NumEnvolventes = 1;
  put_texts("CRIT", "A", 1, 12, std::vector<std::string>(12, "MAXI"));
  // One simple state and one envelope: the envelope is state 2, hence LE02.
  put_ints("LE02", 1, 1, 1, {1});
  // The list must be on its work file before MatricesEnArchivo is set and MEENVO looks for it. A
  // failed ASSERT inside the lambda leaves only the lambda, and the test would run on.
  under(kUlvo, [] { ASSERT_EQ(core::GUARDA("LE02", "F"), 0); });
  core::ORDENES.MatricesEnArchivo = 1;
  under(kUlvo, [] { results::MEENVO(); });
  const Lines out = rst();
  EXPECT_NE(std::find(out.begin(), out.end(), " Estados incluidos    1"), out.end()) << joined(out);
  // The copy taken for the listing leaves the pool again.
  under(kUlvo, [] { EXPECT_FALSE(core::EXISTE_L("LE02")); });
}

}  // namespace
}  // namespace listing_test
