// The overlays of a model window's frame: the emblem in the upper right
// corner, the information text in the upper left corner with the window's
// title, and the grid of points of a plane model.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/nonlinear.hpp"
#include "core/colors.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"
#include "input/units_systems.hpp"
#include "model/load_info.hpp"
#include "platform/toolkit.hpp"
#include "results/constraint_info.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/frame.hpp"
#include "view3d/layers.hpp"
#include "view3d/view_state.hpp"
#include "view3d/views.hpp"

namespace view3d {

using namespace core::literals;

namespace {

constexpr int kLineas = 10;
// Lines are stored padded with blanks to this width, which is why they are trimmed before being
// shown.
constexpr std::size_t kLargoLinea = 200;

// The emblem: the program's letters, 33 pixels high.
constexpr float kAltoRotulo = 33.0f;
constexpr int kFuenteRotulo = 31;
// The first colour is set with the font, the second by changing the text colour between the two
// letters.
constexpr int kColorLetra1 = 13, kColorLetra2 = 16;
constexpr std::string_view kLetra1 = "v", kLetra2 = "t";

// The information text: 15-pixel letters, 18 pixels a line.
constexpr float kAltoTexto = 15.0f, kAspectoTexto = 0.45f, kInterlinea = 18.0f;

// The grid.
constexpr int kMarcaMalla = 1500;
constexpr float kTamanoMarca = 1.5f;
constexpr int kMaxPasosMalla = 100;  // most spacings along the largest side

// Names of the quantities shown.
constexpr std::array<std::string_view, 6> kDesplazamientos{"Desplazamientos eje X", "Desplazamientos eje Y",
                                                           "Desplazamientos eje Z", "Giros eje X",
                                                           "Giros eje Y",           "Giros eje Z"};
// Shared by the nodal forces and the reactions, which number their components alike.
constexpr std::array<std::string_view, 6> kFuerzasNudo{"Fuerzas eje X",  "Fuerzas eje Y",  "Fuerzas eje Z",
                                                       "Momentos eje X", "Momentos eje Y", "Momentos eje Z"};
// Components 7 to 12 reuse these six names in the same order, so the order here has to match the
// unit labels in ESFUERZOS.
constexpr std::array<std::string_view, 6> kEsfuerzos{
    "Esfuerzos axiales",  "Esfuerzos cortantes eje local y", "Esfuerzos cortantes eje local z",
    "Momentos torsores", "Momentos flectores eje local y",  "Momentos flectores eje local z"};
constexpr std::array<std::string_view, 6> kTensionesBarra{"Tensiones Normales x", "Pandeos plano 1",
                                                          "Pandeos plano 2",      "Tensiones tang. xy",
                                                          "Tensiones tang. xz",   "Tensiones equiv. VM"};
// Used in place of the bar names as soon as the model has one of the plane element kinds tested in
// linea_resultado.
constexpr std::array<std::string_view, 10> kTensionesPlano{"Sigma x", "Sigma y", "Tau xy",  "Sigma 1", "Sigma 2",
                                                           "Sigma 3", "Tau Max", "Angulo", "VonMises", "Ener.Def"};
// The section properties by their column of PROE, the material properties
// by theirs of PROM.
constexpr std::array<std::string_view, 16> kPropiedadesSeccion{
    "Areas sección transversal"_l1,       "Areas efectivas a cortante eje y", "Areas efectivas a cortante eje z",
    "Momentos de inercia a torsión"_l1,   "Momentos de inercia eje y",        "Momentos de inercia eje z",
    "Productos de inercia yz",         "Módulos resistentes a torsión"_l1,    "Módulos resistentes eje y"_l1,
    "Módulos resistentes eje z"_l1,       "Momentos de inercia máximos"_l1,      "Momentos de inercia mínimos"_l1,
    "Anchos de la sección"_l1,            "Cantos de la sección"_l1,             "Diámetros exteriores"_l1,
    "Espesores de pared"};
constexpr std::array<std::string_view, 8> kPropiedadesMaterial{
    "Módulos de elasticidad longitudinal"_l1, "Módulos de elasticidad transversal"_l1, "Coeficientes de Poisson",
    "Pesos específicos"_l1,                   "Coeficientes de dilatación térmica"_l1, "Tensiones admisibles a tracción"_l1,
    "Tensiones admisibles a compresión"_l1,   "Tensiones de pandeo"};

std::string unidad(std::string_view label) { return std::string(core::trimmed(label)); }

// Components count from 1; one outside the table gives an empty name instead of a read past its
// end.
template <std::size_t N>
std::string nombre(const std::array<std::string_view, N>& names, int component) {
  if (component < 1 || component > static_cast<int>(N)) return {};
  return std::string(names[static_cast<std::size_t>(component - 1)]);
}

std::string con_unidad(const std::string& name, std::string_view label) {
  return name + " (" + unidad(label) + ")";
}

// Cuts the blanks that a fixed-width format puts in front: 7 under (I3) becomes "7".
std::string numero(std::string_view format, int n) {
  std::string t = core::fmt(format, {n});
  const std::size_t first = t.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : t.substr(first);
}

// The 2-D frame of the overlays: bitmap fonts, the model area in pixels,
// lighting off; all put back when it goes.
class Superpuesto {
 public:
  // The font and lighting settings are copied before the body changes them. OpenGL guarantees a
  // projection stack of just two entries, so two of these objects should not be alive at once;
  // each overlay makes its own and lets it go before the next.
  Superpuesto() : outline_(ATRIB_DIBUJO.FuenteContorno), lighting_(INTERACCION.Iluminacion) {
    ATRIB_DIBUJO.FuenteContorno = 0;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    const AreaModelo& m = AREA_MODELO;
    VtM_viewport(m.x0, m.x1, m.y0, m.y1);
    VtM_ortho(m.x0, m.x1, m.y0, m.y1);
    glDisable(GL_DEPTH_TEST);
    if (lighting_ != 0) IluminacionGL(0);
  }
  // Each stack is popped under its own matrix mode, ending with the model-view matrix current. As
  // a destructor it also runs on the early returns of the overlays, so a failed text does not
  // leave the pixel projection in place.
  ~Superpuesto() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    if (lighting_ != 0) IluminacionGL(lighting_);
    ATRIB_DIBUJO.FuenteContorno = outline_;
  }
  Superpuesto(const Superpuesto&) = delete;
  Superpuesto& operator=(const Superpuesto&) = delete;

