// The reader of the separate-legs foundation "CIM5", its echo on the
// results file, the turn of the leg loads into the foundation's axes and
// the merge of equal entries.
#include "problems/legs_data.hpp"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/block_services.hpp"
#include "problems/drawings.hpp"

namespace problems {

using namespace core::literals;

namespace {

// Data move in one direction here: Datos_Cim5 reads the sections into a local Datos, copies it to
// the globals PARAMETROS_CIM5 and CARGAS_CIM once the whole block has been read, and the later
// steps work on those globals in place. The order is fixed: the first listing shows the loads in
// global axes, SignosPatas then turns them, ReduceCargas may shorten the table, and the constraint
// count is taken last because it depends on the entries kept. The section readers report through a
// Lectura value, and the first one that is not Ok stops the reading and ends in the fatal report.
constexpr std::string_view kLector = "Datos_Cim5";
// Two entries are the same load when no action differs by more than this.
constexpr double kDiferenciaIguales = 100.0;

// What the block holds, kept apart until the whole block has been read.
struct Datos {
  // Also receives the leg code of each load entry (IPATA), so row k here and row k of cargas
  // describe the same entry and must stay in step.
  ParametrosCim5 p;
  CargasCim cargas;
};

// Pairs a header with its reader. The common signature lets one loop in Datos_Cim5 find and read
// the sections in turn.
struct Seccion {
  std::string_view cabecera;
  Lectura (*leer)(Datos& d);
};

// Several lines of a section, up to the first that cannot be taken.
template <class... Lineas>
Lectura lineas(Lineas... l) {
  // The fold over the comma operator runs the calls strictly left to right, which matters because
  // each one takes the next line of the section. Once r is not Ok the remaining calls are skipped:
  // if the third of nine fails, the last six never run and the third's result is returned.
  Lectura r = Lectura::Ok;
  ((r = r == Lectura::Ok ? l() : r), ...);
  return r;
}

// ">ESTRUCTURA": the sub-block after the block's header copied into
// "BLOQUE" and its six values fetched by name, each as a single-precision
// value (the way the block stores reals) widened.
Lectura estructura(Datos& d) {
  ParametrosCim5& p = d.p;
  int status = 0;
  // Two separate outcomes: a nonzero return is a failure of the service itself, while a nonzero
  // status with a zero return is reported as a missing sub-block.
  if (input::CopiaBloque(core::FICHSES.NFENT, "BLOQUE", ".>ESTRUCTURA.", ".*.>.EOF.", "LINEA", 1, status) != 0)
    return Lectura::Servicio;
  if (status != 0) return Lectura::Falta;
  std::int32_t legs = 0;
  // The status of this call is not examined; the leg count is checked later in cargas, which
  // refuses anything below 1.
  if (input::VarBloqueE("NPATAS", legs, 1, status) != 0) return Lectura::Servicio;
  p.NPATAS = legs;
  for (auto [name, target] : {std::pair{"LADOA0", &p.LADOA0}, std::pair{"LADOB0", &p.LADOB0},
                              std::pair{"X0", &p.X0}, std::pair{"Y0", &p.Y0}, std::pair{"Z0", &p.Z0}}) {
    // Read as float and then widened, so a decimal keeps its single-precision rounding: 0.1
    // arrives as about 0.100000001, not as the double nearest to 0.1.
    float v = 0.0f;
    if (input::VarBloqueR(name, v, 1, status) != 0) return Lectura::Servicio;
    // A nonzero status does not stop the reading: the field keeps its initial 0.0.
    if (status == 0) *target = static_cast<double>(v);
  }
  return Lectura::Ok;
}

Lectura geometria(Datos& d) {
  ParametrosCim5& p = d.p;
  constexpr std::string_view s = ">GEOMETRIA DE LA CIMENTACION";
  // Each lambda stands for one line, and its list gives the order of the values on that line, so
  // reordering either changes the input format. The width given to a Palabra equals the length of
  // the blank string its field starts with: 8 here, 4 for REDU and AGRUPA.
  return lineas([&] { return LeeCampos(s, {Palabra{&p.TANCLA, 8}, &p.LANCMIN}); },
                [&] { return LeeCampos(s, {&p.ANGAXZ, &p.ANGAYZ}); },
                [&] { return LeeCampos(s, {&p.APXZ, &p.APYZ}); },
                [&] { return LeeCampos(s, {&p.HSOB, &p.HPIR}); },
                [&] { return LeeCampos(s, {&p.RPA, &p.RPB}); },
                [&] { return LeeCampos(s, {&p.REA, &p.REB}); },
                [&] { return LeeCampos(s, {&p.RFA, &p.RFB, &p.RBASE}); },
                [&] { return LeeCampos(s, {&p.RMF, &p.RME, &p.RMP}); },
                [&] { return LeeCampos(s, {&p.NRA3, &p.NRB3}); });
}

Lectura materiales(Datos& d) {
  ParametrosCim5& p = d.p;
  constexpr std::string_view s = ">MATERIALES";
  // Concrete comes first and steel second, both as modulus, weight, strength and factor. Swapped
  // calls would still read four numbers each and would put steel values in the concrete fields
  // unnoticed.
  return lineas([&] { return LeeCampos(s, {&p.EC, &p.GH, &p.FCK, &p.GAMC}); },
                [&] { return LeeCampos(s, {&p.ES, &p.GS, &p.FYK, &p.GAMS}); });
}

Lectura modelo(Datos& d) {
  ParametrosCim5& p = d.p;
  constexpr std::string_view s = ">MODELO DE ANALISIS";
  return lineas([&] { return LeeCampos(s, {&p.FEMP}); },
                [&] { return LeeCampos(s, {Palabra{&p.METPRES, 8}}); },
                [&] { return LeeCampos(s, {&p.FCOE, &p.FCOP}); },
                [&] { return LeeCampos(s, {&p.FDFE, &p.FDFP}); },
                [&] { return LeeCampos(s, {&p.DVC, &p.DVA}); },
                [&] { return LeeCampos(s, {&p.FEXC}); });
}

Lectura terreno(Datos& d) {
  ParametrosCim5& p = d.p;
  constexpr std::string_view s = ">TERRENO";
  // Words and numbers share lines here: the soil type precedes its weight, and the cone height, a
  // word, follows the cone angle.
  return lineas([&] { return LeeCampos(s, {Palabra{&p.TIPOT, 8}, &p.GT}); },
                [&] { return LeeCampos(s, {&p.PHI, &p.COH, &p.SADM}); },
                [&] { return LeeCampos(s, {&p.ANGCONO, Palabra{&p.HCONO, 8}}); },
                [&] { return LeeCampos(s, {&p.NF, &p.GTS, &p.GHS}); });
}

// The refusal of a leg-load table the foundation cannot hold.
Lectura cargas_mal(std::string_view text) {
  // The specific message goes to the error file first; the Datos result then makes Datos_Cim5 give
  // its general fatal report. Returning the result lets the caller refuse in a single statement.
  core::write_list(core::FICHSES.IFERR, {text});
  return Lectura::Datos;
}

// Needs NPATAS, so estructura must have run before. The section is read in three parts: the number
// of hypotheses, the table with one row per hypothesis and leg, and the merge switch REDU.
Lectura cargas(Datos& d) {
  ParametrosCim5& p = d.p;
  CargasCim& c = d.cargas;
  constexpr std::string_view s = ">CARGAS";
  if (const Lectura r = LeeCampos(s, {&c.NHIP_lectura}); r != Lectura::Ok) return r;
  // Tested before the product below, since zero legs would give zero entries and pass the limit
  // check.
  if (p.NPATAS < 1)
    return cargas_mal(core::fmt("(' ** ERROR ** Número de patas de la torre no válido: ',I6)"_l1, {p.NPATAS}));
  // Multiplied as long long so that a huge count cannot overflow int before it is compared:
  // 1000000000 hypotheses on 4 legs give 4000000000. With room for 15 entries, 3 hypotheses on 4
  // legs (12) fit and 4 on 4 (16) are refused.
  const long long entries = static_cast<long long>(c.NHIP_lectura) * p.NPATAS;
  if (c.NHIP_lectura < 0 || entries > kMaxEstadosCarga)
    return cargas_mal(core::fmt("(' ** ERROR ** Hipótesis de carga por patas (',I6,' x',I3,') fuera de los ',"
                                "'límites 0 a ',I2,' cargas en cimentación')"_l1,
                                {c.NHIP_lectura, p.NPATAS, kMaxEstadosCarga}));
  // NHIP counts table rows, NHIP_lectura the hypotheses as read: 3 hypotheses on 4 legs give NHIP
  // 12 and NHIP_lectura 3. Zero hypotheses are accepted and leave the table empty.
  c.NHIP = static_cast<int>(entries);
  for (std::size_t k = 0; k < static_cast<std::size_t>(entries); ++k) {
    std::array<double, 6>& f = c.CARGAS[k];
    // The final false sets these lines apart from the labelled ones: they hold bare values, the
    // leg code and then the six actions. The code goes to p and the actions to c, under the same
    // k.
    if (const Lectura r = LeeCampos(s, {&p.IPATA[k], &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]}, false);
        r != Lectura::Ok)
      return r;
  }
  return LeeCampos(s, {Palabra{&p.REDU, 4}});
}

Lectura seguridad(Datos& d) {
  ParametrosCim5& p = d.p;
  constexpr std::string_view s = ">COEFICIENTES DE SEGURIDAD";
  return lineas([&] { return LeeCampos(s, {&p.CSE}); }, [&] { return LeeCampos(s, {&p.CSA, &p.CSC}); },
                [&] { return LeeCampos(s, {&p.CSVA, &p.CSVC}); });
}

Lectura funcion_objetivo(Datos& d) {
  ParametrosCim5& p = d.p;
  constexpr std::string_view s = ">FUNCION OBJETIVO";
  return lineas([&] { return LeeCampos(s, {&p.FCOSTE, &p.CHOR, &p.CEXC, &p.CCOMP}); },
                [&] { return LeeCampos(s, {&p.CANC, &p.CENC, &p.CAL, &p.CAT}); });
}

Lectura restricciones(Datos& d) {
  ParametrosCim5& p = d.p;
  constexpr std::string_view s = ">RESTRICCIONES";
  // Seven lines, each with the maximum before the minimum; with the two lines after the loop they
  // make the nine of the section.
  for (auto [mx, mn] : {std::pair{&p.A1MAX, &p.A1MIN}, std::pair{&p.B1MAX, &p.B1MIN}, std::pair{&p.A2MAX, &p.A2MIN},
                        std::pair{&p.B2MAX, &p.B2MIN}, std::pair{&p.R1MAX, &p.R1MIN}, std::pair{&p.R2MAX, &p.R2MIN},
                        std::pair{&p.R3MAX, &p.R3MIN}})
    if (const Lectura r = LeeCampos(s, {mx, mn}); r != Lectura::Ok) return r;
  return lineas([&] { return LeeCampos(s, {&p.CGP, &p.CGE, &p.CGF}); },
                [&] { return LeeCampos(s, {Palabra{&p.AGRUPA, 4}}); });
}

// The order here is the order of reading, not one required of the input, as each header is
// searched for anew. Each header text is repeated as the constant s inside its reader, so a change
// must be made in both places.
constexpr Seccion kSecciones[] = {{">GEOMETRIA DE LA CIMENTACION", geometria},
                                  {">MATERIALES", materiales},
                                  {">MODELO DE ANALISIS", modelo},
                                  {">TERRENO", terreno},
                                  {">CARGAS", cargas},
                                  {">COEFICIENTES DE SEGURIDAD", seguridad},
                                  {">FUNCION OBJETIVO", funcion_objetivo},
                                  {">RESTRICCIONES", restricciones}};

// ---- echo ------------------------------------------------------------------------

// A table of leg-load entries: its count line, its axes and one line per
// entry; the EC column numbers each entry's hypothesis, or the entries
// themselves once merged.
void tabla_cargas(EcoDatos& e, int unit, std::string_view count_label, int count, std::string_view axes,
                  int entries, bool by_hypothesis) {
  // Takes the data from the globals, so it lists whatever state they are in at the call: as read,
  // turned or merged.
  const ParametrosCim5& p = PARAMETROS_CIM5;
  e.blanco();
  e.entero(count_label, count, "I5");
  e.blanco();
  e.texto("Fuerzas (kp) y Momentos (kp*m)");
  e.texto(axes);
  e.blanco();
  e.texto("EC  PA   Fx         Fy         Fz         Mx         My         Mz");
  e.texto(std::string(70, '-'));
  for (int k = 0; k < entries; ++k) {
    const auto& f = CARGAS_CIM.CARGAS[static_cast<std::size_t>(k)];
    // Rows run leg by leg within a hypothesis, so integer division recovers the hypothesis: with 4
    // legs, k = 5 gives 5 / 4 + 1 = 2. The max keeps the divisor from being zero.
    const int ec = by_hypothesis ? k / std::max(p.NPATAS, 1) + 1 : k + 1;
    core::write_fmt(unit, "(2X,I2,2X,I2,6F10.1)",
                    {ec, p.IPATA[static_cast<std::size_t>(k)], f[0], f[1], f[2], f[3], f[4], f[5]});
  }
}

// Must run after the globals are filled and before SignosPatas, because its load table is headed
// as global axes. Labels with accented letters carry the _l1 suffix and plain ASCII ones do not;
// new labels should follow this.
void eco(int unit) {
  const ParametrosCim5& p = PARAMETROS_CIM5;
  int lines = 0;
  core::CABPAG(unit, lines, 0);
  EcoDatos e(unit);
  e.blanco();
  e.texto("Datos Cimentación patas separadas fuste-placa (CIM5)"_l1);
  e.texto(std::string(52, '*'));
  e.entero("Número de patas de la torre"_l1, p.NPATAS, "I10");
  e.valor("Separación de patas plano XZ global"_l1, p.LADOA0, " m.");
  e.valor("Separación de patas plano YZ global"_l1, p.LADOB0, " m.");
  e.valor("Coordenada x, en S.C.C3, punto anclaje", p.X0, " m.");
  e.valor("Coordenada y, en S.C.C3, punto anclaje", p.Y0, " m.");
  e.valor("Coordenada z, en S.C.C3, punto anclaje", p.Z0, " m.");
  e.palabra("Tipo de anclaje de las patas", p.TANCLA);
  e.valor("Longitud mínima de anclaje"_l1, p.LANCMIN, " m.");
  e.valor("Angulo del anclaje en el plano xz", p.ANGAXZ, " rad.");
  e.valor("Angulo del anclaje en el plano yz", p.ANGAYZ, " rad.");
  e.valor("Ancho del perfil de la pata, par. xz", p.APXZ, " m.");
  e.valor("Ancho del perfil de la pata, par. yz", p.APYZ, " m.");

  e.blanco();
  e.valor("Altura sobre el terreno", p.HSOB, " m.");
  e.valor("Altura de la zona piramidal", p.HPIR, " m.");
  e.valor("Recubrimiento mínimo placa, lado a"_l1, p.RPA, " m.");
  e.valor("Recubrimiento mínimo placa, lado b"_l1, p.RPB, " m.");
  e.valor("Recubrimiento mínimo escalón, lado a"_l1, p.REA, " m.");
  e.valor("Recubrimiento mínimo escalón, lado b"_l1, p.REB, " m.");
  e.valor("Recubrimiento mínimo fuste, lado a"_l1, p.RFA, " m.");
  e.valor("Recubrimiento mínimo fuste, lado b"_l1, p.RFB, " m.");
  e.valor("Recubrimiento mínimo en la base"_l1, p.RBASE, " m.");

  e.blanco();
  e.valor("Recubrimiento mecánico arm. fuste"_l1, p.RMF, " m.");
  e.valor("Recubrimiento mecánico arm. escalón"_l1, p.RME, " m.");
  e.valor("Recubrimiento mecánico arm. placa"_l1, p.RMP, " m.");
  e.entero("Núm. redondos fuste paralelos lado a3"_l1, p.NRA3, "I10");
  e.entero("Núm. redondos fuste paralelos lado b3"_l1, p.NRB3, "I10");

  e.blanco();
  e.exponente("Módulo de deformación lineal hormigón"_l1, p.EC, " Kp/m2.");
  e.valor("Peso Específico del hormigón"_l1, p.GH, " Kp/m3.");
  e.exponente("Resistencia de proyecto del hormigón"_l1, p.FCK, " Kp/m2.");
  e.valor("Coeficiente de minoración del hormigón"_l1, p.GAMC);
  e.exponente("Módulo de elasticidad lineal del acero"_l1, p.ES, " Kp/m2.");
  e.valor("Peso específico del acero"_l1, p.GS, " Kp/m3.");
  e.exponente("Límite elástico característico acero"_l1, p.FYK, " Kp/m2.");
  e.valor("Coeficiente de minoración del acero"_l1, p.GAMS);

  e.blanco();
  e.valor("Factor para empuje pasivo del terreno", p.FEMP);
  e.palabra("Método de evaluación presiones terreno"_l1, p.METPRES);
  e.valor("Factor consideración arm. comp. escalón"_l1, p.FCOE);
  e.valor("Factor consideración arm. comp. placa"_l1, p.FCOP);
  e.valor("Factor distancia comprob. flexión esc."_l1, p.FDFE);
  e.valor("Factor distancia comprob. flexión placa"_l1, p.FDFP);
  e.valor("Divisor voladizo canto comp. esc.(comp)", p.DVC);
  e.valor("Divisor voladizo canto comp. esc.(arr.)", p.DVA);
  e.valor("Factor para excentricidad máxima (comp)"_l1, p.FEXC);

  e.blanco();
  e.palabra("Tipo de terreno", p.TIPOT);
  e.valor("Peso específico del terreno"_l1, p.GT, " Kp/m3.");
  e.valor("Peso específico del terreno sumergido"_l1, p.GTS, " Kp/m3.");
  e.valor("Angulo de rozamiento interno terreno", p.PHI, " grad. s.");
  e.valor("Cohesión del terreno"_l1, p.COH, " Kp/m2.");
  e.valor("Angulo del cono de tierras", p.ANGCONO, " grad. s.");
  e.valor("Presión admisible del terreno"_l1, p.SADM, " Kp/m2.");
  e.valor("Nivel freático del terreno"_l1, p.NF, " m.");
  e.valor("Peso Específico del hormigón sumergido"_l1, p.GHS, " Kp/m3.");
  e.palabra("Altura del cono de tierras", p.HCONO);

  // The printed count is the number of hypotheses, while the number of rows listed is NHIP,
  // hypotheses times legs.
  tabla_cargas(e, unit, "Número de hipótesis de carga"_l1, CARGAS_CIM.NHIP_lectura,
               "(Acciones exteriores sobre la cimentación. S.C.G.)"_l1, CARGAS_CIM.NHIP, true);

  e.blanco();
  e.palabra("Reducción de estados de carga \"iguales\""_l1, p.REDU);
  e.valor("Coef. seguridad diseño estructural"_l1, p.CSE);
  e.valor("Coef. seguridad terreno arrancamiento", p.CSA);
  e.valor("Coef. seguridad terreno a compresión"_l1, p.CSC);
  e.valor("Coef. seguridad terreno a vuelco (arr.)", p.CSVA);
  e.valor("Coef. seguridad terreno a vuelco (comp)", p.CSVC);

  e.blanco();
  e.valor("Factor de coste de la cimentación"_l1, p.FCOSTE);
  e.valor("coste unitario del hormigón"_l1, p.CHOR, " uc/m3.");
  e.valor("coste unitario de la excavación"_l1, p.CEXC, " uc/m3.");
  e.valor("coste unitario de la compactación"_l1, p.CCOMP, " uc/m3.");
  e.valor("coste unitario del anclaje", p.CANC, " uc/m.");
  e.valor("coste unitario del encofrado", p.CENC, " uc/m2.");
  e.valor("coste unitario armadura longitudinal", p.CAL, " uc/Kp.");
  e.valor("coste unitario armadura transversal", p.CAT, " uc/Kp.");

  e.blanco();
  e.palabra("Agrupamiento de restricciones", p.AGRUPA);
  e.valor("Longitud máxima placa base"_l1, p.A1MAX, " m.");
  e.valor("Longitud mínima placa base"_l1, p.A1MIN, " m.");
  e.valor("Anchura máxima placa base"_l1, p.B1MAX, " m.");
  e.valor("Anchura mínima placa base"_l1, p.B1MIN, " m.");
  e.valor("Longitud máxima escalón"_l1, p.A2MAX, " m.");
  e.valor("Longitud mínima escalón"_l1, p.A2MIN, " m.");
  e.valor("Anchura máxima escalón"_l1, p.B2MAX, " m.");
  e.valor("Anchura mínima escalón"_l1, p.B2MIN, " m.");
  e.valor("Relación máxima entre lados a1 y b1"_l1, p.R1MAX);
  e.valor("Relación mínima entre lados a1 y b1"_l1, p.R1MIN);
  e.valor("Relación máxima entre lados a2 y b2"_l1, p.R2MAX);
  e.valor("Relación mínima entre lados a2 y b2"_l1, p.R2MIN);
  e.valor("Relación máxima entre lados a3 y b3"_l1, p.R3MAX);
  e.valor("Relación mánima entre lados a3 y b3"_l1, p.R3MIN);
  e.valor("Cuantía geométrica mínima acero placa"_l1, p.CGP);
  e.valor("Cuantía geométrica mínima acero escalón"_l1, p.CGE);
  e.valor("Cuantía geométrica mínima acero fuste"_l1, p.CGF);
}

}  // namespace

