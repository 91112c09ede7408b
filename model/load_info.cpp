// The load-state information service.
#include "model/load_info.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/info_notices.hpp"
#include "model/info_services.hpp"

namespace model {

using namespace core::literals;

namespace {

// Answers questions about load states by finding the analysis arrays in the pool, wrapping them as
// views and running one branch of a chain of orders over them. InfCargas does the pool side: it
// switches the owner prefix, looks the arrays up, checks lists against their values and fills a
// DatosCargas. eInfCargas then answers from that structure alone. A row count left at 0 there
// stands for an absent or too narrow array, and the range checks turn it into a refusal. An empty
// load list, by contrast, is answered as a state without loads.
constexpr int kMaxEstados = 99;  // load states whose arrays have a two-digit name

using info_notices::notice;
using info_notices::num;

std::string order_head(std::string_view order) {
  return std::string("En comprobaciones de información de cargas. Orden: "_l1) + std::string(core::trimmed(order));
}

// The load state is one of lo..hi, or the notice and false.
bool state_in(std::string_view order, int ICAR, int lo, int hi, int NECS) {
  // A range with hi below lo refuses every state, which is how an array without rows is handled:
  // with NECS = 3 and filas_esco = 0 the combinations range is 4..3.
  if (ICAR >= lo && ICAR <= hi) return true;
  notice("ATENCION_NoA", {order_head(order), "Estado de carga:" + num(ICAR, 4) + std::string(" no válido"_l1),
                          std::string("Número de Estados de carga simples:"_l1) + num(NECS, 4)});
  return false;
}

// The caller's result array holds n entries, or the notice and false.
template <class T>
bool room(std::string_view order, std::span<T> result, std::size_t n) {
  // The branches of eInfCargas ask this before their first write, so a result that does not fit
  // leaves the caller's array as it was.
  if (result.size() >= n) return true;
  core::AVISOS_T("SEGUIR", "Orden: " + core::padded(order, kLongitudOrdenCargas) + " sin espacio para el resultado");
  core::AVISOS_T("ATENCION_NoA", "En Información de cargas (eInfCargas)"_l1);
  return false;
}

// Word w (1..) of row r (1..) of a 4-character array of `rows` rows.
std::string_view word(std::span<const char> a, int rows, int r, int w) {
  // The first index runs fastest, so the words of one row lie `rows` entries apart: with 5 rows,
  // word 3 of row 2 is entry 1 + 2 * 5 = 11, characters 44..47.
  const std::size_t e = static_cast<std::size_t>(r - 1) + static_cast<std::size_t>(w - 1) * static_cast<std::size_t>(rows);
  // A word past the end reads as four blanks, so a title array with fewer than 20 columns still
  // gives 80 characters.
  return 4 * e + 4 <= a.size() ? std::string_view(a.data() + 4 * e, 4) : std::string_view("    ");
}

}  // namespace

void eInfCargas(int IE, int ICAR, int K, std::string_view order, std::span<std::int32_t> IRES,
                std::span<double> DRES, std::string& CRES, const DatosCargas& d, int& IERR) {
  IERR = 0;
  // Cutting and padding give o a fixed 20 characters, so the substr in is() stays within it even
  // for an empty order.
  const std::string o = core::padded(core::trimmed(order.substr(0, std::min<std::size_t>(order.size(), kLongitudOrdenCargas))),
                                     kLongitudOrdenCargas);
  const std::string_view t = core::trimmed(o);
  // Matches by prefix and ignores what follows the key. A new order that begins with an existing
  // key must be tested before it.
  const auto is = [&](std::string_view key) { return std::string_view(o).substr(0, key.size()) == key; };
  const int NECS = d.NECS, NECC = d.NECC, NECE = d.NECE;
  const int NHC = NECS + NECC + NECE;
  const auto state = [&](int lo, int hi) { return state_in(o, ICAR, lo, hi, NECS); };
  const auto ints = [&](std::size_t n) { return room(o, IRES, n); };
  const auto doubles = [&](std::size_t n) { return room(o, DRES, n); };
  const int nb = static_cast<int>(d.NB.size() / 2);

  bool ok = true;
  // Compared whole because "NECE" is also the beginning of "NECEE", which has its own branch
  // further down.
  if (t == "NECS" || t == "NECC" || t == "NECE") {
    if ((ok = ints(1))) IRES[0] = t == "NECS" ? NECS : t == "NECC" ? NECC : NECE;
  } else if (is("NHC")) {
    if ((ok = ints(1))) IRES[0] = NHC;
  } else if (is("TIHC")) {
    if ((ok = state(1, std::min(NHC, d.filas_tihc)))) {
      CRES.clear();
      for (int w = 1; w <= 20; ++w) CRES += word(d.TIHC, d.filas_tihc, ICAR, w);
    }
  } else if (is("VGRA")) {
    // The && stops at the first check that fails, so the caller gets the notice of that check
    // alone.
    if ((ok = state(1, std::min(NECS, d.filas_vgra)) && doubles(3)))
      for (std::size_t j = 0; j < 3; ++j)
        DRES[j] = d.VGRA[static_cast<std::size_t>(ICAR - 1) + j * static_cast<std::size_t>(d.filas_vgra)];
  } else if (is("NTCAN")) {
    if ((ok = state(1, NHC) && ints(1))) IRES[0] = static_cast<std::int32_t>(d.NC.size());
  } else if (is("DCAN")) {
    if ((ok = state(1, NHC) && ints(1) && doubles(6))) {
      // Zeros go in first, so a node without a load is a valid answer and IERR stays 0.
      IRES[0] = 0;
      std::fill_n(DRES.begin(), 6, 0.0);
      const auto at = std::find(d.NC.begin(), d.NC.end(), IE);
      if (at != d.NC.end()) {
        const auto i = static_cast<std::size_t>(at - d.NC.begin());
        IRES[0] = 1;
        // Entry i of NC owns six consecutive values of FN: the third entry, i = 2, takes
        // FN[12..17].
        std::copy_n(d.FN.begin() + static_cast<std::ptrdiff_t>(6 * i), 6, DRES.begin());
      }
    }
  } else if (is("NTCAE")) {
    if ((ok = state(1, NHC) && ints(1))) {
      // This notice does not fail the order. InfCargas fills NB for simple states only, so nb is 0
      // here and so is the answer.
      if (ICAR > NECS) core::AVISOS_T("SEGUIR", "No hay NTCAE para Estados combinados o envolventes");
      IRES[0] = nb;
    }
  } else if (is("NCAE")) {
    if ((ok = state(1, NHC) && ints(1))) {
      int n = 0;
      // NB holds pairs, the element first and the kind of load second, hence the step of 2.
      for (int i = 0; i < nb; ++i) n += d.NB[static_cast<std::size_t>(2 * i)] == IE ? 1 : 0;
      IRES[0] = n;
    }
  } else if (is("TDCAE")) {
    if ((ok = state(1, NHC) && ints(1) && doubles(12))) {
      int n = 0, found = -1;
      // The scan goes on after the K-th match so that n ends as the element's total, which the
      // notice prints. With the pairs (7,1) (5,2) (7,3), IE = 7 and K = 2, found becomes 2. A K of
      // 0 or less matches nothing, as n is at least 1 when compared.
      for (int i = 0; i < nb; ++i)
        if (d.NB[static_cast<std::size_t>(2 * i)] == IE && ++n == K && found < 0) found = i;
      if (found < 0) {
        notice("ATENCION_NoA", {order_head(o), "Carga:" + num(K, 4) + std::string(" no válida"_l1),
                                "Numero de cargas del elemento" + num(IE, 6) + ":" + num(n, 4)});
        ok = false;
      } else {
        const auto i = static_cast<std::size_t>(found);
        // In the example above the kind is NB[5] = 3 and the values are FB[24..35].
        IRES[0] = d.NB[2 * i + 1];
        std::copy_n(d.FB.begin() + static_cast<std::ptrdiff_t>(12 * i), 12, DRES.begin());
      }
    }
  } else if (is("NTCTE")) {
    if ((ok = state(1, NHC) && ints(1))) IRES[0] = static_cast<std::int32_t>(d.NT.size());
  } else if (is("DCTE")) {
    if ((ok = state(1, NHC) && doubles(1))) {
      const auto at = std::find(d.NT.begin(), d.NT.end(), IE);
      DRES[0] = at != d.NT.end() ? d.FT[static_cast<std::size_t>(at - d.NT.begin())] : 0.0;
    }
  } else if (is("Combinaciones")) {
    // Rows of ESCO count combinations from 1, so NECS is taken off ICAR. With NECS = 3, two rows
    // and ICAR = 5, the coefficients are entries 1, 3 and 5.
    if ((ok = state(NECS + 1, NECS + std::min(NECC, d.filas_esco)) && doubles(static_cast<std::size_t>(NECS))))
      for (int s = 1; s <= NECS; ++s)
        DRES[static_cast<std::size_t>(s - 1)] =
            d.ESCO[static_cast<std::size_t>(ICAR - NECS - 1) + static_cast<std::size_t>(s - 1) * static_cast<std::size_t>(d.filas_esco)];
  } else if (is("Envolventes")) {
    if ((ok = ints(1) && doubles(1))) {
      IRES[0] = 1;
      DRES[0] = 1.0;
    }
  } else if (is("NECEE")) {
    if ((ok = state(1, NHC) && ints(1))) IRES[0] = d.hay_LE ? static_cast<std::int32_t>(d.LE.size()) : 1;
  } else if (is("ECEE")) {
    if ((ok = state(NECS + NECC + 1, NHC) && ints(d.LE.size()))) std::copy(d.LE.begin(), d.LE.end(), IRES.begin());
  } else if (is("CRIT")) {
    // Without envelopes the test fails before ok is assigned, so the order succeeds and writes
    // nothing.
    if (NECE > 0 && (ok = state(NECS + NECC + 1, NECS + NECC + std::min(NECE, d.filas_crit)) &&
                          ints(static_cast<std::size_t>(d.criterios)))) {
      for (int w = 1; w <= d.criterios; ++w)
        std::memcpy(&IRES[static_cast<std::size_t>(w - 1)], word(d.CRIT, d.filas_crit, ICAR - NECS - NECC, w).data(), 4);
    }
  } else {
    core::AVISOS_T("SEGUIR", "Orden: " + o + std::string(" no válida"_l1));
    core::AVISOS_T("ATENCION_NoA", "En Información de cargas (eInfCargas)"_l1);
    ok = false;
  }
  if (!ok) IERR = 1;
}

void InfCargas(int IE, int ICAR, int K, std::string_view order, std::span<std::int32_t> IRES, std::span<double> DRES,
               std::string& CRES, int& IERR) {
  IERR = 0;
  // The caller's prefix comes back on every return.
  GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.poner(ConjuntoUlvo) != 0) {
    IERR = 1;
    return;
  }
  const core::TamModelo& tm = core::TAMMODELO;
  DatosCargas d;
  d.NECS = tm.NumEstadosSimples;
  d.NECC = tm.NumEstadosCombinados;
  d.NECE = tm.NumEnvolventes;
  const int NHC = d.NECS + d.NECC + d.NECE;

