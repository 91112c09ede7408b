// The drawing of the drawing model into the current display list: the
// polygons, iso-lines, points and lines, with the OpenGL names of the
// picking.
#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/colors.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"
#include "model_input/line_grammar.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/layers.hpp"
#include "view3d/view_state.hpp"
#include "view3d/views.hpp"

namespace view3d {

using namespace core::literals;

namespace {

// With 12000 polygons the progress text and the message hook run at polygons 5000 and 10000, which
// is also where a stop is noticed.
constexpr int kPasoBomba = 5000;
// The share of the way to its centre that each polygon vertex is moved: a vertex 10 units from the
// centre ends 9 units from it.
constexpr float kImplosion = 0.1f;

// An array of the drawing model as dimodel reads it.
template <class T>
struct Vista {
  // Borrowed from the pool and never freed here; the view is good only while that array stays
  // where it was found.
  const T* v = nullptr;
  int nf = 0, nc = 0;
  // Indices are 1-based with the first fastest, so with nf = 4 the element (2, 3) is v[1 + 2 * 4]
  // = v[9]. The caller keeps i and j in range.
  T operator()(int i, int j = 1) const { return v[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * nf]; }
};

bool exists(std::string_view name) { return core::EXISTE_L(name); }

// Gives false, with out untouched, when the size or the position cannot be had. A third dimension
// is folded into the columns: (i, j, k) is read as column j + (k - 1) * nc. The accessor passed in
// must match the stored type, since the type text is read but not compared.
template <class T>
bool find(std::string_view name, Vista<T>& out, T* (*view)(std::int64_t)) {
  int nf = 0, nc = 0, np = 0, len = 0, pos = 0;
  std::string type;
  if (core::TAMANO(name, nf, nc, np, type, len) != 0 || core::BUSCA(name, pos) != 0) return false;
  out.v = view(pos);
  out.nf = nf;
  out.nc = nc * np;
  return true;
}

void status(std::string_view text) { core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO", text, 0); }

// Views of one drawing's arrays, filled once by mDiModel and then only read. VALI and VAPO are
// optional: their flags must be tested before the views are used, as an unfilled view has a null
// pointer.
struct Arrays {
  Vista<float> CPUN, IEPU, IELI, VALI, VAPO;
  Vista<std::int32_t> NUPU, ITPU, ICPU, LINS, ITLI, ICLI, IPOL, INPO, ICPO;
  bool lines = false, polygons = false, vali = false, vapo = false;
};

// Polygon vertex k (0-based, perimeter order) of polygon i: its point.
int vertex_point(const Arrays& a, int i, int k) { return a.IPOL.v[a.INPO(i, 2) - 1 + k]; }

// p is a row of CPUN, not a node number; each_point shows how a node number is turned into its
// row.
Vertice point_xyz(const Arrays& a, int p) { return {a.CPUN(p, 1), a.CPUN(p, 2), a.CPUN(p, 3)}; }

// The element number of polygon i, from its text in EPOL.
int polygon_element(int i) {
  int nf = 0, nc = 0, np = 0, len = 0, pos = 0;
  std::string type;
  // Without EPOL, or past its last row, the polygon gets name 0. The text is a fixed 8 characters
  // with no terminator, hence the sized string before atoi, which also gives 0 for text that does
  // not start with a number.
  if (core::TAMANO("EPOL", nf, nc, np, type, len) != 0 || i > nf || core::BUSCA("EPOL", pos) != 0) return 0;
  return std::atoi(std::string(core::CHA8(pos + i - 1), 8).c_str());
}

// INPO gives each polygon its vertex count (column 1) and the 1-based place of its first vertex in
// IPOL (column 2): with 9 there, vertex 0 is read from IPOL.v[8]. Outlines come first, then the
// filled polygons, then the iso-lines.
void draw_polygons(Arrays& a, bool geometry) {
  const AtribDibujo& at = ATRIB_DIBUJO;
  const Interaccion& in = INTERACCION;
  const int np = a.INPO.nf;
  // Each polygon is picked by its element's number, and anywhere inside
  // it: a pick fills the polygons whatever the drawing mode.
  const bool named = in.NombresElementos != 0 && core::same_text(input::ParamsCP.IDPU, "TOEF");
  // Switches to solid mode while picking and restores the four mode switches in the destructor, so
  // that the early return on a stop below also puts them back.
  struct Relleno {
    Interaccion& m = INTERACCION;
    std::array<int, 4> saved{m.ModeloSolido, m.ModeloAlambrico, m.ModeloPuntos, m.ModeloLineal};
    bool on = m.RenderSeleccion != 0;
    Relleno() {
      if (!on) return;
      m.ModeloSolido = 1;
      m.ModeloAlambrico = m.ModeloPuntos = m.ModeloLineal = 0;
    }
    ~Relleno() {
      if (!on) return;
      m.ModeloSolido = saved[0];
      m.ModeloAlambrico = saved[1];
      m.ModeloPuntos = saved[2];
      m.ModeloLineal = saved[3];
    }
  } fill;
  const bool values = a.vapo && !geometry;
  // The outlines follow every vertex of INPO at its model position; the vertex cut and the
  // shrinking further down touch only the fill.
  if (at.SolidoBordes != 0) {
    color_gl(at.ColoresCapas[3]);
    for (int i = 1; i <= np; ++i) {
      glBegin(GL_LINE_LOOP);
      for (int k = 0; k < a.INPO(i, 1); ++k) glVertex3fv(point_xyz(a, vertex_point(a, i, k)).data());
      glEnd();
    }
  }
  std::vector<Vertice> v;
  std::vector<int> colours;
  std::vector<float> vals;
  for (int i = 1; i <= np; ++i) {
    if (i % kPasoBomba == 0) {
      status(core::fmt("('Dibujo polígonos. kpol:',I8,'/',I8)"_l1, {i, np}));
      core::call_hook(core::HOOKS.ProcesarMensaje);
      // Leaves the remaining polygons and the iso-lines undrawn; mDiModel tests STATUS again and
      // ends the drawing.
      if (core::STATUS != 0) return;
    }
    int n = a.INPO(i, 1);
    // Only the leading vertices are filled for these two counts: the first 8 of 20 and the first 4
    // of 16. Any other count is used whole.
    if (n == 20) n = 8;
    else if (n == 16) n = 4;
    v.assign(static_cast<std::size_t>(n), {});
    colours.assign(static_cast<std::size_t>(n), 0);
    vals.assign(static_cast<std::size_t>(n), 0.0f);
    for (int k = 0; k < n; ++k) {
      const int p = vertex_point(a, i, k);
      v[static_cast<std::size_t>(k)] = point_xyz(a, p);
      // Displacements colour the vertices by their nodes' points.
      if (core::same_text(MODELO_GRAFICO.TipoEfectivo, "DESP")) colours[static_cast<std::size_t>(k)] = a.ICPU(p);
      else if (geometry) colours[static_cast<std::size_t>(k)] = core::kElemento;
      else colours[static_cast<std::size_t>(k)] = a.ICPO(i, k + 1);
      if (values) vals[static_cast<std::size_t>(k)] = a.VAPO(i, k + 1);
    }
    // The centre is the mean of the vertices kept. Along one axis, corners at 0 and 10 have their
    // centre at 5 and move to 0.5 and 9.5. Only the copies in v move, so neighbours sharing the
    // points are not affected.
    if (at.Implosion != 0 && n > 0) {
      Vertice c{0, 0, 0};
      for (const Vertice& q : v)
        for (int j = 0; j < 3; ++j) c[static_cast<std::size_t>(j)] += q[static_cast<std::size_t>(j)] / static_cast<float>(n);
      for (Vertice& q : v)
        for (int j = 0; j < 3; ++j) q[static_cast<std::size_t>(j)] += kImplosion * (c[static_cast<std::size_t>(j)] - q[static_cast<std::size_t>(j)]);
    }
    // The name must be loaded before the polygon's drawing starts, because OpenGL refuses
    // glLoadName between glBegin and glEnd.
    if (named) glLoadName(static_cast<GLuint>(polygon_element(i)));
    // Bands need a value at each vertex; displacements are drawn from the vertex colours even when
    // VAPO is there.
    if (values && !core::same_text(MODELO_GRAFICO.TipoEfectivo, "DESP"))
      VtM_poligonoBandas(vals, v, false, "");
    else
      VtM_poligono(colours, v, false, "");
  }
  status("Fin dibujo polígonos"_l1);
  if (ISOLINEAS_VISTA.Activas != 0) {
    status("Dibujo isolíneas ..."_l1);
    VtM_isolineas(ISOLINEAS_VISTA.Referencia, ISOLINEAS_VISTA.Nivel,
                  at.PaletaGrises != 0 ? core::kNegro : core::kAzulO, 1.0f);
    status("Fin Dibujo isolíneas"_l1);
  }
  (void)in;
}

// Every point's glyph and supports.
void each_point(const Arrays& a, bool general) {
  const Interaccion& in = INTERACCION;
  const int n = a.NUPU.nf;
  // Outside the general model the row number k stands in for the node number, and neither picking
  // names nor highlighting apply.
  if (!general) {
    for (int k = 1; k <= n; ++k)
      SimbolosPuntos(k, a.ITPU(k), a.ICPU(k), a.IEPU(k), a.CPUN(k, 1), a.CPUN(k, 2), a.CPUN(k, 3));
    return;
  }
  // Node number -> point, from the points themselves: every node, also one
  // numbered beyond the count of nodes, finds its point at once.
  int largest = 0;
  for (int k = 1; k <= n; ++k) largest = std::max(largest, a.NUPU(k));
  // Indexed directly by node number, with entry 0 unused, so its size follows the largest number
  // and not the count of points. A 0 marks a number without a point; if two points carry the same
  // number, the later one is kept.
  std::vector<int> point(static_cast<std::size_t>(largest) + 1, 0);
  for (int k = 1; k <= n; ++k)
    if (a.NUPU(k) > 0) point[static_cast<std::size_t>(a.NUPU(k))] = k;
  // Added to node names to keep them apart from element names, which are loaded unshifted: with
  // MaxBarras = 1000, node 7 is picked as 1007.
  const int offset = model_input::CAPMODELO.MaxBarras;
  const AtribDibujo& at = ATRIB_DIBUJO;
  for (int node = 1; node <= largest; ++node) {
    const int k = point[static_cast<std::size_t>(node)];
    if (k == 0) continue;
    const bool selected = NudoSeleccionado(node, "Seleccion");
    const bool shown = NudoSeleccionado(node, "Mostrado");
    if (in.NombresNudos != 0) glLoadName(static_cast<GLuint>(node + offset));
    if (!selected && !shown) {
      SimbolosPuntos(node, a.ITPU(k), a.ICPU(k), a.IEPU(k), a.CPUN(k, 1), a.CPUN(k, 2), a.CPUN(k, 3));
      continue;
    }
    Interaccion& mode = INTERACCION;
    // The solid mode is forced for this one glyph and put back at once, so the points that follow
    // are drawn in the mode the view has set. A node both selected and shown takes the selection
    // colour.
    const std::array<int, 4> saved{mode.ModeloSolido, mode.ModeloAlambrico, mode.ModeloPuntos, mode.ModeloLineal};
    mode.ModeloSolido = 1;
    mode.ModeloAlambrico = mode.ModeloPuntos = mode.ModeloLineal = 0;
    SimbolosPuntos(node, 2500, selected ? at.ColoresCapas[1] : at.ColoresCapas[2], a.IEPU(k), a.CPUN(k, 1),
                   a.CPUN(k, 2), a.CPUN(k, 3));
    mode.ModeloSolido = saved[0];
    mode.ModeloAlambrico = saved[1];
    mode.ModeloPuntos = saved[2];
    mode.ModeloLineal = saved[3];
  }
}

// The points, with their supports drawn together after them.
void draw_points(const Arrays& a, bool general) {
  // each_point must stay between these two calls. Its early return for the non-general case comes
  // back here, so the batch is closed on that path too.
  EmpiezaLoteApoyos();
  each_point(a, general);
  DibujaLoteApoyos();
}

// Each line becomes either a body through RepElems3D or a plain line, which may be batched. LINS
// holds the two end points (rows of CPUN) in columns 1 and 2 and the element number in column 3.
void draw_lines(const Arrays& a, bool general, bool undeformed_pass) {
  const Interaccion& in = INTERACCION;
  const AtribDibujo& at = ATRIB_DIBUJO;
  const int m = a.LINS.nf;
  const float factor = static_cast<float>(at.FactorLineas);
  // While a diagram is on, the ordinary plain lines are left out, except for picking and for the
  // result kinds of segment_kind; highlighted and undeformed lines are still drawn.
  const bool any_diagram = at.DiagColores != 0 || at.DiagSolido != 0 || at.DiagLineal != 0;
  const std::string_view kind = core::trimmed(MODELO_GRAFICO.TipoEfectivo);
  const bool segment_kind = kind == "REST" || kind == "REAC" || kind == "PROP" || kind == "FUNU" || kind == "GEOM";
  const bool solids = in.ModeloAlambrico != 0 || in.ModeloSolido != 0 || in.ModeloPuntos != 0;
  // The plain lines of the members go in one batch while nothing else is
  // drawn between them (no picking names, no member axes).
  const bool batch = !(general && in.NombresElementos != 0) && at.EjesElementos == 0;
  LoteSegmentos lote;
  // The count is held at 0 or more because a negative one would turn into a huge size.
  if (batch) lote.reserva(static_cast<std::size_t>(std::max(m, 0)));
  for (int j = 1; j <= m; ++j) {
    const int e = a.LINS(j, 3);
    const bool selected = general && ElemSeleccionado(e, "Seleccion");
    const bool shown = general && ElemSeleccionado(e, "Mostrado");
    if (general && in.NombresElementos != 0) glLoadName(static_cast<GLuint>(e));
    const int p1 = a.LINS(j, 1), p2 = a.LINS(j, 2);
    const Vertice v1 = point_xyz(a, p1), v2 = point_xyz(a, p2);
    const int line_kind = a.ITLI(j);
    // Kinds 10 and above are bodies in any mode. In the general model, kind 1 is a body when
    // solid, wire or point mode is on and a plain line otherwise, while kinds 2, 3 and 4 stay
    // plain lines.
    if ((general && line_kind != 2 && line_kind != 3 && line_kind != 4 && solids) || line_kind >= 10) {
      // Draws the lines waiting in the batch first, so that they keep their place in the order
      // before this body.
      lote.dibuja();
      std::array<int, 2> c{a.ICLI(j, 1), a.ICLI(j, 2)};
      if (core::same_text(kind, "DESP")) c = {a.ICPU(p1), a.ICPU(p2)};
      std::array<float, 2> val{a.vali ? a.VALI(j, 1) : 0.0f, a.vali ? a.VALI(j, 2) : 0.0f};
      if (selected || shown) {
        // Highlighting replaces both end colours and clears the end values, so the body is not
        // given the result of a highlighted member.
        const int s = selected ? at.ColoresCapas[1] : at.ColoresCapas[2];
        c = {s, s};
        val = {0, 0};
      }
      int error = 0;
      // Kinds 10 and above are identified by their line number j, the others by their element
      // number.
      RepElems3D(line_kind >= 10 ? j : e, v1, v2, line_kind, a.IELI(j), c, val, error);
      if (error != 0 || core::STATUS != 0) {
        if (line_kind >= 10) {
          core::AVISOS_T("SEGUIR", "Error en dibujo del modelo (dimodel-Líneas 1"_l1);
        } else {
          const std::array<std::string, 3> lines{std::string("Error dimodel-Líneas 1"_l1),
                                                 std::string("Error en dibujo del modelo (DiModel-Líneas 1)"_l1),
                                                 core::fmt("('   Linea: ',I4)", {j})};
          core::AVISOS("SEGUIR", lines, 80, 3);
        }
        // A member that could not be drawn is skipped; a stop or a failure
        // of the pass ends it.
        if (core::STATUS != 0) return;
        continue;
      }
      if (line_kind < 10) EjesElementos(e);
      continue;
    }
    // Tested before the highlighting, so a plain line in the undeformed pass keeps the layer
    // colour even when its element is selected.
    if (undeformed_pass) {
      lote.dibuja();
      VtM_linea(2, at.ColoresCapas[0], at.ColoresCapas[0], v1, v2, factor * at.Factores[1]);
    } else if (selected || shown) {
      const int s = selected ? at.ColoresCapas[1] : at.ColoresCapas[2];
      if (batch) lote.linea(s, s, v1, v2, factor * at.Factores[2]);
      else VtM_linea(1, s, s, v1, v2, factor * at.Factores[2]);
    } else if (!any_diagram || in.RenderSeleccion != 0 || segment_kind) {
      const int c = line_kind == 3 ? at.ColoresCapas[0] : core::kElemento;
      if (batch) lote.linea(c, c, v1, v2, factor * at.Factores[0]);
      else VtM_linea(1, c, c, v1, v2, factor * at.Factores[0]);
    }
    // Reached by plain lines only, as bodies ask for their axes above. Batching is off while the
    // axes switch is on, so no axes are drawn between lines still waiting.
    EjesElementos(e);
  }
}

// The face groups of the built-in drawings (INPE, ICPE: group, face,
// vertex), each group drawn as its table of faces.
void draw_faces(const Arrays& a) {
  // These groups are optional: a model without either array simply has no faces to draw.
  if (!exists("INPE") || !exists("ICPE")) return;
  Vista<std::int32_t> inpe, icpe;
  int g = 0, f = 0, v = 0;
  {
    int nf = 0, nc = 0, np = 0, len = 0;
    std::string type;
    if (core::TAMANO("INPE", nf, nc, np, type, len) != 0 || !find("INPE", inpe, core::IA) ||
        !find("ICPE", icpe, core::IA)) {
      core::ErrorIrrecuperable("mDiModel");
      return;
    }
    // The three dimensions of INPE are groups, faces per group and vertices per face. They are
    // taken from TAMANO because the view has already folded the last two into its columns.
    g = nf;
    f = nc;
    v = np;
  }
  // Both arrays are read with the same indices below, so ICPE must have the shape of INPE;
  // otherwise no face is drawn.
  if (icpe.nf != g || icpe.nc != f * v) return;
  std::vector<int> table(static_cast<std::size_t>(f) * static_cast<std::size_t>(v));
  std::vector<int> colours(table.size());
  const int points = a.CPUN.nf;
  const std::span<const float> xyz(a.CPUN.v, static_cast<std::size_t>(points) * 3);
  for (int group = 1; group <= g; ++group) {
    for (int face = 1; face <= f; ++face)
      for (int k = 1; k <= v; ++k) {
        // The table is 0-based with the face running fastest. With f = 6, vertex 3 of face 2 goes
        // to entry 1 + 2 * 6 = 13 and comes from column 2 + 2 * 6 = 14. Every entry is rewritten
        // for each group, so one table serves them all.
        const auto at = static_cast<std::size_t>(face - 1) + static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(f);
        const int column = face + (k - 1) * f;
        table[at] = inpe(group, column);
        colours[at] = icpe(group, column);
      }
    RepCarasPoligonos(points, f, v, xyz, table, colours);
  }
}

}  // namespace

// Checks and finds the arrays before any drawing, then draws polygons, points, lines and face
// groups in that order into the list being compiled. Failure is reported through STATUS or
// ErrorIrrecuperable, and a STATUS set by the polygons or lines stops what follows them.
void mDiModel() {
  if (!exists("CPUN")) {
    core::AVISOS_T("ATENCION_NoA", "No hay puntos en el modelo");
    core::STATUS = 1;
    return;
  }
  Arrays a;
  a.lines = exists("LINS");
  a.polygons = exists("IPOL");
  // Points alone are not a drawable model: this ends with STATUS 1 and, unlike the other checks,
  // without a notice.
  if (!a.lines && !a.polygons) {
    core::STATUS = 1;
    return;
  }
  if (a.polygons && !exists("INPO")) {
    core::AVISOS_T("ATENCION_NoA", "No hay polígonos en el modelo"_l1);
    core::STATUS = 1;
    return;
  }
  bool ok = find("CPUN", a.CPUN, core::RA) && find("NUPU", a.NUPU, core::IA) && find("ITPU", a.ITPU, core::IA) &&
            find("ICPU", a.ICPU, core::IA) && find("IEPU", a.IEPU, core::RA);
  if (ok && a.lines)
    ok = find("LINS", a.LINS, core::IA) && find("ITLI", a.ITLI, core::IA) && find("ICLI", a.ICLI, core::IA) &&
         find("IELI", a.IELI, core::RA);
  // The end values are optional, so failing to find them leaves ok as it is and the bodies get
  // zeros.
  if (ok && a.lines && exists("VALI")) a.vali = find("VALI", a.VALI, core::RA);
  if (ok && a.polygons)
    ok = find("IPOL", a.IPOL, core::IA) && find("INPO", a.INPO, core::IA) && find("ICPO", a.ICPO, core::IA);
  if (ok && a.polygons && exists("VAPO")) a.vapo = find("VAPO", a.VAPO, core::RA);
  if (!ok) {
    core::ErrorIrrecuperable("mDiModel");
    return;
  }

  const Interaccion& in = INTERACCION;
  const bool general = core::same_text(input::ParamsCP.IDPU, "TOEF");
  // glLoadName replaces the top of the name stack and is an error on an empty one, so one entry is
  // pushed here for all the later loads. It stays as the name of whatever is drawn before the
  // first load.
  if (in.NombresNudos != 0 || in.NombresElementos != 0) {
    glInitNames();
    glPushName(0xFFFFFFFFu);
  }
  if (a.polygons) {
    draw_polygons(a, core::same_text(TIPO_RESUL.Tipo, "GEOM"));
    if (core::STATUS != 0) return;
  }
  // Picking elements alone leaves out the points, and picking nodes alone leaves out the lines, so
  // the unwanted kind cannot be hit. With both names on, both are drawn and the node offset tells
  // them apart.
  const bool element_pick = in.RenderSeleccion != 0 && in.NombresNudos == 0 && in.NombresElementos != 0;
  const bool node_pick = in.RenderSeleccion != 0 && in.NombresNudos != 0 && in.NombresElementos == 0;
  if (!element_pick) draw_points(a, general);
  if (a.lines && !node_pick) draw_lines(a, general, ATRIB_DIBUJO.Indeformada != 0);
  if (core::STATUS == 0) draw_faces(a);
}

}  // namespace view3d
