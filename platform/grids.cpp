// The grids' own services: sorting by a column, and writing a range of
// cells as tab-separated text or as an HTML table, and as a printed page.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/backend.hpp"
#include "platform/encoding.hpp"
#include "platform/toolkit.hpp"
#include "platform/toolkit_internal.hpp"
#include "platform/transcript.hpp"

namespace platform {

namespace {

using detail::GridState;

// Only spaces are cut, so tabs and line breaks stay. The result is a view into the caller's text
// and must not outlive it; a text of spaces alone gives an empty view.
std::string_view trim(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

// The range clipped to the grid; empty (first > last) when nothing is left.
GridRange clipped(const GridState& g, GridRange r) {
  const int cols = static_cast<int>(g.columns.size());
  // Columns and rows count from 1. In a grid of 5 columns, 0 to 9 becomes 1 to 5, while 7 to 9
  // becomes 7 to 5, which the loops over a range pass without a single step.
  r.first_column = std::max(r.first_column, 1);
  r.last_column = std::min(r.last_column, cols);
  r.first_row = std::max(r.first_row, 1);
  r.last_row = std::min(r.last_row, g.rows);
  return r;
}

// Expects a clipped range, since row - 1 indexes the headings unchecked. An empty range has no
// headings.
bool has_row_headings(const GridState& g, const GridRange& r) {
  for (int row = r.first_row; row <= r.last_row; ++row)
    if (!trim(g.row_headers[static_cast<std::size_t>(row - 1)]).empty()) return true;
  return false;
}

// The text and the cells of a range as rows of trimmed texts, the headings
// first; a first column of row headings when one of the range has any.
std::vector<std::vector<std::string>> table_of(const GridState& g, const GridRange& r) {
  const bool headings = has_row_headings(g, r);
  std::vector<std::vector<std::string>> out;
  std::vector<std::string> line;
  // The empty corner cell keeps the column headings above their own columns when the row headings
  // take the first place.
  if (headings) line.emplace_back();
  for (int c = r.first_column; c <= r.last_column; ++c)
    line.emplace_back(trim(g.headers[static_cast<std::size_t>(c - 1)]));
  // The heading line goes in even for an empty range, so the table has at least one line, perhaps
  // without cells.
  out.push_back(std::move(line));
  for (int row = r.first_row; row <= r.last_row; ++row) {
    // The line was moved from, which leaves its content unspecified; clearing makes it fit for
    // reuse.
    line.clear();
    if (headings) line.emplace_back(trim(g.row_headers[static_cast<std::size_t>(row - 1)]));
    for (int c = r.first_column; c <= r.last_column; ++c) line.emplace_back(trim(g.at(c, row).text));
    out.push_back(std::move(line));
  }
  return out;
}

bool write_bytes(std::string_view path, const std::string& bytes) {
  std::ofstream out(system_path(path), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the test that follows also sees an error that the
  // write itself did not meet.
  out.close();
  if (out) return true;
  // A table that did not reach its file whole (a full disk) leaves no part
  // of it behind.
  std::error_code ec;
  // The error_code form does not throw; a failed removal changes nothing, as the caller is told of
  // the failure either way.
  std::filesystem::remove(system_path(path), ec);
  return false;
}

// Goes once over the source and appends to a separate string, so the ampersands it puts in are not
// escaped a second time.
std::string html_escaped(std::string_view t) {
  std::string out;
  for (char ch : t) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

// A colour r + 256 g + 65536 b as "#rrggbb".
std::string html_colour(int colour) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "#";
  // Red sits in the lowest byte, so the shifts run upwards to give red, green, blue: 33023 is 255
  // + 256 * 128 and becomes "#ff8000".
  for (int shift : {0, 8, 16}) {
    const int v = (colour >> shift) & 0xff;
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
  }
  return out;
}

}  // namespace

// Sorts small keys first and then moves each whole row once, its heading with it. A missing grid,
// a column out of range or an unknown code leaves everything as it was.
void sort_grid(int dialog, int field, int column, int code) {
  GridState* g = detail::find_grid(dialog, field);
  if (!g || column < 1 || column > static_cast<int>(g->columns.size()) ||
      (code != kSortAscending && code != kSortDescending))
    return;
  // Columns of any other kind than Text compare by the cell's value, though its text still decides
  // whether the cell counts as empty.
  const bool numbers = g->kind_of(column) != GridColumnKind::Text;
  const bool ascending = code == kSortAscending;
  const std::size_t cols = g->columns.size();
  const std::size_t c = static_cast<std::size_t>(column - 1);
  // The keys of the column, the empty cells apart: they go last in both
  // directions, the rest by value or by text.
  const std::size_t rows = static_cast<std::size_t>(g->rows);
  // Until the sort is done, order holds positions among the keys, not rows. For the texts "b", "",
  // "a": rows_of is 0, 2 and empties is 1; ascending, order goes from 0, 1 to 1, 0, then as rows
  // 2, 0, and with the empties 2, 0, 1.
  std::vector<std::size_t> order, rows_of, empties;  // keys in order, the row of each key
  std::vector<double> values;
  // These views point into the cells' texts, so no cell may move before the sort has finished.
  std::vector<std::string_view> texts;
  for (std::size_t r = 0; r < rows; ++r) {
    const GridState::Cell& cell = g->cells[r * cols + c];
    const std::string_view text = trim(cell.text);
    if (text.empty()) {
      empties.push_back(r);
      continue;
    }
    order.push_back(rows_of.size());
    rows_of.push_back(r);
    if (numbers)
      values.push_back(cell.value);
    else
      texts.push_back(text);
  }
  if (numbers)
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      // Descending swaps the operands instead of reversing the result, so rows with equal keys
      // keep their present order in both directions.
      return ascending ? values[a] < values[b] : values[b] < values[a];
    });
  else
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      // Texts compare by byte value: "Z" comes before "a".
      return ascending ? texts[a] < texts[b] : texts[b] < texts[a];
    });
  // Turns key positions into row numbers in place; each entry is read once, just before it is
  // overwritten.
  for (std::size_t& k : order) k = rows_of[k];
  order.insert(order.end(), empties.begin(), empties.end());
  std::vector<GridState::Cell> cells(g->cells.size());
  std::vector<std::string> headings(g->row_headers.size());
  for (std::size_t r = 0; r < order.size(); ++r) {
    // Cells lie row by row, so with 3 columns row 2 (from 0) is cells 6 to 8. Moving into a fresh
    // vector means no row is overwritten before it is read.
    std::move(g->cells.begin() + static_cast<std::ptrdiff_t>(order[r] * cols),
              g->cells.begin() + static_cast<std::ptrdiff_t>((order[r] + 1) * cols),
              cells.begin() + static_cast<std::ptrdiff_t>(r * cols));
    headings[r] = std::move(g->row_headers[order[r]]);
  }
  g->cells = std::move(cells);
  g->row_headers = std::move(headings);
  // A selection kept by position would now cover other rows, so it is dropped.
  g->selection = {};
  g->touched = true;
  detail::backend().dialog_changed(dialog);
}

