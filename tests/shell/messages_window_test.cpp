// The messages window: the notices' lines appended to its editor, each
// without its trailing blanks and ended by CR LF, the first one in place of
// the editor's text, and the copy of its last 20,000 characters.
#include "core/notices.hpp"
#include "model_view_support.hpp"
#include "platform/editor.hpp"

namespace {

class MessagesWindow : public view_test::ModelView {};

TEST_F(MessagesWindow, NoticesAreAppendedLineByLine) {
  ASSERT_LT(shell::VENTANAS.ihAvisos, 0);
  // Switched away from the window: nothing opens.
  core::ESTADO.EcoVentanaMensajes = 0;
  view3d::EscLineaVentanaTexto("Nada");
  EXPECT_LT(shell::VENTANAS.ihAvisos, 0);
  core::ESTADO.EcoVentanaMensajes = 1;

  core::AVISOS_T("INFORMACION", "Primera");
  const int h = shell::VENTANAS.ihAvisos;
  ASSERT_GT(h, 0);
  EXPECT_EQ(platform::window_title(h), "Avisos");
  EXPECT_EQ(core::ESTADO.VentanaMensajesAbierta, 1);
  EXPECT_EQ(shell::CONTROL_GEN.VentMensajesAbierta, 1);
  EXPECT_EQ(platform::editor_text(h), "Primera\r\n");
  // Two lines of one notice; a notice without echo stays out.
  const std::array<std::string, 2> lines{"Uno", "Dos"};
  core::AVISOS("ATENCION", lines, 40, 2);
  core::AVISOS_T("ATENCION_NoA", "Oculta");
  EXPECT_EQ(platform::editor_text(h), "Primera\r\nUno\r\nDos\r\n");
  EXPECT_EQ(view3d::TEXTOS_MODELO.Mensajes, platform::editor_text(h));
  EXPECT_GE(shell_test::find_line(platform::transcript(), "Editor: " + std::to_string(h) + " + \"Dos\""), 0);

  // The window closed by the user: the next line opens it again, the
  // first line of a new text.
  platform::close_window(h);
  shell::VENTANAS.ihAvisos = -1;
  view3d::EscLineaVentanaTexto("Otra vez   ");
  ASSERT_GT(shell::VENTANAS.ihAvisos, 0);
  EXPECT_EQ(platform::editor_text(shell::VENTANAS.ihAvisos), "Otra vez\r\n");
}

TEST_F(MessagesWindow, TheCopyKeepsTheLastTwentyThousandCharacters) {
  std::string line(98, 'a');
  for (int i = 0; i < 300; ++i) {
    line[0] = static_cast<char>('A' + i % 26);
    view3d::EscLineaVentanaTexto(line);
  }
  const std::string& copy = view3d::TEXTOS_MODELO.Mensajes;
  EXPECT_EQ(copy.size(), 20000u);
  EXPECT_EQ(platform::editor_text(shell::VENTANAS.ihAvisos).size(), 30000u);
  EXPECT_EQ(copy.substr(copy.size() - 100), line + "\r\n");
  view3d::IniTextosModelo();
  EXPECT_TRUE(view3d::TEXTOS_MODELO.Mensajes.empty());
}

}  // namespace
