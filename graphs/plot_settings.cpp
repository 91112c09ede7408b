// The plot orders, their resets and the loading of a plot's curves.
#include "graphs/plot_settings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace graphs {

namespace {

// Holds the single set of plot settings that all plots share, and turns a pool table into the
// curve arrays of one plot. VtF_orden and VtF_reinicio write AJUSTES_FUNCION, and the loading only
// reads it, so orders must come before the load they are meant for. MFUNDI checks the names, makes
// the pool arrays and passes their positions to LFUNDI, which checks each point and fills them.
// Ordinary problems end in a notice and fatal ones in core::ErrorIrrecuperable; both give a
// non-zero result.
void errores(std::initializer_list<core::FmtArg> items) {
  if (core::FICHSES.IFERR > 0) core::write_list(core::FICHSES.IFERR, items);
}

// The length is that of the text sent, its own trailing blanks included, not the padded 80. A text
// of 12 characters gives 12, one of 95 gives 80.
void titulo(std::string& text, int& length, std::string_view given) {
  text = core::padded(given.substr(0, std::min<std::size_t>(given.size(), kLargoTituloF)), kLargoTituloF);
  length = static_cast<int>(std::min<std::size_t>(given.size(), kLargoTituloF));
}

bool si(std::string_view text) { return text.substr(0, 2) == "SI"; }

// A text written into a template from column c (1-based), cut at the template's end.
std::string en_columna(std::string line, std::size_t c, std::string_view what) {
  // Template characters beyond the end of the inserted text stay, so a short name keeps the blanks
  // before the closing bracket. c must be at least 1, since c - 1 is unsigned.
  for (std::size_t i = 0; i < what.size() && c - 1 + i < line.size(); ++i) line[c - 1 + i] = what[i];
  return line;
}

// Follows the specific notice with a general one. The 1 is the result of MFUNDI, so callers can
// return this call directly.
int problemas_cargando() {
  AvisoFuncion("ATENCION", "* ATENCION * Problemas cargando datos", 40);
  return 1;
}

}  // namespace

void AvisoFuncion(std::string_view mode, std::string_view text, int nc) {
  // The line is exactly nc characters, cut or padded, to match the nc announced to AVISOS_C. nc
  // must not be negative, as it is converted to an unsigned size.
  const std::array<std::string, 1> line{core::padded(text.substr(0, std::min<std::size_t>(text.size(), nc)),
                                                     static_cast<std::size_t>(nc))};
  core::AVISOS_C(mode, line, nc, 1);
}

// Also clears the titles and the values derived for the plot being drawn, which VtF_reinicio
// leaves alone.
void IniAjustesFuncion() { AJUSTES_FUNCION = AjustesFuncion{}; }

void VtF_orden(std::string_view order, int ival, std::array<float, 2> r, std::string_view text) {
  AjustesFuncion& a = AJUSTES_FUNCION;
  // Only the first four characters count, and a shorter code is filled with blanks before it is
  // compared.
  const std::string code = core::padded(order.substr(0, std::min<std::size_t>(order.size(), 4)), 4);
  const std::string mode = core::padded(text.substr(0, std::min<std::size_t>(text.size(), 4)), 4);
  // RANX and RANY also switch their mode to "DADO", so a range order undoes an earlier TR_X or
  // TR_Y. To have another mode with a range, the mode order must come second.
  if (code == "ROTU") titulo(a.Rotulo, a.LRotulo, text);
  else if (code == "EJEX") titulo(a.EjeX, a.LEjeX, text);
  else if (code == "EJEY") titulo(a.EjeY, a.LEjeY, text);
  else if (code == "RANX") a.RangoX = r, a.ModoX = "DADO";
  else if (code == "RANY") a.RangoY = r, a.ModoY = "DADO";
  else if (code == "TR_X") a.ModoX = mode;
  else if (code == "TR_Y") a.ModoY = mode;
  else if (code == "INGX") a.PasoPedidoX = r[0];
  else if (code == "INGY") a.PasoPedidoY = r[0];
  else if (code == "PORX") a.FraccionX = r[0];
  else if (code == "PORY") a.FraccionY = r[0];
  else if (code == "EJES") a.Ejes = si(text);
  else if (code == "FUNC") a.Funciones = si(text);
  else if (code == "ETIQ") a.Etiquetas = si(text);
  else if (code == "TTEJ") a.Fuente = ival;
  else if (code == "CTEJ") a.ColorTextos = ival;
  else if (code == "TLEJ") a.TipoLineaEjes = ival;
  else if (code == "CLEJ") a.ColorEjes = ival;
  else if (code == "CLGR") a.ColorRejilla = ival;
  else if (code == "TPFU") a.Marcador = ival;
  else if (code == "CPFU") a.ColorMarcador = ival;
  else if (code == "TCFU") a.Polilinea = ival;
  else if (code == "CLFU") a.ColorLinea = ival;
  else if (code == "TLFU") a.TipoLinea = ival;
  else if (code == "TBFU") a.Barras = ival;
  else if (code == "CBFU") a.ColorBarras = ival;
  else if (code == "CCFU") a.ColorBordeBarras = ival;
  else {
    errores({"*** Error ***"});
    errores({"Orden *", code, "* no definida"});
    core::ErrorIrrecuperable("VtF_orden");
  }
}

