// The script of the headless backend: its parser, and the engine that turns
// its lines into messages, dialog answers, saved images and passing time.
#include "platform/script.hpp"

#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/backend.hpp"
#include "platform/clock.hpp"
#include "platform/dialogs.hpp"
#include "platform/editor.hpp"
#include "platform/encoding.hpp"
#include "platform/message_box.hpp"
#include "platform/process.hpp"
#include "platform/toolkit.hpp"
#include "platform/toolkit_internal.hpp"
#include "platform/transcript.hpp"
#include "platform/words.hpp"

namespace platform {

namespace {

using detail::Word;
using detail::word_integer;
using detail::word_real;

// Close requests delivered after the end of the script before the process
// is ended: a program that ignores them would otherwise wait for ever.
constexpr int kMaxCloseRequests = 5;
constexpr int kUnitsMax = 9999;

struct Instruction {
  enum class Op {
    Message, Wheel, Resize, Time, File, Folder, Colour, Field, Button, Image, Change,
    Enter, Command, Box, EditorText, EditorSearch, Page, GridSelect, Focus, Tree
  };
  Op op = Op::Message;
  bool during = false;
  int kind = 0;
  REGMENSAJE msg;
  int count = 0;               // wheel steps
  std::int64_t ms = 0;         // time
  std::optional<std::string> text;  // answers, field texts, image names (Latin-1)
  std::string text2;                // the replacing text of a search
  int a = 0, b = 0, c = 0;     // colour; dialog, field or button; image window; size
  // A "durante" line waits for its moment: the n-th message pump since the
  // line before it ran, or the first pump after a status text beginning
  // with `after` (Latin-1).
  int at_pump = 1;
  std::optional<std::string> after;
  GridRange range;             // cells selected; a column 0 the whole grid's (all of them: "todo")
};

struct Pending {
  int kind;
  REGMENSAJE msg;
  bool during;
};

struct Engine {
  std::vector<Instruction> lines;
  std::size_t next = 0;
  std::deque<Pending> pending;
  std::int64_t pending_ms = 0;
  bool pending_ms_during = false;
  int last_x = 5000, last_y = 5000;  // pointer, for the wheel
  int closes = 0;
  // The moment of the "durante" line lines[next]: the pumps it has seen
  // and whether its status text has been shown since the line before it ran.
  int pumps_seen = 0;
  bool text_seen = false;
  bool loaded = false;  // a script was read: its lines are the user
};

Engine& engine() {
  static Engine e;
  return e;
}

// ---- parser ---------------------------------------------------------------------

class Parser {
 public:
  explicit Parser(const std::vector<Word>& w) : w_(w) {}

  // Parses one instruction; an empty optional with reason() set on failure.
  std::optional<Instruction> parse() {
    if (w_.empty()) return fail("l\xC3\xADnea vac\xC3\xAD" "a");
    std::size_t first = 0;
    bool during = false;
    int at_pump = 1;
    std::optional<std::string> after;
    if (keyword(0, "durante")) {
      during = true;
      first = 1;
      // "durante N ..." at the n-th pump; "durante tras "TEXTO" ..." after a status text.
      if (w_.size() > 1 && !w_[1].quoted && word_integer(w_[1])) {
        i_ = 1;
        const auto n = number(1, 1000000, "el n\xC3\xBAmero de bombeo");
        if (!n) return std::nullopt;
        at_pump = *n;
        first = 2;
      } else if (keyword(1, "tras")) {
        i_ = 2;
        after = quoted("el texto de la barra de estado");
        if (!after) return std::nullopt;
        if (after->empty()) return fail("texto de la barra de estado vac\xC3\xAD" "o");
        first = 3;
      }
      if (w_.size() <= first) return fail("falta la instrucci\xC3\xB3n tras durante");
      if (keyword(first, "durante")) return fail("durante repetido");
    }
    i_ = first + 1;
    std::optional<Instruction> in = instruction(first);
    if (in) {
      if (i_ != w_.size()) return fail("sobran datos");
      in->during = during;
      in->at_pump = at_pump;
      in->after = std::move(after);
    }
    return in;
  }

  const std::string& reason() const { return reason_; }

