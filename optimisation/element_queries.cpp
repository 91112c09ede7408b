// The questions the objective and the constraints ask of the model.
#include "optimisation/element_queries.hpp"

#include <array>
#include <cstdint>

#include "core/pool.hpp"
#include "core/text.hpp"
#include "checks/buckling.hpp"
#include "design/reader_support.hpp"
#include "model/element_info.hpp"
#include "model/info_services.hpp"
#include "results/constraint_info.hpp"
#include "results/force_info.hpp"

namespace optimisation {

namespace {

// Room for the answers of one order (the largest, "PROE", is one row).
constexpr std::size_t kRespuesta = 32;

// One order of Inf_elems, its answers kept.
struct Respuesta {
  // Each query builds its own Respuesta, so these buffers start at zero and a slot the service
  // does not fill reads as 0.
  std::array<std::int32_t, kRespuesta> ires{};
  std::array<double, kRespuesta> dres{};
  std::string cres;
  bool pide(int element, std::string_view order) { return model::Inf_elems(element, order, ires, dres, cres) == 0; }
};

}  // namespace

// value is written only after the service has answered; on false the caller's variable keeps what
// it held.
bool dato_elemento(int element, std::string_view order, double& value) {
  Respuesta r;
  if (!r.pide(element, order)) return false;
  value = r.dres[0];
  return true;
}

bool entero_elemento(int element, std::string_view order, int& value) {
  Respuesta r;
  if (!r.pide(element, order)) return false;
  value = r.ires[0];
  return true;
}

bool texto_elemento(int element, std::string_view order, std::string& word) {
  Respuesta r;
  if (!r.pide(element, order)) return false;
  // The first four characters, filled up to four, so that the word can be compared with
  // four-character names even when the answer is shorter.
  word = core::padded(std::string_view(r.cres).substr(0, std::min<std::size_t>(4, r.cres.size())), 4);
  return true;
}

bool esfuerzo_elemento(int element, int state, std::string_view order, double& value) {
  std::array<double, 12> out{};
  int count = 0;
  if (results::inf_esfs(element, state, order, count, out) != 0) return false;
  value = out[0];
  return true;
}

// The caller's value goes straight to the service, with no local copy between as in dato_elemento,
// so on false do not count on it being unchanged.
bool dato_pandeo(int element, std::string_view order, double& value) {
  int i = 0;
  std::string text;
  return checks::Inf_Pandeo(element, order, i, value, text) == 0;
}

bool tamano_modelo(std::string_view order, int& value) {
  double d = 0.0;
  std::string c;
  return model::inf_pc_a(0, order, value, d, c) == 0;
}

// Only the success of the order counts here; whatever it answers is dropped with r.
bool memoria_elementos(std::string_view order) {
  Respuesta r;
  return r.pide(0, order);
}

bool restriccion_entero(int k, int second, std::string_view order, int& value) {
  double d = 0.0;
  std::string c;
  return results::inf_rests(k, second, order, value, d, c) == 0;
}

bool restriccion_real(int k, std::string_view order, double& value) {
  int i = 0;
  std::string c;
  return results::inf_rests(k, 0, order, i, value, c) == 0;
}

bool restriccion_texto(int k, std::string_view order, std::string& word) {
  int i = 0;
  double d = 0.0;
  return results::inf_rests(k, 0, order, i, d, word) == 0;
}

bool elementos_modelo(ElementosModelo& t) {
  if (!tamano_modelo("NE  ", t.ne)) return false;
  // A negative count would turn into a huge size_t, so it is cut to 0 before the tables are sized.
  const auto n = static_cast<std::size_t>(std::max(0, t.ne));
  t.tipo.assign(n, "");
  t.propiedad.assign(n, 0);
  t.material.assign(n, 0);
  // A model without elements is a valid answer: the tables are empty, and the spans, np and nm are
  // left as they came in.
  if (t.ne < 1) return true;

  std::vector<std::int32_t> kinds(n);
  std::array<double, 1> none{};
  std::string types = "VECT";
  if (model::Inf_elems(1, "TIPA", kinds, none, types) != 0) return false;
  // The single answer holds four characters per element, one after another: e = 2 takes characters
  // 8 to 11.
  for (std::size_t e = 0; e < n; ++e)
    t.tipo[e] = core::padded(std::string_view(types).substr(4 * e, std::min<std::size_t>(4, types.size() - 4 * e)), 4);

  design::Arreglo infe, igru, lon, proe, prom;
  {
    // IGRU is looked up under the prefix ConjuntoUlvo; the block ends the guard's life before the
    // other arrays are looked up.
    model::GuardaPrefijo prefix;
    if (!prefix.ok() || prefix.poner(model::ConjuntoUlvo) != 0 || !design::busca_arreglo("IGRU", igru)) return false;
  }
  if (!design::busca_arreglo("INFE", infe) || !design::busca_arreglo("LONG", lon) || !design::busca_arreglo("PROE", proe) ||
      !design::busca_arreglo("PROM", prom) || infe.nf < t.ne || static_cast<int>(lon.size()) < t.ne)
    return false;
  const std::int32_t* IGRU = core::IA(igru.pos);
  const std::int32_t* INFE = core::IA(infe.pos);
  // Groups take the elements consecutively, and first is the zero-based index where the current
  // group starts: counts of 3 and 2 cover 0 to 2, then 3 and 4.
  int first = 0;
  for (int g = 0; g < igru.nc && first < t.ne; ++g) {
    const int count = IGRU[4 * g + 1], K = IGRU[4 * g + 3];
    // Columns K and K + 1, counted from 0, are read below, so K = 2 needs at least 4 columns in
    // INFE.
    if (count < 0 || first + count > t.ne || K + 2 > infe.nc) return false;
    for (int j = 0; j < count; ++j) {
      const std::size_t e = static_cast<std::size_t>(first + j);
      // INFE is stored by columns: with nf = 10, K = 2 and e = 3 the material is at 23 and the
      // property set at 33.
      t.material[e] = INFE[e + static_cast<std::size_t>(K) * infe.nf];
      t.propiedad[e] = INFE[e + static_cast<std::size_t>(K + 1) * infe.nf];
    }
    first += count;
  }
  // These are views of pool memory, not copies, so they hold only while the arrays stay where they
  // are.
  t.LONG = {core::DA(lon.pos), lon.size()};
  t.PROE = {core::DA(proe.pos), proe.size()};
  t.PROM = {core::DA(prom.pos), prom.size()};
  t.np = proe.nf, t.nm = prom.nf;
  // An element that no group covered still has the 0 of the assign and is refused here. PROM needs
  // four columns because densidad reads the fourth, at offset 3 * nm.
  for (std::size_t e = 0; e < n; ++e)
    if (t.propiedad[e] < 1 || t.propiedad[e] > t.np || t.material[e] < 1 || t.material[e] > t.nm || prom.nc < 4)
      return false;
  return true;
}

}  // namespace optimisation
