// Parser of the resource files and painter of their pictures.
#include "platform/resources.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string_view>

#include "platform/encoding.hpp"
#include "platform/words.hpp"
#include "resources/resources.hpp"

namespace platform {

namespace {

using detail::Word;
using detail::word_integer;

// What the four resource files hold, by number. A number that occurs twice in one table keeps the
// later definition. Errors are collected beside the entries and do not stop the reading.
struct Library {
  std::map<int, MenuResource> menus;
  std::map<int, ToolbarResource> toolbars;
  std::map<int, DialogResource> dialogs;
  std::map<int, PictureResource> bitmaps, icons, cursors, buttons;
  std::vector<std::string> errors;
};

// Reads one resource file line by line, keeping the line number for errors.
class FileReader {
 public:
  // Keeps views and a reference, so the name, the text and the library must outlive the reader.
  FileReader(std::string_view name, std::string_view text, Library& lib)
      : name_(name), text_(text), lib_(lib) {}

  // The next line that holds words; false at the end of the file.
  bool next(std::vector<Word>& words) {
    while (pos_ < text_.size()) {
      std::size_t end = text_.find('\n', pos_);
      // The last line may lack its newline; pos_ then ends up past the size, which stops the loop
      // on the next call.
      if (end == std::string_view::npos) end = text_.size();
      const std::string_view line = text_.substr(pos_, end - pos_);
      pos_ = end + 1;
      // Blank and faulty lines count too, so the number matches the one an editor shows.
      ++line_;
      if (!detail::split_words(line, words)) {
        error("comillas sin cerrar");
        continue;
      }
      // True promises at least one word: the callers read words[0] without a test of their own.
      if (!words.empty()) return true;
    }
    return false;
  }

  // Names the line read last. A "falta fin" found at the end of the file therefore carries the
  // number of the last line.
  void error(std::string_view what) {
    std::string e(name_);
    e += ", l\xC3\xADnea ";
    e += std::to_string(line_);
    e += ": ";
    e += what;
    lib_.errors.push_back(std::move(e));
  }