 private:
  int outline_, lighting_;
};

// Line 1: the load state shown and its title.
std::string linea_estado() {
  const core::TamModelo& t = core::TAMMODELO;
  const int s = ATRIB_DIBUJO.EstadoCarga;
  const int ns = t.NumEstadosSimples, nc = t.NumEstadosCombinados, ne = t.NumEnvolventes;
  std::string line;
  // States are numbered through the three groups: with 4 simple, 3 combined and 2 envelopes, state
  // 6 is a combined one and is shown as "EC Combinado 6", not as the second of its group. A number
  // outside all groups gives an empty line.
  if (s >= 1 && s <= ns) line = "EC Simple ";
  else if (s > ns && s <= ns + nc) line = "EC Combinado ";
  else if (s > ns + nc && s <= ns + nc + ne) line = "EC Envolvente ";
  else return line;
  line += numero("(I3)", s);
  // The title is an extra: without the TIHC table, or when the lookup reports an error, the line
  // keeps just the group and number.
  if (core::EXISTE_L("TIHC")) {
    std::array<std::int32_t, 1> ires{};
    std::array<double, 1> dres{};
    std::string title;
    int error = 0;
    model::InfCargas(0, s, 0, "TIHC", ires, dres, title, error);
    if (error == 0) line += ": " + std::string(core::trimmed(title));
  }
  return line;
}

// Empty unless the analysis is NOLI and has reached its first iteration; an empty line is dropped
// by TextoInfoModel.
std::string linea_no_lineal() {
  const analysis::EstadoAnalisisNL& nl = analysis::ESTADO_NL;
  if (!core::same_text(input::ParamsAnalisis.TIPAN, "NOLI") || nl.Paso < 1) return {};
  return core::fmt("('Análisis No Lineal, incremento de carga:',I4,'/',I4,', iteración:',I4,"
                   "', factor de carga acumulado:',F10.6)"_l1,
                   {nl.Incrementos, input::ParamsAnalisis.NINC, nl.Paso, nl.Lambda});
}

// The line of the kind; false when the constraint service failed.
bool linea_resultado(std::string_view kind, std::string& line) {
  const input::Unidades& u = input::UNIDADES;
  const TipoResul& r = TIPO_RESUL;
  const core::TamModelo& t = core::TAMMODELO;
  // Folds a component onto the index of its unit: 1 and 7 give 0, 6 and 12 give 5. The clamp
  // catches component 0, where the remainder is -1.
  auto of6 = [](int c) { return static_cast<std::size_t>(std::clamp((c - 1) % 6, 0, 5)); };
  if (kind == "DESP") {
    // Component 0 is the length of the displacement vector and takes the length unit; 1 to 6 take
    // their own unit, since the last three are rotations.
    const int c = r.CompDesplazamiento;
    if (c == 0) line = "Desplazamientos |D| (" + unidad(u.LONGITUD) + ")";
    else if (c >= 1 && c <= 6) line = con_unidad(nombre(kDesplazamientos, c), u.DESPLAZAMIENTOS[of6(c)]);
  } else if (kind == "FUNU") {
    const int c = r.CompFuerzaNudo;
    if (c >= 1 && c <= 6) line = "Fuerzas en nudos: " + con_unidad(nombre(kFuerzasNudo, c), u.FUERZAS_NUDO[of6(c)]);
  } else if (kind == "REAC") {
    const int c = r.CompReaccion;
    if (c >= 1 && c <= 6) line = "Reacciones: " + con_unidad(nombre(kFuerzasNudo, c), u.FUERZAS_NUDO[of6(c)]);
  } else if (kind == "ESFU") {
    const int c = r.CompEsfuerzo;
    // In such a model component 2 is an energy density, so this test has to come before the
    // general one, which would name it a shear force.
    if (c == 2 && t.HayBNAE != 0 && t.HayBNRE == 0) {
      line = std::string("Densidad de energía de deformación ("_l1) + unidad(u.TENSION) + ")";
    } else if (c >= 1 && c <= 12) {
      // Component 8 gives k = 2, the shear along local y. For k = 1 the closing bracket also
      // carries the sign convention, tension positive.
      const int k = static_cast<int>(of6(c)) + 1;
      line = nombre(kEsfuerzos, k) + " (" + unidad(u.ESFUERZOS[of6(c)]) +
             (k == 1 ? std::string(", tracción +)"_l1) : std::string(")"));
    }
  } else if (kind == "TENS") {
    const int c = r.CompTension;
    if (t.HayEPTP != 0 || t.HayEPDP != 0) {
      // Components above 9 are the strain energy, a density as the stresses are.
      if (c >= 1 && c <= 10) line = con_unidad(nombre(kTensionesPlano, c), u.TENSION);
    } else if (c >= 1 && c <= 6) {
      line = con_unidad(nombre(kTensionesBarra, c), u.TENSION);
    }
  } else if (kind == "REST") {
    int iv = 0;
    double rv = 0;
    std::string word;
    // The one lookup here that can make the function return false. A kind without a branch returns
    // true with the line as it came in, which is empty when TextoInfoModel calls.
    if (results::inf_rests(std::max(1, r.CompRestriccion), 0, "TIPR", iv, rv, word) != 0) return false;
    line = core::same_text(word, "PAND") ? std::string("Restricciones de tensión/pandeo"_l1)
                                         : std::string("Restricciones de tensión"_l1);
  }
  return true;
}

}  // namespace

