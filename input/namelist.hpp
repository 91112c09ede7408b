// Parameter groups of a data file: the name = value groups that the
// optimisers read ("&OPTIMISO ... /", "&GA ... /").
//
// A group starts on a line whose first word is an ampersand immediately
// followed by the group's name, and ends at a slash.  Lines before it are
// skipped; the first group of that name is the one read.  Between the two
// marks stand entries
//
//     NAME = value [, value ...]     NAME(i) = value ...
//
// in any order, separated by commas, blanks or line ends; "!" starts a
// comment that runs to the end of its line.  A list fills an array from
// its first element (or from element i); "r*value" stands for r equal
// values, "r*" and an empty place between two commas for r and one values
// left as they are.  Names are matched without regard to case.  Values:
// integers; reals in integer, fixed or exponent form (E or D); logicals T,
// F, .TRUE., .FALSE. (any case, any word that begins with T or F after an
// optional point); texts between apostrophes or quotation marks (a doubled
// mark stands for itself), or a single word without blanks, cut or padded
// with blanks to the setting's length.  A setting takes its value as soon
// as it is read: after a fault, the settings read before it keep theirs.
//
// The reader's result is an I/O status in the manner of a namelist read:
// 0 read, -1 end of the file (before the group, or inside it), or one of
// the error numbers below.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace input {

inline constexpr int kGrupoSintaxis = 17;        // a mark, name or value out of place
inline constexpr int kGrupoValor = 18;           // a value that does not fit its setting
inline constexpr int kGrupoNombre = 19;          // a name that is no setting of the group
inline constexpr int kGrupoDemasiados = 20;      // more values than the setting holds

// Where the values of one setting go: one element for a scalar, several
// for an array.
using DestinoGrupo = std::variant<std::span<int>, std::span<double>, std::span<float>, std::span<bool>,
                                  std::span<std::string>>;

// One setting of a group: its name (upper case), where it is kept, and the
// length of its texts.
struct EntradaGrupo {
  std::string_view nombre;
  DestinoGrupo destino;
  int largo = 8;
};

// The outcome of a read: the I/O status, whether the group's start mark
// was found, and the name of the setting at fault (empty when none).
struct LecturaGrupo {
  int iostat = 0;
  bool encontrado = false;
  std::string nombre;
};

// Reads the first group named `group` from the lines that next_line hands
// over one by one (it returns 0 for a line, non-zero at the end).
LecturaGrupo LeeGrupo(const std::function<int(std::string&)>& next_line, std::string_view group,
                      std::span<const EntradaGrupo> entries);

// The same from a formatted unit of the unit table, from its current
// position.
LecturaGrupo LeeGrupoUnidad(int unit, std::string_view group, std::span<const EntradaGrupo> entries);

// The group in its own text form, one entry per line in the order given:
// "&GROUP", " NAME = value,", ..., "/".  Read back, it gives the same values.
std::vector<std::string> TextoGrupo(std::string_view group, std::span<const EntradaGrupo> entries);

}  // namespace input
