// The mesh generator's definition: the file "fichgen.dat" and the store it
// fills.
//
// A plane region is described by a few curved quadrilateral patches, the
// superelements, whose corners and side midpoints are supernodes; the mesh
// generator (mesh_generation.hpp, mesh_driver.hpp) turns them into plane
// finite elements.  EDMALLA reads the definition file into DEFINICION_MALLA,
// checks it against the generator's capacities, turns supernodes given in
// auxiliary polar systems into Cartesian ones, and echoes what it read into
// the generator's report "fichgen.rst".
//
// Layout of "fichgen.dat", line by line (header lines are skipped unread;
// lines 4 and 5 are fixed columns, the others free format: values separated
// by blanks or commas, continued on the next line when one runs short):
//    1 ">TITULO"
//    2 the title, columns 1-60
//    3 ">DATOS DE CONTROL"
//    4 "   NSUP=" NSUP (9-13) "   NNUD=" NNUD (22-26) "  NSIST=" NSIST (35-39)
//    5 "   TIMP=" TIMP (9-13) "   OREN=" OREN (22-26) "  TSAL= " TSAL (35-38)
//    6 ">SISTEMAS DE COORDENADAS", then NSIST lines: system, X offset, Y offset
//    8 ">COORDENADAS", then NNUD lines: system, supernode, two coordinates
//      (system 0 or less: X and Y; system k > 0: radius and angle in degrees
//      about the origin of polar system k)
//   10 ">DATOS DE SUPERELEMENTOS", then NSUP lines of 15 integers: number,
//      rows, columns, node step, 8 supernode fields, material, geometry,
//      element type.
// The superelement line has the same 15 fields whatever the node step, as
// its writer (the shape-design set-up) writes them: with node step 1 the 8
// fields are the supernodes of positions 1 to 8 (corner, midside, corner
// ... around the patch); with node step 2 the corners are the first 4
// fields, which go to positions 1, 3, 5 and 7, and the other 4 are not read.
//
// The two files live in the temporary folder (CARPETAS.DirTemporales; the
// current folder when it is not set), each opened once on a logical unit of
// UNILOG (31..45, out of the work files' units 10..29, so neither closes the
// other's files) and kept open for the rest of the run: the writer rewinds
// the definition and writes it, EDMALLA rewinds it and reads it back, and
// every generation of a run appends its echo to the report.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace model {

inline constexpr int kMaxSuperelementos = 20;
inline constexpr int kMaxSupernudos = 100;
inline constexpr int kHuecoSupernudos = 200;  // room of the supernode table
inline constexpr int kMaxSistemas = 20;

inline constexpr std::string_view kFicheroDefinicionMalla = "fichgen.dat";
inline constexpr std::string_view kFicheroInformeMalla = "fichgen.rst";

// One superelement of the definition.
struct Superelemento {
  int filas = 0;     // element divisions in the row direction ("FILAS")
  int columnas = 0;  // in the column direction ("COLUMN.")
  int paso = 1;      // node step: 1 eight supernodes, 2 the four corners (straight sides)
  std::array<int, 8> nudos{};  // supernodes of positions 1..8 (0 at midsides with step 2)
  int material = 0, geometria = 0;
  int tipo = 0;  // element type: 1 T3, 2 Q4, 3 T6 on the mapped sides, 4 T6 straight, 5 Q8
};

// The mesh-definition store (single-precision reals, as the generator
// computes in them).
struct DefinicionMalla {
  int NSUP = 0, NNUD = 0, NSIST = 0;
  int TIMP = 0;  // variable order: linear and quadratic elements meet through transition elements
  int OREN = 0;  // renumbering: non-zero asks for the band-reducing numbering
  std::string TSAL = "    ";              // output type "STAN" or "ULVO"
  std::string titulo = std::string(60, ' ');
  int capacidad_vecinos = 24;             // 8 when TIMP is 0 and every type is below 3
  std::array<float, kMaxSistemas> xoff{}, yoff{};  // origins of the polar systems
  std::array<float, kHuecoSupernudos> x{}, y{};    // supernode n at [n - 1]
  std::array<Superelemento, kMaxSuperelementos> sup{};  // superelement j at [j - 1]
};
inline DefinicionMalla DEFINICION_MALLA;

// The path of a mesh file in the temporary folder.
std::string RutaFicheroMalla(std::string_view name);

// The unit of "fichgen.dat" / "fichgen.rst": the one the file is open on,
// or a logical unit it is opened on now ("UNKNOWN", formatted: an existing
// file is opened at its beginning).  0, or 1 after the error lines.
int UnidadDefinicionMalla(int& unit);
int UnidadInformeMalla(int& unit);

// Reads "fichgen.dat" into DEFINICION_MALLA and echoes it into
// "fichgen.rst"; mode is the caller's word ("inter").  A capacity exceeded,
// an unknown output type, a malformed or short file or a value out of its
// range (no superelement or supernode, system, supernode and superelement
// numbers, a supernode or superelement not given, node steps, divisions
// below 1, element types outside 1..5) is reported on the errors file and
// ends in the fatal-error report "EDMALLA".  0, or 1 after it.
int EDMALLA(std::string_view mode);

}  // namespace model