// Fills the shared lines from the load state, the kind of result and the drawing settings. All of
// them are blanked first, so nothing of the last frame remains; after a failure they stay blank,
// STATUS is 1 and the caller has to stop.
void TextoInfoModel(std::string_view tipo) {
  std::array<std::string, kLineas>& L = TEXTOS_MODELO.Lineas;
  L.fill(std::string(kLargoLinea, ' '));
  std::vector<std::string> lines;
  const std::string_view kind = core::trimmed(tipo);
  const input::Unidades& u = input::UNIDADES;
  const AtribDibujo& a = ATRIB_DIBUJO;

  // Kept apart from the others because it owns slot 0 even when empty; the rest are packed without
  // gaps from slot 1.
  const std::string first = linea_estado();
  lines.push_back(linea_no_lineal());
  if (kind == "GEOM") {
    lines.push_back(std::string("Geometría ("_l1) + unidad(u.LONGITUD) + ")");
  } else if (kind == "MATE") {
    const int p = std::max(1, a.PropiedadMaterial);
    // The material labels follow the sixteen of the sections: property 1 takes index 16 and
    // property 6 index 21. Properties 7 and 8 are held at 21 as well, so the three admissible
    // stresses share one label.
    lines.push_back(con_unidad(nombre(kPropiedadesMaterial, p), u.PROPIEDADES[static_cast<std::size_t>(std::min(16 + p, 22) - 1)]));
  } else if (kind == "PROP") {
    const int p = std::max(1, a.PropiedadSeccion);
    // The limit of 22 guards the index into the labels; the names end at 16, after which nombre
    // gives an empty one.
    lines.push_back(con_unidad(nombre(kPropiedadesSeccion, p), u.PROPIEDADES[static_cast<std::size_t>(std::min(p, 22) - 1)]));
  }
  const int s = a.EstadoCarga;
  const core::TamModelo& t = core::TAMMODELO;
  // Envelopes get no line of applied loads: with 4 simple and 3 combined states, state 8 is past
  // the limit.
  if (a.Cargas != 0 && s >= 1 && s <= t.NumEstadosSimples + t.NumEstadosCombinados)
    lines.push_back("Cargas aplicadas (" + unidad(u.FUERZA) + ", " + unidad(u.LONGITUD) + ", " + unidad(u.MOMENTO) + ")");
  std::string result;
  if (!linea_resultado(kind, result)) {
    core::AVISOS_T("SEGUIR", "En TextoInfoModel");
    core::STATUS = 1;
    return;
  }
  lines.push_back(result);
  // The factor is shown by its whole part, so 12.8 reads 12; at 0, the undeformed model, the line
  // is left out.
  if (TIPO_RESUL.FactorDeformada > 0)
    lines.push_back(core::fmt("('Factor de amplificación de desplazamientos: ',I4)"_l1,
                              {static_cast<int>(TIPO_RESUL.FactorDeformada)}));

  L[0] = core::padded(first, kLargoLinea);
  // Empty lines are passed over without using a slot, which TextoVentanaModelo relies on when it
  // stops at the first blank one.
  std::size_t next = 1;
  for (const std::string& l : lines)
    if (!l.empty() && next < L.size()) L[next++] = core::padded(l, kLargoLinea);
}