 private:
  void note(std::string r) {
    if (reason_.empty()) reason_ = std::move(r);
  }
  std::optional<Instruction> fail(std::string r) {
    note(std::move(r));
    return std::nullopt;
  }

  bool keyword(std::size_t i, std::string_view k) const {
    return i < w_.size() && !w_[i].quoted && w_[i].text == k;
  }

  // The next word as an integer in [lo, hi].
  std::optional<int> number(int lo, int hi, const char* what) {
    if (i_ >= w_.size()) {
      note(std::string("falta ") + what);
      return std::nullopt;
    }
    const auto v = word_integer(w_[i_]);
    if (!v || *v < lo || *v > hi)
      {
      note(std::string(what) + " no v\xC3\xA1lido: " + w_[i_].text);
      return std::nullopt;
    }
    ++i_;
    return v;
  }

  std::optional<std::string> quoted(const char* what) {
    if (i_ >= w_.size() || !w_[i_].quoted)
      {
      note(std::string("falta ") + what + " entre comillas");
      return std::nullopt;
    }
    return utf8_to_latin1(w_[i_++].text);
  }

  // Trailing "[mods M] [ventana W]" in any order.
  bool options(REGMENSAJE& msg, bool mods_allowed) {
    while (i_ < w_.size()) {
      if (keyword(i_, "ventana")) {
        ++i_;
        const auto v = number(0, 1 << 30, "la ventana");
        if (!v) return false;
        msg.win = *v;
      } else if (mods_allowed && keyword(i_, "mods")) {
        ++i_;
        const auto v = number(0, 31, "el estado de teclas");
        if (!v) return false;
        msg.value2 = *v;
      } else {
        fail("dato inesperado: " + w_[i_].text);
        return false;
      }
    }
    return true;
  }

  std::optional<Instruction> message(int kind, REGMENSAJE msg) {
    Instruction in;
    in.op = Instruction::Op::Message;
    in.kind = kind;
    in.msg = msg;
    return in;
  }

  std::optional<int> key_code() {
    if (i_ >= w_.size()) {
      note("falta la tecla");
      return std::nullopt;
    }
    const Word& k = w_[i_];
    if (auto v = word_integer(k)) {
      if (*v < 0) {
      note("tecla no v\xC3\xA1lida: " + k.text);
      return std::nullopt;
    }
      ++i_;
      return v;
    }
    static const std::pair<const char*, int> names[] = {
        {"escape", 27}, {"intro", 13}, {"espacio", 32}, {"tabulador", 9}, {"retroceso", 8}};
    if (!k.quoted)
      for (const auto& [name, code] : names)
        if (k.text == name) {
          ++i_;
          return code;
        }
    const std::string ch = utf8_to_latin1(k.text);
    if (ch.size() == 1) {
      ++i_;
      return static_cast<unsigned char>(ch[0]);
    }
    {
      note("tecla no v\xC3\xA1lida: " + k.text);
      return std::nullopt;
    }
  }

