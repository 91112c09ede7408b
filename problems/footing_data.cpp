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

constexpr std::string_view kLector = "Datos_Cim2";
constexpr std::string_view kServicio = "DATOS_CIM2";

// How a step of the reading ended: read; a header absent; a line that
// cannot be taken; a failure of the block service.
enum class Lectura { Ok, Falta, Datos, Servicio };

// What the block holds, kept apart until the whole block has been read.
struct Datos {
  ParametrosCim2 p;
  CargasCim cargas;
};

// A section of the block: its header and the routine that reads its lines.
struct Seccion {
  std::string_view cabecera;
  Lectura (*leer)(Datos& d);
};

// The error record of a data line that could not be taken.
Lectura linea_mal(std::string_view seccion) {
  core::write_list(core::FICHSES.IFERR, {std::string(" ** ERROR ** Línea incompleta o con un dato no válido en "_l1) +
                                             std::string(seccion)});
  return Lectura::Datos;
}

// Reads a line of n labelled numbers into the targets.
Lectura numeros(std::string_view seccion, std::initializer_list<double*> targets) {
  LineaParametros l;
  if (!l.lee(static_cast<int>(targets.size()))) return linea_mal(seccion);
  int k = 0;
  for (double* t : targets)
    if (!l.numero(++k, *t)) return linea_mal(seccion);
  return Lectura::Ok;
}

// Reads a line whose first value is a word and the others numbers.
Lectura palabra_y_numeros(std::string_view seccion, std::string& word, std::size_t width,
                          std::initializer_list<double*> targets) {
  LineaParametros l;
  if (!l.lee(1 + static_cast<int>(targets.size()))) return linea_mal(seccion);
  word = l.palabra(1, width);
  int k = 1;
  for (double* t : targets)
    if (!l.numero(++k, *t)) return linea_mal(seccion);
  return Lectura::Ok;
}

// A line of one word: labelled, or the word alone.
Lectura una_palabra(std::string_view seccion, std::string& word, std::size_t width) {
  LineaParametros l;
  if (!l.lee_sin_etiquetas(1)) return linea_mal(seccion);
  word = input::LINEA_DATOS.nitems >= 2 ? l.palabra(2, width) : l.palabra(1, width);
  return Lectura::Ok;
}

Lectura seguidas(std::initializer_list<Lectura> steps) {
  for (Lectura s : steps)
    if (s != Lectura::Ok) return s;
  return Lectura::Ok;
}

Lectura estructura(Datos& d) {
  ParametrosCim2& p = d.p;
  constexpr std::string_view s = ">ESTRUCTURA";
  LineaParametros l;
  if (!l.lee(3) || !l.entero(1, p.NPATAS) || !l.numero(2, p.LADOA0) || !l.numero(3, p.LADOB0))
    return linea_mal(s);
  return numeros(s, {&p.X0, &p.Y0, &p.Z0});
}

Lectura geometria(Datos& d) {
  ParametrosCim2& p = d.p;
  constexpr std::string_view s = ">GEOMETRIA DE LA CIMENTACION";
  if (const Lectura r = palabra_y_numeros(s, p.TIPANC, 8, {&p.LANCMIN}); r != Lectura::Ok) return r;
  if (const Lectura r = numeros(s, {&p.ANGXZ, &p.ANGYZ}); r != Lectura::Ok) return r;
  if (const Lectura r = numeros(s, {&p.HS, &p.HP}); r != Lectura::Ok) return r;
  if (const Lectura r = numeros(s, {&p.RLIXZ, &p.RLSXZ}); r != Lectura::Ok) return r;
  if (const Lectura r = numeros(s, {&p.RLIYZ, &p.RLSYZ}); r != Lectura::Ok) return r;
  return numeros(s, {&p.RBASE});
}

Lectura materiales(Datos& d) { return numeros(">MATERIALES", {&d.p.GAMH}); }

Lectura terreno(Datos& d) {
  ParametrosCim2& p = d.p;
  constexpr std::string_view s = ">TERRENO";
  if (const Lectura r = palabra_y_numeros(s, p.TIPTER, 8, {&p.GAMT}); r != Lectura::Ok) return r;
  if (const Lectura r = numeros(s, {&p.PADM1, &p.PADM05, &p.PHI}); r != Lectura::Ok) return r;
  LineaParametros l;
  if (!l.lee(3) || !l.numero(1, p.CCOMPT) || !l.numero(2, p.CCOMCO)) return linea_mal(s);
  p.LEYCC = l.palabra(3, 8);
  return Lectura::Ok;
}

// The refusal of a load state that a CIM2 footing cannot take.
Lectura estado_mal(std::string_view text) {
  core::AVISOS_T("ATENCION_NoA", text);
  return Lectura::Datos;
}

Lectura cargas(Datos& d) {
  ParametrosCim2& p = d.p;
  constexpr std::string_view s = ">CARGAS";
  CargasCim& c = d.cargas;
  // The count, labelled or alone.
  LineaParametros l;
  if (!l.lee_sin_etiquetas(1)) return linea_mal(s);
  const input::LineItem& count = input::LINEA_DATOS.item(input::LINEA_DATOS.nitems >= 2 ? 2 : 1);
  if (!count.kind_is(input::kinds::ENTE)) return linea_mal(s);
  c.NHIP_lectura = count.ival;
  if (c.NHIP_lectura < 0 || c.NHIP_lectura > kMaxEstadosCarga)
    return estado_mal(core::fmt("(' Número de estados de carga (',I6,') fuera de los límites 0 a ',I2)"_l1,
                                {c.NHIP_lectura, kMaxEstadosCarga}));
  c.NHIP = c.NHIP_lectura;
  for (int k = 0; k < c.NHIP; ++k) {
    LineaParametros row;
    if (!row.lee_sin_etiquetas(6)) return linea_mal(s);
    std::array<double, 6>& f = c.CARGAS[static_cast<std::size_t>(k)];
    for (int j = 0; j < 6; ++j)
      if (!row.numero(j + 1, f[static_cast<std::size_t>(j)])) return linea_mal(s);
    // A footing of this kind turns in one plane at a time.
    const bool xz = f[0] != 0.0 || f[4] != 0.0, yz = f[1] != 0.0 || f[3] != 0.0;
    if (xz && yz)
      return estado_mal(core::fmt("(' Estado de carga ',I2,': cargas en los planos xz e yz a la vez,',"
                                  "' no admitido en CIM2')",
                                  {k + 1}));
  }
  return una_palabra(s, p.REDUC, 4);
}

