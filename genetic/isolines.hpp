// The iso-line optimisation: repeated linear analyses of a model of
// four-node plane elements in which the elastic modulus of every corner of
// a design element follows an iso-line of a nodal stress or energy field,
// so that material is removed (or grows) step by step.
//
// Its thirty settings are the group "&OPTIMISO ... /" of the data file, read
// at the load of an "OPT_ISO" problem (LecDatosOptimIso).  Menu command
// 40329 runs OptIsolineas, which fills the engine's factor state
// (analysis::ISOLINEAS: the active flag and the corner factors), hands the
// view its iso-line (view3d::ISOLINEAS_VISTA) and draws the eleven graphs
// of the function windows (DibFunsOptimIso) as it goes.
//
// Fields are tables of (elements, 4) doubles, element fastest: value
// (e, j) at e - 1 + (j - 1)·NE, column j for the element's node j; so is
// the factor table.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/namelist.hpp"

namespace genetic {

inline constexpr int kColumnasEvolIso = 15;  // columns of the history
inline constexpr int kClasesHistograma = 100;  // classes of each histogram

// The settings of the group "OPTIMISO" and the module state of the method.
struct OptimIso {
  // ---- the settings, in the order of the group (their defaults) ----
  double FACEMIN = 1.0e-6;        // smallest factor: a corner at it is void
  bool EGAUSS = false;            // factors per Gauss point (true) or their mean
  std::string PROMREF = "MPS     ";  // averaging rule of the nodal stresses
  bool DIBISO = false;            // the view draws the iso-line (set by the run)
  bool DIBMATERIAL = false;       // the view colours by the factors (set by the run)
  bool CRECER = false;            // growth mode
  bool IMAGENESOPTIMISO = true;   // pictures of the view during the run
  int INCREPVALS = 1;             // every how many iterations the field is shown ("T-" picture)
  int INCREPMATE = 10;            // every how many the material is redrawn ("M-" picture)
  int INCREPREDV = 10;            // every how many the field is shown after the change
  std::string FUNREF = "medVRef ";   // rule of VRef0: "medVRef", "maxVRef", "medmaxN"
  std::string REFISO = "TEVM-VMN";   // process field: "TEVM-VMN", "EDN-VMN", else the representation field
  double FACMINREF = 0.1;         // lowest reference value / VRef0
  double FACMAXREF = 10.0;        // highest reference value / VRef0
  double FACINCVALREF = 0.01;     // step of the reference value / VRef0
  int MITER = 500;                // iterations; rows of the history
  double MAXCAMBIO = 2.5;         // % of active corners that may change at convergence
  double MAXREDV = 99.9;          // largest total volume reduction, %
  double FRACR = 0.75;            // relaxation fraction
  int NUMITERR = 501;             // every how many iterations the relaxation applies
  double MAXINCREDV = 1.0;        // largest volume change of one iteration, %
  int MITERREDV = 10;             // retries of one iteration; closing iterations of growth
  int MITERC = 10;                // iterations without convergence
  bool INCREDVA = true;           // volume change against the previous (true) or initial volume
  double FACITERREDV = 1.0;       // correction of a retry, in steps
  double PORFILT = 99.0;          // percentile of the filtered maximum
  int NDIVH = 100;                // histogram classes, 2 .. 100
  int NUTEER = 9;                 // representation field: 9 weighted stress, else energy density
  bool REPFICT = false;           // void corners count in the histograms
  std::string PGNUDOREF = "NudoRef ";  // general parameter holding the reference node

  // ---- the module state ----
  std::vector<double> FactorEAnt;  // the last accepted factors (NE x 4)
  double ValRefIso = 0.0;          // the current reference value; kept after a run
  std::vector<float> EvolOptIso;   // the history, FilasEvol x 15, row fastest
  int FilasEvol = 0;               // its rows (MITER of its run)
  std::array<float, 2 * kClasesHistograma> HistOptIso{};  // 100 x 2, percentages
  int IterIso = 0;                 // the current iteration
  int iterC = 0, iterVR = 0;       // since the last convergence / the last advance

