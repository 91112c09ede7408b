// Profile-series and material databases.
//
// Section properties of catalogue profiles and mechanical properties of
// materials come from small text tables: one file per profile series
// ("Perfiles/<SERIE>.PER") and one per material family
// ("Materiales/<FAMILIA>.BDM").  Both share one layout:
//
//     PERF  h   b   A   Iy  ...  &        names; PERF/CALI marks the label column
//     mm    mm  cm2 cm4 ...               one unit per name
//     Wz    ...                           further names after a trailing "&"
//     cm3   ...
//     RELA  Im = Iy   Iyz = 0             optional aliases; target "0" reads as zero
//     300   300 150 53.8 8356 ...         one row per profile: label and values,
//           ...                           continued on following lines
//
// LEEPER reads one file whole into arrays the caller owns.  Nothing is
// cached: every lookup reads its file again.  The lookups work on six arrays
// of the pool under "####"+"####" (PERFIL / PERMEM) with the capacities
// 100 rows, 20 names and 30 relations; the table dialogs read with larger
// arrays of their own (DatabaseBuffers).
//
// Arrays are Fortran-shaped: PRPE(i, m) is element (i-1) + (m-1)*maxPer,
// IREL(j, 1) the alias and IREL(j, 2) the target of relation j, texts are
// blank-padded fixed fields (labels 12, names 4, units 8 characters).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// Capacities of the pool's working arrays (the lookups).
inline constexpr int kMaxPer = 100;   // rows
inline constexpr int kMaxProp = 20;   // property names
inline constexpr int kMaxRel = 30;    // relations

inline constexpr int kLabelChars = 12;
inline constexpr int kNameChars = 4;
inline constexpr int kUnitChars = 8;

// A view of the arrays of one database file and what LEEPER found in it.
// The arrays belong to the caller (the pool, or a DatabaseBuffers).
struct DatabaseArrays {
  std::span<double> PRPE;  // maxPer x maxProp values, first index fastest
  std::span<char> IPER;    // maxPer labels of 12 characters
  std::span<char> IPRO;    // maxProp names of 4 characters
  std::span<char> IDUN;    // maxProp units of 8 characters
  std::span<char> IREL;    // maxRel x 2 names of 4 characters (alias column, target column)
  int maxPer = 0, maxProp = 0, maxRel = 0;
  int nPer = 0, nProp = 0, nRel = 0;  // meaningful after a complete read

  // 1-based accessors.
  double& value(int i, int m) const { return PRPE[static_cast<std::size_t>((i - 1) + (m - 1) * maxPer)]; }
  std::string_view label(int i) const { return text(IPER, i, kLabelChars); }
  std::string_view name(int m) const { return text(IPRO, m, kNameChars); }
  std::string_view unit(int m) const { return text(IDUN, m, kUnitChars); }
  std::string_view alias(int j) const { return text(IREL, j, kNameChars); }
  std::string_view target(int j) const { return text(IREL, j + maxRel, kNameChars); }

 private:
  static std::string_view text(std::span<char> a, int k, int w) {
    return {a.data() + static_cast<std::size_t>((k - 1) * w), static_cast<std::size_t>(w)};
  }
};

// Arrays of one database file held by the caller itself (the table dialogs:
// 200 rows and 25 names and relations).
class DatabaseBuffers {
 public:
  DatabaseBuffers(int maxPer, int maxProp, int maxRel);
  DatabaseBuffers(const DatabaseBuffers&) = delete;  // the view points into the buffers
  DatabaseBuffers& operator=(const DatabaseBuffers&) = delete;
  // The view LEEPER fills; the counts live in the view.
  DatabaseArrays& arrays() { return view_; }

 private:
  std::vector<double> prpe_;
  std::string iper_, ipro_, idun_, irel_;
  DatabaseArrays view_;
};

// ---- the reader ------------------------------------------------------------

// Reads the database file at path (the whole path) into t on unit 1: loaded
// = 0 at entry, 1 after a complete read (t's counts are then set).  status
// is set to 1 when the file cannot be opened or ends in a format error and
// is left untouched after a complete read.  notice "SI" shows a notice for a
// missing file.  A format error writes its records to the errors file, sets
// the last error number where one belongs, STATUS = 1 and the "En Carga"
// notice.  The caller's current data line (LINEA_DATOS) is kept.
void LEEPER(std::string_view path, DatabaseArrays& t, int& loaded, int& status,
            std::string_view notice);

// The path of a database file: the profiles folder for ".PER", the
// materials folder for ".BDM", the name without trailing blanks, the
// extension.  A name holding "/", "\" or ".." is refused with a notice and
// gives status 1 and an empty path; so does another extension.  When the
// file is not there under that exact name, a file of the folder whose name
// differs only in the case of a..z is taken instead.  Without notice the
// refusal gives no notice.
std::string database_path(std::string_view name, std::string_view extension, int& status, bool notice = true);

