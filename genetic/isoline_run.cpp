// The iso-line optimisation command OptIsolineas (menu command 40329).
//
// A run: the start (status bar, reference node, view state kept, picture
// folder made afresh, factors and history made, initial volume, progress
// strip); then iterations, each with one analysis, the three fields
// (reference, representation, process), the histograms and the history
// row, the view and its pictures, the move of the reference value, the
// modulus change with its retries (no analysis), the acceptance and the
// convergence test; then the end.  Every way out (normal end, a stop by
// STATUS, a failure) goes through one release: no factors, the engine's
// active flag off, no iso-line or material drawing, the view's kind and
// grey flag as they were.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/plane_element.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "dialogs/boxes/boxes.hpp"
#include "genetic/isolines.hpp"
#include "input/files.hpp"
#include "input/general_params.hpp"
#include "platform/toolkit.hpp"
#include "view3d/primitives.hpp"
#include "view3d/view_state.hpp"

namespace genetic {

using namespace core::literals;

namespace {

constexpr double kPoolEnteros = 40'000'000.0;  // words of the pool, for the free share
constexpr int kHuecoMinimo = 20'000'000;        // below it the pool is compacted
constexpr double kResolucion = 0.1;             // finest cell of the quadrant share
constexpr int kElementoPlano = 3;               // kind code of a plane element

void barra(int part, std::string_view text) { core::call_hook(core::HOOKS.EscBarraEstado, part, "TEXTO", text, 0); }

// The view as the run found it.
struct VistaGuardada {
  std::string tipo, tipo_vista;
  int gris = 0, componente = 0;
};

// The field (e, j) of a table of NE x 4.
struct Campo {
  int ne = 0;
  std::vector<double> v;
  explicit Campo(int n = 0) : ne(n), v(static_cast<std::size_t>(4 * n), 0.0) {}
  double& at(int e, int j) { return v[static_cast<std::size_t>((j - 1) * ne + e - 1)]; }
  double at(int e, int j) const { return v[static_cast<std::size_t>((j - 1) * ne + e - 1)]; }
};

// Minimum, maximum (over the design corners, from 0) and the mean over the
// active corners of a field.
struct Extremos {
  double min = 0.0, max = 0.0, media = 0.0;
};

class Ejecucion {
 public:
  explicit Ejecucion(const ServiciosIso& s) : s_(s), o_(OPTIMISO), iso_(analysis::ISOLINEAS) {}
  ~Ejecucion() { libera(); }
  Ejecucion(const Ejecucion&) = delete;
  Ejecucion& operator=(const Ejecucion&) = delete;

  void run();

 private:
  enum class Fin { Normal, Parada, Fallo };
  static bool stop(Fin& fin, Fin why) {
    fin = why;
    return false;
  }

  bool start();
  // One iteration; the end it reached, or nothing to go on.
  bool iteration(Fin& fin);
  bool fields();
  void history_row();
  bool reference_value();
  void modulus_change();
  bool volumes_and_progress();
  void end(Fin fin);
  void libera();

  bool design(int e) const { return infd_[static_cast<std::size_t>(e - 1)] == 1; }
  bool active(int e, int j) const { return iso_.factor(e, j) > o_.FACEMIN; }
  double& factor(int e, int j) { return iso_.F[static_cast<std::size_t>((j - 1) * ne_ + e - 1)]; }
  double volume() const;
  Extremos extremos(const Campo& f) const;
  double weighted(double s1, double s2, double tvmn, double t) const;
  bool weighted_field(Campo& out, double t, bool every);
  bool vect(std::string_view order, Campo& out);
  void hand_view();
  void show_field();
  void picture(char kind);
  void text_cpu();
  void text_iteration();
  void text_volumes(bool accepted);
  void text_reference();

  const ServiciosIso& s_;
  OptimIso& o_;
  analysis::EstadoIsolineas& iso_;
  bool held_ = false;  // the view's state is kept and must come back
  VistaGuardada view_;