// Places the two letters by their pixel height and leaves in AltoRotulo the height taken at the
// top of the window.
void RotuloModelo() {
  const Superpuesto frame;
  AreaModelo& m = AREA_MODELO;
  const float H = m.y1 - m.y0;
  if (H <= 0) return;
  // The font size is a share of the area's height, so the letters keep 33 pixels in any window:
  // for H = 660, s is 0.05 and s * H is 33 again. That is why a height of 0 has to return before
  // this line.
  const float s = kAltoRotulo / H;
  VtM_creaFuente(kFuenteRotulo, kColorLetra1, 3, 4, 0.0f, s, 0.5f);
  // With s * H = 33 the first letter starts 24.75 pixels from the right edge and 28.05 below the
  // top; the second follows 19.8 pixels further right.
  const float x = m.x1 - 1.5f * 0.5f * s * H, y = m.y1 - 0.85f * s * H;
  VtM_texto2D(x, y, kLetra1);
  PRIMITIVAS.ColorTexto = kColorLetra2;
  VtM_texto2D(x + 1.2f * 0.5f * s * H, y, kLetra2);
  m.AltoRotulo = 1.75f * s * H;
}

void TextoVentanaModelo() {
  AreaModelo& m = AREA_MODELO;
  const float H = m.y1 - m.y0;
  // Tested before the 2-D frame is set up, so an area without height changes no drawing state and
  // is not divided by below.
  if (H <= 0) return;
  const Superpuesto frame;
  VtM_creaFuente(3, ATRIB_DIBUJO.ColorTextoInfo, 1, 4, 0.0f, kAltoTexto / H, kAspectoTexto);
  TextoInfoModel(MODELO_GRAFICO.TipoEfectivo);
  // The frame object puts the matrices back on this return; the title and AltoTextos keep their
  // earlier values.
  if (core::STATUS != 0) return;
  const std::array<std::string, kLineas>& L = TEXTOS_MODELO.Lineas;
  const std::vector<int> windows = VentanasModelo();
  if (!windows.empty()) {
    const int h = windows.front();
    platform::set_window_title(h, "Modelo (v" + numero("(I2)", h) + ") - " + std::string(core::trimmed(L[0])));
  }
  const float x = m.x0 + kAltoTexto * kAspectoTexto;
  float y = m.y1 - kAltoTexto;
  for (int i = 1; i < kLineas; ++i) {
    const std::string_view line = core::trimmed(L[static_cast<std::size_t>(i)]);
    // The lines are packed from slot 1, so the first blank one ends the text.
    if (line.empty()) break;
    VtM_texto2D(x, y, line);
    y -= kInterlinea;
  }
  // Height taken by the text, measured from the top: three lines leave y at 69 below the top, and
  // 7.5 of margin makes 76.5.
  m.AltoTextos = m.y1 - y + 7.5f;
}

