// Texts of the solvers' common outcome codes (see problem.hpp).
#include "solvers/problem.hpp"

namespace solvers {

// The switch has no default, so a compiler can warn when an enumerator is added without its text.
// The views refer to string literals and stay valid for the whole run.
std::string_view texto(Resultado r) {
  switch (r) {
    case Resultado::Optimo: return "optimo";
    case Resultado::LimiteIteraciones: return "limite de iteraciones";
    case Resultado::BusquedaLineal: return "busqueda lineal sin punto aceptable";
    case Resultado::DireccionNoDescenso: return "direccion de busqueda no descendente";
    case Resultado::PerdidaDefinicion: return "matriz cuasi-Newton no definida positiva";
    case Resultado::Inconsistente: return "restricciones inconsistentes";
    case Resultado::ErrorSubproblema: return "error del subproblema cuadratico";
    case Resultado::ArgumentosNoValidos: return "argumentos no validos";
  }
  // Reached just by a value outside the enumerators, such as a cast integer.
  return "";
}

}  // namespace solvers