  int ne_ = 0, node_ = 1;
  std::vector<int> kind_, infd_;
  std::vector<double> area_, thickness_;
  Campo s1_, s2_;          // principal stresses of the iteration
  bool have_sig_ = false;  // read in this iteration
  Campo tvmn_, reference_, representation_, process_;
  double m_ = 0.0;                // active mean of the reference field
  double dy_ = 0.0;
  double repr_min_ = 0.0, repr_fmax_ = 0.0;
  Extremos proc_;

  double vol0_ = 0.0, vol_ = 0.0, prev_vol_ = 0.0;
  double RedV_ = 0.0, incRedV_ = 0.0, dv_prev_ = 0.0, dv_init_ = 0.0;
  double VRef0_ = 0.0, lowest_ = 0.0, highest_ = 0.0, step_ = 0.0, relax_ = 0.0, applied_ = 0.0;
  int changed_ = 0, lowered_ = 0, active_ = 0, retries_ = 0, closing_ = 0;
};

double Ejecucion::volume() const {
  double v = 0.0;
  for (int e = 1; e <= ne_; ++e) {
    if (!design(e)) continue;
    const double sum = iso_.factor(e, 1) + iso_.factor(e, 2) + iso_.factor(e, 3) + iso_.factor(e, 4);
    v += area_[static_cast<std::size_t>(e - 1)] * thickness_[static_cast<std::size_t>(e - 1)] * 0.25 * sum;
  }
  return v;
}

Extremos Ejecucion::extremos(const Campo& f) const {
  Extremos x;
  double sum = 0.0;
  int n = 0;
  for (int e = 1; e <= ne_; ++e) {
    if (!design(e)) continue;
    for (int j = 1; j <= 4; ++j) {
      const double v = f.at(e, j);
      x.min = std::min(x.min, v);
      x.max = std::max(x.max, v);
      if (active(e, j)) {
        sum += v;
        ++n;
      }
    }
  }
  x.media = n > 0 ? sum / n : 0.0;
  return x;
}

// Principal stresses below t count three times: the equivalent stress of
// the weighted pair, else the nodal von Mises stress.
double Ejecucion::weighted(double s1, double s2, double tvmn, double t) const {
  bool below = false;
  if (s1 < t) s1 *= 3.0, below = true;
  if (s2 < t) s2 *= 3.0, below = true;
  return below ? std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - s1 * s2)) : tvmn;
}

bool Ejecucion::vect(std::string_view order, Campo& out) {
  out = Campo(ne_);
  return s_.tensiones(order, out.v) == 0;
}

// The weighted stress with threshold t at the design elements, or at every
// element; the other corners keep the von Mises stress.  The principal
// stresses of every element come at once; an element without them (one
// that is not a plane element) is asked alone, and its refusal fails the
// run.
bool Ejecucion::weighted_field(Campo& out, double t, bool every) {
  if (!have_sig_) {
    if (!vect("SIG1", s1_) || !vect("SIG2", s2_)) return false;
    have_sig_ = true;
  }
  out = tvmn_;
  std::array<double, 4> a{}, b{};
  for (int e = 1; e <= ne_; ++e) {
    if (!every && !design(e)) continue;
    if (kind_[static_cast<std::size_t>(e - 1)] != kElementoPlano) {
      if (s_.tensiones_elemento(e, "SIG1", a) != 0 || s_.tensiones_elemento(e, "SIG2", b) != 0) return false;
      for (int j = 1; j <= 4; ++j) {
        s1_.at(e, j) = a[static_cast<std::size_t>(j - 1)];
        s2_.at(e, j) = b[static_cast<std::size_t>(j - 1)];
      }
    }
    for (int j = 1; j <= 4; ++j) out.at(e, j) = weighted(s1_.at(e, j), s2_.at(e, j), tvmn_.at(e, j), t);
  }
  return true;
}

void Ejecucion::hand_view() {
  view3d::CurvasNivel& v = view3d::ISOLINEAS_VISTA;
  v.Activas = o_.DIBISO ? 1 : 0;
  v.Referencia = o_.REFISO;
  v.Nivel = o_.ValRefIso;
}

void Ejecucion::show_field() {
  hand_view();
  s_.vista_tensiones(o_.NUTEER, repr_min_, repr_fmax_);
}

std::string_view trimmed_name() { return core::trimmed(input::NOMPROG); }