  PosicionArray tihc, vgra, nc, fn, nb, fb, nt, ft, esco, crit, le;
  RegistroServicio reg("CARG", RegMem::Cargas);
  // A list and its values: the values are required when the list exists.
  const auto pair = [&](std::string_view list_stem, PosicionArray& list, std::string_view values_stem,
                        PosicionArray& values) {
    std::string a(4, ' '), b(4, ' ');
    if (core::NOMBRE(list_stem, ICAR, a) != 0 || core::NOMBRE(values_stem, ICAR, b) != 0) return 1;
    if (reg.busca(a, list, false) != 0) return 1;
    // A missing list is no failure: its values are not looked up and its view stays empty.
    return list.existe ? reg.busca(b, values, true) : 0;
  };
  const auto look_up = [&]() -> int {
    // Both arrays are required, so look_up fails without either one, whatever the order asks.
    if (reg.busca("TIHC", tihc, true) != 0 || reg.busca("VGRA", vgra, true) != 0) return 1;
    // Load lists belong to simple states; for a combination or an envelope none is looked up.
    if (ICAR >= 1 && ICAR <= std::min(d.NECS, kMaxEstados) &&
        (pair("NC", nc, "FN", fn) != 0 || pair("NB", nb, "FB", fb) != 0 || pair("NT", nt, "FT", ft) != 0))
      return 1;
    if (d.NECC > 0 && reg.busca("ESCO", esco, false) != 0) return 1;
    if (d.NECE > 0 && reg.busca("CRIT", crit, false) != 0) return 1;
    return 0;
  };
  bool memory_order = false;  // the memory orders are refused below as orders
  if (PasoMemoria(reg, orden4(order), ModoCIM::Registrar, true, look_up, memory_order) != 0) {
    IERR = 1;
    return;
  }
  // LE is named after the state number, not the envelope's own rank: with NECS = 3 and NECC = 2
  // the first envelope uses 6. Its absence fails the call for every order asked about that state.
  if (d.NECE > 0 && ICAR > d.NECS + d.NECC && ICAR <= std::min(NHC, kMaxEstados)) {
    std::string name(4, ' ');
    if (core::NOMBRE("LE", ICAR, name) != 0 || reg.busca(name, le, true) != 0) {
      IERR = 1;
      return;
    }
  }

