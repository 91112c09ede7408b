// SustituyeMalla: the generated mesh of a shape model replaces the data
// file's nodes and elements, and what depends on them follows.
#include "design/mesh_replacement.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "design/reader_support.hpp"
#include "model/info_services.hpp"

namespace design {

namespace {

constexpr int kGdl = 6;                // degrees of freedom per node in IGDR
constexpr int kNudosElemento = 4;      // node columns of a plane element of 3 or 4 corners
constexpr double kTolRelativa = 1e-4;  // the same position: this fraction of the model's extent

std::size_t ix(int n) { return static_cast<std::size_t>(n); }

// An array under the current prefix with its shape.
struct Tabla {
  int pos = 0, nf = 0, nc = 0, np = 0;
  int size() const { return nf * nc * np; }
  std::int32_t& i(int r, int c = 1) const { return *core::IA(pos + (c - 1) * nf + (r - 1)); }
  double& d(int r, int c) const { return *core::DA(pos + (c - 1) * nf + (r - 1)); }
};

// The array as it is now; empty when it is missing.  1 on a pool failure.
int busca(std::string_view name, std::optional<Tabla>& t) {
  t.reset();
  int flag = 0;
  if (core::EXISTE(name, flag) != 0) return 1;
  if (flag != 1) return 0;
  Tabla a;
  std::string type;
  int words = 0;
  if (core::TAMANO(name, a.nf, a.nc, a.np, type, words) != 0 || core::BUSCA(name, a.pos) != 0) return 1;
  t = a;
  return 0;
}

// The array made anew, zeroed, with this shape.  1 on a pool failure.
int nueva(std::string_view name, std::string_view type, int nf, int nc, Tabla& t) {
  if (borra(name) != 0) return 1;
  t = Tabla{0, nf, nc, 1};
  return core::CREA_0(name, type, nf, nc, 1, t.pos);
}

// A load family's array of state s (stem and two digits).
std::string familia(std::string_view stem, int s) {
  std::string name(4, ' ');
  if (core::NOMBRE(stem, s, name) != 0) return {};
  return name;
}

// A one-integer count of the design data; 0 when it is missing.  1 on a pool failure.
int cuenta(std::string_view name, std::int32_t& n) {
  n = 0;
  int flag = 0;
  return core::EXISTE(name, flag) != 0 || (flag == 1 && core::LECMDE_1(name, n) != 0) ? 1 : 0;
}

struct Punto {
  double x = 0.0, y = 0.0;
};

double distancia(Punto a, Punto b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::string posicion(Punto p) { return core::fmt("('(',F10.4,',',F10.4,')')", {p.x, p.y}); }

// Where p falls along the segment a-b (0 at a, 1 at b) when it lies on it
// strictly between its ends.
std::optional<double> en_lado(Punto p, Punto a, Punto b, double tol) {
  const double L = distancia(a, b);
  if (L <= tol) return std::nullopt;
  const double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (L * L);
  if (t * L <= tol || (1.0 - t) * L <= tol) return std::nullopt;
  if (distancia({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}, p) > tol) return std::nullopt;
  return t;
}

using Lado = std::array<int, 2>;
using Gdl = std::array<bool, kGdl>;

bool alguno(const Gdl& f) { return std::find(f.begin(), f.end(), true) != f.end(); }

// A mesh: node positions by number (index 0 unused) and the sides of its
// elements, each element of 3 or 4 corners (a triangle repeats its first
// node in the fourth place).
struct Malla {
  std::vector<std::optional<Punto>> p;
  std::vector<Lado> lados;

  bool tiene(int n) const { return n >= 1 && ix(n) < p.size() && p[ix(n)].has_value(); }
  Punto at(int n) const { return *p[ix(n)]; }
  void elemento(const std::array<int, kNudosElemento>& n) {
    const int corners = n[3] == n[0] || n[3] == 0 ? 3 : 4;
    for (int k = 0; k < corners; ++k) {
      const Lado s{n[ix(k)], n[ix((k + 1) % corners)]};
      if (tiene(s[0]) && tiene(s[1])) lados.push_back(s);
    }
  }
};

// The refusal: its records and the fatal-error report.
int rechaza(std::initializer_list<std::initializer_list<core::FmtArg>> lines) {
  error({" **ERROR**"});
  error({"   La malla generada no puede sustituir a la del modelo"});
  for (const auto& l : lines) error(l);
  core::ErrorIrrecuperable("DF_ACTUA");
  return 1;
}

// The restraints of the data file carried to the generated nodes.
struct Apoyos {
  const Malla &vieja, &nueva;
  double tol;
  std::vector<Gdl> rv, rn;  // restraints of the file's nodes and of the generated ones
  Gdl todos{};              // restrained at every node of the file

  // The generated node at p, or 0.
  int nudo_en(Punto q) const {
    for (int i = 1; ix(i) < nueva.p.size(); ++i)
      if (distancia(nueva.at(i), q) <= tol) return i;
    return 0;
  }

  void traslada() {
    for (int g = 0; g < kGdl; ++g) {
      todos[ix(g)] = true;
      for (int n = 1; ix(n) < vieja.p.size(); ++n)
        if (vieja.tiene(n) && !rv[ix(n)][ix(g)]) todos[ix(g)] = false;
    }
    rn.assign(nueva.p.size(), todos);
    for (int i = 1; ix(i) < nueva.p.size(); ++i) {
      Gdl& f = rn[ix(i)];
      const Punto p = nueva.at(i);
      for (int n = 1; ix(n) < vieja.p.size(); ++n)
        if (vieja.tiene(n) && distancia(vieja.at(n), p) <= tol)
          for (int g = 0; g < kGdl; ++g) f[ix(g)] = f[ix(g)] || rv[ix(n)][ix(g)];
      // Along a side of linear elements whose ends are held the displacement is nil.
      for (const Lado& s : vieja.lados)
        if (en_lado(p, vieja.at(s[0]), vieja.at(s[1]), tol))
          for (int g = 0; g < kGdl; ++g) f[ix(g)] = f[ix(g)] || (rv[ix(s[0])][ix(g)] && rv[ix(s[1])][ix(g)]);
    }
  }

  // Whether the generated mesh holds degree g at p: a held node there, or
  // a generated side through p with both ends held.
  bool sostiene(Punto p, int g) const {
    const int i = nudo_en(p);
    if (i > 0 && rn[ix(i)][ix(g)]) return true;
    for (const Lado& s : nueva.lados)
      if (rn[ix(s[0])][ix(g)] && rn[ix(s[1])][ix(g)] && en_lado(p, nueva.at(s[0]), nueva.at(s[1]), tol)) return true;
    return false;
  }

  // The first support of the file the generated mesh does not hold: at a
  // node, or along a side whose ends are held (checked between the
  // generated nodes that lie on it).  0 when all are held.
  int comprueba(int& nudo, Lado& lado) const {
    for (int n = 1; ix(n) < vieja.p.size(); ++n)
      for (int g = 0; g < kGdl; ++g)
        if (vieja.tiene(n) && rv[ix(n)][ix(g)] && !todos[ix(g)] && !sostiene(vieja.at(n), g)) {
          nudo = n;
          return 1;
        }
    for (const Lado& s : vieja.lados) {
      const Punto a = vieja.at(s[0]), b = vieja.at(s[1]);
      for (int g = 0; g < kGdl; ++g) {
        if (todos[ix(g)] || !rv[ix(s[0])][ix(g)] || !rv[ix(s[1])][ix(g)]) continue;
        std::vector<double> ts{0.0, 1.0};
        for (int i = 1; ix(i) < nueva.p.size(); ++i)
          if (const auto t = en_lado(nueva.at(i), a, b, tol)) ts.push_back(*t);
        std::sort(ts.begin(), ts.end());
        for (std::size_t k = 1; k < ts.size(); ++k) {
          const double t = 0.5 * (ts[k - 1] + ts[k]);
          if (!sostiene({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}, g)) {
            lado = s;
            return 1;
          }
        }
      }
    }
    return 0;
  }
};

}  // namespace

int SustituyeMalla() {
  model::GuardaPrefijo prefix;
  const auto pool = [] {
    core::ErrorIrrecuperable("DF_ACTUA");
    return 1;
  };
  if (!prefix.ok()) return pool();
  core::TamModelo& t = core::TAMMODELO;

  // The generated mesh: COOR of the program's model, INFE.
  std::optional<Tabla> gcoor, ginfe;
  if (prefix.poner(model::ConjuntoVortane) != 0 || busca("COOR", gcoor) != 0) return pool();
  if (prefix.poner(model::ConjuntoComun) != 0 || busca("INFE", ginfe) != 0) return pool();
  if (!gcoor || !ginfe || ginfe->nc < 6) return pool();
  const int N = gcoor->nf, NE = ginfe->nf, K = ginfe->nc - 4;

  // The data file's model: the analysis data set.
  std::optional<Tabla> coor, nudi, igru, ie, nudr, igdr;
  if (prefix.poner(model::ConjuntoUlvo) != 0 || busca("COOR", coor) != 0 || busca("NUDI", nudi) != 0 ||
      busca("IGRU", igru) != 0 || busca("NUDR", nudr) != 0 || busca("IGDR", igdr) != 0)
    return pool();
  if (!coor || !nudi || !igru) return pool();
  if (t.NumGrupos != 1 || igru->i(1, 1) != 3 || busca("IE01", ie) != 0 || !ie)
    return rechaza({{"   El modelo ha de tener un solo grupo, de elementos planos"}});
  const int x = igru->i(4, 1);
  if (x != kNudosElemento || K != kNudosElemento || ie->nc < x + 4)
    return rechaza({{"   Solo se sustituyen elementos planos de 3 o 4 nudos; nudos por elemento ", x}});

  Malla vieja, generada;
  vieja.p.resize(ix(nudi->nf) + 1);
  for (int n = 1; n <= nudi->nf; ++n)
    if (const int j = nudi->i(n); j >= 1 && j <= coor->nf) vieja.p[ix(n)] = Punto{coor->d(j, 1), coor->d(j, 2)};
  for (int e = 1; e <= ie->nf; ++e) vieja.elemento({ie->i(e, 1), ie->i(e, 2), ie->i(e, 3), ie->i(e, 4)});
  generada.p.resize(ix(N) + 1);
  for (int i = 1; i <= N; ++i) generada.p[ix(i)] = Punto{gcoor->d(i, 1), gcoor->d(i, 2)};
  for (int e = 1; e <= NE; ++e) generada.elemento({ginfe->i(e, 1), ginfe->i(e, 2), ginfe->i(e, 3), ginfe->i(e, 4)});

  // The tolerance of "the same position".
  double lo_x = 1e300, hi_x = -1e300, lo_y = 1e300, hi_y = -1e300;
  for (const Malla* m : {&vieja, &generada})
    for (const auto& p : m->p)
      if (p) lo_x = std::min(lo_x, p->x), hi_x = std::max(hi_x, p->x), lo_y = std::min(lo_y, p->y), hi_y = std::max(hi_y, p->y);
  Apoyos apoyos{vieja, generada, kTolRelativa * std::max({hi_x - lo_x, hi_y - lo_y, 1e-6}), {}, {}, {}};

  // Materials and properties: the generator's must be defined and give those of the file's elements.
  std::vector<std::array<int, 2>> dados;
  for (int e = 1; e <= NE; ++e) {
    const std::array<int, 2> mp{ginfe->i(e, K + 1), ginfe->i(e, K + 2)};
    if (mp[0] < 1 || mp[0] > t.NumMateriales || mp[1] < 1 || mp[1] > t.NumPropiedades)
      return rechaza({{"   Material ", mp[0], " o propiedad ", mp[1], " de la malla generada no definidos"}});
    if (std::find(dados.begin(), dados.end(), mp) == dados.end()) dados.push_back(mp);
  }
  for (int e = 1; e <= ie->nf; ++e) {
    const std::array<int, 2> mp{ie->i(e, x + 1), ie->i(e, x + 2)};
    if (std::find(dados.begin(), dados.end(), mp) == dados.end())
      return rechaza({{"   El elemento ", e, " usa el material ", mp[0], " y la propiedad ", mp[1]},
                      {"   que la malla generada no da a ningun elemento"}});
  }

  // Supports.
  apoyos.rv.assign(vieja.p.size(), Gdl{});
  for (int r = 1; nudr && igdr && r <= std::min(nudr->nc, igdr->nc); ++r)
    if (const int n = nudr->i(1, r); vieja.tiene(n))
      for (int g = 1; g <= std::min(kGdl, igdr->nf); ++g) apoyos.rv[ix(n)][ix(g - 1)] = apoyos.rv[ix(n)][ix(g - 1)] || igdr->i(g, r) != 0;
  apoyos.traslada();
  int nudo = 0;
  Lado lado{};
  if (apoyos.comprueba(nudo, lado) != 0) {
    if (nudo > 0)
      return rechaza({{"   Restriccion del nudo ", nudo, " en " + posicion(vieja.at(nudo))},
                      {"   sin nudo ni lado de la malla generada que la sostenga"}});
    return rechaza({{"   Restriccion del lado " + std::to_string(lado[0]) + "-" + std::to_string(lado[1]) + " del modelo"},
                    {"   sin lados de la malla generada que la sostengan"}});
  }
  const auto nudo_de = [&](int n) { return vieja.tiene(n) ? apoyos.nudo_en(vieja.at(n)) : 0; };

  // Point loads by position; loads on elements cannot follow.
  std::vector<std::vector<int>> cargas(ix(std::max(t.NumEstadosSimples, 0)) + 1);
  for (int s = 1; s <= t.NumEstadosSimples; ++s) {
    std::optional<Tabla> nc, nb, nt;
    const std::string n_nc = familia("NC", s), n_nb = familia("NB", s), n_nt = familia("NT", s);
    if (n_nc.empty() || n_nb.empty() || n_nt.empty() || busca(n_nc, nc) != 0 || busca(n_nb, nb) != 0 ||
        busca(n_nt, nt) != 0)
      return pool();
    if (nb || nt) return rechaza({{"   Cargas en elementos del estado ", s, ": no se trasladan a la malla generada"}});
    for (int k = 1; nc && k <= nc->size(); ++k) {
      const int n = *core::IA(nc->pos + k - 1), i = nudo_de(n);
      if (i == 0)
        return rechaza({{"   Carga del estado ", s, " en el nudo ", n, vieja.tiene(n) ? " en " + posicion(vieja.at(n)) : ""},
                        {"   sin nudo de la malla generada en esa posicion"}});
      cargas[ix(s)].push_back(i);
    }
  }

  // The design data on nodes and elements.
  std::optional<Tabla> ird, ivcn;
  if (prefix.poner(model::ConjuntoVortane) != 0 || busca("I_RD", ird) != 0 || busca("IVCN", ivcn) != 0) return pool();
  for (std::string_view familia_r : {"NRT", "NRPG", "NRPL", "NRE"}) {
    std::int32_t n = 0;
    if (cuenta(familia_r, n) != 0) return pool();
    if (n > 0) return rechaza({{"   Restricciones sobre elementos (" + std::string(familia_r) + "): no se trasladan a la malla generada"}});
  }
  for (int k = 1; ivcn && k <= ivcn->size(); ++k)
    if (*core::IA(ivcn->pos + k - 1) != 0)
      return rechaza({{"   Coordenadas de diseno definidas en los nudos: no se trasladan a la malla generada"}});
  std::int32_t nrd = 0;
  if (cuenta("NRD", nrd) != 0) return pool();
  std::vector<int> desplazamientos;
  for (int r = 1; ird && r <= std::min<int>(nrd, ird->nf); ++r) {
    const int n = ird->i(r, 1), i = nudo_de(n);
    if (i == 0)
      return rechaza({{"   Restriccion de desplazamiento ", r, " en el nudo ", n},
                      {"   sin nudo de la malla generada en esa posicion"}});
    desplazamientos.push_back(i);
  }

  // Everything carries over: the analysis data set on the generated mesh.
  // Arrays are found again by name after others were made.
  if (prefix.poner(model::ConjuntoUlvo) != 0) return pool();
  Tabla c2, n2, ie2;
  if (nueva("COOR", "D", N, 3, c2) != 0 || nueva("NUDI", "E", N, 1, n2) != 0 || nueva("IE01", "E", NE, x + 4, ie2) != 0)
    return pool();
  for (int i = 1; i <= N; ++i) {
    c2.d(i, 1) = generada.at(i).x;
    c2.d(i, 2) = generada.at(i).y;
    n2.i(i) = i;
  }
  if (prefix.poner(model::ConjuntoComun) != 0 || busca("INFE", ginfe) != 0 || !ginfe) return pool();
  for (int e = 1; e <= NE; ++e)
    for (int c = 1; c <= std::min(x + 4, ginfe->nc); ++c) ie2.i(e, c) = ginfe->i(e, c);
  if (prefix.poner(model::ConjuntoUlvo) != 0 || busca("IGRU", igru) != 0 || !igru) return pool();
  igru->i(2, 1) = NE;

  const int sujetos = static_cast<int>(std::count_if(apoyos.rn.begin() + 1, apoyos.rn.end(), alguno));
  if (sujetos == 0) {
    if (borra("NUDR") != 0 || borra("IGDR") != 0) return pool();
  } else {
    Tabla nudr2, igdr2;
    if (nueva("NUDR", "E", 1, sujetos, nudr2) != 0 || nueva("IGDR", "E", kGdl, sujetos, igdr2) != 0) return pool();
    for (int i = 1, r = 0; i <= N; ++i) {
      const Gdl& f = apoyos.rn[ix(i)];
      if (!alguno(f)) continue;
      nudr2.i(1, ++r) = i;
      for (int g = 1; g <= kGdl; ++g) igdr2.i(g, r) = f[ix(g - 1)] ? 1 : 0;
    }
  }
  for (int s = 1; s <= t.NumEstadosSimples; ++s) {
    std::optional<Tabla> nc;
    if (busca(familia("NC", s), nc) != 0) return pool();
    for (int k = 1; nc && k <= std::min<int>(nc->size(), static_cast<int>(cargas[ix(s)].size())); ++k)
      *core::IA(nc->pos + k - 1) = cargas[ix(s)][ix(k - 1)];
  }

  if (prefix.poner(model::ConjuntoVortane) != 0 || busca("I_RD", ird) != 0) return pool();
  for (int r = 1; ird && r <= static_cast<int>(desplazamientos.size()); ++r) ird->i(r, 1) = desplazamientos[ix(r - 1)];
  if (ivcn) {
    Tabla v;
    if (nueva("IVCN", "E", N, ivcn->nc, v) != 0) return pool();
  }

  t.NumNudos = t.MaxNumNudo = N;
  t.NumElementos = t.MaxElemsGrupo = NE;
  t.NumNudosRest = sujetos;
  if (prefix.restaurar() != 0) return pool();
  return 0;
}

}  // namespace design