  // History value (i, c), 1-based; 0 outside it.
  float evol(int i, int c) const;
  float& evol_ref(int i, int c);
  // Histogram value (k, q), 1-based.
  float hist(int k, int q) const { return HistOptIso[static_cast<std::size_t>((q - 1) * kClasesHistograma + k - 1)]; }
  float& hist_ref(int k, int q) { return HistOptIso[static_cast<std::size_t>((q - 1) * kClasesHistograma + k - 1)]; }
};
inline OptimIso OPTIMISO;

// The state at program start: the settings at their defaults, no history,
// ValRefIso 0.
void IniOptimIso();

// The thirty settings of OPTIMISO as the group reader sees them, in the
// order of the group.
std::array<input::EntradaGrupo, 30> EntradasOptimIso();

// Sets the settings to their defaults, rewinds the data file and reads the
// group "OPTIMISO" from it, then rewinds it again.  0 read (the group echoed
// to the evolution file); -1 no group ("Fin de archivo. No hay datos de
// OptimIso" when aviso is "SI"); 1 a faulty group or a refused value (the
// notice "En lectura de datos de OptimIso" with the reader's error number;
// a refused value goes back to its default).
int LecDatosOptimIso(std::string_view aviso);

// The release of the analysis state (hook LiberaFactorE): no factors, no
// active flag, no iso-line or material drawing.
void LiberaFactorE();

// What a run asks of the analysis, the model and the view; the program's
// services unless a caller hands others (a scripted analysis).
struct ServiciosIso {
  // Kind codes ("TIPA": 3 for a plane element), design flags ("INFD"),
  // areas ("AREA") and thicknesses ("ESPB") of every element; 0, or 1 after
  // the service's notice.
  std::function<int(std::vector<int>& tipo, std::vector<int>& infd, std::vector<double>& area,
                    std::vector<double>& espesor)>
      elementos;
  // One analysis of the current design ("OPT_ISO"); STATUS tells.
  std::function<void()> analiza;
  // Displacement of a node along global Y in load state 1; 0 or 1.
  std::function<int(int node, double& dy)> desplazamiento_y;
  // A nodal quantity ("TVMN", "EDN ", "SIG1", "SIG2") of every element,
  // NE x 4 (0 for an element that is not a plane element); 0 or 1.
  std::function<int(std::string_view order, std::span<double> values)> tensiones;
  // A nodal quantity at the four nodes of one element; 0, or 1 after the
  // service's notice for an element that has none (the principal stresses
  // of an element that is not a plane element).
  std::function<int(int element, std::string_view order, std::span<double> values)> tensiones_elemento;
  // The view shows the stresses of a component with the uniform colour
  // range [vmin, vmax] and is drawn.
  std::function<void(int component, double vmin, double vmax)> vista_tensiones;
  // The view is rebuilt and drawn as the run left it (RefrescarModelo).
  std::function<void()> refresca;
  // Saves a picture of the main window.
  std::function<void(std::string_view file)> guarda_imagen;
};
// The program's services.
ServiciosIso servicios_programa();

// Menu command 40329: the iso-line optimisation of the loaded model, with
// the program's services or with the ones given.  STATUS 1 after a failure;
// every way out leaves no factors active and the view as it was.
void OptIsolineas();
void OptIsolineas(const ServiciosIso& servicios);

// The picture of iteration n: kind 'T' or 'M'.
std::string NombreImagenIso(char kind, int n);

// One graph of the function windows: what the plotter receives.
struct GraficoIso {
  std::string titulo;            // window title
  std::string leyenda;           // caption, the graph's title (80 characters)
  std::vector<float> valores;    // series by columns, leading dimension ld
  int ld = 0, npts = 0, mcols = 0, nseries = 0;
  std::string modo = "FM02";
  std::string xtitulo, ytitulo;
  bool curvas = false;           // GraficoCurvas (the histograms), else graficosEvolucion
};
// The eleven graphs of the current history and histograms (none before the
// first iteration).
std::vector<GraficoIso> GraficosOptimIso();

// Draws the graphs into function windows 1 to 11 ("TODO", "GLOBAL"; another
// mode draws nothing), only for an "OPT_ISO" problem; before the first
// iteration the open function windows are only cleared.
void DibFunsOptimIso(std::string_view mode);

// hx·hy times the share of quadrant p (1..4) of a cell with corner values
// f1..f4 (counter-clockwise from (-,-)) in which the bilinear field lies
// above r, resolved by halving down to cells of side h; a value equal to r
// is neither above nor below.
double AreaCuadranteIso(int p, double hx, double hy, double f1, double f2, double f3, double f4, double r,
                        double h);

// The histogram of a field over the corners of the design elements (the
// active ones, or all with REPFICT), in NDIVH classes, as percentages in
// column q of HistOptIso; fmax becomes the upper bound of the class where
// the running percentage reaches porfilt (unchanged when it never does).
void HistogramaNodos(std::span<const int> infd, std::span<const double> field, double porfilt, double& fmax,
                     int q);

}  // namespace genetic