// A mode that is none of the three still resets the steps, margins, face and caption colour. "X"
// and "Y" put back the range but not its mode, so the range in use may still come from the earlier
// mode.
void VtF_reinicio(std::string_view mode) {
  AjustesFuncion& a = AJUSTES_FUNCION;
  const std::string_view m = core::trimmed(mode);
  const bool todo = m == "TODO";
  if (todo || m == "X") a.RangoX = {0.0f, 20.0f};
  if (todo || m == "Y") a.RangoY = {0.0f, 10.0f};
  a.PasoPedidoX = a.PasoPedidoY = -1.0f;
  if (todo) {
    a.ModoX = "INIC";
    a.ModoY = "AUTO";
    a.FraccionX = a.FraccionY = 1.0f;
  }
  a.MargenMarcoX = 0.5f;
  a.MargenMarcoY = 0.35f;
  a.MargenAutoX = 0.0f;
  a.MargenAutoY = 0.05f;
  a.Fuente = 5;
  a.ColorTextos = 1;
}

int EtiquetaValor(float y, std::string& label) {
  const float v = std::fabs(y);
  // The decimals shrink as the integer part grows, so that sign, digits and point fit in 8 places.
  // For y = -12.5, v is 12.5 and d is 3: -12.500 takes seven.
  const int d = v < 1.0f ? 5 : v < 10.0f ? 4 : v < 100.0f ? 3 : v < 1000.0f ? 2 : v < 10000.0f ? 1 : 0;
  label = std::string(8, ' ');
  return core::eslir(y, 1, 8, d, label, "D");
}