  std::optional<Instruction> instruction(std::size_t at) {
    const Word& op = w_[at];
    if (op.quoted) return fail("instrucci\xC3\xB3n desconocida");
    REGMENSAJE msg;
    const std::string& name = op.text;

    if (name == "menu" || name == "boton") {
      const auto n = number(0, 1 << 30, "el n\xC3\xBAmero de orden");
      if (!n) return std::nullopt;
      msg.value1 = *n;
      if (!options(msg, false)) return std::nullopt;
      return message(name == "menu" ? kMenu : kPushButton, msg);
    }
    if (name == "tecla") {
      const auto k = key_code();
      if (!k) return std::nullopt;
      msg.value1 = *k;
      if (!options(msg, false)) return std::nullopt;
      return message(kKey, msg);
    }
    if (name == "raton") {
      int kind = 0;
      if (keyword(i_, "pulsa")) kind = kMouseDown;
      else if (keyword(i_, "suelta")) kind = kMouseUp;
      else if (keyword(i_, "mueve")) kind = kMouseMove;
      else return fail("se esperaba pulsa, suelta o mueve");
      ++i_;
      if (kind != kMouseMove) {
        const auto b = number(1, 5, "el bot\xC3\xB3n");
        if (!b) return std::nullopt;
        msg.value1 = *b;
      }
      const auto x = number(0, kUnitsMax, "la X");
      if (!x) return std::nullopt;
      const auto y = number(0, kUnitsMax, "la Y");
      if (!y) return std::nullopt;
      msg.x = *x;
      msg.y = *y;
      if (!options(msg, true)) return std::nullopt;
      return message(kind, msg);
    }
    if (name == "rueda") {
      Instruction in;
      in.op = Instruction::Op::Wheel;
      if (keyword(i_, "arriba")) in.msg.value1 = 4;
      else if (keyword(i_, "abajo")) in.msg.value1 = 5;
      else return fail("se esperaba arriba o abajo");
      ++i_;
      in.count = 1;
      if (i_ < w_.size() && word_integer(w_[i_])) {
        const auto n = number(1, 1000, "el n\xC3\xBAmero de pasos");
        if (!n) return std::nullopt;
        in.count = *n;
      }
      if (!options(in.msg, false)) return std::nullopt;
      in.kind = kMouseDown;
      return in;
    }
    if (name == "repintar" || name == "redimensionar") {
      const auto w = number(0, 1 << 30, "la ventana");
      if (!w) return std::nullopt;
      msg.win = *w;
      if (name == "repintar") return message(kExpose, msg);
      Instruction in;
      in.op = Instruction::Op::Resize;
      in.kind = kResize;
      in.msg = msg;
      if (i_ < w_.size()) {
        if (*w != kMainWindow) return fail("solo la ventana 0 cambia de tama\xC3\xB1o");
        const auto wd = number(1, 100000, "el ancho");
        if (!wd) return std::nullopt;
        const auto ht = number(1, 100000, "el alto");
        if (!ht) return std::nullopt;
        in.a = *wd;
        in.b = *ht;
      }
      return in;
    }
    if (name == "cerrar") {
      if (i_ < w_.size()) {
        const auto w = number(0, 1 << 30, "la ventana");
        if (!w) return std::nullopt;
        msg.win = *w;
      }
      return message(kCloseRequest, msg);
    }
    if (name == "tiempo") {
      if (i_ >= w_.size()) return fail("faltan los segundos");
      const auto s = word_real(w_[i_]);
      if (!s || !std::isfinite(*s) || *s < 0 || *s > 1e6)
        return fail("segundos no v\xC3\xA1lidos: " + w_[i_].text);
      ++i_;
      Instruction in;
      in.op = Instruction::Op::Time;
      in.ms = std::llround(*s * 1000.0);
      return in;
    }
    if (name == "archivo" || name == "carpeta") {
      Instruction in;
      in.op = name == "archivo" ? Instruction::Op::File : Instruction::Op::Folder;
      if (keyword(i_, "cancelar")) {
        ++i_;
        return in;
      }
      in.text = quoted("el nombre");
      if (!in.text) return std::nullopt;
      return in;
    }
    if (name == "color") {
      Instruction in;
      in.op = Instruction::Op::Colour;
      if (keyword(i_, "cancelar")) {
        ++i_;
        return in;
      }
      const auto r = number(0, 255, "el rojo");
      if (!r) return std::nullopt;
      const auto g = number(0, 255, "el verde");
      if (!g) return std::nullopt;
      const auto b = number(0, 255, "el azul");
      if (!b) return std::nullopt;
      in.a = *r;
      in.b = *g;
      in.c = *b;
      in.text = std::string();  // chosen
      return in;
    }
    if (name == "dialogo") {
      const auto d = number(1, 1 << 30, "el di\xC3\xA1logo");
      if (!d) return std::nullopt;
      Instruction in;
      in.a = *d;
      // "campo" answers a field when the dialog is shown: a field and a text.
      // "cambia" is the user's change of a field of the dialog that is up, to
      // a text, or without one a click on a check box or radio button;
      // "intro" the user pressing Enter in a field, after typing the text
      // when one is given.
      if (keyword(i_, "campo") || keyword(i_, "cambia") || keyword(i_, "intro")) {
        in.op = keyword(i_, "campo")    ? Instruction::Op::Field
                : keyword(i_, "cambia") ? Instruction::Op::Change
                                        : Instruction::Op::Enter;
        ++i_;
        const auto f = number(0, 1 << 30, "el campo");
        if (!f) return std::nullopt;
        in.b = *f;
        if (in.op != Instruction::Op::Field && i_ == w_.size()) return in;
        in.text = quoted("el texto");
        if (!in.text) return std::nullopt;
        return in;
      }
      // "foco" the input focus moving to a field of the dialog that is up.
      if (keyword(i_, "foco")) {
        ++i_;
        const auto f = number(0, 1 << 30, "el campo");
        if (!f) return std::nullopt;
        in.op = Instruction::Op::Focus;
        in.b = *f;
        return in;
      }
      if (keyword(i_, "boton")) {
        ++i_;
        const auto b = number(0, 1 << 30, "el bot\xC3\xB3n");
        if (!b) return std::nullopt;
        in.op = Instruction::Op::Button;
        in.b = *b;
        return in;
      }
      return fail("se esperaba campo, boton, cambia, intro o foco");
    }
    if (name == "comando") {
      const auto w = number(1, 1 << 30, "la ventana");
      if (!w) return std::nullopt;
      Instruction in;
      in.op = Instruction::Op::Command;
      in.a = *w;
      in.text = quoted("el texto");
      if (!in.text) return std::nullopt;
      return in;
    }
    if (name == "caja") {
      Instruction in;
      in.op = Instruction::Op::Box;
      if (keyword(i_, "si")) in.a = 1;
      else if (keyword(i_, "no")) in.a = 0;
      else return fail("se esperaba si o no");
      ++i_;
      return in;
    }
    if (name == "editor") {
      const auto w = number(0, 1 << 30, "la ventana");
      if (!w) return std::nullopt;
      Instruction in;
      in.a = *w;
      if (keyword(i_, "texto")) {
        ++i_;
        in.op = Instruction::Op::EditorText;
        in.text = quoted("el texto");
        if (!in.text) return std::nullopt;
        in.text = escapes(*in.text);
        return in;
      }
      if (keyword(i_, "buscar")) {
        ++i_;
        in.op = Instruction::Op::EditorSearch;
        in.text = quoted("el texto");
        if (!in.text) return std::nullopt;
        in.text = escapes(*in.text);
        if (i_ < w_.size()) {
          const auto by = quoted("el texto nuevo");
          if (!by) return std::nullopt;
          in.text2 = escapes(*by);
        }
        return in;
      }
      return fail("se esperaba texto o buscar");
    }
    if (name == "pestana") {
      const auto d = number(1, 1 << 30, "el di\xC3\xA1logo");
      if (!d) return std::nullopt;
      const auto p = number(1, 1 << 30, "la p\xC3\xA1gina");
      if (!p) return std::nullopt;
      Instruction in;
      in.op = Instruction::Op::Page;
      in.a = *d;
      in.b = *p;
      return in;
    }
    if (name == "arbol") {
      const auto d = number(1, 1 << 30, "el di\xC3\xA1logo");
      if (!d) return std::nullopt;
      const auto f = number(1, 1 << 30, "el \xC3\xA1rbol");
      if (!f) return std::nullopt;
      const auto c = number(1, 1 << 30, "el nodo");
      if (!c) return std::nullopt;
      Instruction in;
      in.op = Instruction::Op::Tree;
      in.a = *d;
      in.b = *f;
      in.c = *c;
      return in;
    }
    if (name == "rejilla") {
      const auto d = number(1, 1 << 30, "el di\xC3\xA1logo");
      if (!d) return std::nullopt;
      const auto f = number(1, 1 << 30, "la rejilla");
      if (!f) return std::nullopt;
      Instruction in;
      in.op = Instruction::Op::GridSelect;
      in.a = *d;
      in.b = *f;
      // The rows are the grid's when the line runs: 0 stands for "all".
      if (keyword(i_, "cabecera")) {
        ++i_;
        const auto c = number(1, 1 << 30, "la columna");
        if (!c) return std::nullopt;
        in.range = {*c, *c, 0, 0};
        return in;
      }
      if (keyword(i_, "todo")) {
        ++i_;
        return in;
      }
      if (keyword(i_, "selecciona")) {
        ++i_;
        int v[4] = {};
        const char* what[4] = {"la primera columna", "la \xC3\xBAltima columna", "la primera fila",
                               "la \xC3\xBAltima fila"};
        for (int k = 0; k < 4; ++k) {
          const auto n = number(1, 1 << 30, what[k]);
          if (!n) return std::nullopt;
          v[k] = *n;
        }
        in.range = {v[0], v[1], v[2], v[3]};
        return in;
      }
      return fail("se esperaba cabecera, todo o selecciona");
    }
    if (name == "imagen") {
      const auto w = number(0, 1 << 30, "la ventana");
      if (!w) return std::nullopt;
      Instruction in;
      in.op = Instruction::Op::Image;
      in.a = *w;
      in.text = quoted("el nombre");
      if (!in.text) return std::nullopt;
      return in;
    }
    return fail("instrucci\xC3\xB3n desconocida: " + name);
  }