int restricciones_cim5() {
  // Ungrouped, every load entry brings its own 17 constraints: 12 entries give 39 + 17 * 12 = 243,
  // against 39 + 17 = 56 grouped. NHIP must already be the count left after merging.
  return PARAMETROS_CIM5.agrupa() ? kRestriccionesFijasCim5 + kCriteriosCim5
                                  : kRestriccionesFijasCim5 + kCriteriosCim5 * CARGAS_CIM.NHIP;
}

void SignosPatas(int npatas) {
  // A zero action stays a plain zero in the listings.
  const auto opuesto = [](double& x) { x = x == 0.0 ? 0.0 : -x; };
  // The row count comes from NHIP_lectura, not from NHIP, so this belongs before the merge, while
  // all rows read are still in place. The min keeps the loop inside the table. A second call would
  // undo the first, as it negates the same actions again.
  const int entries = std::min(CARGAS_CIM.NHIP_lectura * npatas, kMaxEstadosCarga);
  for (int k = 0; k < entries; ++k) {
    auto& f = CARGAS_CIM.CARGAS[static_cast<std::size_t>(k)];
    // Columns 0 to 5 are Fx, Fy, Fz, Mx, My, Mz. Fz is not negated under any code, and code 3
    // falls to the default, which changes nothing.
    switch (PARAMETROS_CIM5.IPATA[static_cast<std::size_t>(k)]) {
      case 1:
        for (int c : {0, 1, 3, 4}) opuesto(f[static_cast<std::size_t>(c)]);
        break;
      case 2:
        for (int c : {1, 3, 5}) opuesto(f[static_cast<std::size_t>(c)]);
        break;
      case 4:
        for (int c : {0, 4}) opuesto(f[static_cast<std::size_t>(c)]);
        break;
      default:
        break;
    }
  }
}