 private:
  std::string_view name_, text_;
  Library& lib_;
  std::size_t pos_ = 0;
  int line_ = 0;
};

// The resource files are UTF-8, while the texts handed to the program are Latin-1.
std::string latin1(const Word& w) { return utf8_to_latin1(w.text); }

// A quoted word is never a keyword, so a text that reads "fin" cannot close a block here.
bool is(const Word& w, std::string_view keyword) { return !w.quoted && w.text == keyword; }

// Reads integers words[first .. first + count - 1] into out.
bool integers(const std::vector<Word>& words, std::size_t first, std::size_t count,
              std::vector<int>& out) {
  out.clear();
  // Extra words are accepted; a caller that needs an exact length tests the size itself.
  if (words.size() < first + count) return false;
  for (std::size_t i = first; i < first + count; ++i) {
    const auto v = word_integer(words[i]);
    // On failure out may already hold the numbers before the bad word, so it has no use after
    // false.
    if (!v) return false;
    out.push_back(*v);
  }
  return true;
}

// ---- menus ------------------------------------------------------------------

// Reads entries until the "fin" that closes the current level.
void read_menu_entries(FileReader& in, std::vector<MenuEntry>& entries) {
  std::vector<Word> w;
  while (in.next(w)) {
    if (is(w[0], "fin")) return;
    if (is(w[0], "separador")) {
      entries.push_back({MenuEntry::Kind::Separator, 0, {}, true, false, {}});
    } else if (is(w[0], "popup") && w.size() == 2 && w[1].quoted) {
      MenuEntry popup{MenuEntry::Kind::Popup, 0, latin1(w[1]), true, false, {}};
      // The call consumes the popup's own "fin", so the next line read here belongs to this level
      // again. The popup is stored only after its children are complete.
      read_menu_entries(in, popup.children);
      entries.push_back(std::move(popup));
    } else if (is(w[0], "item") && w.size() >= 3 && word_integer(w[1]) && w[2].quoted) {
      MenuEntry item{MenuEntry::Kind::Item, *word_integer(w[1]), latin1(w[2]), true, false, {}};
      bool ok = true;
      for (std::size_t i = 3; i < w.size(); ++i) {
        if (is(w[i], "inactivo")) item.enabled = false;
        else if (is(w[i], "marcado")) item.checked = true;
        else ok = false;
      }
      // An unknown option is reported once for the line, and the item is kept with the options
      // that were understood.
      if (!ok) in.error("opci\xC3\xB3n de elemento desconocida");
      entries.push_back(std::move(item));
    } else {
      in.error("se esperaba item, popup, separador o fin");
    }
  }
  // Reached only at the end of the file. Each level still open adds its own error, so a popup left
  // open inside a menu gives two.
  in.error("falta fin");
}

// Each "menu N" line hands the reader over to read_menu_entries, which returns after the matching
// "fin"; this loop then expects the next header.
void read_menus(Library& lib) {
  FileReader in("menus.txt", resources::file("menus.txt"), lib);
  std::vector<Word> w;
  while (in.next(w)) {
    if (is(w[0], "menu") && w.size() == 2 && word_integer(w[1])) {
      MenuResource menu;
      menu.number = *word_integer(w[1]);
      read_menu_entries(in, menu.entries);
      lib.menus[menu.number] = std::move(menu);
    } else {
      in.error("se esperaba menu N");
    }
  }
}

// ---- toolbars -----------------------------------------------------------------

void read_toolbars(Library& lib) {
  FileReader in("toolbars.txt", resources::file("toolbars.txt"), lib);
  std::vector<Word> w;
  while (in.next(w)) {
    if (!(is(w[0], "barra") && w.size() == 3 && word_integer(w[1]) && w[2].quoted)) {
      in.error("se esperaba barra N \"NOMBRE\"");
      // Only the header is dropped. The lines of its block are then taken for headers too and
      // reported one by one, until a valid "barra" line comes.
      continue;
    }
    ToolbarResource bar;
    // Copied out of w before the inner loop, which reuses w for the lines of the bar.
    bar.number = *word_integer(w[1]);
    bar.name = latin1(w[2]);
    bool closed = false;
    while (in.next(w)) {
      if (is(w[0], "fin")) {
        closed = true;
        break;
      }
      if (is(w[0], "separador") && w.size() == 1) {
        // A separator is a button with command 0 and no text.
        bar.buttons.push_back({0, {}});
      } else if (is(w[0], "boton") && w.size() == 3 && word_integer(w[1]) && w[2].quoted) {
        bar.buttons.push_back({*word_integer(w[1]), latin1(w[2])});
      } else {
        in.error("se esperaba boton N \"TEXTO\", separador o fin");
      }
    }
    // The bar is stored even so, with the buttons read up to the end of the file.
    if (!closed) in.error("falta fin");
    lib.toolbars[bar.number] = std::move(bar);
  }
}

// ---- dialogs --------------------------------------------------------------------

std::optional<FieldKind> field_kind(const Word& w) {
  // Nothing is returned for a quoted word or an unknown class, and the caller reports the line.
  if (w.quoted) return std::nullopt;
  if (w.text == "etiqueta") return FieldKind::Label;
  if (w.text == "edicion") return FieldKind::Edit;
  if (w.text == "multilinea") return FieldKind::MultiLine;
  if (w.text == "imagen") return FieldKind::Picture;
  if (w.text == "boton") return FieldKind::Button;
  if (w.text == "lista") return FieldKind::List;
  if (w.text == "rejilla") return FieldKind::Grid;
  if (w.text == "progreso") return FieldKind::Progress;
  if (w.text == "pestanas") return FieldKind::Tab;
  if (w.text == "entero") return FieldKind::Spin;
  if (w.text == "casilla") return FieldKind::Check;
  if (w.text == "radio") return FieldKind::Radio;
  if (w.text == "deslizador") return FieldKind::Trackbar;
  if (w.text == "arbol") return FieldKind::Tree;
  return std::nullopt;
}

// Reads a header, then one field per line until "fin". A field line has its class, five numbers
// and then options whose meaning depends on the class. After the last dialog the page numbers of
// the tab controls are checked, since a page may be defined further down than the control that
// names it.
void read_dialogs(Library& lib) {
  FileReader in("dialogs.txt", resources::file("dialogs.txt"), lib);
  std::vector<Word> w;
  std::vector<int> n;
  while (in.next(w)) {
    if (!(is(w[0], "dialogo") && w.size() == 5 && word_integer(w[1]) && w[2].quoted &&
          integers(w, 3, 2, n))) {
      in.error("se esperaba dialogo N \"TITULO\" ANCHO ALTO");
      continue;
    }
    DialogResource dialog;
    dialog.number = *word_integer(w[1]);
    dialog.caption = latin1(w[2]);
    // n holds the two sizes that the header test read; they are copied now because every field
    // line overwrites n.
    dialog.width = n[0];
    dialog.height = n[1];
    bool closed = false;
    while (in.next(w)) {
      if (is(w[0], "fin")) {
        closed = true;
        break;
      }
      const auto kind = field_kind(w[0]);
      if (!kind || !integers(w, 1, 5, n)) {
        in.error("se esperaba un campo: CLASE N X Y ANCHO ALTO");
        // A line without a known class or its five numbers adds no field; the dialog goes on with
        // the next line.
        continue;
      }
      FieldResource field;
      field.kind = *kind;
      field.number = n[0];
      field.x = n[1];
      field.y = n[2];
      field.width = n[3];
      field.height = n[4];
      bool ok = true;
      // A spin field without "rango" accepts zero and up; the option below replaces both limits.
      if (field.kind == FieldKind::Spin) {
        field.range_min = 0;
        field.range_max = std::numeric_limits<int>::max();
      }
      // The count written after word i, or nothing when it is missing, no integer or negative. It
      // does not move i, so the caller steps over the number after reading it.
      auto count_after = [&](std::size_t i) -> std::optional<int> {
        if (i + 1 >= w.size() || !word_integer(w[i + 1]) || *word_integer(w[i + 1]) < 0) return std::nullopt;
        return *word_integer(w[i + 1]);
      };
      // Word 0 is the class and words 1 to 5 are the numbers, so options start at 6. Each branch
      // leaves i on the last word it used and the loop steps past it. The order of the branches
      // matters: the tests for one class come before the general ones, so a quoted word in a list
      // is an item and not the field's text.
      for (std::size_t i = 6; i < w.size(); ++i) {
        if (field.kind == FieldKind::List && w[i].quoted) {
          field.items.push_back(latin1(w[i]));
        } else if (field.kind == FieldKind::Grid) {
          // A grid takes only column kinds, "filas" and "maximo"; the general options further down
          // are not reached for it.
          const bool text = is(w[i], "texto"), real = is(w[i], "real"), integer = is(w[i], "entero");
          if ((text || real || integer) && i + 1 < w.size() && w[i + 1].quoted) {
            // The elements in braces are evaluated from left to right, and ++i moves to the
            // column's text. With the kind at word 6, the text is word 7 and a format, if present,
            // word 8; i then stays at 8.
            GridKindResource k{text ? GridColumnKind::Text : real ? GridColumnKind::Real : GridColumnKind::Integer,
                               latin1(w[++i]), {}};
            // A second text that opens a parenthesis is the column's format.
            if (i + 1 < w.size() && w[i + 1].quoted && w[i + 1].text.rfind('(', 0) == 0) k.format = latin1(w[++i]);
            field.grid_kinds.push_back(std::move(k));
          } else if (is(w[i], "filas") && count_after(i)) {
            field.grid_rows = *count_after(i);
            ++i;
          } else if (is(w[i], "maximo") && count_after(i)) {
            field.grid_max_rows = *count_after(i);
            ++i;
          } else {
            ok = false;
          }
        } else if (field.kind == FieldKind::Tab) {
          if (is(w[i], "pagina") && i + 2 < w.size() && word_integer(w[i + 1]) && w[i + 2].quoted) {
            field.pages.push_back({*word_integer(w[i + 1]), latin1(w[i + 2])});
            // Steps over the dialog number and the text: "pagina" at word 6 leaves i at 8, and the
            // loop goes on at 9.
            i += 2;
          } else {
            ok = false;
          }
        } else if ((field.kind == FieldKind::Spin || field.kind == FieldKind::Trackbar) && w[i].text == "rango" && i + 2 < w.size() &&
                   word_integer(w[i + 1]) && word_integer(w[i + 2]) && *word_integer(w[i + 1]) <= *word_integer(w[i + 2])) {
          // Two statements fix the order of the increments: "rango 1 10" gives 1 as the minimum
          // and 10 as the maximum. Equal limits are accepted here, unlike for a progress field.
          field.range_min = *word_integer(w[++i]);
          field.range_max = *word_integer(w[++i]);
        } else if ((field.kind == FieldKind::Check || field.kind == FieldKind::Radio) && !w[i].quoted &&
                   w[i].text == "marcada") {
          field.checked = true;
        } else if (field.kind == FieldKind::Radio && !w[i].quoted && w[i].text == "grupo") {
          field.group_start = true;
        } else if (w[i].quoted) {
          // With several quoted words the last one stays as the text.
          field.text = latin1(w[i]);
        } else if (w[i].text == "defecto") {
          field.is_default = true;
        } else if (w[i].text == "solo_lectura") {
          field.read_only = true;
        } else if (w[i].text == "inactivo") {
          field.disabled = true;
        } else if (field.kind == FieldKind::Progress && w[i].text == "rango" && i + 2 < w.size() &&
                   word_integer(w[i + 1]) && word_integer(w[i + 2]) &&
                   *word_integer(w[i + 1]) < *word_integer(w[i + 2])) {
          // The limits of a progress field must differ; "rango 5 5" fails the test above and ends
          // as an unknown option.
          field.range_min = *word_integer(w[++i]);
          field.range_max = *word_integer(w[++i]);
        } else if (w[i].text == "mapa" && i + 1 < w.size() && word_integer(w[i + 1])) {
          field.bitmap = *word_integer(w[++i]);
        } else {
          ok = false;
        }
      }
      // One error per line, however many options were unknown; the field is kept.
      if (!ok) in.error("opci\xC3\xB3n de campo desconocida");
      dialog.fields.push_back(std::move(field));
    }
    if (!closed) in.error("falta fin");
    // Stored even when "fin" was missing, with the fields read so far.
    lib.dialogs[dialog.number] = std::move(dialog);
  }
  // Every page of a tab control is a dialog of its own.
  for (const auto& [number, dialog] : lib.dialogs)
    for (const FieldResource& f : dialog.fields)
      for (const TabPageResource& page : f.pages)
        if (!lib.dialogs.count(page.dialog))
          lib.errors.push_back("dialogs.txt: la p\xC3\xA1gina " + std::to_string(page.dialog) + " de la pesta\xC3\xB1" "a " +
                               std::to_string(f.number) + " del di\xC3\xA1logo " + std::to_string(number) + " no existe");
}

// ---- pictures -------------------------------------------------------------------

struct Rgba {
  std::uint8_t r, g, b, a;
};

// Clips to the raster, so shapes may reach past its edges without checks of their own. The pixel
// is replaced and not blended: alpha is written like the colours.
void put(Raster& img, int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
  // Rows lie one after another with four bytes to a pixel: in a raster 16 wide, x 3 and y 2 give
  // (2 * 16 + 3) * 4 = 140. The cast makes the product a size_t one.
  std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

// The right and bottom limits are excluded; a width or height of zero or less paints nothing.
void fill_rect(Raster& img, int x, int y, int w, int h, Rgba c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) put(img, i, j, c);
}

// Tests each pixel of the box around the segment and paints those within the pen's radius of its
// nearest point. The radius is at least 0.5, so a thickness of 0 still marks the pixels on the
// line.
void draw_line(Raster& img, int x1, int y1, int x2, int y2, int thickness, Rgba c) {
  // A round pen swept along the segment.
  const double r = std::max(0.5, thickness / 2.0);
  // The box is widened by the radius and rounded outwards, or the edges and the round ends would
  // be cut.
  const int lo_x = static_cast<int>(std::floor(std::min(x1, x2) - r));
  const int hi_x = static_cast<int>(std::ceil(std::max(x1, x2) + r));
  const int lo_y = static_cast<int>(std::floor(std::min(y1, y2) - r));
  const int hi_y = static_cast<int>(std::ceil(std::max(y1, y2) + r));
  const double dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
  for (int y = lo_y; y <= hi_y; ++y)
    for (int x = lo_x; x <= hi_x; ++x) {
      // t tells where along the segment the pixel projects: 0 at the first end, 1 at the second. A
      // segment of no length would divide by zero, so it takes t as 0 and becomes a dot.
      double t = len2 > 0 ? ((x - x1) * dx + (y - y1) * dy) / len2 : 0.0;
      // Holding t within the segment makes the ends round. From (0,0) to (10,0) with thickness 3,
      // pixel (11,1) has t 1.1, held to 1; its squared distance is 2, under 1.5 squared or 2.25,
      // so it is painted.
      t = std::clamp(t, 0.0, 1.0);
      const double ex = x1 + t * dx - x, ey = y1 + t * dy - y;
      if (ex * ex + ey * ey <= r * r) put(img, x, y, c);
    }
}

std::optional<Rgba> colour(const std::vector<Word>& w, std::size_t first) {
  // Its own vector, because paint still needs the shape's numbers in n after this call.
  std::vector<int> n;
  // The three components must be the last words of the line; a word too many fails as well as one
  // too few.
  if (w.size() != first + 3 || !integers(w, first, 3, n)) return std::nullopt;
  // Tested before the casts below, which would turn 256 into 0 without notice.
  for (int v : n)
    if (v < 0 || v > 255) return std::nullopt;
  return Rgba{static_cast<std::uint8_t>(n[0]), static_cast<std::uint8_t>(n[1]),
              static_cast<std::uint8_t>(n[2]), 255};
}

// Paints one shape; false when the line is no shape.
bool paint(Raster& img, const std::vector<Word>& w) {
  std::vector<int> n;
  const std::string& shape = w[0].text;
  if (shape == "fondo") {
    if (w.size() == 2 && is(w[1], "transparente")) {
      // Clears alpha and colours alike, wiping out whatever was painted before.
      std::fill(img.rgba.begin(), img.rgba.end(), std::uint8_t{0});
      return true;
    }
    // The other form of "fondo": an opaque colour over the whole raster.
    const auto c = colour(w, 1);
    if (!c) return false;
    fill_rect(img, 0, 0, img.width, img.height, *c);
    return true;
  }
  if (shape == "rectangulo" && integers(w, 1, 4, n)) {
    // The shape's name and four numbers take words 0 to 4, so the colour starts at 5. The other
    // shapes move this start by their own count of numbers.
    const auto c = colour(w, 5);
    if (!c) return false;
    fill_rect(img, n[0], n[1], n[2], n[3], *c);
    return true;
  }
  if (shape == "marco" && integers(w, 1, 5, n)) {
    const auto c = colour(w, 6);
    if (!c) return false;
    // Four bars drawn inside the rectangle: with x 0, width 10 and thickness 2, the right bar
    // starts at 8 and covers columns 8 and 9. The corners are painted twice, which changes nothing
    // because put replaces pixels.
    const int x = n[0], y = n[1], wd = n[2], ht = n[3], t = n[4];
    fill_rect(img, x, y, wd, t, *c);
    fill_rect(img, x, y + ht - t, wd, t, *c);
    fill_rect(img, x, y, t, ht, *c);
    fill_rect(img, x + wd - t, y, t, ht, *c);
    return true;
  }
  if (shape == "linea" && integers(w, 1, 5, n)) {
    const auto c = colour(w, 6);
    if (!c) return false;
    draw_line(img, n[0], n[1], n[2], n[3], n[4], *c);
    return true;
  }
  if (shape == "disco" && integers(w, 1, 3, n)) {
    const auto c = colour(w, 4);
    if (!c) return false;
    const int r = n[2];
    // Both limits are included, so the disc is 2r + 1 pixels across and a radius of 0 paints one
    // pixel.
    for (int y = n[1] - r; y <= n[1] + r; ++y)
      for (int x = n[0] - r; x <= n[0] + r; ++x)
        if ((x - n[0]) * (x - n[0]) + (y - n[1]) * (y - n[1]) <= r * r) put(img, x, y, *c);
    return true;
  }
  if (shape == "degradado" && w.size() == 11 && integers(w, 1, 10, n)) {
    // Only the six colour components are held to 0 to 255; the first four numbers are the position
    // and the size.
    for (int v : std::vector<int>(n.begin() + 4, n.end()))
      if (v < 0 || v > 255) return false;
    // Steps between the first and the last row, so that the last row gets the second colour
    // exactly; at least 1, since a single row would divide by zero. With height 5, h is 4, and a
    // component going from 0 to 200 is 100 in row 2 and 200 in row 4.
    const int h = std::max(1, n[3] - 1);
    for (int j = 0; j < n[3]; ++j) {
      auto mix = [&](int a, int b) {
        // Multiplies before dividing; (b - a) / h first would lose the fraction on every row.
        return static_cast<std::uint8_t>(a + (b - a) * j / h);
      };
      fill_rect(img, n[0], n[1] + j, n[2], 1,
                Rgba{mix(n[4], n[7]), mix(n[5], n[8]), mix(n[6], n[9]), 255});
    }
    return true;
  }
  return false;
}

// Reads four kinds of picture that differ in their first word and their table. The header fixes
// the raster's size, then each line up to "fin" paints on it at once, so later shapes cover
// earlier ones.
void read_pictures(Library& lib) {
  FileReader in("pictures.txt", resources::file("pictures.txt"), lib);
  std::vector<Word> w;
  std::vector<int> n;
  while (in.next(w)) {
    PictureResource pic;
    std::map<int, PictureResource>* table = nullptr;
    if (is(w[0], "mapa")) {
      pic.kind = PictureResource::Kind::Bitmap;
      table = &lib.bitmaps;
    } else if (is(w[0], "icono")) {
      pic.kind = PictureResource::Kind::Icon;
      table = &lib.icons;
    } else if (is(w[0], "cursor")) {
      pic.kind = PictureResource::Kind::Cursor;
      table = &lib.cursors;
    } else if (is(w[0], "boton")) {
      pic.kind = PictureResource::Kind::Button;
      table = &lib.buttons;
    }
    // The order of the tests matters: the size is checked before w[4] is read, and integers fills
    // n before n[1] and n[2] are used. The limit of 4096 a side keeps a raster to 64 MiB.
    bool ok = table && w.size() >= 5 && integers(w, 1, 3, n) && w[4].quoted && n[1] > 0 &&
              n[2] > 0 && n[1] <= 4096 && n[2] <= 4096;
    if (ok) {
      // Number and size leave n here, because the cursor options below read into it again.
      pic.number = n[0];
      pic.pixels.width = n[1];
      pic.pixels.height = n[2];
      pic.name = latin1(w[4]);
      for (std::size_t i = 5; ok && i < w.size(); ++i) {
        if (is(w[i], "punto") && pic.kind == PictureResource::Kind::Cursor &&
            integers(w, i + 1, 2, n)) {
          pic.hot_x = n[0];
          pic.hot_y = n[1];
          // Steps over both coordinates; the loop then moves to the next option.
          i += 2;
        } else if (is(w[i], "fotogramas") && pic.kind == PictureResource::Kind::Cursor &&
                   integers(w, i + 1, 1, n) && n[0] > 0) {
          pic.frames = n[0];
          i += 1;
        } else {
          // Unlike a menu item or a field, a picture with an unknown option is refused as a whole.
          ok = false;
        }
      }
    }
    // Past this test table is not null, which the store at the end of the loop needs.
    if (!ok) {
      in.error("se esperaba mapa, icono, cursor o boton N ANCHO ALTO \"NOMBRE\"");
      continue;
    }
    // Starts with all bytes zero, so whatever no shape covers stays transparent.
    pic.pixels.rgba.assign(static_cast<std::size_t>(pic.pixels.width) * pic.pixels.height * 4, 0);
    bool closed = false;
    while (in.next(w)) {
      if (is(w[0], "fin")) {
        closed = true;
        break;
      }
      // paint looks only at the text of the first word, so a quoted one is refused here. A bad
      // shape is reported and the rest of the picture is still painted.
      if (w[0].quoted || !paint(pic.pixels, w)) in.error("figura no v\xC3\xA1lida");
    }
    if (!closed) in.error("falta fin");
    (*table)[pic.number] = std::move(pic);
  }
}

// Parses all four files on the first call and keeps the result until the program ends. Nothing
// changes it afterwards, so the pointers and references that the functions below return stay valid
// between calls.
const Library& library() {
  static const Library lib = [] {
    Library l;
    read_menus(l);
    read_toolbars(l);
    read_dialogs(l);
    read_pictures(l);
    return l;
  }();
  return lib;
}

// Points into the table itself; null when the number is not there.
template <typename T>
const T* find_in(const std::map<int, T>& table, int number) {
  const auto it = table.find(number);
  return it == table.end() ? nullptr : &it->second;
}

// Searches depth first in file order, so the first of several items with the same command wins.
// The kind is tested as well because separators and popups carry command 0.
const MenuEntry* find_entry(const std::vector<MenuEntry>& entries, int command) {
  for (const MenuEntry& e : entries) {
    if (e.kind == MenuEntry::Kind::Item && e.command == command) return &e;
    if (e.kind == MenuEntry::Kind::Popup)
      if (const MenuEntry* found = find_entry(e.children, command)) return found;
  }
  return nullptr;
}

// Keeps the same order as find_entry and lists a repeated command each time it occurs.
void collect_commands(const std::vector<MenuEntry>& entries, std::vector<int>& out) {
  for (const MenuEntry& e : entries) {
    if (e.kind == MenuEntry::Kind::Item) out.push_back(e.command);
    if (e.kind == MenuEntry::Kind::Popup) collect_commands(e.children, out);
  }
}

}  // namespace

const MenuResource* find_menu(int number) { return find_in(library().menus, number); }

const MenuEntry* find_menu_item(const MenuResource& menu, int command) {
  return find_entry(menu.entries, command);
}

std::vector<int> menu_commands(const MenuResource& menu) {
  std::vector<int> out;
  collect_commands(menu.entries, out);
  return out;
}

const ToolbarResource* find_toolbar(int number) { return find_in(library().toolbars, number); }

const DialogResource* find_dialog(int number) { return find_in(library().dialogs, number); }

// The first field with the number wins; null when the dialog has none.
const FieldResource* find_field(const DialogResource& dialog, int field) {
  for (const FieldResource& f : dialog.fields)
    if (f.number == field) return &f;
  return nullptr;
}

const PictureResource* find_bitmap(int number) { return find_in(library().bitmaps, number); }
const PictureResource* find_icon(int number) { return find_in(library().icons, number); }
const PictureResource* find_cursor(int number) { return find_in(library().cursors, number); }
// Button pictures have a table of their own, looked up by command, so their numbers may coincide
// with those of bitmaps or icons.
const PictureResource* find_button_picture(int command) { return find_in(library().buttons, command); }

// Loads the library if nothing did before, so the list is complete on the first call.
const std::vector<std::string>& resource_errors() { return library().errors; }

}  // namespace platform