  // "\n" a line break, "\t" a tab, "\\" a backslash; any other backslash stays.
  static std::string escapes(const std::string& t) {
    std::string out;
    for (std::size_t k = 0; k < t.size(); ++k) {
      if (t[k] == '\\' && k + 1 < t.size() && (t[k + 1] == 'n' || t[k + 1] == 't' || t[k + 1] == '\\')) {
        out += t[k + 1] == 'n' ? '\n' : t[k + 1] == 't' ? '\t' : '\\';
        ++k;
      } else {
        out += t[k];
      }
    }
    return out;
  }

  const std::vector<Word>& w_;
  std::size_t i_ = 0;
  std::string reason_;
};

// ---- engine -----------------------------------------------------------------------

void execute(const Instruction& in) {
  Engine& e = engine();
  switch (in.op) {
    case Instruction::Op::Message:
      if (in.kind == kMouseDown || in.kind == kMouseUp || in.kind == kMouseMove) {
        e.last_x = in.msg.x;
        e.last_y = in.msg.y;
      }
      e.pending.push_back({in.kind, in.msg, in.during});
      break;
    case Instruction::Op::Wheel: {
      REGMENSAJE msg = in.msg;
      msg.x = e.last_x;
      msg.y = e.last_y;
      for (int k = 0; k < in.count; ++k) e.pending.push_back({kMouseDown, msg, in.during});
      break;
    }
    case Instruction::Op::Resize:
      if (in.a > 0) {
        const WindowMetrics m = window_metrics(kMainWindow);
        if (window_exists(kMainWindow))
          place_main_window(m.outer_x, m.outer_y, in.a, in.b, 0, 0);
      }
      e.pending.push_back({kResize, in.msg, in.during});
      break;
    case Instruction::Op::Time:
      e.pending_ms += in.ms;
      e.pending_ms_during = in.during;
      break;
    case Instruction::Op::File:
      push_file_answer(in.text);
      break;
    case Instruction::Op::Folder:
      push_folder_answer(in.text);
      break;
    case Instruction::Op::Colour:
      push_colour_answer(in.text ? std::optional<Rgb>(Rgb{in.a, in.b, in.c}) : std::nullopt);
      break;
    case Instruction::Op::Field:
      push_dialog_field_answer(in.a, in.b, *in.text);
      break;
    case Instruction::Op::Button:
      push_dialog_button_answer(in.a, in.b);
      break;
    case Instruction::Op::Image:
      save_window_image(in.a, *in.text);
      break;
    case Instruction::Op::Command: {
      // The user types the line and presses enter: the text now, the
      // "command entered" message in its turn.
      if (!detail::user_enters_command(in.a, *in.text)) {
        transcript_event("Guion", "comando: la ventana " + std::to_string(in.a) + " no tiene editor");
        break;
      }
      REGMENSAJE msg;
      msg.win = in.a;
      e.pending.push_back({kCommandEntered, msg, in.during});
      break;
    }
    case Instruction::Op::Box:
      push_box_answer(in.a == 1);
      break;
    case Instruction::Op::EditorText:
    case Instruction::Op::EditorSearch:
      if (!editor_exists(in.a)) {
        transcript_event("Guion", "editor: la ventana " + std::to_string(in.a) + " no tiene editor");
      } else if (in.op == Instruction::Op::EditorText) {
        editor_user_text(in.a, *in.text);
      } else {
        editor_user_search(in.a, *in.text, in.text2);
      }
      break;
    case Instruction::Op::Page: {
      // The user clicks the tab of a page: the page now, the message in its turn.
      const int tab = detail::user_enters_page(in.a, in.b);
      if (tab == 0) {
        transcript_event("Guion", "pestana: el di\xE1logo " + std::to_string(in.a) + " no tiene la p\xE1gina " +
                                      std::to_string(in.b));
        break;
      }
      REGMENSAJE msg;
      msg.value1 = tab;
      msg.value2 = in.b;
      msg.value3 = in.a;
      e.pending.push_back({kTabChange, msg, in.during});
      break;
    }
    case Instruction::Op::GridSelect: {
      // The user selects cells of a grid (a heading, the corner, a range):
      // the selection now, the message in its turn.
      detail::GridState* g = detail::find_grid(in.a, in.b);
      if (!g) {
        transcript_event("Guion", "rejilla: el di\xE1logo " + std::to_string(in.a) + " no tiene la rejilla " +
                                      std::to_string(in.b));
        break;
      }
      GridRange r = in.range;
      if (r.first_row == 0) {
        r.first_row = g->rows > 0 ? 1 : 0;
        r.last_row = g->rows;
      }
      if (r.first_column == 0) {
        r.first_column = g->columns.empty() ? 0 : 1;
        r.last_column = static_cast<int>(g->columns.size());
      }
      g->selection = r;
      REGMENSAJE msg;
      msg.value1 = in.b;
      msg.value3 = in.a;
      e.pending.push_back({kGridSelection, msg, in.during});
      break;
    }
    case Instruction::Op::Tree: {
      // The user selects a node: the selection now, the message in its turn.
      if (!detail::user_chooses_tree_node(in.a, in.b, in.c)) break;
      REGMENSAJE msg;
      msg.value1 = in.b;
      msg.value2 = in.b;
      msg.value3 = in.a;
      e.pending.push_back({kFieldChange, msg, in.during});
      break;
    }
    case Instruction::Op::Focus: {
      // The focus moves now; the field-change message (value1 the field
      // left, value2 the field entered) in its turn.
      REGMENSAJE msg;
      msg.value1 = field_focus(in.a);
      msg.value2 = in.b;
      msg.value3 = in.a;
      set_field_focus(in.a, in.b);
      e.pending.push_back({kFieldChange, msg, in.during});
      break;
    }
    case Instruction::Op::Change:
    case Instruction::Op::Enter: {
      // The user changes the field of the dialog that is up: its value now,
      // the field-change message (or Enter, a push-button message of the
      // field) in its turn.  A greyed-out field takes nothing.
      if (dialog_loaded(in.a) && !field_enabled(in.a, in.b)) {
        transcript_event("Dialogo", std::to_string(in.a) + " campo " + std::to_string(in.b) +
                                        " inactivo, no se cambia");
        break;
      }
      if (in.text)
        detail::user_changes_field(in.a, in.b, *in.text);
      else if (in.op == Instruction::Op::Change && !detail::user_clicks_field(in.a, in.b)) {
        transcript_event("Guion", "cambia: el campo " + std::to_string(in.b) + " del di\xE1logo " +
                                      std::to_string(in.a) + " no es una casilla ni un bot\xF3n de radio");
        break;
      }
      REGMENSAJE msg;
      msg.value1 = in.b;
      msg.value3 = in.a;
      if (in.op == Instruction::Op::Enter) {
        e.pending.push_back({kPushButton, msg, in.during});
        break;
      }
      // A click on a check box or radio button enters the field it changes.
      if (detail::field_is_choice(in.a, in.b)) msg.value2 = in.b;
      e.pending.push_back({kFieldChange, msg, in.during});
      break;
    }
  }
}

// Lets pending time pass up to the next timer expiry; true with a timer
// message when one expired.
bool pass_time(int& kind, REGMENSAJE& msg) {
  Engine& e = engine();
  auto* virtual_clock = dynamic_cast<VirtualClock*>(&clock());
  auto advance = [&](std::int64_t ms) {
    if (virtual_clock) virtual_clock->advance(static_cast<double>(ms) / 1000.0);
  };
  const int period = detail::state().timer_ms;
  std::int64_t& phase = detail::state().timer_phase_ms;
  if (period > 0) {
    const std::int64_t to_expiry = period - phase;
    if (e.pending_ms >= to_expiry) {
      advance(to_expiry);
      e.pending_ms -= to_expiry;
      phase = 0;
      kind = kTimer;
      msg = REGMENSAJE{};
      return true;
    }
    phase += e.pending_ms;
  }
  advance(e.pending_ms);
  e.pending_ms = 0;
  return false;
}

}  // namespace

namespace detail {

bool script_message(bool waiting, int& kind, REGMENSAJE& msg) {
  Engine& e = engine();
  auto& posted = detail::state().posted;
  for (;;) {
    // A line that posted a message (a button pressed at once) delivers it
    // before the lines after it run.
    if (!posted.empty()) {
      kind = posted.front().first;
      msg = posted.front().second;
      posted.pop_front();
      return true;
    }
    if (!e.pending.empty()) {
      if (!waiting && !e.pending.front().during) return false;
      const Pending p = e.pending.front();
      e.pending.pop_front();
      // The toolkit does not send the kinds the program has not enabled.
      if (!message_kind_enabled(p.kind)) continue;
      // Nor can a disabled menu item be chosen.
      if (p.kind == kMenu && !item_enabled(p.msg.win, p.msg.value1)) {
        transcript_event("Guion", "menu " + std::to_string(p.msg.value1) + " inactivo, no se elige");
        continue;
      }
      kind = p.kind;
      msg = p.msg;
      return true;
    }
    if (e.pending_ms > 0) {
      if (!waiting && !e.pending_ms_during) return false;
      if (pass_time(kind, msg)) {
        if (message_kind_enabled(kTimer)) return true;
      }
      continue;
    }
    if (e.next < e.lines.size()) {
      const Instruction& in = e.lines[e.next];
      if (!waiting) {
        if (!in.during) return false;
        // A pump that finds the line still waiting for its moment.
        ++e.pumps_seen;
        const bool due = in.after ? e.text_seen : e.pumps_seen >= in.at_pump;
        if (!due) return false;
      }
      // A wait runs the line whatever its moment: the computation is over.
      e.pumps_seen = 0;
      e.text_seen = false;
      execute(e.lines[e.next++]);
      continue;
    }
    if (!waiting) return false;
    // The script is over: the user presses the close button.
    if (e.closes == 0) transcript_event("Guion", "fin, cierre de la ventana 0");
    if (e.closes >= kMaxCloseRequests) {
      transcript_event("Guion", "el programa no se cierra; fin del proceso");
      std::fprintf(stderr,
                   "vortane: el guion ha terminado y el programa no atiende la petici\xC3\xB3n "
                   "de cierre; se termina el proceso\n");
      exit_process(1);
    }
    ++e.closes;
    kind = kCloseRequest;
    msg = REGMENSAJE{};
    msg.win = kMainWindow;
    return true;
  }
}

void reset_script() { engine() = Engine{}; }

bool script_loaded() { return engine().loaded; }

void script_status_text(std::string_view text) {
  Engine& e = engine();
  if (e.next >= e.lines.size()) return;
  const std::optional<std::string>& after = e.lines[e.next].after;
  if (after && text.substr(0, after->size()) == *after) e.text_seen = true;
}

}  // namespace detail

bool load_script_text(std::string_view text, std::string& error) {
  std::vector<Instruction> lines;
  std::vector<Word> words;
  int number = 0;
  std::size_t pos = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;  // byte-order mark
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string reason;
    if (!detail::split_words(line, words)) {
      reason = "comillas sin cerrar";
    } else if (words.empty()) {
      continue;
    } else {
      Parser parser(words);
      if (auto in = parser.parse()) {
        lines.push_back(std::move(*in));
        continue;
      }
      reason = parser.reason();
    }
    error = "guion, l\xC3\xADnea " + std::to_string(number) + ": " + reason + ": " +
            std::string(line);
    return false;
  }
  detail::reset_script();
  engine().lines = std::move(lines);
  engine().loaded = true;
  return true;
}

bool load_script(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "no se puede leer el guion " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return load_script_text(text.str(), error);
}

bool script_finished() {
  const Engine& e = engine();
  return e.next >= e.lines.size() && e.pending.empty() && e.pending_ms == 0;
}

}  // namespace platform