int export_grid_text(int dialog, int field, GridRange range, std::string_view path) {
  const GridState* g = detail::find_grid(dialog, field);
  if (!g) return 1;
  std::string bytes;
  // An empty range still writes its heading line.
  for (const std::vector<std::string>& line : table_of(*g, clipped(*g, range))) {
    for (std::size_t k = 0; k < line.size(); ++k) {
      if (k > 0) bytes += '\t';
      bytes += line[k];
    }
    bytes += '\n';
  }
  return write_bytes(path, bytes) ? 0 : 1;
}

int export_grid_html(int dialog, int field, GridRange range, std::string_view title, std::string_view path) {
  GridState* g = detail::find_grid(dialog, field);
  if (!g) return 1;
  const GridRange r = clipped(*g, range);
  // Builds from the grid itself and not from table_of, whose plain texts have lost the cells'
  // colours; the same test for row headings keeps both exports to the same columns.
  const bool headings = has_row_headings(*g, r);
  const std::string t = html_escaped(trim(title));
  std::string b = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"ISO-8859-1\">\n<title>" + t +
                  "</title>\n</head>\n<body>\n<h1>" + t + "</h1>\n<table border=\"1\">\n<tr>";
  if (headings) b += "<th></th>";
  for (int c = r.first_column; c <= r.last_column; ++c)
    b += "<th>" + html_escaped(trim(g->headers[static_cast<std::size_t>(c - 1)])) + "</th>";
  b += "</tr>\n";
  for (int row = r.first_row; row <= r.last_row; ++row) {
    b += "<tr>";
    if (headings) b += "<th>" + html_escaped(trim(g->row_headers[static_cast<std::size_t>(row - 1)])) + "</th>";
    for (int c = r.first_column; c <= r.last_column; ++c) {
      const GridState::Cell& cell = g->at(c, row);
      // Cells of the default colour get no style and are left to the page's own text colour.
      b += cell.colour == kDefaultColour ? "<td>" : "<td style=\"color:" + html_colour(cell.colour) + "\">";
      b += html_escaped(trim(cell.text)) + "</td>";
    }
    b += "</tr>\n";
  }
  b += "</table>\n</body>\n</html>\n";
  return write_bytes(path, b) ? 0 : 1;
}

// ---- printing ---------------------------------------------------------------------

namespace {

std::function<std::string()>& print_namer() {
  // Made on first use, so it exists whenever the setter or a print first asks for it.
  static std::function<std::string()> namer;
  return namer;
}

}  // namespace

void set_print_namer(std::function<std::string()> namer) { print_namer() = std::move(namer); }

// Without a namer the name is empty, which print_grid treats as a failure to print.
std::string next_print_name() { return print_namer() ? print_namer()() : std::string(); }

int print_grid(int dialog, int field, GridRange range, std::string_view title) {
  const GridState* g = detail::find_grid(dialog, field);
  const std::string at = std::to_string(dialog) + " " + std::to_string(field) + " ";
  // The namer is asked only when the grid exists, so a failed lookup uses up no name.
  const std::string name = g ? next_print_name() : std::string();
  if (!g || name.empty()) {
    transcript_event("Rejilla", at + "no se pudo imprimir");
    return 1;
  }
  // The page: the title, then the table in columns as wide as their texts.
  const std::vector<std::vector<std::string>> table = table_of(*g, clipped(*g, range));
  std::vector<std::size_t> widths;
  for (const std::vector<std::string>& line : table) {
    // Widths grow to the longest line and start at 0; they count bytes, one per character in a
    // single-byte encoding.
    widths.resize(std::max(widths.size(), line.size()), 0);
    for (std::size_t k = 0; k < line.size(); ++k) widths[k] = std::max(widths[k], line[k].size());
  }
  std::string page = std::string(trim(title)) + "\n\n";
  for (const std::vector<std::string>& line : table) {
    std::string text;
    for (std::size_t k = 0; k < line.size(); ++k) {
      if (k > 0) text += "  ";
      // The padding goes before the text, so columns align to the right: "ab" in a column 5 wide
      // gets three spaces in front.
      text += std::string(widths[k] - line[k].size(), ' ') + line[k];
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    page += text + "\n";
  }
  if (!write_bytes(name, page)) {
    transcript_event("Rejilla", at + "no se pudo imprimir");
    return 1;
  }
  transcript_event("Rejilla", at + "impresa \"" + name + "\"");
  return 0;
}

}  // namespace platform
