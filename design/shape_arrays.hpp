// Views of the shape model's pool arrays, shared by the shape models, the
// B-spline curves, the curve pass and the mesh-generator file.
//
// Every point array of a shape model is a double array of rows x 2 (x in
// column 1, y in column 2, the first index fastest); every table is an
// integer array of rows x columns stored the same way.  The views borrow
// the pool's blocks: they stay valid until an array is moved (AMPLIA,
// COMPAD) or deleted.
#pragma once

#include <cstdint>
#include <string_view>

namespace design {

// A plane point array: points 1 .. cap.
struct PuntosPlano {
  double* p = nullptr;
  int cap = 0;
  double& x(int k) const { return p[k - 1]; }
  double& y(int k) const { return p[cap + k - 1]; }
  bool tiene(int k) const { return k >= 1 && k <= cap; }
};

// An integer table: rows 1 .. nf, columns 1 .. nc.
struct TablaEnteros {
  std::int32_t* p = nullptr;
  int nf = 0, nc = 0;
  std::int32_t& at(int i, int j) const { return p[(i - 1) + static_cast<std::int64_t>(j - 1) * nf]; }
};

// A point array, or a table, found by name under the current prefix with
// its first extent; false when it is missing (after the pool's report).
bool busca_puntos(std::string_view name, PuntosPlano& v);
bool busca_tabla(std::string_view name, TablaEnteros& t);

// The refusal of an array too small for what a curve needs, on the errors
// file: the heading, "  Dimension de <what> insuficiente" and "  Actual "
// capacity, then the label and the size needed (" necesaria " or
// " Necesario "), as list-directed records.
void dimension_insuficiente(std::string_view heading, std::string_view what, int capacity, std::string_view label,
                            int needed);

}  // namespace design
