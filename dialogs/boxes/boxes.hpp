// The small boxes through which long computations and readers talk to the
// user: the progress strip of an iteration, the yes/no question built from
// message lines, the text box that can wait for the user, and the one-line
// information boxes.
//
// Message lines: each box takes lines of one declared length, a count and a
// width; each line is cut at the width and never at more than 80
// characters, and the lines are joined by CR LF (none after the last).
// Modes are compared whole, trailing blanks ignored.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace boxes {

inline constexpr int kDialogoProgreso = 148;
inline constexpr int kBarraProgreso = 1324, kCampoIteracion = 1007, kCampoUltimaIteracion = 1323,
                     kEtiquetaProgreso = 1377, kCampoValor1 = 1006, kCampoValor2 = 1008;
inline constexpr int kDialogoTexto = 107;
inline constexpr int kCampoTexto = 1272, kBotonSeguir = 1271, kBotonCerrar = 1273;
inline constexpr int kDialogoInfAncho = 101, kDialogoInfMedio = 105, kDialogoInfEstrecho = 106;
inline constexpr int kCampoInfImagen = 1329, kCampoInfTexto = 1330, kMapaInformacion = 2009;

// The lines joined as the boxes show them.
std::string LineasMensaje(std::span<const std::string> lines, int width, int count);

// The progress strip (dialog 148): i = 0 loads and shows it at
// (int(W*734.375/1280), int(H*741.84/800)), W and H the main window's size,
// a label that is not blank in place of "Fp/Fv:"; 0 < i <= n shows i, n, a,
// b and the bar at 1000*i/n; i > n unloads it; i < 0 does nothing.
void dia_ProgresoIter(int i, int n, float a, float b, std::string_view label);

// The question box "Vortane" with yes and no: answer true for yes.  The text
// is at most 300 characters.
void dia_MensajeLineas(std::span<const std::string> lines, int width, int count, bool& answer);

// The text box (dialog 107): "ABRIR" loads it; "SEGUIR" shows the lines
// under the title, 56 high, and returns; "ESPERAR" shows them and waits for
// "Seguir" (the box stays) or "Cerrar" (the box goes and STATUS becomes 1,
// which abandons the command in progress), repaints served meanwhile;
// "CERRAR" unloads it.  Another mode: an error notice and STATUS 1.
void DiaTexto(std::string_view mode, std::string_view title, std::span<const std::string> lines, int width,
              int count);

// The information box: "ABRIR" loads dialog 106, 105 or 101 by the width
// (min(width, 80) below 26, below 51, else) with the title and shows it;
// "ESCRI" puts the lines into it; "CERRAR" unloads the dialog that "ABRIR"
// loaded.  Another mode: an error notice and STATUS 1.
void dia_Inf(std::string_view mode, std::string_view title, std::span<const std::string> lines, int width,
             int count);

// One line in an information box: opened with the text (cut at 78
// characters), written when the mode is "ABRIR", then a pause of 5*t
// seconds.
void dia_InfPausa(std::string_view mode, std::string_view title, std::string_view text, float t);

// One line of 50 characters in the information box "Vortane": "ABRIR",
// "ESCRI" (then the pause of the program state), "BORRAR" (a blank line),
// "CERRAR"; another mode does nothing.
void dia_InfVortane(std::string_view mode, std::string_view text);

// Forgets which information dialog is loaded (a fresh start, tests).
void reset_boxes();

}  // namespace boxes