void ReduceCargas(int npatas, int& n) {
  auto& rows = CARGAS_CIM.CARGAS;
  auto& codes = PARAMETROS_CIM5.IPATA;
  // Starts again from the full table as read, so n is purely an output and its incoming value is
  // ignored.
  n = std::min(CARGAS_CIM.NHIP_lectura * npatas, kMaxEstadosCarga);
  // One action that differs by more than the tolerance is enough to keep two entries apart; a
  // difference of exactly 100 still counts as equal. The leg codes are not compared, so entries of
  // different legs can merge.
  const auto iguales = [&](int i, int j) {
    for (std::size_t c = 0; c < 6; ++c)
      if (std::abs(rows[static_cast<std::size_t>(i)][c] - rows[static_cast<std::size_t>(j)][c]) > kDiferenciaIguales)
        return false;
    return true;
  };
  // Each entry i absorbs the later ones equal to it and keeps its own values and leg code; nothing
  // is averaged or enveloped. Equality is not transitive, so the order matters: with Fx of 0, 80
  // and 160 and the rest alike, 0 absorbs 80 but 160 stays, whereas 80, 0, 160 collapses to the
  // single entry 80.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n;) {
      if (!iguales(i, j)) {
        ++j;
        continue;
      }
      // j leaves: the later entries move up one row, and j is compared
      // again, now holding the entry that followed it.
      for (int k = j; k + 1 < n; ++k) {
        // Actions and leg code move together, otherwise the remaining rows would carry another
        // leg's code. When j is the last row the loop does nothing and the entry goes simply by
        // lowering n.
        rows[static_cast<std::size_t>(k)] = rows[static_cast<std::size_t>(k + 1)];
        codes[static_cast<std::size_t>(k)] = codes[static_cast<std::size_t>(k + 1)];
      }
      --n;
    }
}

