// The node and element selection tables: the mode words, the previous
// selection, the dialog's lists, numbers outside the model, the list of
// the status bar, and the tables made anew for another model.
#include "view3d/selection.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "platform/message_box.hpp"
#include "view3d/view_state.hpp"

namespace {

using namespace core::literals;

// Exercises the selection tables through their mode words: actSelecNudos and actSelecElems change
// the global SELECCION, and NudoSeleccionado and ElemSeleccionado read it back one number at a
// time. The valid numbers come from the counts in TAMMODELO, which SetUp fills before any
// selection call. Lists reach the tables either as an argument or, as the dialog does it, through
// the pool arrays "NudosS" and "ElemsS". What goes to the status bar is caught by a hook and kept
// in bar_, part 2 for nodes and part 3 for elements.
class Selection : public testing::Test {
 protected:
  void SetUp() override {
    core::FICHSES = {};
    core::STATUS = 0;
    core::INIMD();
    core::PONPREF("####", "####");
    core::TAMMODELO = {};
    // 25 nodes are more than the twenty the status bar lists, and 26 is the first node number
    // outside the model; with 8 elements, that is 9.
    core::TAMMODELO.NumNudos = core::TAMMODELO.MaxNumNudo = 25;
    core::TAMMODELO.NumElementos = 8;
    platform::clear_message_boxes();
    view3d::IniSeleccion();
    core::HOOKS.EscBarraEstado = [this](int part, std::string_view, std::string_view text, int) {
      bar_[part] = std::string(text);
    };
  }
  void TearDown() override {
    // The hook captures this fixture, so it must be gone before the fixture is destroyed.
    core::HOOKS.EscBarraEstado = nullptr;
    view3d::IniSeleccion();
    core::TAMMODELO = {};
    core::INIMD();
  }
  // The selected nodes (or elements), in order.
  static std::vector<int> selected(bool nodes = true) {
    // Numbers are asked for in rising order, so the result is sorted whatever order the selection
    // was made in.
    std::vector<int> out;
    const int n = nodes ? core::TAMMODELO.NumNudos : core::TAMMODELO.NumElementos;
    for (int i = 1; i <= n; ++i)
      if (nodes ? view3d::NudoSeleccionado(i, "Seleccion") : view3d::ElemSeleccionado(i, "Seleccion")) out.push_back(i);
    return out;
  }
  static void list(std::string_view name, const std::vector<int>& v) {
    int pos = 0;
    // CREA returns the array's place in pos, and the values are copied there. A failed assertion
    // leaves only this helper; the calling test carries on.
    ASSERT_EQ(core::CREA(name, "E", static_cast<int>(v.size()), 1, 1, pos), 0);
    std::copy(v.begin(), v.end(), core::IA(pos));
  }
  std::map<int, std::string> bar_;
};

TEST_F(Selection, ThePrecedingSelectionIsTheOneBeforeTheLastUpdate) {
  view3d::actSelecNudos("ListaT", std::vector<int>{2, 3});
  view3d::actSelecNudos("ListaT", std::vector<int>{7});
  EXPECT_EQ(selected(), (std::vector<int>{7}));
  view3d::actSelecNudos("SeleccionPrecedente");
  EXPECT_EQ(selected(), (std::vector<int>{2, 3}));
  // A second one changes nothing: the update before is still the same.
  view3d::actSelecNudos("SeleccionPrecedente");
  EXPECT_EQ(selected(), (std::vector<int>{2, 3}));
  // Add, take out, toggle, invert.
  view3d::actSelecNudos("ListaMas", std::vector<int>{5});
  view3d::actSelecNudos("ListaMenos", std::vector<int>{2});
  // Traced from {2, 3}: adding 5 gives {2, 3, 5}, taking out 2 gives {3, 5}, and toggling 3 and 4
  // drops the one and adds the other, leaving {4, 5}. Inverting that over 25 nodes gives 23.
  view3d::actSelecNudos("ListaInvMas", std::vector<int>{3, 4});
  EXPECT_EQ(selected(), (std::vector<int>{4, 5}));
  view3d::actSelecNudos("InvertirSeleccion");
  EXPECT_EQ(selected().size(), 23u);
  EXPECT_FALSE(view3d::NudoSeleccionado(4, "Seleccion"));
  // A saved selection comes back.
  view3d::actSelecNudos("GuardarSeleccion");
  view3d::actSelecNudos("Sel0");
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(view3d::SELECCION.HaySelNudos, 0);
  EXPECT_EQ(bar_[2], " ");
  view3d::actSelecNudos("RecuperarSeleccion");
  EXPECT_EQ(selected().size(), 23u);
}

TEST_F(Selection, TheDrawnSetFollowsTheSelectionAndComesBackWhole) {
  // No mode word has been applied yet, and the numbers tried from 1 up count as drawn, even 26,
  // which is past the last node.
  for (int n : {0, 1, 25, 26}) EXPECT_EQ(view3d::NudoSeleccionado(n, "Dibujo"), n >= 1) << n;
  view3d::actSelecNudos("Sel0");
  // An empty selection is copied as it is, so nothing remains drawn; it is not taken to mean
  // everything.
  view3d::actSelecNudos("SeleccionADibujo");
  for (int n : {1, 13, 25}) EXPECT_FALSE(view3d::NudoSeleccionado(n, "Dibujo")) << n;
  view3d::actSelecNudos("DibT");
  for (int n : {1, 13, 25}) EXPECT_TRUE(view3d::NudoSeleccionado(n, "Dibujo")) << n;
  // The saved drawn set.
  view3d::actSelecNudos("ListaT", std::vector<int>{3});
  view3d::actSelecNudos("SeleccionADibujo");
  view3d::actSelecNudos("GuardarDibujo");
  // Drawing everything in between makes sure that node 4 is hidden again by the restored set and
  // not by the earlier one.
  view3d::actSelecNudos("DibT");
  view3d::actSelecNudos("RecuperarDibujo");
  EXPECT_TRUE(view3d::NudoSeleccionado(3, "Dibujo"));
  EXPECT_FALSE(view3d::NudoSeleccionado(4, "Dibujo"));
  // Another model's node count makes the tables anew: all drawn, none selected.
  core::TAMMODELO.NumNudos = core::TAMMODELO.MaxNumNudo = 30;
  // Refreshing the list does not rebuild the tables, so node 3 is still selected after the count
  // has changed; the selection is lost with "DibT" below.
  view3d::actSelecNudos("ActListaSel");
  EXPECT_TRUE(view3d::NudoSeleccionado(3, "Seleccion"));
  view3d::actSelecNudos("DibT");
  EXPECT_FALSE(view3d::NudoSeleccionado(3, "Seleccion"));
  for (int n : {4, 30}) EXPECT_TRUE(view3d::NudoSeleccionado(n, "Dibujo")) << n;
}

TEST_F(Selection, QueriesOfTheShownItemAndOfNumberZero) {
  // With every node selected, a false answer for number 0 comes from the number itself and not
  // from an empty selection.
  view3d::actSelecNudos("SelT");
  view3d::SELECCION.NudoMostrado = 4;
  view3d::SELECCION.ElemMostrado = 2;
  for (std::string_view mode : {"Seleccion", "Dibujo", "Mostrado", "Otro"})
    EXPECT_FALSE(view3d::NudoSeleccionado(0, mode)) << mode;
  EXPECT_TRUE(view3d::NudoSeleccionado(4, "Mostrado"));
  EXPECT_FALSE(view3d::NudoSeleccionado(5, "Mostrado"));
  EXPECT_TRUE(view3d::ElemSeleccionado(2, "Mostrado"));
  // Node 4 is both selected and shown, yet a query with an unknown mode word answers false.
  EXPECT_FALSE(view3d::NudoSeleccionado(4, "Otro"));
  // The tables freed: the list shows nothing.
  view3d::actSelecNudos("LiberaMemoria");
  EXPECT_FALSE(view3d::SELECCION.Nudos.existe);
  // The refresh must cope with tables that no longer exist: it blanks the node part of the bar and
  // clears the selection flag.
  view3d::actSelecNudos("ActListaSel");
  EXPECT_EQ(bar_[2], " ");
  EXPECT_EQ(view3d::SELECCION.HaySelNudos, 0);
}

TEST_F(Selection, AnUnknownWordIsNoticedAndTakesTheDialogsLists) {
  // Starting from nothing selected shows that the 25 nodes found later come from the unknown
  // word's fallback.
  view3d::actSelecNudos("Sel0");
  view3d::actSelecNudos("Cualquiera");
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_EQ(core::trimmed(platform::message_boxes()[0].text),
            std::string("En Selección de nudos. Modo: Cualquiera no válido"_l1));
  // Without "NudosS" that is every node.
  EXPECT_EQ(selected().size(), 25u);
  // The dialog's list, and one whose first entry is -1 (all, whatever follows).
  list("NudosS", {3, 9});
  view3d::actSelecNudos("MemD");
  EXPECT_EQ(selected(), (std::vector<int>{3, 9}));
  core::BORRA("NudosS");
  list("NudosS", {-1, 9});
  view3d::actSelecNudos("MemD");
  EXPECT_EQ(selected().size(), 25u);
  // Still the one notice from "Cualquiera": "MemD" is a known word and adds none.
  EXPECT_EQ(platform::message_boxes().size(), 1u);

  // Elements: two lines (the box shows the first); the element list alone.
  platform::clear_message_boxes();
  list("ElemsS", {2, 5});
  view3d::actSelecElems("Mal");
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  // 25 is the length of the expected text with one byte for each character, the accented one
  // included.
  EXPECT_EQ(platform::message_boxes()[0].text.substr(0, 25), std::string("En Selección de elementos"_l1));
  EXPECT_EQ(selected(false), (std::vector<int>{2, 5}));
  // After the four characters of "SE: " each number takes four columns, so two of them end at 12.
  EXPECT_EQ(bar_[3].substr(0, 12), "SE:    2   5");
}

TEST_F(Selection, NumbersOutsideTheModelAreLeftOutWithOneNotice) {
  // Only 4 lies within 1 to 25; the other four numbers share a single notice.
  view3d::actSelecNudos("ListaT", std::vector<int>{0, 4, 26, -3, 1000000});
  EXPECT_EQ(selected(), (std::vector<int>{4}));
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_NE(platform::message_boxes()[0].text.find("ignorado"), std::string::npos);
  list("ElemsS", {9, 1});
  view3d::actSelecElems("MemD");
  EXPECT_EQ(selected(false), (std::vector<int>{1}));
  // The element call adds one notice of its own, for 9 in a model of 8 elements.
  EXPECT_EQ(platform::message_boxes().size(), 2u);
}

TEST_F(Selection, TheStatusBarListsTheFirstTwentyNumbers) {
  view3d::actSelecNudos("SelT");
  EXPECT_EQ(view3d::SELECCION.HaySelNudos, 1);
  std::string expected = "SN: ";
  // Each number is right-aligned in four columns: three blanks before one digit, two before two.
  // Nodes 21 to 25 are selected but not listed.
  for (int n = 1; n <= 20; ++n) expected += (n < 10 ? "   " : "  ") + std::to_string(n);
  EXPECT_EQ(core::trimmed(bar_[2]), expected);
  // The packed column holds every selected number.
  const view3d::TablaSeleccion& t = view3d::SELECCION.Nudos;
  // Row 25 of column 4 is filled, so the limit of twenty applies to the bar's text and not to the
  // table.
  EXPECT_EQ(t.at(25, 4), 25);
  std::string text(12, 'x');
  // Twelve characters hold three fields of four. 12345 needs five digits and becomes asterisks,
  // and the fourth number, 9, finds no room and is dropped.
  view3d::TextoListaEnteros(std::vector<int>{7, 12345, 8, 9}, text);
  EXPECT_EQ(text, "   7****   8");
}

}  // namespace