Lectura funcion_objetivo(Datos& d) {
  ParametrosCim2& p = d.p;
  constexpr std::string_view s = ">FUNCION OBJETIVO";
  return seguidas({numeros(s, {&p.FCOSTE, &p.CUH, &p.CUE}), numeros(s, {&p.CUA, &p.CUC, &p.CUEN})});
}

Lectura restricciones(Datos& d) {
  ParametrosCim2& p = d.p;
  constexpr std::string_view s = ">RESTRICCIONES";
  for (auto [mx, mn] : {std::pair{&p.A1MAX, &p.A1MIN}, std::pair{&p.B1MAX, &p.B1MIN}, std::pair{&p.A2MAX, &p.A2MIN},
                        std::pair{&p.B2MAX, &p.B2MIN}, std::pair{&p.R1MAX, &p.R1MIN}, std::pair{&p.R2MAX, &p.R2MIN},
                        std::pair{&p.HMAX, &p.HMIN}})
    if (const Lectura r = numeros(s, {mx, mn}); r != Lectura::Ok) return r;
  return una_palabra(s, p.AGRUP, 4);
}

constexpr Seccion kSecciones[] = {{">ESTRUCTURA", estructura},
                                  {">GEOMETRIA DE LA CIMENTACION", geometria},
                                  {">MATERIALES", materiales},
                                  {">TERRENO", terreno},
                                  {">CARGAS", cargas},
                                  {">FUNCION OBJETIVO", funcion_objetivo},
                                  {">RESTRICCIONES", restricciones}};

// Finds a header with the block service (warnings of an absent one on).
Lectura busca(std::string_view header) {
  core::Fichses& f = core::FICHSES;
  int status = 0;
  if (input::BuscaBloque(f.NFENT, header, "//", "//", "TEXTO", f.IFENT, 1, status) != 0) return Lectura::Servicio;
  return status == 0 ? Lectura::Ok : Lectura::Falta;
}

// ---- echo ------------------------------------------------------------------------

class Eco {
 public:
  explicit Eco(int unit) : unit_(unit) {}
  void blanco() { core::write_fmt(unit_, "()", {}); }
  void texto(std::string_view t) { core::write_fmt(unit_, "(2X,A)", {t}); }
  void valor(std::string_view label, double v, std::string_view unit = "") {
    core::write_fmt(unit_, "(2X,A39,F10.3,A)", {core::padded(label, 39), v, unit});
  }
  void entero(std::string_view label, int v, std::string_view form) {
    core::write_fmt(unit_, std::string("(2X,A39,") + std::string(form) + ")", {core::padded(label, 39), v});
  }
  void palabra(std::string_view label, std::string_view w) {
    core::write_fmt(unit_, "(2X,A39,A10)", {core::padded(label, 39), w});
  }
  void exponente(std::string_view label, double v, std::string_view unit) {
    core::write_fmt(unit_, "(2X,A39,E12.5,A)", {core::padded(label, 39), v, unit});
  }

 private:
  int unit_;
};

void eco(const ParametrosCim2& p, const CargasCim& c) {
  const int unit = core::FICHSES.IFSAL;
  if (unit <= 0) return;
  int lines = 0;
  core::CABPAG(unit, lines, 0);
  Eco e(unit);
  e.blanco();
  e.texto("Datos Cimentación Escalonada (CIM2)"_l1);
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
  e.texto(std::string(68, '-'));
  for (int k = 0; k < c.NHIP; ++k) {
    const auto& f = c.CARGAS[static_cast<std::size_t>(k)];
    core::write_fmt(unit, "(2X,I2,6F11.1)", {k + 1, f[0], f[1], f[2], f[3], f[4], f[5]});
  }

  e.blanco();
  e.palabra("Reducción de estados de carga \"iguales\""_l1, p.REDUC);

  e.blanco();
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
  return PARAMETROS_CIM2.agrupa() ? kRestriccionesFijasCim2 + 4 : kRestriccionesFijasCim2 + 4 * CARGAS_CIM.NHIP;
}

void Datos_Cim2() {
  Datos d;
  Lectura r = busca("*PARAMETROS DE DISE");
  for (const Seccion& s : kSecciones) {
    if (r != Lectura::Ok) break;
    r = busca(s.cabecera);
    if (r == Lectura::Ok) r = s.leer(d);
  }
  switch (r) {
    case Lectura::Ok:
      break;
    case Lectura::Servicio:
      return core::ErrorIrrecuperable(kServicio);
    case Lectura::Falta:
      core::ErrorIrrecuperable(kLector);
      return core::ErrorIrrecuperable(kServicio);
    case Lectura::Datos:
      return core::ErrorIrrecuperable(kLector);
  }
  PARAMETROS_CIM2 = d.p;
  CARGAS_CIM = d.cargas;
  eco(d.p, d.cargas);
  FijaDimensiones(kServicio, restricciones_cim2(), kVariablesCim2);
}

}  // namespace problems
