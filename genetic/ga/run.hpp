// One run of the genetic algorithm (ejecutaAG): the initial population,
// then for each generation its evaluation, its report and the breeding of
// the next one (selection, crossover, mutation, elitism and, in micro-GA
// mode, restarts), with the evolution file, the graph-data file
// "datosxyz.grf", the progress dialog and the pictures of the main window.
//
// The run takes the settings and the parameters that stand in PARAM_AG
// (LecDatosAG, LimVarAG, and the GA command's own changes) and evaluates
// through the installed evaluator (evaluator.hpp).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace genetic {

// The unit of "datosxyz.grf": outside the work files' units (10 .. 29) and
// the logical units (31 .. 45), so that no other file can take it.
inline constexpr int kUnidadGrafAG = 47;

// What a run asks of the program above it.
struct ServiciosAG {
  std::function<void()> resultados;   // the report of the generation (ResultadosAG)
  std::function<void()> refresca;     // the model view redrawn (RefrescarModelo)
  std::function<void(std::string_view file)> guarda_imagen;  // a picture of the main window
};
// The program's services.
ServiciosAG ServiciosProgramaAG();

// The run, with the program's services or with the ones given.  STATUS 1
// after a refused setting or a failure, 10 after a stop request.
void ejecutaAG();
void ejecutaAG(const ServiciosAG& servicios);

// The picture of generation igen: the images folder, the problem title
// (made safe as a file name), the study's run number and the generation,
// "Imágenes/<TITU>_000002_000007.png".
std::string NombreImagenAG(int igen);

// The problem title as one component of a file name: separators, ".." and
// characters a file name cannot hold become "_".
std::string NombreArchivoSeguro(std::string_view text);

}  // namespace genetic