// ---- the working arrays of the lookups (pool, "####"+"####") ------------------

// "ABRE" raises the database level (creating the arrays at level 0);
// "CIER" lowers it (deleting them at 0).  0, or 1 after the fatal report.
int PERFIL(std::string_view operation);

// Positions of the six working arrays PRPE ("D" 100x20), IPER ("A12" 100),
// IPRO ("A4" 20), IDUN ("A8" 20), IREL ("A4" 30x2) and LCON ("L" 100) and
// the capacities 100, 20, 30.  "ABRE" creates, "BUSC" finds (reusing the
// positions while the pool has not moved them), "CIER" deletes.  0, or 1
// after the fatal report "PERMEM".
struct WorkingArrays {
  int PRPE = 0, IPER = 0, IPRO = 0, IDUN = 0, IREL = 0, LCON = 0;
  int maxPer = kMaxPer, maxProp = kMaxProp, maxRel = kMaxRel;
};
int PERMEM(std::string_view operation, WorkingArrays& w);

// The view of the pool's working arrays at the positions w.
DatabaseArrays pool_arrays(const WorkingArrays& w);
// LCON of the pool's working arrays: 1 eligible, 0 not.
std::span<int> pool_eligibility(const WorkingArrays& w);

// ---- one property of one profile or material quality ---------------------------

// value = property of the row labelled label of the file name + extension
// (".PER" or ".BDM"), converted into the units system.  status: 0 found;
// 1 the file cannot be opened or read; 2 the label is not in the file;
// 3 the property is not in the file (value 0).  notice "SI" shows the
// missing-file and missing-label notices.
void BUSPROP(std::string_view name, std::string_view label, std::string_view property,
             std::string_view system, std::string_view notice, int& status, double& value,
             std::string_view extension);

// The lookup proper in the arrays LEEPER filled: the label's row, the
// property through at most one relation ("0" targets read 0), its column
// converted from the file's unit into the system's unit of its magnitude.
void CARPRO(std::string_view label, std::string_view name, std::string_view property,
            std::string_view system, std::string_view notice, int& status, double& value,
            const DatabaseArrays& t);

// The magnitude (8 characters) of a property name: "AREA", "MOM_INER",
// "MOD_RESI", "LONGITUD", "PESO_UL", "TENSION", "PESO_ESP" or "Adim"; blank
// for "PERF" and "CALI".  Any other name: notices, STATUS = 1, a blank
// magnitude and the result 1.
int BUSMAG(std::string_view property, std::string& magnitude);

// ---- choice of profiles by a property value -----------------------------------

// For each of count elements: the profile of its series (series: count
// names of 8 characters, ".PER" files) eligible under its condition
// (conditions: count texts of 12) chosen by mode "PACT", "PSUP" or "PINF" on
// property_in (values_in in system_in), or by label when property_in is
// "PERF"/"CALI" (labels in); gives its label (labels: count texts of 12) and
// its property_out in system_out (values_out).  0 when every element found
// its profile; 1 when one did not, or a file could not be read, or a
// property has no unit in its system (after the notices and reports).
int BUSPER(std::string_view series, std::string_view conditions, int count, std::string_view mode,
           std::string_view property_in, std::span<const double> values_in,
           std::string_view system_in, std::string_view property_out,
           std::span<double> values_out, std::string_view system_out, std::span<char> labels);

// Columns of two properties in the file read last; column 0 for "PERF" or
// "CALI".  A name resolves through the last relation of its alias and the
// last equal name.  1 after the reports and the fatal report when one is
// not in the file.
int SELPRO(std::string_view path, const DatabaseArrays& t, std::string_view property_in,
           std::string_view property_out, int& column_in, int& column_out);

// LCON(k) = 1 for the profiles eligible under condition: all when it equals
// the series name or is blank, else those whose series name followed by
// their label holds it within its first 12 characters.  1 after the reports
// and the fatal report when none is.
int ACCOND(std::string_view path, const DatabaseArrays& t, std::string_view series,
           std::string_view condition, std::span<int> LCON);

// The choice among the eligible profiles (v = value_in * factor_in, in the
// file's unit): label mode (column_in 0) the last with that label; "PACT"
// the last with p = v within 1e-7; "PSUP" the smallest p >= v; "PINF" the
// largest p <= v.  The chosen profile's label goes to label (12 characters)
// and its column_out value to value_out (column_out > 0).  0 chosen, 1 none
// (after the error records).
int ELIPER(std::string_view mode, const DatabaseArrays& t, std::span<char> label,
           std::span<const int> LCON, int column_in, int column_out, double value_in,
           double factor_in, double& value_out, std::string_view path,
           std::string_view property_in, std::string_view condition);

}  // namespace model
