// The genetic-algorithm command and its parameter study.
#include "genetic/ga/study.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "genetic/ga/param_ag.hpp"
#include "genetic/ga/run.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/graph_files.hpp"
#include "graphs/graph_settings.hpp"
#include "input/files.hpp"
#include "input/problem_control.hpp"
#include "platform/toolkit.hpp"

namespace genetic {

using namespace core::literals;

namespace {

// The caps of a run: the population and the generations.
constexpr int kTopePob = 500, kTopeGen = 1500;

// How a code's table value reaches the settings.
enum class Regla { Real, Entero, Evaluaciones, PorInf, PorSup };

struct CodigoEstudio {
  std::string_view codigo;
  int n;                         // entries of the table
  float base, paso;              // entry k: base + (k - 1) x paso, in single precision
  Regla regla;
  void (*fija)(ParamAG&, double);  // the setting(s) of the code; none for NA, PV, IV
  std::string_view titulo_x, tag_x, titulo_y, tag_y;
};

void fija_fac(ParamAG& p, double v) { p.FACT = p.FACE = p.FACD = p.FACU = v; }
void fija_exp(ParamAG& p, double v) { p.EXPT = p.EXPE = p.EXPD = p.EXPU = v; }

// The codes of the study, their tables and titles.
constexpr auto kCodigos = std::to_array<CodigoEstudio>({
    {"PC", 21, 0.0f, 0.05f, Regla::Real, [](ParamAG& p, double v) { p.PCROSS = v; }, "Crossover rate", "CroR",
     "Crossover rate", "CroR"},
    {"PM", 41, 0.0f, 0.001f, Regla::Real, [](ParamAG& p, double v) { p.PMUTATE = v; }, "Mutation rate", "MutR",
     "Mutation rate", "MutR"},
    {"FA", 69, 250.0f, 250.0f, Regla::Real, fija_fac, "fac_A", "facA", "fac_A", "facA"},
    {"EA", 41, 1.0f, 0.1f, Regla::Real, fija_exp, "exp_A", "expA", "exp_A", "expA"},
    {"GV", 10, 1.0f, 1.0f, Regla::Entero, [](ParamAG& p, double v) { p.DVINC = static_cast<int>(v); }, "mGV", "mGV",
     "mGV.", "mGV."},
    {"BM", 41, 1.0f, 0.01f, Regla::Real, [](ParamAG& p, double v) { p.BETA1M = p.BETA2M = v; }, "BetaM", "BetM",
     "BetaM", "BetM"},
    {"BE", 41, 1.0f, 0.01f, Regla::Real, [](ParamAG& p, double v) { p.BETA1 = p.BETA2 = v; }, "Beta", "Beta", "Beta",
     "Beta"},
    {"CP", 10, 10.0f, 10.0f, Regla::Real, [](ParamAG& p, double v) { p.MAXCOEFRZK = v; }, "mCoefRZK", "mRZK",
     "mCoefRZK", "mRZK"},
    {"TP", 40, 25.0f, 25.0f, Regla::Entero, [](ParamAG& p, double v) { p.NPOPSIZ = static_cast<int>(v); },
     "Population Size", "PopS", "Population Size", "PSiz"},
    {"NG", 40, 25.0f, 25.0f, Regla::Entero, [](ParamAG& p, double v) { p.MAXGEN = static_cast<int>(v); },
     "Generations", "nGen", "Generaciones máximas", "GenM"},
    {"NA", 50, 2500.0f, 2500.0f, Regla::Evaluaciones, nullptr, "Function Evaluations", "FunE",
     "Function Evaluations", "FunE"},
    {"AV", 21, 0.0f, 0.1f, Regla::Real, [](ParamAG& p, double v) { p.ALPHADNV = v; }, "AlphaDNV", "ADNV",
     "AlphaDNV", "ADNV"},
    {"CV", 21, 0.0f, 0.1f, Regla::Real, [](ParamAG& p, double v) { p.COEFDNV = v; }, "CoefDNV", "CDNV", "CoefDNV",
     "CDNV"},
    {"RP", 101, 0.0f, 1.0f, Regla::Entero, [](ParamAG& p, double v) { p.PORDVALRP = v; }, "pordValRP", "PVRP",
     "pordValRP", "PVRP"},
    {"PV", 10, 0.0f, 0.0f, Regla::PorInf, nullptr, "porInfVal (%)", "pInf", "porInfVal (%)", "pInf"},
    {"IV", 101, 0.0f, 1.0f, Regla::PorSup, nullptr, "porSupVal (%)", "pSup", "porSupVal (%)", "pSup"},
});

// The interval table of the pair PV / IV, in percent.
constexpr std::array<float, 10> kIntervalos{10, 20, 30, 40, 50, 60, 70, 80, 90, 90};

const CodigoEstudio* busca_codigo(std::string_view code) {
  for (const CodigoEstudio& c : kCodigos)
    if (c.codigo == code) return &c;
  return nullptr;
}

// Entry k of a code's table, computed in single precision.
double valor_tabla(const CodigoEstudio& c, int k) {
  if (c.codigo == "PV") return kIntervalos[static_cast<std::size_t>(k - 1)];
  return static_cast<double>(c.base + static_cast<float>(k - 1) * c.paso);
}

std::string codigo_eje(int eje) {
  const std::string parst = core::padded(PARAM_AG.PARST, 4);
  return parst.substr(eje == 0 ? 0 : 2, 2);
}

// The number of indices of a loop from first to last in steps of step.
int cuenta(int first, int last, int step) { return step != 0 ? std::max(0, (last - first + step) / step) : 0; }

// A value of the status line: an integer, or three decimals.
std::string valor_linea(double v) {
  if (v == std::trunc(v) && std::abs(v) < 1.0e9) return core::fmt("(I9)", {static_cast<long long>(v)});
  return core::fmt("(F9.3)", {v});
}

std::string tag_derecha(std::string_view tag) {
  const std::string_view t = core::trimmed(tag);
  return std::string(t.size() < 4 ? 4 - t.size() : 0, ' ') + std::string(t.substr(0, 4));
}

// The settings, value, title and tag of one axis at index k.  The y axis
// is set first (at its loop), the x axis after it, so that the pairs with
// NA or IV find the other axis's settings in place.
void fija_eje(int eje, int k, int k_otro, PuntoEstudioAG& pt) {
  ParamAG& p = PARAM_AG;
  const std::string code = codigo_eje(eje), otro = codigo_eje(1 - eje);
  const CodigoEstudio* c = busca_codigo(code);
  if (!c) return;  // refused before the first run
  double& valor = eje == 0 ? pt.x : pt.y;
  std::string& titulo = eje == 0 ? pt.titulo_x : pt.titulo_y;
  std::string& tag = eje == 0 ? pt.tag_x : pt.tag_y;
  const auto titulos = [&](const CodigoEstudio& cc, int e, std::string& t, std::string& g) {
    t = core::padded(e == 0 ? cc.titulo_x : cc.titulo_y, 25);
    g = core::padded(e == 0 ? cc.tag_x : cc.tag_y, 4);
  };
  if (c->regla == Regla::PorSup) return;  // the x axis (PV) sets both
  if (c->regla == Regla::PorInf) {
    const float inf = static_cast<float>(k_otro - 1) / 100.0f;
    const float sup = std::min(inf + kIntervalos[static_cast<std::size_t>(k - 1)] / 100.0f, 1.0f);
    p.PORINFVAL = inf;
    p.PORSUPVAL = sup;
    pt.x = static_cast<double>(100.0f * inf);
    pt.y = static_cast<double>(100.0f * sup);
    pt.titulo_x = core::padded(c->titulo_x, 25);
    pt.tag_x = core::padded(c->tag_x, 4);
    const CodigoEstudio* iv = busca_codigo("IV");
    pt.titulo_y = core::padded(iv->titulo_y, 25);
    pt.tag_y = core::padded(iv->tag_y, 4);
    return;
  }
  titulos(*c, eje, titulo, tag);
  if (c->regla == Regla::Evaluaciones) {
    const int E = static_cast<int>(valor_tabla(*c, k));
    valor = E;
    // The y axis only records E; the x axis shares it out after the other
    // axis has set its own setting.
    if (eje == 0) {
      if (otro == "TP") p.MAXGEN = std::min(E / std::max(1, p.NPOPSIZ), kTopeGen);
      else p.NPOPSIZ = std::min(E / std::max(1, p.MAXGEN), kTopePob);
    }
    return;
  }
  const double v = valor_tabla(*c, k);
  valor = v;
  c->fija(p, v);
  // The x axis of a pair with NA on the y axis shares out the y axis's E.
  if (eje == 0 && otro == "NA") {
    const int E = static_cast<int>(valor_tabla(*busca_codigo("NA"), k_otro));
    if (code == "TP") p.MAXGEN = std::min(E / std::max(1, p.NPOPSIZ), kTopeGen);
    else p.NPOPSIZ = std::min(E / std::max(1, p.MAXGEN), kTopePob);
  }
}

// The files of the study, by their records.
class ArchivosEstudio {
 public:
  // The two files of the study PARST in the results folder; nothing when
  // PARST is not a plain file name.
  static std::optional<ArchivosEstudio> de_estudio() {
    const std::string_view dir = input::CARPETAS.DirResultados;
    auto estudio = graphs::RutaArchivoEstudio(dir, "", PARAM_AG.PARST);
    auto diseno = graphs::RutaArchivoEstudio(dir, "VD-", PARAM_AG.PARST);
    if (!estudio || !diseno) return std::nullopt;
    return ArchivosEstudio(std::move(*estudio), std::move(*diseno));
  }
  const std::string& estudio() const { return estudio_; }

