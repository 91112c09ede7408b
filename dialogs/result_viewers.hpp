// The node and element results dialogs: every result of one node (dialog
// 127, dia_ResultadosNudos, command 20004) or of one element (dialog 126,
// dia_ResultadosElementos, command 20003) in one load state, with the
// names and units of the components.  The user steps through nodes,
// elements and load states with the spins; every change refills the
// dialog.  Both are modeless and serve their own messages until "Salir".
//
// A result that a load state does not have leaves its value fields blank,
// so that no value of another load state stays under the new label.
#pragma once

#include <string_view>

namespace dialogs {

inline constexpr int kDialogoResultadosNudos = 127;
inline constexpr int kCampoNudoMostrado = 1127, kCampoECNudo = 1131, kBotonSalirNudos = 1163;
// Displacements DX DY DZ |D| GX GY GZ |G|: headings, units, values.
inline constexpr int kCabecerasDesp[8] = {1164, 1167, 1170, 1172, 1174, 1176, 1200, 1201};
inline constexpr int kUnidadesDesp[8] = {1165, 1166, 1171, 1173, 1175, 1177, 1202, 1203};
inline constexpr int kValoresDesp[8] = {1168, 1169, 1199, 1180, 1178, 1179, 10032, 10033};
// Forces FX FY FZ |F| MX MY MZ |M|: headings, units, values.
inline constexpr int kCabecerasFuerzas[8] = {1186, 1190, 1188, 1187, 1189, 1191, 10036, 10037};
inline constexpr int kUnidadesFuerzas[8] = {1192, 1193, 1194, 1195, 1196, 1197, 10038, 10039};
inline constexpr int kValoresFuerzas[8] = {1181, 1182, 1198, 1183, 1184, 1185, 10034, 10035};
inline constexpr int kColorRestringido = 0xff0000;  // blue: a restrained degree of freedom

inline constexpr int kDialogoResultadosElementos = 126;
inline constexpr int kCampoElemMostrado = 1128, kCampoECElem = 1130, kBotonSalirElementos = 1161;
inline constexpr int kCampoGrupo = 1134, kCampoTipo = 1133, kRotuloEC = 1365, kCampoNumEC = 1366;
// End forces N Vy Vz Mx My Mz: headings, units, the values at each end and the end nodes.
inline constexpr int kCabecerasEsf[6] = {1141, 1145, 1143, 1142, 1144, 1146};
inline constexpr int kUnidadesEsf[6] = {1147, 1148, 1149, 1150, 1151, 1152};
inline constexpr int kEsfuerzos1[6] = {1135, 1136, 1137, 1138, 1139, 1140};
inline constexpr int kEsfuerzos2[6] = {1153, 1154, 1155, 1156, 1157, 1158};
inline constexpr int kNudoEsf1 = 1159, kNudoEsf2 = 1160;
// Stresses (normal, buckling plane 1, plane 2, Txy, Txz, TEVM): the same.
inline constexpr int kCabecerasTen[6] = {1321, 1298, 1320, 1297, 1299, 1300};
inline constexpr int kUnidadesTen[6] = {1319, 1318, 1317, 1316, 1315, 1314};
inline constexpr int kTensiones1[6] = {1313, 1312, 1311, 1310, 1309, 1308};
inline constexpr int kTensiones2[6] = {1301, 1302, 1303, 1306, 1305, 1304};
inline constexpr int kNudoTen1 = 1322, kNudoTen2 = 1307;

// Opens on a node (an element) and the load state the model view showed
// last; 0 when the user leaves, 1 when a count or model service failed
// (STATUS 1).
int dia_ResultadosNudos(int nudo);
int dia_ResultadosElementos(int elemento);

// The kind of a load state: "EC (Simple)", "EC (Combinado)" or "EC (Envolvente)".
std::string_view RotuloEstadoCarga(int estado);

// A placeholder of dialogs not part of the program: the notice
// "Diálogo didUlvo no implementado: " + name ("SEGUIR").
void DialogoNoImplementado(std::string_view nombre);

}  // namespace dialogs