  // Views over what was found, checked against the layouts the readers make.
  const auto size_of = [](const PosicionArray& a) {
    return static_cast<std::size_t>(a.nf) * static_cast<std::size_t>(a.nc) * static_cast<std::size_t>(a.np);
  };
  d.filas_tihc = tihc.nf;
  d.TIHC = std::span<const char>(core::CHA(tihc.pos), 4 * size_of(tihc));
  // With fewer than 3 columns the row count becomes 0 and "VGRA" refuses every state, instead of
  // reading past the array.
  d.filas_vgra = vgra.nc >= 3 ? vgra.nf : 0;
  d.VGRA = std::span<const double>(core::DA(vgra.pos), size_of(vgra));
  // Once a list and its values disagree, sound stays false and the views still to come are left
  // empty. The test further down returns before eInfCargas could take them for a state without
  // loads.
  bool sound = true;
  if (nc.existe) {
    const std::size_t n = size_of(nc);
    // FN needs six rows and at least one column per listed node, since the executor indexes it by
    // 6 * i with no check of its own.
    sound = sound && fn.nf == 6 && size_of(fn) >= 6 * n;
    if (sound) {
      d.NC = std::span<const std::int32_t>(core::IA(nc.pos), n);
      d.FN = std::span<const double>(core::DA(fn.pos), 6 * n);
    }
  }
  if (nb.existe) {
    const std::size_t n = size_of(nb) / 2;
    sound = sound && nb.nf == 2 && fb.nf == 12 && size_of(fb) >= 12 * n;
    if (sound) {
      d.NB = std::span<const std::int32_t>(core::IA(nb.pos), 2 * n);
      d.FB = std::span<const double>(core::DA(fb.pos), 12 * n);
    }
  }
  if (nt.existe) {
    const std::size_t n = size_of(nt);
    sound = sound && size_of(ft) >= n;
    if (sound) {
      d.NT = std::span<const std::int32_t>(core::IA(nt.pos), n);
      d.FT = std::span<const double>(core::DA(ft.pos), n);
    }
  }
  // A table with fewer columns than simple states is treated as absent: filas_esco stays 0 and
  // "Combinaciones" is refused.
  if (esco.existe && esco.nc >= d.NECS) {
    d.filas_esco = esco.nf;
    d.ESCO = std::span<const double>(core::DA(esco.pos), size_of(esco));
  }
  if (crit.existe) {
    d.filas_crit = crit.nf;
    d.criterios = crit.nc;
    d.CRIT = std::span<const char>(core::CHA(crit.pos), 4 * size_of(crit));
  } else {
    d.criterios = 1;
  }
  if (le.existe) {
    d.hay_LE = true;
    d.LE = std::span<const std::int32_t>(core::IA(le.pos), size_of(le));
  }
  if (!sound) {
    notice("ATENCION_NoA", {std::string("En Información de cargas (eInfCargas)"_l1),
                            "Listas de cargas del estado" + num(ICAR, 4) + " incompletas"});
    IERR = 1;
    return;
  }
  eInfCargas(IE, ICAR, K, order, IRES, DRES, CRES, d, IERR);
  if (IERR != 0) IERR = 1;
}

}  // namespace model