  // Each missing file created with its header; false after the notice.
  bool crea(std::string_view titulo_x, std::string_view titulo_y) {
    const ParamAG& p = PARAM_AG;
    const int casos = p.NREPI * p.NREPE * (p.NFINXT - p.NINIXT + 1) * (p.NFINYT - p.NINIYT + 1);
    const int por_punto = p.NREPI * p.NREPE;
    return crea_uno(kUnidadEstudioAG, estudio_,
                    graphs::CabeceraEstudio(casos, por_punto, titulo_x, titulo_y, p.PARST, false)) &&
           crea_uno(kUnidadDisenoEstudioAG, diseno_,
                    graphs::CabeceraEstudio(casos, por_punto, titulo_x, titulo_y, p.PARST, true));
  }

  // The records of one run; false after the notice.
  bool anota(int punto, int i, int j, const PuntoEstudioAG& pt, int seed) {
    const ParamAG& p = PARAM_AG;
    graphs::RegistroEstudio r;
    r.punto = punto;
    r.externa = i;
    r.interna = j;
    r.x = pt.x;
    r.FVOpt = p.FVOPT;
    r.NIterDV = p.GENFVOPT;
    r.FPMedia = std::min(p.FPMEDIA, 100.0 * p.FVOPT);
    r.MedFVOpt = p.FVMEDIAGEN;
    r.semilla = seed;
    // The result file lays the outer repetitions one unit apart along y.
    r.y = pt.y + (i - 1);
    if (!anexa(kUnidadEstudioAG, estudio_, {graphs::LineaEstudio(r)})) return false;
    r.y = pt.y;
    return anexa(kUnidadDisenoEstudioAG, diseno_,
                 graphs::LineasDisenoEstudio(r, std::span<const double>(p.XAG.data(), static_cast<std::size_t>(p.NPARAM))));
  }