void Ejecucion::picture(char kind) {
  hand_view();
  s_.guarda_imagen(NombreImagenIso(kind, o_.IterIso));
}

void Ejecucion::text_cpu() {
  int h = 0, m = 0, sec = 0, ms = 0;
  core::CRONO("TIEMPO", h, m, sec, ms);
  barra(1, core::fmt("('T-CPU: ',I3.3,':',I2.2,':',I2.2,'.',I3.3)", {h, m, sec, ms}));
}

void Ejecucion::text_iteration() {
  barra(3, core::fmt("('Iter:',I6,', iterC:',I6,', iterVR:',I6,', CambioN:',F6.2,'%')",
                     {o_.IterIso, o_.iterC, o_.iterVR, static_cast<double>(o_.evol(o_.IterIso, 7))}));
}

void Ejecucion::text_volumes(bool accepted) {
  const std::string_view f = accepted ? "('incRedV:',F6.2,' % /',F6.2,' %',', RedV:',F6.2,' % /',F6.2,' %')"
                                      : "('incRedV:',F6.2,'% /',F6.2,'%',', RedV:',F6.2,'% /',F6.2,'%')";
  barra(4, core::fmt(f, {incRedV_, o_.MAXINCREDV, RedV_, o_.MAXREDV}));
}

void Ejecucion::text_reference() {
  barra(5, core::fmt("(A8,', VRef0: (',A8,'):',G12.3,', ValRefIso:',G12.3,'/',G12.3)",
                     {core::padded(o_.FUNREF, 8), core::padded(o_.REFISO, 8), VRef0_, o_.ValRefIso, highest_}));
}

bool Ejecucion::start() {
  // 1.
  core::call_hook(core::HOOKS.DefBarraEstado, 2);
  int h = 0, m = 0, sec = 0, ms = 0;
  core::CRONO("INICIO", h, m, sec, ms);
  // 2. The reference node.
  int found = 0, index = 0;
  std::string type;
  double value = 0.0;
  input::BuscaParamG(o_.PGNUDOREF, found, index, type, value);
  node_ = found == 1 ? static_cast<int>(value) : 1;
  // 3. The view as it was; the run draws its iso-line and its material.
  view_ = {view3d::TIPO_RESUL.Tipo, view3d::ATRIB_DIBUJO.TipoVista, view3d::ATRIB_DIBUJO.PaletaGrises,
           view3d::TIPO_RESUL.CompTension};
  held_ = true;
  o_.DIBISO = o_.DIBMATERIAL = true;
  hand_view();
  // 4. The picture folder, emptied: only a folder named by the problem,
  // inside the images folder.
  const std::string& images = input::CARPETAS.DirImagenes;
  if (!trimmed_name().empty() && !core::trimmed(images).empty()) {
    const std::string folder = std::string(core::trimmed(images)) + std::string(trimmed_name());
    if (platform::folder_exists(folder)) platform::remove_folder(folder, images);
    platform::make_folder(folder);
  }
  // 5. The elements.
  if (s_.elementos(kind_, infd_, area_, thickness_) != 0) return false;
  ne_ = static_cast<int>(infd_.size());
  kind_.resize(infd_.size(), 0);
  area_.resize(infd_.size(), 0.0);
  thickness_.resize(infd_.size(), 0.0);
  // 6. Factors and history afresh.
  iso_.F.assign(static_cast<std::size_t>(4 * ne_), 1.0);
  iso_.NumFactores = ne_;
  iso_.EGAUSS = o_.EGAUSS;
  iso_.PROMREF = o_.PROMREF;
  iso_.FACEMIN = o_.FACEMIN;
  iso_.EnCurso = 1;
  o_.FilasEvol = o_.MITER;
  o_.EvolOptIso.assign(static_cast<std::size_t>(o_.MITER) * kColumnasEvolIso, 0.0f);
  DibFunsOptimIso("TODO");
  // 7. Initial factors.
  std::fill(iso_.F.begin(), iso_.F.end(), o_.CRECER ? 1.05 * o_.FACEMIN : 1.0);
  o_.FactorEAnt = iso_.F;
  // 8. Initial volume.
  vol0_ = volume();
  // 9.
  boxes::dia_ProgresoIter(0, o_.MITER, 0.0f, 0.0f, "vR/fV:");
  if (core::STATUS != 0) return false;
  // 10.
  o_.IterIso = o_.iterC = o_.iterVR = 0;
  prev_vol_ = vol_ = vol0_;
  return true;
}