void Datos_Cim5() {
  // A new problem is drawn in a frame of its own.
  IniDibujoCim5();
  Datos d;
  // The text stops just before the Ñ of DISEÑO, so the comparison does not depend on how that
  // letter is encoded.
  Lectura r = BuscaSeccion("*PARAMETROS DE DISE", true);
  // Read ahead of the table of sections because cargas sizes its table with NPATAS.
  if (r == Lectura::Ok) r = estructura(d);
  for (const Seccion& s : kSecciones) {
    if (r != Lectura::Ok) break;
    r = BuscaSeccion(s.cabecera, true);
    if (r == Lectura::Ok) r = s.leer(d);
  }
  // All kinds of failure end here, with the globals for parameters and loads still untouched. The
  // return keeps a partly read d from being copied into them.
  if (r != Lectura::Ok) return core::ErrorIrrecuperable(kLector);

  // The whole structure is replaced, so the dimensions, areas and cost derived for an earlier
  // problem go back to their initial zeros along with the new input.
  PARAMETROS_CIM5 = d.p;
  CARGAS_CIM = d.cargas;
  ParametrosCim5& p = PARAMETROS_CIM5;
  const int unit = core::FICHSES.IFSAL;
  // Without a positive results unit nothing is listed, but the loads are turned and merged all the
  // same.
  const bool echo = unit > 0;
  EcoDatos e(unit);
  if (echo) eco(unit);

  SignosPatas(p.NPATAS);
  // The same rows again, now in the foundation's axes; the hypothesis numbering still holds
  // because no row has been removed yet.
  if (echo)
    tabla_cargas(e, unit, "Número de casos de carga en cimentación"_l1, CARGAS_CIM.NHIP_lectura,
                 "(Acciones exteriores sobre la cimentación. S.C.D.)"_l1, CARGAS_CIM.NHIP, true);
  if (p.reduce()) {
    int kept = 0;
    ReduceCargas(p.NPATAS, kept);
    // From here NHIP may be less than NHIP_lectura times NPATAS, so a row's position no longer
    // tells its hypothesis; the listing below therefore numbers the entries themselves.
    CARGAS_CIM.NHIP = kept;
    if (echo)
      tabla_cargas(e, unit, "Número de casos de carga en cimentación"_l1, kept,
                   "(Acciones exteriores sobre la cimentación. S.C.D.)"_l1, kept, false);
  }
  // Last, because without grouping the merge changes the count: 12 entries reduced to 7 give 39 +
  // 17 * 7 = 158 constraints instead of 243.
  FijaDimensiones(kLector, restricciones_cim5(), kVariablesCim5);
}

}  // namespace problems