 private:
  ArchivosEstudio(std::string estudio, std::string diseno) : estudio_(std::move(estudio)), diseno_(std::move(diseno)) {}
  static bool falla(std::string_view name) {
    core::AVISOS_T("ATENCION_NoA", "En nOptimAG. No se puede escribir el archivo " + std::string(name));
    core::STATUS = 1;
    return false;
  }
  static bool crea_uno(int unit, const std::string& name, const std::string& header) {
    if (core::file_exists(name)) return true;
    if (core::open_unit(unit, name, core::OpenStatus::New, core::Form::Formatted) != 0) return falla(name);
    const int w = core::write_record(unit, header);
    const int c = core::close_unit(unit);
    return w == 0 && c == 0 ? true : falla(name);
  }
  static bool anexa(int unit, const std::string& name, const std::vector<std::string>& lines) {
    if (core::open_unit(unit, name, core::OpenStatus::Old, core::Form::Formatted) != 0 || core::wind_unit(unit) != 0) {
      core::close_unit(unit);
      return falla(name);
    }
    int w = 0;
    for (const std::string& l : lines)
      if (w == 0) w = core::write_record(unit, l);
    const int c = core::close_unit(unit);
    return w == 0 && c == 0 ? true : falla(name);
  }

  std::string estudio_, diseno_;
};

// The picture folder of the problem emptied and made anew: only a folder
// named by the problem, inside the images folder.
void carpeta_imagenes() {
  const std::string_view images = core::trimmed(input::CARPETAS.DirImagenes);
  const std::string_view idpr = core::trimmed(input::NOMPROG);
  if (idpr.empty() || images.empty()) return;
  const std::string folder = std::string(images) + std::string(idpr);
  if (platform::folder_exists(folder)) platform::remove_folder(folder, images);
  platform::make_folder(folder);
}

// The evolution-output switch of the program state, restored on every way
// out of a study.
class SalidaGuardada {
 public:
  SalidaGuardada() : saved_(core::ESTADO.SalidaAG) { core::ESTADO.SalidaAG = 0; }
  ~SalidaGuardada() { core::ESTADO.SalidaAG = saved_; }
  SalidaGuardada(const SalidaGuardada&) = delete;
  SalidaGuardada& operator=(const SalidaGuardada&) = delete;