bool Ejecucion::fields() {
  have_sig_ = false;
  // 5. The reference field and its histogram.
  barra(6, "Valores de referencia e Histogramas");
  if (!vect("TVMN", tvmn_)) return false;
  if (!weighted_field(reference_, 0.0, false)) return false;
  m_ = extremos(reference_).media;
  double unused = 0.0;
  HistogramaNodos(infd_, reference_.v, o_.PORFILT, unused, 1);
  // 6. The representation field and its histogram.
  barra(6, "Valores para representación"_l1);
  if (o_.NUTEER == 9) {
    if (!weighted_field(representation_, -m_ / 10.0, true)) return false;
  } else if (!vect("EDN ", representation_)) {
    return false;
  }
  barra(6, "Valores máx. mín. y med."_l1);
  repr_min_ = extremos(representation_).min;
  HistogramaNodos(infd_, representation_.v, o_.PORFILT, repr_fmax_, 2);
  // 7. The process field.
  barra(6, "Valores para el proceso optimización"_l1);
  const std::string_view refiso = core::trimmed(o_.REFISO);
  if (refiso == "TEVM-VMN") {
    if (!weighted_field(process_, -m_ / 10.0, true)) return false;
    view3d::TIPO_RESUL.CompTension = 9;
  } else if (refiso == "EDN-VMN") {
    if (!vect("EDN ", process_)) return false;
    view3d::TIPO_RESUL.CompTension = 10;
  } else {
    process_ = representation_;
  }
  barra(6, "Valores máx. mín. y med."_l1);
  proc_ = extremos(process_);
  if (refiso == "TEVM-VMN") m_ = proc_.media;
  return true;
}

void Ejecucion::history_row() {
  const int i = o_.IterIso;
  const double act = std::max(active_, 1);
  const double values[kColumnasEvolIso] = {100.0 - RedV_,
                                           dv_prev_,
                                           dv_init_,
                                           o_.ValRefIso,
                                           proc_.media,
                                           applied_,
                                           100.0 * changed_ / act,
                                           ne_ > 0 ? 100.0 * changed_ / (4.0 * ne_) : 0.0,
                                           100.0 * lowered_ / act,
                                           100.0 * (changed_ - lowered_) / act,
                                           std::abs(dy_) * prev_vol_,
                                           m_ * prev_vol_,
                                           dv_prev_,
                                           applied_,
                                           100.0 * changed_ / act};
  for (int c = 1; c <= kColumnasEvolIso; ++c) o_.evol_ref(i, c) = static_cast<float>(values[c - 1]);
}

bool Ejecucion::reference_value() {
  const int i = o_.IterIso;
  if (i == 1) {
    const std::string_view rule = core::trimmed(o_.FUNREF);
    if (rule == "medVRef") {
      VRef0_ = proc_.media;
    } else if (rule == "maxVRef") {
      VRef0_ = proc_.max;
    } else if (rule == "medmaxN") {
      VRef0_ = 0.5 * (proc_.media + proc_.max);
    } else {
      core::AVISOS_T("SEGUIR", "En OptIsolineas. funref no válida"_l1);
      core::STATUS = 1;
      return false;
    }
    relax_ = o_.ValRefIso;
    highest_ = std::max(proc_.max, o_.FACMAXREF * VRef0_);
    lowest_ = std::max(proc_.min, o_.FACMINREF * VRef0_);
    step_ = o_.FACINCVALREF * VRef0_;
    if (o_.CRECER) {
      o_.ValRefIso = highest_ - step_;
      applied_ = 0.0;
    } else {
      o_.ValRefIso = lowest_ + step_;
      applied_ = step_;
    }
  } else if (i % o_.NUMITERR == 0) {
    o_.ValRefIso -= (o_.ValRefIso - relax_) * o_.FRACR;
    relax_ = o_.ValRefIso;
    applied_ = o_.CRECER ? 0.0 : step_;
  } else if (o_.CRECER) {
    o_.ValRefIso -= step_;
    applied_ = 0.0;
  } else {
    o_.ValRefIso += step_;
    applied_ = step_;
  }
  retries_ = 0;
  text_reference();
  return true;
}

