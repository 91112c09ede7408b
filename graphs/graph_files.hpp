// The graph-data files that the genetic algorithm leaves for the surface
// graphs, one writer and one reader for each, so that both sides keep the
// same layout:
//
// "datosxyz.grf" (results folder), free-format text: a header record
// "ngen npop nvar", then one record per evaluation of a generation's
// individual, in order: k (from 1), the nvar design variables, and the
// individual's Fp as a single real, capped at three times the objective of
// the run's first individual.  Record (g - 1) npop + i is individual i of
// generation g.
//
// "<PARST>.grf" (results folder), a parameter study: a header line
// (I6,I4,I2,A2,A24,A3,A24,A3,A100,A1) whose three texts stand between
// apostrophes, then one line (I5,I5,I5,3G15.3,I5,2G15.6,I15) per run.
// "VD-<PARST>.grf" has the header with I4 first and per run "... Caso: "
// with the same fields (y without the repetition shift) followed by the
// best design, five values a line in G15.3; nothing reads it back.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace graphs {

inline constexpr std::string_view kArchivoXYZ = "datosxyz.grf";

// ---- "datosxyz.grf" -------------------------------------------------------------

// The header record: ngen npop nvar.  0, or the unit's I/O status.
int EscCabeceraXYZ(int unit, int ngen, int npop, int nvar);
// One record: k, the design variables and min(fp, tope) as a single real.
int EscRegistroXYZ(int unit, int k, std::span<const double> x, double fp, double tope);

// What a reader found in the file: the header and the complete records
// present (at most ngen x npop of them), variable j of record l at
// x[l * nvar + j].
struct DatosXYZ {
  int ngen = 0, npop = 0, nvar = 0;
  std::vector<double> x;
  std::vector<float> z;
  int registros() const { return static_cast<int>(z.size()); }
};
// Reads the file at path: 0; 1 when it cannot be opened or its header is
// missing or unusable (the records stop at the first one that is short or
// unreadable).
int LeeArchivoXYZ(std::string_view path, DatosXYZ& datos);

// ---- parameter-study files -------------------------------------------------------

// One run of a study, as its result line holds it.
struct RegistroEstudio {
  int punto = 0;     // grid point (ix - 1) NFINYT + iy
  int externa = 1;   // outer repetition
  int interna = 1;   // inner repetition
  double x = 0.0, y = 0.0;
  double FVOpt = 0.0;
  int NIterDV = 0;
  double FPMedia = 0.0, MedFVOpt = 0.0;
  long long semilla = 0;  // IDUM at the run's start
};

// A value of the study files and of their pictures' names: rounded to
// single precision, in scientific form with one digit before the point
// (0.25 is "      2.500E-01" in 1PE15.3).
std::string ValorEstudio(double v, std::string_view form = "(1PE15.3)");

// The header line: runs (I6, or I4 for the design file), runs per grid
// point, the two parameter names and the title.
std::string CabeceraEstudio(int casos, int por_punto, std::string_view titulo_x, std::string_view titulo_y,
                            std::string_view titulo, bool diseno);
// The result line of a run (y as given: the caller adds the repetition shift).
std::string LineaEstudio(const RegistroEstudio& r);
// The design file's lines of a run: "... Caso: " and the fields, then the
// variables five a line.
std::vector<std::string> LineasDisenoEstudio(const RegistroEstudio& r, std::span<const double> variables);

struct DatosEstudio {
  int casos = 0, por_punto = 0, parametros = 0;
  std::string titulo_x, titulo_y;  // 32 characters
  std::string titulo;              // 100 characters
  std::vector<RegistroEstudio> registros;
};
// Reads a study's result file: 0; 1 when it cannot be opened or its header
// is unreadable.  Only the lines present are read, up to the first one
// that cannot be read.
int LeeArchivoEstudio(std::string_view path, DatosEstudio& datos);

// The path of a study file: the results folder, the prefix ("" or "VD-"),
// the study title and ".grf".  The title must be a plain file-name
// component (no separators, no "..", no drive, no control characters, not
// blank); otherwise nothing, and the caller refuses the study.
std::optional<std::string> RutaArchivoEstudio(std::string_view carpeta, std::string_view prefijo,
                                              std::string_view titulo);

}  // namespace graphs