 private:
  decltype(core::ESTADO.SalidaAG) saved_;
};

}  // namespace

ServiciosEstudioAG ServiciosProgramaEstudioAG() {
  ServiciosEstudioAG s;
  s.ejecuta = [] { ejecutaAG(); };
  s.grafico = [] { graphs::GraficosParamsAG("FVOpt"); };
  s.guarda_imagen = [](std::string_view file) {
    platform::select_window(platform::kMainWindow);
    if (platform::save_window_image(platform::kMainWindow, file) != 0)
      core::AVISOS_T("ATENCION_NoA", "No se ha podido guardar la imagen " + std::string(file));
  };
  return s;
}

std::optional<std::string> CompruebaEstudioAG() {
  const ParamAG& p = PARAM_AG;
  const std::string cx = codigo_eje(0), cy = codigo_eje(1);
  const CodigoEstudio* x = busca_codigo(cx);
  const CodigoEstudio* y = busca_codigo(cy);
  const auto no_valido = [](std::string_view code) {
    return std::string("Código de estudio *"_l1) + std::string(code) + std::string("* no válido"_l1);
  };
  if (!x || cx == "IV") return no_valido(cx);
  if (!y || cy == "PV") return no_valido(cy);
  if ((cx == "PV") != (cy == "IV")) return std::string("PV e IV solo van juntos, PV en el eje x");
  if ((cx == "NA" && cy != "TP" && cy != "NG") || (cy == "NA" && cx != "TP" && cx != "NG"))
    return std::string("NA solo va con TP o NG");
  if (p.INCXT == 0 || p.INCYT == 0) return std::string("Paso de índice 0");
  const auto fuera = [](const CodigoEstudio& c, int first, int last, int step) {
    const int n = cuenta(first, last, step);
    if (n == 0) return false;
    const int final = first + (n - 1) * step;
    return std::min(first, final) < 1 || std::max(first, final) > c.n;
  };
  if (fuera(*x, p.NINIXT, p.NFINXT, p.INCXT)) return std::string("Índice fuera de la tabla de "_l1) + cx;
  if (fuera(*y, p.NINIYT, p.NFINYT, p.INCYT)) return std::string("Índice fuera de la tabla de "_l1) + cy;
  return std::nullopt;
}

std::string LineaEstadoEstudioAG(const PuntoEstudioAG& p, int kx, int ky, int i, int j) {
  return tag_derecha(p.tag_x) + core::fmt("('(',I2,')=')", {kx}) + valor_linea(p.x) + ", " + tag_derecha(p.tag_y) +
         core::fmt("('(',I2,')=')", {ky}) + valor_linea(p.y) + core::fmt("(', RE=',I2,', RI=',I2)", {i, j});
}

std::string NombreImagenEstudioAG(double x, double y) {
  const std::string name = NombreArchivoSeguro(core::trimmed(input::ParamsCP.TITU)) + "_Opt_" +
                           core::fmt("(I6.6)", {PARAM_AG.NEJECAG}) + "-" + graphs::ValorEstudio(x) + "-" +
                           graphs::ValorEstudio(y);
  return std::string(core::trimmed(input::CARPETAS.DirImagenes)) + std::string(core::trimmed(input::NOMPROG)) + "/" +
         std::string(core::trimmed(name)) + ".png";
}

void nOptimAG() { nOptimAG(ServiciosProgramaEstudioAG()); }

void nOptimAG(const ServiciosEstudioAG& s) {
  ParamAG& p = PARAM_AG;
  // 1.
  int h = 0, m = 0, sec = 0, ms = 0;
  core::CRONO("INICIO", h, m, sec, ms);
  // 2.
  carpeta_imagenes();
  // 3.
  const int IDUMINI = p.IDUM;
  PuntoEstudioAG pt;
  pt.titulo_x = pt.titulo_y = std::string(25, ' ');
  pt.tag_x = pt.tag_y = std::string(4, ' ');
  int punto = 0;
  // 5. A single run.
  if (!p.TOPTIMAG && p.NREPE <= 1 && p.NREPI <= 1) {
    s.ejecuta();
    return;
  }
  // A study the table cannot run is refused before its first run.
  if (p.TOPTIMAG) {
    if (const auto motivo = CompruebaEstudioAG()) {
      core::AVISOS_T("ATENCION", "En nOptimAG. " + *motivo);
      core::STATUS = 1;
      return;
    }
  }
  // 4. PARST names the study's files: a plain file name only.
  std::optional<ArchivosEstudio> abiertos = ArchivosEstudio::de_estudio();
  if (!abiertos) {
    std::string shown(core::trimmed(p.PARST));
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    core::AVISOS_T("ATENCION", "En nOptimAG. PARST (" + shown + std::string(") no válido como nombre de archivo"_l1));
    core::STATUS = 1;
    return;
  }
  ArchivosEstudio& archivos = *abiertos;
  // The study's graph is drawn from its result file.
  graphs::VENTANAS_GRAFICOS.ArchivoParametrico = archivos.estudio();
  // 6.
  const SalidaGuardada salida;
  p.NEJECAG = 0;
  // 7.
  if (!p.TOPTIMAG) p.NINIXT = p.NFINXT = p.INCXT = p.NINIYT = p.NFINYT = p.INCYT = 1;
  // 8.
  for (int i = 1; i <= p.NREPE; ++i) {
    const int ny = cuenta(p.NINIYT, p.NFINYT, p.INCYT);
    for (int iy = 0, ky = p.NINIYT; iy < ny; ++iy, ky += p.INCYT) {
      if (p.TOPTIMAG) {
        fija_eje(1, ky, 0, pt);
      } else {
        pt.y = p.MAXGEN;
        pt.titulo_y = core::padded("Generations", 25);
        pt.tag_y = core::padded("Gens", 4);
      }
      const int nx = cuenta(p.NINIXT, p.NFINXT, p.INCXT);
      for (int ix = 0, kx = p.NINIXT; ix < nx; ++ix, kx += p.INCXT) {
        if (p.TOPTIMAG) {
          fija_eje(0, kx, ky, pt);
        } else {
          pt.x = p.NPOPSIZ;
          pt.titulo_x = core::padded("Population Size", 25);
          pt.tag_x = core::padded("PopS", 4);
        }
        for (int j = 1; j <= p.NREPI; ++j) {
          BarraEstadoAG(2, LineaEstadoEstudioAG(pt, kx, ky, i, j));
          ++p.NEJECAG;
          if (core::FICHSES.IFEVD > 0) {
            core::rewind_unit(core::FICHSES.IFEVD);
            int lines = 0;
            core::CABPAG(core::FICHSES.IFEVD, lines, 1);
          }
          if (core::COMPAD() != 0) {
            core::STATUS = 1;
            core::AVISOS_T("ATENCION_NoA", "En nOptimAG");
            return;
          }
          const int seed = p.IDUM;
          s.ejecuta();
          if (core::STATUS != 0) {
            p.IDUM = seed;
            return;
          }
          if (punto == 0 && !archivos.crea(pt.titulo_x, pt.titulo_y)) return;
          punto = p.NFINYT * (kx - 1) + ky;
          if (!archivos.anota(punto, i, j, pt, seed)) return;
          if (s.grafico) s.grafico();
          if (p.IMAGENESOPTS && s.guarda_imagen) s.guarda_imagen(NombreImagenEstudioAG(pt.x, pt.y));
          p.IDUM = p.RECAI ? IDUMINI
                           : static_cast<int>((5.0f * static_cast<float>(platform::uniform_random()) + 1.0f) *
                                              static_cast<float>(IDUMINI));
        }
      }
    }
  }
}

}  // namespace genetic