void MallaPuntos() {
  const ModeloGrafico& g = MODELO_GRAFICO;
  if (ATRIB_DIBUJO.MallaPuntos == 0) return;
  // The grid is for models flat in at least one direction; a box with three positive sides gets
  // none.
  if (g.Lados[0] > 0 && g.Lados[1] > 0 && g.Lados[2] > 0) return;
  // The spacing: a unit of the length unit, no more than a tenth of any
  // side of the box, and widened to keep at most kMaxPasosMalla spacings
  // along the largest side.
  const std::string_view unit = core::trimmed(input::UNIDADES.LONGITUD);
  // One metre written in the model's length unit; a label other than these three gives 1.0.
  double spacing = unit == "cm" ? 100.0 : unit == "mm" ? 1000.0 : unit == "in" ? 39.37 : 1.0;
  // Sides of 0 are passed over, since a tenth of them would bring the spacing to 0 and the
  // divisions below need it positive.
  for (double d : g.Lados)
    if (d > 0 && d / 10 < spacing) spacing = d / 10;
  // Reads the spacing by reference, so it has to be called again after each change of it.
  auto steps = [&] {
    int c = 0;
    for (double d : g.Lados) c = std::max(c, static_cast<int>(d / spacing));
    return c;
  };
  // Sides of 100 and 4 give a spacing of 0.4 and about 250 steps; the rounded-up ratio 3 widens it
  // to 1.2, which leaves 83.
  if (steps() > kMaxPasosMalla) spacing *= std::ceil(static_cast<double>(steps()) / kMaxPasosMalla);
  const int c = steps();
  std::array<int, 3> count{};
  std::array<double, 3> start{};
  for (std::size_t i = 0; i < 3; ++i) {
    // Directions that are spread share one count, taken from the largest side, so the grid reaches
    // well beyond the box. A side shorter than the spacing gets a single row. A spread side makes
    // c at least 1 and its count at least 4, so a count of 1 surely means a flat direction.
    count[i] = g.Lados[i] >= spacing ? 4 * c : 1;
    // A flat direction stays at the centre of the box; the others start on a multiple of the
    // spacing. With spacing 1, c = 10 and centre 7.3, the 40 points run from -13 to 26.
    start[i] = count[i] == 1 ? g.Centro[i]
                             : std::floor(g.Centro[i] / spacing) * spacing - static_cast<double>(count[i] / 2) * spacing;
  }
  // GL_COMPILE records the points without drawing them; they appear when the list is called.
  // OpenGL does not let one list be opened inside another, so nothing in the loops may start its
  // own.
  glNewList(kListaMalla, GL_COMPILE);
  for (int i = 0; i < count[0]; ++i)
    for (int j = 0; j < count[1]; ++j)
      for (int k = 0; k < count[2]; ++k)
        VtM_punto(kMarcaMalla, core::kGrisO, kTamanoMarca, static_cast<float>(start[0] + i * spacing),
                  static_cast<float>(start[1] + j * spacing), static_cast<float>(start[2] + k * spacing));
  glEndList();
  core::call_hook(core::HOOKS.EscBarraEstado, 3, "TEXTO",
                  core::fmt("('Separación puntos:',F8.3,' ',A)"_l1, {spacing, unit}), 0);
}

}  // namespace view3d
