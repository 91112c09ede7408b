// The genetic algorithm's results store.
#include "graphs/ga_history.hpp"

#include "core/text.hpp"

namespace graphs {

namespace {

// Keeps the population values in one flat block, ordered by generation, then rank, then parameter.
// MemResultadosAG creates or releases it, and the accessors check the indices with dentro before
// celda turns them into an offset. With 20 individuals of 3 parameters, cell (2, 5, 1) lies at (1
// * 20 + 4) * 3 + 0 = 72.
std::size_t celda(const HistorialAG& h, int g, int r, int k) {
  return (static_cast<std::size_t>(g - 1) * static_cast<std::size_t>(h.PobHist) + static_cast<std::size_t>(r - 1)) *
             static_cast<std::size_t>(h.ParHist) +
         static_cast<std::size_t>(k - 1);
}

bool dentro(const HistorialAG& h, int g, int r, int k) {
  return h.poblacion && g >= 1 && g <= h.MaxGenHist && r >= 1 && r <= h.PobHist && k >= 1 && k <= h.ParHist;
}

}  // namespace

float* HistorialAG::PoblacionAG(int g, int r, int k) {
  return dentro(*this, g, r, k) ? poblacion.get() + celda(*this, g, r, k) : nullptr;
}

float HistorialAG::valor(int g, int r, int k) const {
  return dentro(*this, g, r, k) ? poblacion.get()[celda(*this, g, r, k)] : 0.0f;
}

std::size_t HistorialAG::bytes() const {
  return poblacion ? static_cast<std::size_t>(MaxGenHist) * static_cast<std::size_t>(PobHist) *
                         static_cast<std::size_t>(ParHist) * sizeof(float)
                   : 0;
}

void MemResultadosAG(std::string_view mode, int maxgen, int npopsiz, int nparam) {
  HistorialAG& h = HISTORIAL_AG;
  if (core::same_text(mode, "CREA")) {
    // Frees the old block before the new one is requested, so pointers from PoblacionAG end here.
    h = HistorialAG{};
    h.MaxGenHist = maxgen;
    if (maxgen < 1 || npopsiz < 1 || nparam < 1) return;
    // Widened before multiplying, since the product can exceed an int.
    const std::size_t n =
        static_cast<std::size_t>(maxgen) * static_cast<std::size_t>(npopsiz) * static_cast<std::size_t>(nparam);
    // calloc: zeroed pages that the system hands over as they are written.
    h.poblacion.reset(static_cast<float*>(std::calloc(n, sizeof(float))));
    if (!h.poblacion) return;
    // Set only once the memory exists; a refused store keeps zero sizes.
    h.PobHist = npopsiz;
    h.ParHist = nparam;
  } else if (core::same_text(mode, "BORRA")) {
    h = HistorialAG{};
  }
}

void ResultadosAG() {}

}  // namespace graphs
