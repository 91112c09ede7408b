// The run of the genetic algorithm over its generations.
#include "genetic/ga/run.hpp"

#include <vector>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "dialogs/boxes/boxes.hpp"
#include "genetic/ga/evaluator.hpp"
#include "genetic/ga/operators.hpp"
#include "genetic/ga/param_ag.hpp"
#include "genetic/ga/population.hpp"
#include "genetic/ga/record.hpp"
#include "graphs/ga_history.hpp"
#include "graphs/graph_files.hpp"
#include "input/files.hpp"
#include "input/problem_control.hpp"
#include "platform/toolkit.hpp"
#include "view3d/model_view.hpp"

namespace genetic {

using namespace core::literals;

namespace {

// FVOPT before the first valid design of a run, unless the evaluator sets
// its own starting value.
constexpr double kFvoptInicial = 1.0e30;

// The progress dialog, closed on every way out of the run.
class Progreso {
 public:
  // Step 0 goes out with the label and the generation total; the later steps pass an empty label.
  // Constructing the object shows the dialog, so its scope in ejecutaAG decides how long it
  // stands.
  explicit Progreso(int total) : total_(total) { boxes::dia_ProgresoIter(0, total_, 0.0f, 0.0f, "Fp/Fv:"); }
  ~Progreso() { cierra(); }
  Progreso(const Progreso&) = delete;
  Progreso& operator=(const Progreso&) = delete;
  void muestra(int i, double a, double b) const {
    boxes::dia_ProgresoIter(i, total_, static_cast<float>(a), static_cast<float>(b), "");
  }
  // The flag is cleared before the closing step goes out, so the explicit close at the last
  // generation and the destructor together send it once. The closing step is the total plus one:
  // 51 for a run of 50 generations.
  void cierra() {
    if (!abierto_) return;
    abierto_ = false;
    boxes::dia_ProgresoIter(total_ + 1, total_, 0.0f, 0.0f, "");
  }