int LFUNDI(std::span<const float> table, int nf, int nc, std::string_view kind, std::string_view name, float scale,
           std::span<const int> curves, std::span<const int> points, std::string_view abscissa_name,
           std::span<const float> abscissa, const PosicionesCurvas& at, bool labels) {
  const std::string k = core::padded(kind.substr(0, std::min<std::size_t>(kind.size(), 6)), 6);
  const bool varfun = k == "VARFUN";
  if (!varfun && k != "FUNVAR") {
    AvisoFuncion("ATENCION", en_columna("* ATENCION * Tipo de tabla mal (      )", 33, k), 40);
    return 1;
  }
  // MFUNDI makes the same five-character test, so an empty abscissa span arrives here only
  // together with orden true.
  const bool orden = abscissa_name.substr(0, std::min<std::size_t>(abscissa_name.size(), 5)) == "ORDEN";
  const std::size_t npts = points.size(), ncur = curves.size();
  // EPFU and NPFU are not looked up here, because their positions are still 0 when labels are off.
  float* cofu = core::RA(at.cofu);
  std::int32_t* tpfu = core::IA(at.tpfu);
  std::int32_t* cpfu = core::IA(at.cpfu);
  std::int32_t* ipli = core::IA(at.ipli);
  std::int32_t* ibar = core::IA(at.ibar);
  const AjustesFuncion& a = AJUSTES_FUNCION;
  for (std::size_t kc = 0; kc < ncur; ++kc) {
    const int c = curves[kc];
    // The colour follows the place in the curve list, not the curve number. The seventh curve (kc
    // = 6) takes the first colour again.
    const int paleta = kPaletaCurvas[kc % kPaletaCurvas.size()];
    // The strides of 3 here and 6 below must match the first dimensions MFUNDI gives IPLI and
    // IBAR.
    std::int32_t* li = ipli + 3 * kc;
    li[0] = a.Polilinea;
    li[1] = a.ColorLinea < 0 ? paleta : a.ColorLinea;
    li[2] = a.TipoLinea;
    std::int32_t* ba = ibar + 6 * kc;
    ba[0] = a.Barras;
    ba[1] = a.TipoLinea;
    ba[2] = a.ColorBordeBarras;
    ba[3] = 1;
    ba[4] = 1;
    ba[5] = a.ColorBarras;
    for (std::size_t j = 0; j < npts; ++j) {
      const int p = points[j];
      // Points and curves are 1-based. The check comes before the cell is computed, and a failure
      // leaves the points already loaded in place.
      const bool inside = varfun ? (p >= 1 && p <= nf && c >= 1 && c <= nc) : (c >= 1 && c <= nf && p >= 1 && p <= nc);
      if (!inside) {
        errores({"**ERROR**"});
        errores({"  Dimensiones de ", core::trimmed(name), " mal"});
        errores({"  nftabla=", nf, " nctabla=", nc});
        if (varfun) {
          errores({"  kpu=", p, " kfu=", c});
          errores({"(comprobacion 1 *", k, "*)"});
        } else {
          errores({"  kfu=", c, " kpu=", p});
          errores({"(comprobacion 2 *", k, "*)"});
        }
        core::ErrorIrrecuperable("LFUNDI");
        return 2;
      }
      // Only the upper end needs a test, since the check above has already ensured p >= 1.
      if (!orden && static_cast<std::size_t>(p) > abscissa.size()) {
        errores({"**ERROR**"});
        errores({"  Dimensiones de ", core::trimmed(abscissa_name), " mal"});
        errores({"  kpu=", p, " dimension=", static_cast<int>(abscissa.size())});
        core::ErrorIrrecuperable("LFUNDI");
        return 2;
      }
      // The table is stored by columns. With nf = 10, point 3 of curve 2 in a VARFUN table is cell
      // 2 + 1 * 10 = 12.
      const std::size_t cell = varfun ? static_cast<std::size_t>(p - 1) + static_cast<std::size_t>(c - 1) * nf
                                      : static_cast<std::size_t>(c - 1) + static_cast<std::size_t>(p - 1) * nf;
      const float y = table[cell] * scale;
      // Each curve holds its npts x values, then its npts y values. With npts = 5, the second
      // curve has x from 10 and y from 15.
      float* point = cofu + kc * 2 * npts;
      // With "ORDEN", x is the place in the list, not the point number: points 4 and 7 get x = 1
      // and 2. The scale applies to y alone.
      point[j] = orden ? static_cast<float>(j + 1) : abscissa[static_cast<std::size_t>(p - 1)];
      point[npts + j] = y;
      tpfu[kc * npts + j] = a.Marcador;
      cpfu[kc * npts + j] = a.ColorMarcador < 0 ? paleta : a.ColorMarcador;
      if (labels) {
        std::string label;
        if (EtiquetaValor(y, label) != 0) {
          core::ErrorIrrecuperable("LFUNDI");
          return 2;
        }
        std::copy_n(label.data(), 8, core::CHA8(at.epfu) + 8 * (kc * npts + j));
        // NPFU goes from point number to place in the list: point 7 listed third stores 3 in row
        // 7. If a number is repeated, its last place stays.
        core::IA(at.npfu)[static_cast<std::size_t>(p - 1) + kc * static_cast<std::size_t>(at.maxp)] =
            static_cast<std::int32_t>(j + 1);
      }
    }
  }
  return 0;
}

