// The genetic-algorithm command (nOptimAG): one run, or a parameter study
// that repeats the run over a grid of values of two settings, each named by
// a two-letter code, every grid point repeated NREPI times and the whole
// grid NREPE times.  After every run of a study the run's statistics go to
// the study file "Resultados/<PARST>.grf" and the design file
// "Resultados/VD-<PARST>.grf", the study graph is redrawn and a picture of
// the main window is saved in "Imágenes/<IDPR>/".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace genetic {

// Units of the two study files, apart from the program's other files.
inline constexpr int kUnidadEstudioAG = 48, kUnidadDisenoEstudioAG = 49;

// What the command asks of the program: a run, the study graph, a picture.
struct ServiciosEstudioAG {
  std::function<void()> ejecuta;                          // ejecutaAG
  std::function<void()> grafico;                          // GraficosParamsAG("FVOpt")
  std::function<void(std::string_view file)> guarda_imagen;  // the main window's picture
};
ServiciosEstudioAG ServiciosProgramaEstudioAG();

// The command.  STATUS as the last run left it, 1 after a failure of its
// own (a study it refuses, a study file it cannot write, a failed pool
// compaction).
void nOptimAG();
void nOptimAG(const ServiciosEstudioAG& s);

// The settings, values, titles and tags of one grid point (kx, ky) of the
// study PARST, as a run of the study takes them: the y axis first, then the
// x axis.  Returned for the tests and the status line.
struct PuntoEstudioAG {
  double x = 0.0, y = 0.0;
  std::string titulo_x, titulo_y;  // 25 characters
  std::string tag_x, tag_y;        // 4 characters
};

// The refusal of a study the table cannot run (an unknown code, NA or IV
// without its partner, PV on the y axis, an index range outside its table,
// a step of 0): the text of its notice, nothing when the study can run.
std::optional<std::string> CompruebaEstudioAG();

// The status-bar line of a run.
std::string LineaEstadoEstudioAG(const PuntoEstudioAG& p, int kx, int ky, int i, int j);

// The picture of a run of the study.
std::string NombreImagenEstudioAG(double x, double y);

}  // namespace genetic
