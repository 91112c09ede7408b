// The results listing: per load state the displacement, element and node
// tables, each with a line counter that starts a new page (and repeats the
// title and heading) when the page is full.
#include "results/results_listing.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/file_errors.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/units_systems.hpp"
#include "model/info_services.hpp"
#include "results/listing_format.hpp"
#include "results/listing_orders.hpp"

namespace results {

using namespace core::literals;

namespace {

constexpr int kPalabrasTitulo = 16;  // words of a load-state title in the results tables
constexpr int kConstanteNudos = 8;   // title and heading of the node tables
constexpr int kConstanteElementos = 10;  // title and heading of the element tables

int sal() { return core::FICHSES.IFSAL; }
int err() { return core::FICHSES.IFERR; }

int total_estados() {
  const core::TamModelo& t = core::TAMMODELO;
  return t.NumEstadosSimples + t.NumEstadosCombinados + t.NumEnvolventes;
}

// Finds an array the section needs; a missing one gives the 31-character
// note.  True when found; a pool failure is reported under the routine.
bool requerido(std::string_view name, std::string_view tipo, Arreglo& a, std::string_view descripcion,
               std::string_view routine) {
  switch (localiza(name, tipo, a)) {
    case Busqueda::Encontrado:
      return true;
    case Busqueda::Ausente:
      nota_falta_informacion(descripcion);
      return false;
    case Busqueda::FalloPool:
      break;
  }
  core::ErrorIrrecuperable(routine);
  return false;
}

// The array of load state s of a family.  Encontrado or Ausente; FalloPool
// after the fatal-error report under the routine.
Busqueda del_estado(std::string_view stem, int s, std::string_view tipo, Arreglo& a, std::string_view routine) {
  const std::string name = nombre_estado(stem, s);
  const Busqueda b = name.empty() ? Busqueda::FalloPool : localiza(name, tipo, a);
  if (b == Busqueda::FalloPool) core::ErrorIrrecuperable(routine);
  return b;
}

// Value v (from 1) of element e's record in an array whose records are its
// first two dimensions (ESnn).
bool valor_registro(const Arreglo& a, int e, int v, double& out) {
  const std::int64_t rec = static_cast<std::int64_t>(a.nf) * a.nc;
  if (e < 1 || e > a.np || v < 1 || v > rec) return false;
  out = a.D_lineal((e - 1) * rec + v);
  return true;
}

// Appends values 1 to 5, 8 and 9 of one stress record (column `point` of
// the array, layer `layer`), when the record exists.
void valores_tension(std::vector<core::FmtArg>& row, const Arreglo& a, int point, int layer) {
  if (const double* r = a.columna_D(point, layer); r != nullptr && a.nf >= 9) {  // the whole record
    for (int v : {0, 1, 2, 3, 4, 7, 8}) row.emplace_back(r[v]);
    return;
  }
  for (int v : {1, 2, 3, 4, 5, 8, 9}) {
    if (!a.dentro(v, point, layer)) return;
    row.emplace_back(a.D(v, point, layer));
  }
}

// Title line of a displacement or node table.
void titulo_nudos(Paginacion& pg, const TitulosEstados& t, int s) {
  pg.linea("(' Estado de cargas',I3,':',1X,A)", {s, t.titulo(s, kPalabrasTitulo)});
}
// Title line of an element table.
void titulo_elementos(Paginacion& pg, const TitulosEstados& t, int s) {
  pg.linea("(1X,'Estado de cargas',I3,':',1X,A)", {s, t.titulo(s, kPalabrasTitulo)});
}

void etiquetas_fuerzas(Paginacion& pg, std::string_view format, const std::array<std::string, 6>& labels) {
  pg.linea(format,
                  {etiqueta(labels[0]), etiqueta(labels[1]), etiqueta(labels[2]), etiqueta(labels[3]),
                   etiqueta(labels[4]), etiqueta(labels[5])});
}

// Every row of an element table takes part.
constexpr auto todas = [](int) { return true; };

// The element tables start a page once the counter has passed the page
// length (the node tables once it has reached it).
constexpr int kLlenaTrasPagina = kLineasPagina + 1;

// ---- displacements -----------------------------------------------------------------

// A table of one line a node in use, by node number: the title and
// cabecera() on every new page, then the node and the six values
// fila(j, v) gives for its index j (false leaves the node out).
template <class Cabecera, class Fila>
void tabla_por_nudos(const TitulosEstados& t, const Arreglo& nudi, int s, Cabecera&& cabecera, Fila&& fila) {
  Paginacion pg(sal(), kConstanteNudos);
  static const core::CompiledFormat kFila("(1X,I6,1P6E12.4)");
  pg.filas(
      core::TAMMODELO.MaxNumNudo, 1, kLineasPagina, [&](int i) { return nudi.E_lineal(i) >= 1; },
      [&](Paginacion& h) {
        titulo_nudos(h, t, s);
        cabecera(h);
      },
      [&](core::RecordBlock& block, int i, ItemsFila&) {
        std::array<double, 6> v{};
        if (!fila(nudi.E_lineal(i), v)) return false;
        const std::array<core::FmtArg, 7> row{i, v[0], v[1], v[2], v[3], v[4], v[5]};
        kFila.append(block, row);
        return true;
      });
}

void tabla_desplazamientos(const TitulosEstados& t, const Arreglo& necu, const Arreglo& nudi, const Arreglo& de,
                           int s) {
  const std::string r78 = raya(78);
  const auto& d = input::UNIDADES.DESPLAZAMIENTOS;
  const auto cabecera = [&](Paginacion& pg) {
    pg.linea("(22X,'D E S P L A Z A M I E N T O S (SCG)')", {});
    pg.linea("(1X,A)", {r78});
    pg.linea("(1X,'  Nudo',14X,'Traslaciones',27X,'Giros')", {});
    pg.linea("(13X,'DX',10X,'DY',10X,'DZ',10X,'GX',10X,'GY',10X,'GZ')", {});
    pg.linea("(11X,'(',A3,')',5(7X,'(',A3,')'))",
                    {etiqueta_recortada(d[0]), etiqueta_recortada(d[1]), etiqueta_recortada(d[2]),
                     etiqueta_recortada(d[3]), etiqueta_recortada(d[4]), etiqueta_recortada(d[5])});
    pg.linea("(1X,A)", {r78});
  };
  tabla_por_nudos(t, nudi, s, cabecera, [&](int j, std::array<double, 6>& v) {
    for (int k = 1; k <= 6; ++k) {
      const int e = necu.E(j, k);
      v[static_cast<std::size_t>(k - 1)] = e > 0 ? de.D_lineal(e) : 0.0;
    }
    return true;
  });
}

void MESDEH(const TitulosEstados& t, const Arreglo& necu, const Arreglo& nudi) {
  for (int s = 1; s <= total_estados(); ++s) {
    if (salida_fallida()) return;
    Arreglo de;
    const Busqueda b = del_estado("DE", s, "D", de, "MESDEH");
    if (b == Busqueda::FalloPool) return;
    if (b == Busqueda::Ausente) {
      constexpr int kAncho = 60;
      const std::array<std::string, 3> lines{
          core::padded(" ** ERROR ** en mEsDeH", kAncho),
          core::padded("    Falta la información de desplazamientos"_l1, kAncho),
          core::padded(core::fmt("('    del estado de carga: ',I3)", {s}), kAncho),
      };
      core::AVISOS("ERROR", lines, kAncho, static_cast<int>(lines.size()));
      core::STATUS = 1;
      return;
    }
    tabla_desplazamientos(t, necu, nudi, de, s);
  }
}

// ---- element tables ------------------------------------------------------------------

// What one group table of one load state reads.
struct GrupoListado {
  const TitulosEstados* t = nullptr;
  int s = 0, g = 0;
  int F = 1, count = 0;  // elements F .. F + count - 1
  int plane = 0, nodes = 0;
  const Arreglo* ie = nullptr;   // IEgg
  const Arreglo* res = nullptr;  // ESnn or TEnn
  const Arreglo* tn = nullptr;   // TNnn (nf 0 when absent)
  const Arreglo* nudi = nullptr;
};

// The title of a group table; line2 is the format of its second line.
void titulo_grupo(Paginacion& pg, const GrupoListado& G, std::string_view line2, std::string_view line3) {
  titulo_elementos(pg, *G.t, G.s);
  pg.linea(line2, {});
  pg.linea("(' Grupo',I3,A)", {G.g, line3});
}

void cabecera_tensiones_barras(Paginacion& pg) {
  const std::string r63 = raya(63);
  const std::string T = etiqueta(input::UNIDADES.TENSION);
  pg.linea("(1X,A)", {r63});
  pg.linea("(' Elem. Nudo Nudo     Tensión   ','   Pandeo      Pandeo        TEVM   ')"_l1, {});
  pg.linea("('                      Normal   ','  Plano 1     Plano 2   ')", {});
  pg.linea("(20X,'(',A6,')',3(4X,'(',A6,')'))", {T, T, T, T});
  pg.linea("(1X,A)", {r63});
}

constexpr std::string_view kArticuladas = "   Elementos Barra de Nudos Articulados";

void esfuerzos_articuladas(const GrupoListado& G) {
  Paginacion pg(sal(), kConstanteElementos);
  static const core::CompiledFormat kFila("(2X,I5,I5,I5,1X,1PE11.3)");
  pg.filas(
      G.count, 1, kLlenaTrasPagina, todas,
      [&](Paginacion& h) {
        titulo_grupo(h, G, "(20X,'E S F U E R Z O S   E N   E L E M E N T O S (SCL)')", kArticuladas);
        h.linea("(1X,A)", {raya(47)});
        h.linea("('  Elem. Nudo Nudo    Esfuerzo   ')", {});
        h.linea("('                        Axial   ')", {});
        h.linea("(21X,'(',A6,')')", {etiqueta(input::UNIDADES.FUERZA)});
        h.linea("(1X,A)", {raya(28)});
      },
      [&](core::RecordBlock& block, int k, ItemsFila& items) {
        const int e = G.F + k - 1;
        std::vector<core::FmtArg>& row = items.a;
        row.assign({e, G.ie->E(k, 1), G.ie->E(k, 2)});
        if (double v = 0; valor_registro(*G.res, e, 1, v)) row.emplace_back(v);
        kFila.append(block, row);
        return true;
      });
}

constexpr std::string_view kRigidas = "   Elementos Barra de Nudos Rígidos"_l1;

// The rigid-jointed bar tables start a page once the two lines of a row
// would pass the page length.
constexpr int kLlenaRigidas = kLineasPagina - 1;

void esfuerzos_rigidas(const GrupoListado& G) {
  Paginacion pg(sal(), kConstanteElementos);
  static const core::CompiledFormat kPrimera("(1X,I5,I5,1X,3(1PE11.3),1X,3(1PE11.3))");
  static const core::CompiledFormat kSegunda("(6X,I5,1X,3(1PE11.3),1X,3(1PE11.3))");
  pg.filas(
      G.count, 2, kLlenaRigidas, todas,
      [&](Paginacion& h) {
        titulo_grupo(h, G, "(15X,'E S F U E R Z O S   E N   E L E M E N T O S (SCL)')", kRigidas);
        const std::string r78 = raya(78);
        h.linea("(1X,A)", {r78});
        h.linea("(1X,'Elem.',1X,'Nudo',14X,'Fuerzas',27X,'Momentos')", {});
        h.linea("(11X,6X,'Axial',2X,'Cortante-Y',1X,'Cortante-Z',6X,'Torsor',2X,'Flector-Y',2X,'Flector-Z')",
                {});
        etiquetas_fuerzas(h, "(15X,'(',A6,')',5(3X,'(',A6,')'))", input::UNIDADES.ESFUERZOS);
        h.linea("(1X,A)", {r78});
      },
      [&](core::RecordBlock& block, int k, ItemsFila& items) {
        const int e = G.F + k - 1;
        std::vector<core::FmtArg>& first = items.a;
        std::vector<core::FmtArg>& second = items.b;
        first.assign({e, G.ie->E(k, 1)});
        second.assign({G.ie->E(k, 2)});
        for (int v = 1; v <= 12; ++v) {
          double x = 0;
          if (!valor_registro(*G.res, e, v, x)) break;
          (v <= 6 ? first : second).emplace_back(x);
        }
        kPrimera.append(block, first);
        kSegunda.append(block, second);
        return true;
      });
}

// The stress table of a group of pinned (rigidas false) or rigid-jointed bars.
void tensiones_barras(const GrupoListado& G, bool rigidas) {
  Paginacion pg(sal(), kConstanteElementos);
  static const core::CompiledFormat kFilaRigidas("(1X,I5,I5,I5,4(1X,1PE11.3))");
  static const core::CompiledFormat kFilaArticuladas("(2X,I5,I5,I5,4(1X,1PE11.3))");
  pg.filas(
      G.count, 1, rigidas ? kLlenaRigidas : kLlenaTrasPagina, todas,
      [&](Paginacion& h) {
        if (rigidas)
          titulo_grupo(h, G, "(5X,'T E N S I O N E S   E N   E L E M E N T O S (tracción +)')"_l1, kRigidas);
        else
          titulo_grupo(h, G, "(20X,'T E N S I O N E S   E N   E L E M E N T O S (Tracción +)')"_l1, kArticuladas);
        cabecera_tensiones_barras(h);
      },
      [&](core::RecordBlock& block, int k, ItemsFila& items) {
        const int e = G.F + k - 1;
        std::vector<core::FmtArg>& row = items.a;
        row.assign({e, G.ie->E(k, 1), G.ie->E(k, 2)});
        if (const double* r = G.res->columna_D(1, e); r != nullptr && G.res->nf >= 6) {  // the whole record
          for (int v : {0, 1, 2, 5}) row.emplace_back(r[v]);
        } else {
          for (int v : {1, 2, 3, 6}) {
            if (!G.res->dentro(v, 1, e)) break;
            row.emplace_back(G.res->D(v, 1, e));
          }
        }
        (rigidas ? kFilaRigidas : kFilaArticuladas).append(block, row);
        return true;
      });
}

void tensiones_planos(const GrupoListado& G) {
  const int n = G.nodes;
  Paginacion pg(sal(), kConstanteElementos);
  // Each row ends with values 1 to 5, 8 (the angle, unscaled) and 9.
  static const core::CompiledFormat fila_centro("(1X,I6,1X,A2,1P5E11.3,0PF6.1,1PE11.3)");
  static const core::CompiledFormat fila_gauss("(6X,A2,1P5E11.3,0PF6.1,1PE11.3)");
  static const core::CompiledFormat fila_nudo("(2X,I6,1P5E11.3,0PF6.1,1PE11.3)");
  constexpr std::array<std::string_view, 4> kGauss{"G1", "G2", "G3", "G4"};
  const auto cabecera = [&](Paginacion& pg) {
    titulo_grupo(pg, G, "(20X,'T E N S I O N E S   E N   E L E M E N T O S (Tracción +)')"_l1,
                 G.plane == 1 ? "   Elementos a Tensión Plana"_l1 : "   Elementos a Deformación Plana"_l1);
    const std::string r80 = raya(80);
    const std::string T = etiqueta(input::UNIDADES.TENSION);
    pg.linea("(1X,A)", {r80});
    pg.linea("('  Num.Punto           Tensiones           ','Tensiones Principales Angu.  Von-Mises')", {});
    pg.linea("('   de             (Sistema Global)')", {});
    pg.linea("(' Elem.     Sigma-X    Sigma-Y     Tau-XY  ','  Sigma 1   Sigma 2  X-Sig1')", {});
    pg.linea("(10X,'(',A6,')',3(3X,'(',A6,')'),3(2X,'(',A6,')'))", {T, T, T, T, T, "º sexa"_l1, T});
    pg.linea("(1X,A)", {r80});
  };
  // A page starts once nine more lines would pass the page length.
  pg.filas(
      G.count, 2 * n + 6, kLineasPagina - 8, todas, cabecera,
      [&](core::RecordBlock& block, int k, ItemsFila& items) {
        std::vector<core::FmtArg>& row = items.a;
        const int e = G.F + k - 1;
        row.assign({e, "M."});
        valores_tension(row, *G.res, 1, e);
        fila_centro.append(block, row);
        for (int p = 2; p <= 5; ++p) {
          row.assign({kGauss[static_cast<std::size_t>(p - 2)]});
          valores_tension(row, *G.res, p, e);
          fila_gauss.append(block, row);
        }
        for (int c = 1; c <= n; ++c) {
          row.assign({G.ie->E(k, c)});
          valores_tension(row, *G.res, 5 + c, e);
          fila_nudo.append(block, row);
        }
        // The averaged nodal stresses; a state without TNnn shows the node
        // numbers alone.
        for (int c = 1; c <= n; ++c) {
          const std::int32_t node = G.ie->E(k, c);
          row.assign({node});
          if (const int j = G.nudi->E_lineal(node); j >= 1) valores_tension(row, *G.tn, j, 1);
          fila_nudo.append(block, row);
        }
        block.append("");
        return true;
      });
}

void MEEKH(std::string_view kind, const TitulosEstados& t, const Arreglo& nudi, const Arreglo& igru,
           const Arreglo& tn, int s) {
  const bool fuerzas = kind == "ESFU";
  Arreglo res;
  const Busqueda b = del_estado(fuerzas ? "ES" : "TE", s, "D", res, "MEEKH");
  if (b != Busqueda::Encontrado) return;

  const int NGE = std::min(core::TAMMODELO.NumGrupos, igru.nc);
  int F = 1;
  for (int g = 1; g <= NGE; ++g) {
    if (salida_fallida()) return;
    const int tipo = igru.E(1, g), count = std::max(igru.E(2, g), 0);
    Arreglo ie;
    const Busqueda bi = del_estado("IE", g, "E", ie, "MEEKH");
    if (bi == Busqueda::FalloPool) return;
    if (bi == Busqueda::Ausente) {
      core::write_fmt(err(), "(' * ATENCION * Falta informacion de los elementos del grupo ',I4)", {g});
      return;
    }
    GrupoListado G;
    G.t = &t;
    G.s = s;
    G.g = g;
    G.F = F;
    G.count = std::min(count, ie.nf);
    G.plane = igru.E(3, g);
    G.nodes = std::max(igru.E(4, g), 0);
    G.ie = &ie;
    G.res = &res;
    G.tn = &tn;
    G.nudi = &nudi;
    switch (tipo) {
      case 1:
        fuerzas ? esfuerzos_articuladas(G) : tensiones_barras(G, false);
        break;
      case 2:
        fuerzas ? esfuerzos_rigidas(G) : tensiones_barras(G, true);
        break;
      case 3:
        if (!fuerzas) tensiones_planos(G);
        break;
      default:
        core::write_fmt(err(),
                        "(/' * ATENCION * La informacion de grupos'/"
                        "'   contiene un identificador desconocido (',I4,')'/'   para el grupo ',I4)",
                        {tipo, g});
        break;
    }
    F += count;
  }
}

void MESEEH(std::string_view kind, const TitulosEstados& t, const Arreglo& nudi, const Arreglo& igru) {
  for (int s = 1; s <= total_estados(); ++s) {
    if (salida_fallida()) return;
    Arreglo tn;
    if (del_estado("TN", s, "D", tn, "MESEEH") == Busqueda::FalloPool) return;
    MEEKH(kind, t, nudi, igru, tn, s);
  }
}

// ---- node tables ---------------------------------------------------------------------

void tabla_nudos(bool reacciones, const TitulosEstados& t, const Arreglo& necu, const Arreglo& nudi,
                 const Arreglo& a, int s) {
  const int NEQ = core::TAMMODELO.NumEcuaciones;
  const std::string r78 = raya(78);
  const auto cabecera = [&](Paginacion& pg) {
    pg.linea(reacciones ? "(24X,'R E A C C I O N E S (SCG)')" : "(20X,'F U E R Z A S   E N   N U D O S (SCG)')",
                    {});
    pg.linea("(1X,A)", {r78});
    if (reacciones) {
      pg.linea("(1X,'  Nudo',15X,'Fuerzas',28X,'Momentos')", {});
      pg.linea("(13X,'FX',10X,'FY',10X,'FZ',10X,'MX',10X,'MY',10X,'MZ')", {});
    } else {
      pg.linea("(1X,'  Nudo',16X,'Fuerzas',28X,'Momentos')", {});
      pg.linea("(14X,'X',11X,'Y',11X,'Z',11X,'X',11X,'Y',11X,'Z')", {});
    }
    etiquetas_fuerzas(pg, "(11X,'(',A6,')',5(4X,'(',A6,')'))", input::UNIDADES.FUERZAS_NUDO);
    pg.linea("(1X,A)", {r78});
  };
  // A reactions table leaves out the nodes without a reaction.
  tabla_por_nudos(t, nudi, s, cabecera, [&](int j, std::array<double, 6>& v) {
    bool alguna = false;
    for (int k = 1; k <= 6; ++k) {
      const int e = necu.E(j, k);
      double x = 0.0;
      if (reacciones) {
        if (e < 0) x = a.D_lineal(-static_cast<std::int64_t>(e));
        alguna = alguna || x != 0.0;
      } else if (e > 0) {
        x = a.D_lineal(e);
      } else if (e < 0) {
        x = a.D_lineal(static_cast<std::int64_t>(NEQ) - e);
      }
      v[static_cast<std::size_t>(k - 1)] = x;
    }
    return !reacciones || alguna;
  });
}

void MESFUH(bool reacciones, const TitulosEstados& t, const Arreglo& necu, const Arreglo& nudi) {
  for (int s = 1; s <= total_estados(); ++s) {
    if (salida_fallida()) return;
    Arreglo a;
    const Busqueda b = del_estado(reacciones ? "RE" : "FU", s, "D", a, "MESFUH");
    if (b == Busqueda::FalloPool) return;
    if (b == Busqueda::Ausente) {
      core::write_fmt(err(),
                      reacciones ? "(' * ATENCION * Falta informacion de reacciones'/'   para el estado ',I4)"
                                 : "(' * ATENCION * Falta informacion de fuerzas en nudos'/'   para el estado ',I4)",
                      {s});
      continue;
    }
    tabla_nudos(reacciones, t, necu, nudi, a, s);
  }
}

// The results-listing switch: ListarResultados, or the first order flag of
// the results listing.
bool listado_pedido() { return core::ORDENES.ListarResultados != 0 || ORDENES_LISTADOS.Resultados[0] != 0; }

void apaga_listado() {
  core::ORDENES.ListarResultados = 0;
  ORDENES_LISTADOS.Resultados = {};
}

}  // namespace

void MESDE() {
  if (core::TAMMODELO.NumEcuaciones <= 0) return;
  TitulosEstados t;
  Arreglo necu, nudi;
  if (!requerido("TIHC", "A", t.TIHC, "títulos de los estados de carga"_l1, "MESDE") ||
      !requerido("NECU", "E", necu, "números de ecuaciones          "_l1, "MESDE") ||
      !requerido("NUDI", "E", nudi, "numeración de nudos            "_l1, "MESDE"))
    return;
  MESDEH(t, necu, nudi);
}

void MEESTE(std::string_view kind) {
  if (kind != "ESFU" && kind != "TENS") return;
  TitulosEstados t;
  Arreglo nudi, igru;
  if (!requerido("TIHC", "A", t.TIHC, "titulos de los estados de carga", "MEESTE") ||
      !requerido("NUDI", "E", nudi, "numeracion de nudos            ", "MEESTE") ||
      !requerido("IGRU", "E", igru, "grupos de elementos            ", "MEESTE"))
    return;
  MESEEH(kind, t, nudi, igru);
}

void MESFU(std::string_view kind) {
  if (kind != "REAC" && kind != "FUER") return;
  TitulosEstados t;
  Arreglo necu, nudi;
  if (!requerido("TIHC", "A", t.TIHC, "titulos de los estados de carga", "MESFU") ||
      !requerido("NECU", "E", necu, "numeros de ecuaciones          ", "MESFU") ||
      !requerido("NUDI", "E", nudi, "numeracion de nudos            ", "MESFU"))
    return;
  MESFUH(kind == "REAC", t, necu, nudi);
}

void ULVORE() {
  model::GuardaPrefijo guarda;
  if (!guarda.ok() || guarda.poner(model::ConjuntoUlvo) != 0) {
    core::ErrorIrrecuperable("ULVORE");
    apaga_listado();
    return;
  }
  if (listado_pedido()) {
    // The tables in order, up to the first lost record (told with the file
    // and its reason).
    MESDE();
    if (!salida_fallida()) MEESTE("ESFU");
    if (!salida_fallida()) MEESTE("TENS");
    if (!salida_fallida()) MESFU("REAC");
    if (!salida_fallida()) MESFU("FUER");
    core::CompruebaEscritura(sal());
  }
  apaga_listado();
  // The caller's prefix comes back on every way out, also after a section
  // set STATUS: the next command must not run under the analysis data set.
  if (guarda.restaurar() != 0) core::ErrorIrrecuperable("ULVORE");
}

}  // namespace results