void Ejecucion::modulus_change() {
  barra(6, "Cambio de módulos de elasticidad ..."_l1);
  changed_ = lowered_ = active_ = 0;
  const double r = o_.ValRefIso;
  for (int e = 1; e <= ne_; ++e) {
    if (!design(e)) continue;
    const double f1 = process_.at(e, 1), f2 = process_.at(e, 2), f3 = process_.at(e, 3), f4 = process_.at(e, 4);
    for (int p = 1; p <= 4; ++p) {
      const bool a = active(e, p);
      if (a) ++active_;
      if (process_.at(e, p) < r) {
        if (a) ++changed_, ++lowered_;
      } else if (!a) {
        ++changed_;
      }
      factor(e, p) = std::max(o_.FACEMIN, AreaCuadranteIso(p, 1.0, 1.0, f1, f2, f3, f4, r, kResolucion));
    }
  }
  vol_ = volume();
}

// Step 13: the volume changes, the texts, the view every INCREPREDV
// iterations and the progress strip; false when STATUS stopped the run.
bool Ejecucion::volumes_and_progress() {
  RedV_ = vol0_ > 0.0 ? 100.0 * (1.0 - vol_ / vol0_) : 0.0;
  dv_prev_ = prev_vol_ > 0.0 ? 100.0 * (prev_vol_ - vol_) / prev_vol_ : 0.0;
  dv_init_ = vol0_ > 0.0 ? 100.0 * (prev_vol_ - vol_) / vol0_ : 0.0;
  incRedV_ = o_.INCREDVA ? dv_prev_ : dv_init_;
  text_volumes(false);
  if (o_.IterIso % o_.INCREPREDV == 0) show_field();
  boxes::dia_ProgresoIter(o_.IterIso, o_.MITER, static_cast<float>(o_.ValRefIso), static_cast<float>(100.0 - RedV_),
                          "");
  return core::STATUS == 0;
}