 private:
  int total_;
  bool abierto_ = true;
};

// A file that cannot be opened gives a notice and the run goes on: Evalua tests that the unit is
// open before it writes a record.
void abre_grafico() {
  const std::string name = std::string(core::trimmed(input::CARPETAS.DirResultados)) + std::string(graphs::kArchivoXYZ);
  // Replace: the run starts the file afresh, with nothing of an earlier run behind its records.
  if (core::open_unit(kUnidadGrafAG, name, core::OpenStatus::Replace, core::Form::Formatted) != 0)
    core::AVISOS_T("SEGUIR", "AG. No se puede abrir el archivo " + name);
}

// Crossover of the children, pair by pair, each with its filter attempts.
void cruza(int& cruces) {
  ParamAG& p = PARAM_AG;
  cruces = 0;
  // Set once per generation and handed to each selection, so a new pair or a repeated attempt does
  // not start it again.
  int cursor = p.NPOPSIZ;
  // Rounded up so that the last places are covered too: 5 individuals with NCHILD 2 give (5 + 2 -
  // 1) / 2 = 3 pairs, starting at 1, 3 and 5. NCHILD divides here and must be above zero.
  const int pares = (p.NPOPSIZ + p.NCHILD - 1) / p.NCHILD;
  const int intentos = p.MITERFILTERC >= 2 ? p.MITERFILTERC : 1;
  int hechos = 0;  // attempts of the pairs done so far
  for (int par = 0; par < pares; ++par) {
    const int j = 1 + par * p.NCHILD;
    int a = 1;
    // Each attempt selects parents anew before crossing them. When none is accepted the loop moves
    // on to the next pair without an error.
    for (; a <= intentos; ++a) {
      int mate1 = 1, mate2 = 1, aceptado = 0;
      seleccionAG(cursor, j, mate1, mate2);
      crosovr(cruces, j, mate1, mate2, aceptado);
      if (aceptado == 1) break;
      const std::string line = core::fmt("('FilterC: iPop = ',I4,', nIter = ',I4,'/',I4,', nEvalF = ',I6)",
                                         {j, a, p.MITERFILTERC, hechos + a});
      BarraEstadoAG(4, line);
      // Only the last permitted attempt is noted in the warnings. With MITERFILTERC at 0 the
      // single attempt is number 1, which never equals it, so no notice is given.
      if (a == p.MITERFILTERC) core::AVISOS_T("SEGUIR", line);
    }
    // After a break a is the accepted attempt, but after a full loop it is one past the limit:
    // with 3 failed attempts a is 4 and 3 are added.
    hechos += std::min(a, intentos);
  }
}

}  // namespace

ServiciosAG ServiciosProgramaAG() {
  ServiciosAG s;
  s.resultados = [] { ResultadosAG(); };
  s.refresca = [] { view3d::RefrescarModelo(); };
  s.guarda_imagen = [](std::string_view file) {
    platform::select_window(platform::kMainWindow);
    platform::save_window_image(platform::kMainWindow, file);
  };
  return s;
}

std::string NombreArchivoSeguro(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Read as unsigned, so that bytes above 0x7F, such as those of accented letters, do not turn
    // negative where char is signed and fall under the control-character test.
    const auto c = static_cast<unsigned char>(text[i]);
    // The pair becomes a single "_" and its second dot is skipped: "a..b" gives "a_b" and "a...b"
    // gives "a_.b". A lone dot is kept.
    if (c == '.' && i + 1 < text.size() && text[i + 1] == '.') {
      out += '_';
      ++i;
    } else if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
               c == '<' || c == '>' || c == '|') {
      out += '_';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string NombreImagenAG(int igen) {
  // The folder keeps its separators and only the title is filtered. No separator is put between
  // them, so DirImagenes has to end with its own.
  return std::string(core::trimmed(input::CARPETAS.DirImagenes)) +
         NombreArchivoSeguro(core::trimmed(input::ParamsCP.TITU)) + "_" +
         core::fmt("(I6.6,'_',I6.6)", {PARAM_AG.NEJECAG, igen}) + ".png";
}

void ejecutaAG() { ejecutaAG(ServiciosProgramaAG()); }

void ejecutaAG(const ServiciosAG& s) {
  ParamAG& p = PARAM_AG;
  // Nothing is built on settings the run cannot use.
  if (!EvaluadorInstaladoAG()) {
    core::AVISOS_T("ATENCION", "AG. No hay evaluación de individuos disponible"_l1);
    core::STATUS = 1;
    return;
  }
  if (CompruebaParamsAG(true) != 0) return;
  const bool salida = SalidaAG();
  p.AvisoEsp1 = p.AvisoTipoDisc = false;

  // 1, 2.
  p.NEVALGRF = 0;
  if (salida) abre_grafico();
  graphs::MemResultadosAG("CREA", p.MAXGEN, p.NPOPSIZ, p.NPARAM);
  // 3, 4, 5.
  double NPOSTOT = 0.0, NCOMBTOT = 0.0;
  iniciaAG(NPOSTOT, NCOMBTOT);
  // Built before STATUS is tested, so that each return from here on closes the dialog through the
  // destructor.
  Progreso progreso(p.MAXGEN);
  if (core::STATUS != 0) return;
  // 6.
  p.NFILTAG = p.NEVALAG = p.NEVALGRF = 0;
  // Set after iniciaAG, whose filter may already have evaluated designs. EvaluadorEstructuraAG
  // replaces it with five times the initial objective at individual 1 of generation 1.
  p.FVOPT = kFvoptInicial;
  p.GENFVOPT = p.POSFVOPT = 0;
  p.FVMEDIAGEN = 0.0;
  p.LAMBDARP = p.ERP = p.FACRP = 1.0;
  // out only views these two buffers, and breeding reads them again, so they must not be resized
  // while the run lasts.
  std::vector<BitAG> mejor(kMaxCrom, 0), mejor_valido(kMaxCrom, 0);
  SalidaEvalOut out{mejor, mejor_valido};

  // 7. The generations.
  for (p.IGEN = 1; p.IGEN <= p.MAXGEN; ++p.IGEN) {
    const int g = p.IGEN;
    if (salida) {
      EscEvolucionAG("");
      EscEvolucionAG(core::fmt("('===================== Generación',I5,' =====================')"_l1, {g}));
      EscEvolucionAG("       Param1   Param2   Param3   Param4   Param5   "
                     "Param6   Param7   Param8   Param9  Param10      Fitness   Fobjetivo");
    }
    EvalOut(p.ISKIP, p.IEND, out, s.refresca);
    // Only a stop is tested here. Another status waits until after the report, where
    // EscResultadosAG clears it once it has evaluated the best design, so one failed individual
    // does not end the run.
    if (core::STATUS == 10) return;  // the user ended the process: no summary
    const auto h = static_cast<std::size_t>(g - 1);
    p.HistGen[h] = g;
    p.HistMedia[h] = out.ajuste_medio;
    p.HistMejor[h] = p.MEJORAJ;
    p.HistFobj[h] = out.fobj_mejor;
    // A single evaluation of chosen individuals ends here.
    if (p.NPOPSIZ == 1 || p.ISKIP != 0) {
      if (core::FICHSES.IFEVD > 0) core::flush_unit(core::FICHSES.IFEVD);
      return;
    }
    // Must precede the report: EscResultadosAG evaluates the design standing in XAG, not the
    // population's column.
    for (int i = 1; i <= p.NPARAM; ++i) p.XAG[static_cast<std::size_t>(i - 1)] = p.valpad(i, p.IMEJOR);
    p.AJUSTEMEDIO = out.ajuste_medio;
    core::call_hook(s.resultados);
    core::call_hook(s.refresca);
    progreso.muestra(g, p.FPMEJOR, p.FVOPT);
    if (core::STATUS != 0) return;
    if (p.IMAGENESGENS && s.guarda_imagen) s.guarda_imagen(NombreImagenAG(g));
    if (g == p.MAXGEN) {
      progreso.cierra();
      if (core::STATUS != 0) return;
    }
    // The next generation.
    if (p.INICHE == 1) nichoAG();
    int cruces = 0;
    cruza(cruces);
    if (salida) {
      EscEvolucionAG("");
      EscEvolucionAG(core::fmt("(' Número de cruces             ',I5)"_l1, {cruces}));
    }
    mutate();
    nuevaGenAG(p.IELITE, NPOSTOT, NCOMBTOT, mejor, mejor_valido);
    if (p.MICROGA == 1) microAG(g, NPOSTOT, NCOMBTOT, mejor, mejor_valido);
  }

  // 8. The summary of the run.
  if (salida) {
    EscEvolucionAG("");
    EscEvolucionAG("Resumen de resultados:");
    EscEvolucionAG("  Gener.  Evals. Ajuste medio  Mejor ajuste          Fobj");
    // The evaluations column is nominal, generation times population size: generation 7 of 50
    // individuals shows 350, whatever the filter evaluated besides.
    for (int g = 1; g <= p.MAXGEN; ++g) {
      const auto h = static_cast<std::size_t>(g - 1);
      EscEvolucionAG(core::fmt("(2I8,E14.5,2F14.4)", {g, g * p.NPOPSIZ, p.HistMedia[h], p.HistMejor[h], p.HistFobj[h]}));
    }
  }
  // Past the last generation, so that a later record is not taken for one of the run's own.
  p.IGEN = p.MAXGEN + 1;
}

}  // namespace genetic
