// The element information service Inf_elems.
//
// Answers one question about one element per call, by a 4-character order
// compared exactly (case counts): its kind, nodes, length or area, end
// releases, auxiliary point, material and property set, any section or
// material value, the labels of both, admissible stresses, structural type,
// design-property links and bolt data.  An element number below 1 asks
// about property set and material |IE| directly.
//
// The element data come from the analysis data set, group by group: IGRU,
// and for group g its IEgg (nodes, material, property set, auxiliary node,
// design number), CAgg (auxiliary points of bar groups) and LNgg (release
// masks of rigid-jointed bars); element IE of the model is row IE - F(g) + 1
// of its group g, whose own node count is used (so models that mix bars
// and plane elements read right).  Node numbers are the user's numbers, as
// the reader stored them.  Besides: EPRE, MATS (analysis data set), PROM,
// PROE, LONG, SIGM, I_CARD (shared), and the design and bolt arrays NPD,
// INPD, TIPP, NTOR, DTOR, EPER, BPER and the program's INFE (program's
// model), each optional.
//
// The service keeps the positions of these arrays and looks them up again
// only when it holds no registration, when the pool's position registry says
// the pool moved them (COMPAD), when the element kind differs from the
// previous call's, when the model's element or group count changed, for
// "A_IM", and for "NTOR"/"DTOR"/"EPER"/"BPER" while no bolt data were found.
// "C_IM" releases the registration unless a look-up is due.
//
// Orders (n: nodes per element of the element's group; VECT: CRES(1) =
// "VECT" on entry asks for every element, IE then being ignored):
//   "TIPA" IRES(1) kind code 1/2/3, CRES(1) "BNAE"/"BNRE"/"EPTP"/"EPDP";
//          VECT: IRES(e), CRES(e) for e = 1..NE
//   "NNE"  IRES(1) = n (first 3 characters); the first group's for IE < 1
//   "NUDS" IRES(1..n) the element's nodes; VECT: IRES(e + (j-1) NE), j up
//          to the first group's n (0 where an element has fewer nodes)
//   "CAVT" DRES(1..3) auxiliary point (zeros for plane elements)
//   "LONG" "AREA" DRES(1) length of a bar, area of a plane element
//   "LIBE" IRES(1..2) release masks; "LIBI" "LIBJ" CRES(1..2) the released
//          degrees of freedom of end i / j as digits ("156")
//   "NE  " IRES(1) elements; "KGRU" IRES(1) the element's group
//   "KMAT" "KPG " material, property set; "IDSL" "INFD" (also VECT) the
//          auxiliary-node and design numbers; "TIPE" I_CARD(INFD, 1)
//   "KPD " "KDKG" design property of the set (a warning when it has none),
//   "KGKD" property set of design property KPD; "TIPP" CRES(1) its kind
//   "GAMA" "PERF" CRES(1..3) EPRE labels; "TIPM" "CALM" CRES(1..3) MATS
//   "PROE" "PROM" IRES(1) count, DRES(1..) the whole row; section names
//          ("A   " "Iy  " "Wy  " ...) and material names ("E   " "Nu  " ...)
//          DRES(1); "ry  " "rz  " "rm  " "rn  " radii of gyration
//   "SIGT" "SIGC" "SigP" admissible stresses (SIGM, else from PROM)
//   "NTOR" bolts; "DTOR" "EPER" "BPER" bolt values of design property KPD
//   "KMES" "EMAT" set the element's material to IRES(1), in its group's
//          IEgg and, when it exists, in the program's INFE
// Result 0 answered, 1 failed: an unknown order, an element, material or
// property set that does not exist, a missing array, a result larger than
// the caller's array, a failed look-up.  Every failure sets STATUS to 1 and
// gives its notice.  The caller's owner prefix is in force again on every
// return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// One element group as the service reads it.
struct GrupoElementos {
  int kind = 0;     // 1 pinned bars, 2 rigid-jointed bars, 3 plane elements (0 refused)
  int subtype = 0;  // plane elements: 1 plane stress, 2 plane strain
  int x = 0;        // nodes per element
  int n = 0;        // elements
  int F = 1;        // first element number
  std::span<std::int32_t> IE;        // n x (x + 4), first index fastest
  std::span<const double> CA;        // n x 3 (bar groups), else empty
  std::span<const std::int32_t> LN;  // n x 2 (rigid-jointed bars), else empty
};

// A table of the pool as the service reads it: its elements and shape.
template <class T>
struct Tabla {
  std::span<T> v;
  int nf = 0, nc = 0;
  bool existe = false;
};

// Everything eInf_elems answers from.
struct DatosElementos {
  std::vector<GrupoElementos> grupos;
  int NE = 0;  // elements of the model
  int n1 = 0;  // nodes per element of the first group
  Tabla<const char> EPRE;   // A8 (property sets, 2)
  Tabla<const char> MATS;   // A12 (materials, 2)
  Tabla<const double> PROM; // (materials, values)
  Tabla<const double> PROE; // (property sets, values)
  Tabla<const double> LONG; // (elements)
  Tabla<const float> SIGMr; // R (property sets, 3), or
  Tabla<const double> SIGMd;// the same in D
  Tabla<const std::int32_t> I_CARD;  // (rows, columns)
  int NPD = 0;                       // design properties (0 without NPD)
  Tabla<const std::int32_t> INPD;    // (NPD)
  Tabla<const char> TIPP;            // A4 (NPD)
  Tabla<const std::int32_t> NTOR;    // (elements)
  Tabla<const double> DTOR, EPER, BPER;  // (design properties)
  Tabla<std::int32_t> INFE;          // program's model (elements, items), when it exists
  Tabla<const std::int32_t> IGRU;    // the group table (4, groups) of the analysis data set
};

// Asks one order about element IE; see above.  IRES, DRES are the caller's
// arrays (the answer must fit); CRES is a text of 4-character words, grown
// as the answer needs.  0 answered, 1 failed.
int Inf_elems(int IE, std::string_view order, std::span<std::int32_t> IRES, std::span<double> DRES,
              std::string& CRES);

// The data the last call of Inf_elems answered from, while they are still
// those of the model where the pool keeps them; nullptr otherwise (a call
// of Inf_elems then looks them up again).  For a computation that reads
// many elements at once, on several threads: the data stay valid while
// the pool keeps its arrays in place and the model stays the same.
const DatosElementos* datos_elementos_vigentes();

// What Inf_elems answers of element IE to "TIPA" (the kind name), "PROE"
// (the property set's row, PROE(KPG, c) = proe[(c - 1) * paso] for c up
// to nc) and "LONG", read from d without a notice and without changing
// anything, so that any thread may read.  tipo is empty where "TIPA" would
// fail, proe null where "PROE" would, con_longitud false where "LONG"
// would: the caller then asks Inf_elems, which gives the notices.
struct ElementoDatos {
  std::string_view tipo;
  const double* proe = nullptr;
  std::size_t paso = 0;
  int nc = 0;
  bool con_longitud = false;
  double longitud = 0.0;
};
ElementoDatos datos_elemento(const DatosElementos& d, int IE);

// The executor: answers the order (its first 4 characters) from the kept
// arrays, kind and kind_name being the element's kind code and name.
// 0, or 1 after the notices and the failure report (STATUS 1).
int eInf_elems(int IE, std::string_view order4, std::span<std::int32_t> IRES, std::span<double> DRES,
               std::string& CRES, int kind, std::string_view kind_name, DatosElementos& d);

}  // namespace model
