// The questions the objective and the constraints ask of the model, one
// value at a time, through the information services: a number or a word of
// an element (Inf_elems), an end force of an element in a load state
// (inf_esfs), a buckling value of a member (Inf_Pandeo), a size of the
// model (inf_pc_a).  Each is true when the service answered; a service that
// fails has given its own notices.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace optimisation {

bool dato_elemento(int element, std::string_view order, double& value);
bool entero_elemento(int element, std::string_view order, int& value);
bool texto_elemento(int element, std::string_view order, std::string& word);
bool esfuerzo_elemento(int element, int state, std::string_view order, double& value);
bool dato_pandeo(int element, std::string_view order, double& value);
bool tamano_modelo(std::string_view order, int& value);
// A memory order ("A_IM", "C_IM") to the element service.
bool memoria_elementos(std::string_view order);

// One answer of the constraint service (inf_rests) about constraint k,
// second being the order's second index: an integer, a value, a word.
bool restriccion_entero(int k, int second, std::string_view order, int& value);
bool restriccion_real(int k, std::string_view order, double& value);
bool restriccion_texto(int k, std::string_view order, std::string& word);

// The elements as one evaluation reads them, found once: every element's
// type (the element service's "TIPA" of all of them), property set and
// material (items K + 2 and K + 1 of its row of INFE, K the nodes per
// element of its group in IGRU, as the element service reads them), its
// length (a plane element's area) and, through its property set and
// material, the first column of PROE (a bar's area, a plane element's
// thickness) and the density of PROM.  Hot loops read these arrays rather
// than asking the service element by element.
struct ElementosModelo {
  int ne = 0;
  std::vector<std::string> tipo;       // 4 characters
  std::vector<int> propiedad, material;
  std::span<const double> LONG, PROE, PROM;
  int np = 0, nm = 0;  // rows of PROE and PROM

  double longitud(int e) const { return LONG[static_cast<std::size_t>(e - 1)]; }
  double seccion(int e) const { return PROE[static_cast<std::size_t>(propiedad[static_cast<std::size_t>(e - 1)] - 1)]; }
  double densidad(int e) const {
    return PROM[static_cast<std::size_t>(material[static_cast<std::size_t>(e - 1)] - 1 + 3 * nm)];
  }
};
// false when an array is missing or an element's data are out of the
// tables (the service's own notices, or the pool's report).
bool elementos_modelo(ElementosModelo& t);

}  // namespace optimisation