int MFUNDI(std::string_view table, std::string_view kind, int ncur, std::span<const int> curves, int npts,
           std::span<const int> points, std::string_view abscissa, float scale) {
  const auto fatal = [] {
    core::ErrorIrrecuperable("MFUNDI");
    return 1;
  };
  const AjustesFuncion& a = AJUSTES_FUNCION;
  int flag = 0;
  // Both names are looked up before any array is made, so a missing table or abscissa leaves
  // nothing created.
  if (core::EXISTE(table, flag) != 0) return fatal();
  if (flag == 0) {
    AvisoFuncion("ATENCION", "* ATENCION * No hay funcion (" + std::string(core::trimmed(table)), 40);
    return problemas_cargando();
  }
  const bool orden = abscissa.substr(0, std::min<std::size_t>(abscissa.size(), 5)) == "ORDEN";
  if (!orden) {
    if (core::EXISTE(abscissa, flag) != 0) return fatal();
    if (flag == 0) {
      AvisoFuncion("ATENCION", "* ATENCION * No hay abcisa (" + std::string(core::trimmed(abscissa)), 40);
      return problemas_cargando();
    }
  }
  // The counts are held within the lists: ncur = 5 with a list of 3 loads 3 curves, and a negative
  // count loads none.
  curves = curves.first(static_cast<std::size_t>(std::clamp<int>(ncur, 0, static_cast<int>(curves.size()))));
  points = points.first(static_cast<std::size_t>(std::clamp<int>(npts, 0, static_cast<int>(points.size()))));
  // Dimensions are at least 1 even for empty lists, so the arrays are still requested with a
  // positive size while LFUNDI loops over nothing.
  const int nc = std::max<int>(1, static_cast<int>(curves.size()));
  const int np = std::max<int>(1, static_cast<int>(points.size()));

  PosicionesCurvas at;
  at.maxp = 1;
  for (int p : points) at.maxp = std::max(at.maxp, p);
  int cx = 0, cy = 0;
  if (core::CREA_C("COFU", "R", np, 2, nc, at.cofu) != 0 || core::CREA_C("TPFU", "E", np, nc, 1, at.tpfu) != 0 ||
      core::CREA_C("CPFU", "E", np, nc, 1, at.cpfu) != 0)
    return fatal();
  // NPFU is made clear: a point number missing from the list keeps the
  // place 0, which the labels pass over.
  if (a.Etiquetas && (core::CREA_C("EPFU", "A8", np, 1, nc, at.epfu) != 0 ||
                      core::CREA_C("NPFU", "E", at.maxp, nc, 1, at.npfu) != 0 || core::LIMPIA("NPFU") != 0))
    return fatal();
  // CXPC and CYPC are only created here. Their positions are not passed to LFUNDI, which leaves
  // them unfilled.
  if (core::CREA_C("IPLI", "E", 3, nc, 1, at.ipli) != 0 || core::CREA_C("IBAR", "E", 6, nc, 1, at.ibar) != 0 ||
      core::CREA_C("CXPC", "R", np, nc, 1, cx) != 0 || core::CREA_C("CYPC", "R", np, nc, 1, cy) != 0)
    return fatal();

  int nf = 0, ncols = 0, nlay = 0, length = 0, pos = 0;
  std::string type;
  if (core::TAMANO(table, nf, ncols, nlay, type, length) != 0) return fatal();
  // The elements are read as float below, so a table of another type must stop here.
  if (type.empty() || type[0] != 'R') {
    AvisoFuncion("ATENCION", en_columna("* ATENCION * Funcion (        ) no real", 23, core::trimmed(table)), 40);
    return problemas_cargando();
  }
  if (core::BUSCA(table, pos) != 0) return fatal();
  const std::span<const float> values(core::RA(pos), static_cast<std::size_t>(nf) * ncols * nlay);
  std::span<const float> xs;
  if (!orden) {
    int xf = 0, xc = 0, xp = 0, xl = 0, xpos = 0;
    std::string xtype;
    if (core::TAMANO(abscissa, xf, xc, xp, xtype, xl) != 0) return fatal();
    if (xtype.empty() || xtype[0] != 'R') {
      AvisoFuncion("ATENCION", en_columna("* ATENCION * Abcisa (        ) no real", 22, core::trimmed(abscissa)), 40);
      return problemas_cargando();
    }
    if (core::BUSCA(abscissa, xpos) != 0) return fatal();
    xs = std::span<const float>(core::RA(xpos), static_cast<std::size_t>(xf) * xc * xp);
  }
  // Layers count as further columns: a 10 x 4 x 2 table is read as 10 rows by 8 columns. Result 1
  // adds the general notice, while 2 has already been reported as fatal and becomes 1.
  const int rc = LFUNDI(values, nf, ncols * nlay, kind, table, scale, curves, points, abscissa, xs, at, a.Etiquetas);
  if (rc == 1) return problemas_cargando();
  return rc == 0 ? 0 : 1;
}

}  // namespace graphs