bool Ejecucion::iteration(Fin& fin) {
  // 1. Time and pool.
  text_cpu();
  int count = 0, pos = 0;
  if (core::HUECO("E", count, pos) != 0) return stop(fin, Fin::Fallo);
  barra(6, core::fmt("('huecoMD = ',F6.2,'% /',I10)", {100.0 * count / kPoolEnteros, static_cast<int>(kPoolEnteros)}));
  if (count < kHuecoMinimo && core::COMPAD() != 0) return stop(fin, Fin::Fallo);
  // 2.
  if (o_.IterIso >= o_.MITER) return stop(fin, Fin::Normal);
  ++o_.IterIso;
  ++o_.iterC;
  ++o_.iterVR;
  // 3. The analysis, with the factors in force.
  s_.analiza();
  if (core::STATUS != 0) return stop(fin, Fin::Parada);
  // 4.-7.
  if (s_.desplazamiento_y(node_, dy_) != 0) return stop(fin, Fin::Fallo);
  if (!fields()) return stop(fin, Fin::Fallo);
  // 8. History and graphs.
  barra(6, "Representación de funciones ..."_l1);
  history_row();
  DibFunsOptimIso("TODO");
  // 9. The representation field in the view.
  if (o_.IterIso == 1 || o_.IterIso % o_.INCREPVALS == 0) {
    show_field();
    if (o_.IMAGENESOPTIMISO) picture('T');
  }
  // 10.
  text_volumes(false);
  boxes::dia_ProgresoIter(o_.IterIso, o_.MITER, static_cast<float>(o_.ValRefIso), static_cast<float>(100.0 - RedV_),
                          "");
  if (core::STATUS != 0) return stop(fin, Fin::Parada);
  text_iteration();
  // 11.
  if (!reference_value()) return stop(fin, Fin::Fallo);
  // 12.-14. The modulus change, undone and retried while it changes the
  // volume too much.
  for (;;) {
    modulus_change();
    if (!volumes_and_progress()) return stop(fin, Fin::Parada);
    if (!(std::abs(incRedV_) > o_.MAXINCREDV && retries_ < o_.MITERREDV)) break;
    ++retries_;
    iso_.F = o_.FactorEAnt;
    const double d = o_.FACITERREDV * step_;
    if (incRedV_ > o_.MAXINCREDV) {
      o_.ValRefIso = std::max(o_.ValRefIso - d, lowest_);
      applied_ -= d;
    } else {
      o_.ValRefIso = std::min(o_.ValRefIso + d, highest_);
      applied_ += d;
    }
    text_reference();
  }
  // 15. Acceptance.
  for (int r = 1; r <= o_.FilasEvol; ++r) o_.evol_ref(r, 13) = o_.evol_ref(r, 14) = 0.0f;
  o_.FactorEAnt = iso_.F;
  barra(6, "Representación ..."_l1);
  view3d::TIPO_RESUL.Tipo = "MATE";
  view3d::ATRIB_DIBUJO.TipoVista = "MATE";
  if (o_.IterIso % o_.INCREPMATE == 0) {
    hand_view();
    s_.refresca();
  }
  text_volumes(true);
  // 16. Convergence of the changes.
  const double pct = 100.0 * changed_ / std::max(active_, 1);
  if (pct > o_.MAXCAMBIO && changed_ >= 1 && o_.iterC < o_.MITERC) {
    o_.evol_ref(o_.iterC, 15) = static_cast<float>(pct);
    prev_vol_ = vol_;
    return true;
  }
  // 17. Converged.
  for (int r = 1; r <= o_.FilasEvol; ++r) o_.evol_ref(r, 15) = 0.0f;
  o_.iterC = 0;
  barra(6, "Guarda imágenes ..."_l1);
  if (o_.IMAGENESOPTIMISO && o_.IterIso % o_.INCREPMATE == 0) picture('M');
  if (!o_.CRECER && RedV_ <= o_.MAXREDV && o_.ValRefIso < highest_) {
    o_.iterVR = 0;
    prev_vol_ = vol_;
    return true;
  }
  if (o_.CRECER && o_.ValRefIso > lowest_) {
    o_.ValRefIso = std::max(o_.ValRefIso - step_, lowest_);
    o_.iterVR = 0;
    prev_vol_ = vol_;
    return true;
  }
  if (o_.CRECER && closing_ < o_.MITERREDV) {
    ++closing_;
    o_.ValRefIso = lowest_;
    step_ = 0.0;
    prev_vol_ = vol_;
    return true;
  }
  fin = Fin::Normal;
  return false;
}

void Ejecucion::end(Fin fin) {
  if (fin == Fin::Fallo && core::STATUS == 0) core::STATUS = 1;
  if (fin == Fin::Normal) {
    o_.IterIso = o_.MITER;
    boxes::dia_ProgresoIter(o_.MITER + 1, o_.MITER, 0.0f, 0.0f, "");
    if (core::STATUS == 0) {
      s_.analiza();
      hand_view();
      s_.refresca();
    }
  }
  libera();
}

void Ejecucion::libera() {
  LiberaFactorE();
  o_.FactorEAnt = {};
  if (held_) {
    view3d::TIPO_RESUL.Tipo = view_.tipo;
    view3d::ATRIB_DIBUJO.TipoVista = view_.tipo_vista;
    view3d::ATRIB_DIBUJO.PaletaGrises = view_.gris;
    view3d::TIPO_RESUL.CompTension = view_.componente;
    held_ = false;
  }
}

void Ejecucion::run() {
  if (!start()) return end(core::STATUS != 0 ? Fin::Parada : Fin::Fallo);
  Fin fin = Fin::Normal;
  while (iteration(fin)) {
  }
  end(fin);
}

}  // namespace

std::string NombreImagenIso(char kind, int n) {
  const std::string idpr(trimmed_name());
  return std::string(core::trimmed(input::CARPETAS.DirImagenes)) + idpr + "/" + idpr + "_Opt_" + kind + "-" +
         core::fmt("(I6.6)", {n}) + ".png";
}

void OptIsolineas() { OptIsolineas(servicios_programa()); }

void OptIsolineas(const ServiciosIso& servicios) {
  Ejecucion run(servicios);
  run.run();
}

}  // namespace genetic
