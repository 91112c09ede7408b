// The reader of the stepped footing "CIM2" and its echo on the results file.
#include "problems/footing_data.hpp"

#include <cmath>
#include <string_view>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/block_services.hpp"
#include "input/data_line.hpp"
#include "problems/problem_frame.hpp"

namespace problems {

using namespace core::literals;

namespace {

// Reads the design block of a CIM2 footing, checks it, publishes it and echoes it. Datos_Cim2
// finds the block and walks kSecciones in order; each section reader fills a local Datos and
// answers with a Lectura, and the first one that is not Ok ends the reading. PARAMETROS_CIM2 and
// CARGAS_CIM are assigned only after the whole block and its heights have passed, so a refused
// block leaves them unchanged. The echo and the problem's dimensions follow, the latter computed
// from those globals. VariablesCim2 is a separate check of the design variables.
constexpr std::string_view kLector = "Datos_Cim2";
constexpr std::string_view kServicio = "DATOS_CIM2";

// What the block holds, kept apart until the whole block has been read.
struct Datos {
  ParametrosCim2 p;
  CargasCim cargas;
};

// A section of the block: its header and the routine that reads its lines.
struct Seccion {
  std::string_view cabecera;
  // Called once BuscaSeccion has found the header. A reader reports its outcome through the result
  // and leaves the final fatal report to Datos_Cim2.
  Lectura (*leer)(Datos& d);
};

// A line of one word: labelled, or the word alone.
Lectura una_palabra(std::string_view seccion, std::string& word, std::size_t width) {
  LineaParametros l;
  if (!l.lee_sin_etiquetas(1)) return LineaMal(seccion);
  // With two or more items the first is taken as the label and the second as the word; a single
  // item is the word itself.
  word = input::LINEA_DATOS.nitems >= 2 ? l.palabra(2, width) : l.palabra(1, width);
  return Lectura::Ok;
}

Lectura seguidas(std::initializer_list<Lectura> steps) {
  // The list is complete before this loop starts, so all the reads passed in have already run,
  // left to right as a braced list guarantees. The loop merely picks the first result that is not
  // Ok.
  for (Lectura s : steps)
    if (s != Lectura::Ok) return s;
  return Lectura::Ok;
}

Lectura estructura(Datos& d) {
  ParametrosCim2& p = d.p;
  constexpr std::string_view s = ">ESTRUCTURA";
  // Returning at once keeps the next LeeCampos from running after a failed one; the other readers
  // chain their calls the same way, except funcion_objetivo.
  if (const Lectura r = LeeCampos(s, {&p.NPATAS, &p.LADOA0, &p.LADOB0}); r != Lectura::Ok) return r;
  return LeeCampos(s, {&p.X0, &p.Y0, &p.Z0});
}

Lectura geometria(Datos& d) {
  ParametrosCim2& p = d.p;
  constexpr std::string_view s = ">GEOMETRIA DE LA CIMENTACION";
  // Palabra marks a text field and its width, here 8; the bare pointers are numeric fields.
  if (const Lectura r = LeeCampos(s, {Palabra{&p.TIPANC, 8}, &p.LANCMIN}); r != Lectura::Ok) return r;
  if (const Lectura r = LeeCampos(s, {&p.ANGXZ, &p.ANGYZ}); r != Lectura::Ok) return r;
  if (const Lectura r = LeeCampos(s, {&p.HS, &p.HP}); r != Lectura::Ok) return r;
  if (const Lectura r = LeeCampos(s, {&p.RLIXZ, &p.RLSXZ}); r != Lectura::Ok) return r;
  if (const Lectura r = LeeCampos(s, {&p.RLIYZ, &p.RLSYZ}); r != Lectura::Ok) return r;
  return LeeCampos(s, {&p.RBASE});
}

Lectura materiales(Datos& d) { return LeeCampos(">MATERIALES", {&d.p.GAMH}); }

Lectura terreno(Datos& d) {
  ParametrosCim2& p = d.p;
  constexpr std::string_view s = ">TERRENO";
  if (const Lectura r = LeeCampos(s, {Palabra{&p.TIPTER, 8}, &p.GAMT}); r != Lectura::Ok) return r;
  if (const Lectura r = LeeCampos(s, {&p.PADM1, &p.PADM05, &p.PHI}); r != Lectura::Ok) return r;
  return LeeCampos(s, {&p.CCOMPT, &p.CCOMCO, Palabra{&p.LEYCC, 8}});
}

// The refusal of a load state that a CIM2 footing cannot take.
Lectura estado_mal(std::string_view text) {
  core::AVISOS_T("ATENCION_NoA", text);
  // Datos makes Datos_Cim2 add the fatal report of the reader, so the notice above gives the cause
  // and that report ends the reading.
  return Lectura::Datos;
}

Lectura cargas(Datos& d) {
  ParametrosCim2& p = d.p;
  constexpr std::string_view s = ">CARGAS";
  CargasCim& c = d.cargas;
  // The count, labelled or alone.
  LineaParametros l;
  if (!l.lee_sin_etiquetas(1)) return LineaMal(s);
  const input::LineItem& count = input::LINEA_DATOS.item(input::LINEA_DATOS.nitems >= 2 ? 2 : 1);
  // The count has to be written as an integer; a real or a word is refused as a bad line.
  if (!count.kind_is(input::kinds::ENTE)) return LineaMal(s);
  c.NHIP_lectura = count.ival;
  // Checked before the loop because the count bounds the index into CARGAS. Zero is accepted: no
  // rows are read and the section goes straight on to its closing word.
  if (c.NHIP_lectura < 0 || c.NHIP_lectura > kMaxEstadosCarga)
    return estado_mal(core::fmt("(' Número de estados de carga (',I6,') fuera de los límites 0 a ',I2)"_l1,
                                {c.NHIP_lectura, kMaxEstadosCarga}));
  c.NHIP = c.NHIP_lectura;
  for (int k = 0; k < c.NHIP; ++k) {
    LineaParametros row;
    if (!row.lee_sin_etiquetas(6)) return LineaMal(s);
    // One row per state, in the order the echo prints: Fx, Fy, Fz, Mx, My, Mz.
    std::array<double, 6>& f = c.CARGAS[static_cast<std::size_t>(k)];
    for (int j = 0; j < 6; ++j)
      if (!row.numero(j + 1, f[static_cast<std::size_t>(j)])) return LineaMal(s);
    // A footing of this kind turns in one plane at a time.
    const bool xz = f[0] != 0.0 || f[4] != 0.0, yz = f[1] != 0.0 || f[3] != 0.0;
    // Fx or My loads the xz plane, Fy or Mx the yz plane; Fz and Mz count for neither. Fx = 100
    // with My = 50 passes, while Fx = 100 with Mx = 50 is refused. The test is against exact zero,
    // so even a tiny value counts as a load.
    if (xz && yz)
      return estado_mal(core::fmt("(' Estado de carga ',I2,': cargas en los planos xz e yz a la vez,',"
                                  "' no admitido en CIM2')",
                                  {k + 1}));
  }
  // The word for REDUC follows the last row, so it can be read only after exactly NHIP rows have
  // been consumed.
  return una_palabra(s, p.REDUC, 4);
}

Lectura funcion_objetivo(Datos& d) {
  ParametrosCim2& p = d.p;
  constexpr std::string_view s = ">FUNCION OBJETIVO";
  // Both calls run even when the first fails; the first failure is still the one returned.
  return seguidas({LeeCampos(s, {&p.FCOSTE, &p.CUH, &p.CUE}), LeeCampos(s, {&p.CUA, &p.CUC, &p.CUEN})});
}

Lectura restricciones(Datos& d) {
  ParametrosCim2& p = d.p;
  constexpr std::string_view s = ">RESTRICCIONES";
  // Seven pairs, maximum first and minimum second, read in this order. Swapping the pointers of a
  // pair would exchange the two limits without any error here.
  for (auto [mx, mn] : {std::pair{&p.A1MAX, &p.A1MIN}, std::pair{&p.B1MAX, &p.B1MIN}, std::pair{&p.A2MAX, &p.A2MIN},
                        std::pair{&p.B2MAX, &p.B2MIN}, std::pair{&p.R1MAX, &p.R1MIN}, std::pair{&p.R2MAX, &p.R2MIN},
                        std::pair{&p.HMAX, &p.HMIN}})
    if (const Lectura r = LeeCampos(s, {mx, mn}); r != Lectura::Ok) return r;
  return una_palabra(s, p.AGRUP, 4);
}

// The header here finds the section, while each reader repeats it in its own constant for
// LeeCampos and LineaMal; a renamed section has to change in both places. Datos_Cim2 looks for the
// sections in this order.
constexpr Seccion kSecciones[] = {{">ESTRUCTURA", estructura},
                                  {">GEOMETRIA DE LA CIMENTACION", geometria},
                                  {">MATERIALES", materiales},
                                  {">TERRENO", terreno},
                                  {">CARGAS", cargas},
                                  {">FUNCION OBJETIVO", funcion_objetivo},
                                  {">RESTRICCIONES", restricciones}};

// ---- echo ------------------------------------------------------------------------

void eco(const ParametrosCim2& p, const CargasCim& c) {
  const int unit = core::FICHSES.IFSAL;
  // Without a results unit the echo is skipped and the reading still counts as good.
  if (unit <= 0) return;
  int lines = 0;
  core::CABPAG(unit, lines, 0);
  EcoDatos e(unit);
  e.blanco();
  e.texto("Datos Cimentación Escalonada (CIM2)"_l1);
  // The underline matches the 35 characters of the title above.
  e.texto(std::string(35, '*'));
  e.entero("Número de patas de la torre"_l1, p.NPATAS, "I10");
  e.valor("Separación de patas en el plano xz"_l1, p.LADOA0, " m.");
  e.valor("Separación de patas en el plano yz"_l1, p.LADOB0, " m.");
  e.valor("Coordenada x, punto anclaje", p.X0, " m.");
  e.valor("Coordenada y, punto anclaje", p.Y0, " m.");
  e.valor("Coordenada z, punto anclaje", p.Z0, " m.");

  e.blanco();
  e.valor("Altura sobre el terreno", p.HS, " m.");
  e.valor("Altura de la zona piramidal", p.HP, " m.");

  e.blanco();
  e.valor("Recubrimiento lateral inf. plano xz", p.RLIXZ, " m.");
  e.valor("Recubrimiento lateral sup. plano xz", p.RLSXZ, " m.");
  e.valor("Recubrimiento lateral inf. plano yz", p.RLIYZ, " m.");
  e.valor("Recubrimiento lateral sup. plano yz", p.RLSYZ, " m.");
  e.valor("Recubrimiento en la base", p.RBASE, " m.");
  // The echo has its own order: the anchorage is read first in its section but printed after the
  // heights and covers.
  e.palabra("Tipo de anclaje de la torre", p.TIPANC);
  e.valor("Longitud mínima de anclaje"_l1, p.LANCMIN, " m.");
  e.valor("Angulo del anclaje en el plano xz", p.ANGXZ, " rad.");
  e.valor("Angulo del anclaje en el plano yz", p.ANGYZ, " rad.");

  e.blanco();
  e.valor("Peso Específico del hormigón"_l1, p.GAMH, " kp/m3.");

  e.blanco();
  e.palabra("Tipo de terreno", p.TIPTER);
  e.valor("Peso específico del terreno"_l1, p.GAMT, " kp/m3.");
  e.valor("Presión admisible del terreno (1 O 1.5)"_l1, p.PADM1, " kp/m2.");
  e.valor("Presión admisible del terreno (0.5)"_l1, p.PADM05, " kp/m2.");
  e.valor("Angulo de rozamiento del terreno", p.PHI, " rad.");
  // This label takes two lines: plain text first, then the rest of it with the value.
  e.texto("Coeficiente de compresibilidad terreno");
  e.exponente("   a 2 metros de profundidad", p.CCOMPT, " kp/m3.");
  e.texto("Coeficiente de compresibilidad terreno");
  e.exponente("   compactado", p.CCOMCO, " kp/m3.");
  e.palabra("Forma de variación coef. comp. terreno"_l1, p.LEYCC);
  e.blanco();

  e.blanco();
  e.entero("Número de Estados de Carga"_l1, c.NHIP, "I5");
  e.blanco();
  e.texto("Fuerzas (kp) y Momentos (kp*m)");
  e.texto("(Acciones exteriores sobre la cimentación, a nivel cero)"_l1);
  e.blanco();
  e.texto("EC     Fx         Fy         Fz         Mx         My         Mz");
  // A row below takes 2 + 2 + 6 * 11 = 70 columns; the 68 dashes are that width without the two
  // leading blanks.
  e.texto(std::string(68, '-'));
  for (int k = 0; k < c.NHIP; ++k) {
    const auto& f = c.CARGAS[static_cast<std::size_t>(k)];
    // States are numbered from 1 here, as in the refusal message of cargas.
    core::write_fmt(unit, "(2X,I2,6F11.1)", {k + 1, f[0], f[1], f[2], f[3], f[4], f[5]});
  }

  e.blanco();
  e.palabra("Reducción de estados de carga \"iguales\""_l1, p.REDUC);

  e.blanco();
  // A factor, so it is printed without a unit, unlike the unit costs after it.
  e.valor("Factor de coste de la cimentación"_l1, p.FCOSTE);
  e.valor("coste unitario del hormigón"_l1, p.CUH, " uc/m3.");
  e.valor("coste unitario de la excavación"_l1, p.CUE, " uc/m3.");
  e.valor("coste unitario del anclaje", p.CUA, " uc/m.");
  e.valor("coste unitario de la compactación"_l1, p.CUC, " uc/m3.");
  e.valor("coste unitario del encofrado", p.CUEN, " uc/m2.");
  e.blanco();

  e.blanco();
  e.palabra("Agrupamiento de restricciones", p.AGRUP);

  e.blanco();
  e.valor("Longitud máxima escalón inferior"_l1, p.A1MAX, " m");
  e.valor("Longitud mínima escalón inferior"_l1, p.A1MIN, " m");
  e.valor("Anchura máxima escalón inferior"_l1, p.B1MAX, " m");
  e.valor("Anchura mínima escalón inferior"_l1, p.B1MIN, " m");
  e.valor("Longitud máxima escalón superior"_l1, p.A2MAX, " m");
  e.valor("Longitud mínima escalón superior"_l1, p.A2MIN, " m");
  e.valor("Anchura máxima escalón superior"_l1, p.B2MAX, " m");
  e.valor("Anchura mínima escalón superior"_l1, p.B2MIN, " m");

  e.blanco();
  // Ratios have no unit. Both maxima come before both minima here, although they are read as
  // maximum and minimum pairs.
  e.valor("Relación máxima entre lados a1 y b1"_l1, p.R1MAX);
  e.valor("Relación máxima entre lados a2 y b2"_l1, p.R2MAX);
  e.valor("Relación mínima entre lados a1 y b1"_l1, p.R1MIN);
  e.valor("Relación mínima entre lados a2 y b2"_l1, p.R2MIN);

  e.blanco();
  e.valor("Altura máxima de la cimentación"_l1, p.HMAX, " m");
  e.valor("Altura mínima de la cimentación"_l1, p.HMIN, " m");
}

}  // namespace

int restricciones_cim2() {
  // Ungrouped, each load state adds four constraints to the fixed ones: three states add 12 and
  // none adds 0. Grouped, the addition is 4 whatever the number of states. Both values come from
  // the globals, so they must be set before the call.
  return PARAMETROS_CIM2.agrupa() ? kRestriccionesFijasCim2 + 4 : kRestriccionesFijasCim2 + 4 * CARGAS_CIM.NHIP;
}

void VariablesCim2() {
  struct Magnitud {
    std::string_view name;
    int variable;
    bool zero_allowed;
  };
  // The last two are the offsets between the lower and upper steps; zero is allowed there because
  // it means both steps have the same side. Thicknesses and half sides have to be above zero. The
  // checks follow this table, not the variable numbers, and stop at the first refusal.
  constexpr Magnitud kMagnitudes[] = {{"t1", 3, false},         {"t2", 6, false},          {"a2/2", 4, false},
                                      {"b2/2", 5, false},       {"(a1-a2)/2", 1, true},    {"(b1-b2)/2", 2, true}};
  for (const Magnitud& m : kMagnitudes)
    if (!VariablePositiva("CIM2", kLector, m.name, m.variable, m.zero_allowed)) return;
}

void Datos_Cim2() {
  Datos d;
  // If the block itself is not found, the loop below ends on its first pass and the switch reports
  // this result.
  Lectura r = BuscaSeccion("*PARAMETROS DE DISE");
  for (const Seccion& s : kSecciones) {
    if (r != Lectura::Ok) break;
    r = BuscaSeccion(s.cabecera);
    if (r == Lectura::Ok) r = s.leer(d);
  }
  switch (r) {
    case Lectura::Ok:
      break;
    case Lectura::Servicio:
      return core::ErrorIrrecuperable(kServicio);
    case Lectura::Falta:
      // A missing section gives two reports, the reader's and then the service's; the other
      // failures give one.
      core::ErrorIrrecuperable(kLector);
      return core::ErrorIrrecuperable(kServicio);
    case Lectura::Datos:
      return core::ErrorIrrecuperable(kLector);
  }
  // Written as a negated condition so that a NaN is refused too. HMAX = 3 with HMIN = 0 is also
  // refused.
  if (!(d.p.HMAX > 0.0 && d.p.HMIN > 0.0)) {
    const std::vector<std::string> lines{
        core::padded("CIM2: las alturas máxima y mínima de la cimentación han de ser positivas"_l1, 80),
        core::padded(std::string("   Altura máxima y mínima:"_l1) + core::fmt("(2(1X,G12.5))", {d.p.HMAX, d.p.HMIN}), 80)};
    core::AVISOS("ATENCION_NoA", lines, 79, 2);
    return core::ErrorIrrecuperable(kLector);
  }
  // Nothing after this point refuses the data, so the globals receive parameters and loads of the
  // same block together.
  PARAMETROS_CIM2 = d.p;
  CARGAS_CIM = d.cargas;
  eco(d.p, d.cargas);
  // Has to follow the two assignments above, because restricciones_cim2 reads the grouping and the
  // number of states from the globals.
  FijaDimensiones(kServicio, restricciones_cim2(), kVariablesCim2);
}

}  // namespace problems
