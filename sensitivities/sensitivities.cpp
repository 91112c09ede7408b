// The analytic design sensitivities over the pool.
#include "sensitivities/sensitivities.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/solution.hpp"
#include "checks/buckling.hpp"
#include "core/array_helpers.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/work_files.hpp"
#include "design/links.hpp"
#include "design/profile_fits.hpp"
#include "design/reader_support.hpp"
#include "design/variable_info.hpp"
#include "input/problem_control.hpp"
#include "model/info_services.hpp"
#include "results/constraint_info.hpp"
#include "results/displacement_info.hpp"
#include "results/force_info.hpp"
#include "sensitivities/constraint_derivatives.hpp"
#include "sensitivities/kernels.hpp"

namespace sensitivities {

namespace {

using design::Arreglo;

// Returning 1 lets a routine report and leave in a single return statement.
int fatal(std::string_view name) {
  core::ErrorIrrecuperable(name);
  return 1;
}

bool arreglo(std::string_view name, Arreglo& a) { return design::busca_arreglo(name, a); }
bool existe(std::string_view name) { return design::existe(name); }
// A missing array or one shorter than i gives -1, which callers either test as a failure or clamp
// to 0 where absence is allowed.
int entero(std::string_view name, int i = 1) {
  Arreglo a;
  return arreglo(name, a) && static_cast<int>(a.size()) >= i ? core::IA(a.pos)[i - 1] : -1;
}
// Texts are stored in groups of four characters, and i counts groups from 1. An absent text comes
// back empty, so it matches no keyword.
std::string palabra(std::string_view name, int i) {
  Arreglo a;
  return arreglo(name, a) && static_cast<int>(a.size()) >= i ? design::lee_texto(a.pos, 4, i) : std::string();
}
// A failed query gives -1, which reune turns into its lower bound with std::max.
int pc(std::string_view order) {
  int ires = 0;
  double d = 0.0;
  std::string c;
  return model::inf_pc_a(0, order, ires, d, c) == 0 ? ires : -1;
}

// A double array's values (empty when it is missing).
std::span<const double> dobles(std::string_view name, int& nf) {
  Arreglo a;
  nf = 0;
  if (!design::existe(name) || !arreglo(name, a)) return {};
  nf = a.nf;
  return {core::DA(a.pos), a.size()};
}

// The model, its design variables and the current results, gathered once.
struct Reunido {
  // The vectors own the storage behind the dA and DC spans of vars. They must not be resized once
  // reune has run, and the struct must outlive the derivative call that uses those spans.
  int ne = 0, nvd = 0, npd = 0;
  std::vector<double> coor, u, vgra, dcoo, darea;
  std::vector<std::int32_t> necu;
  ModeloBarras mo;
  std::vector<VariableDiseno> vars;
};

// INFE, LONG, PROM, PROE, COOR, NECU, VGRA, the design properties, DCOO
// and D_AREA; the displacements of every load case when with_results.
bool reune(Reunido& r, bool with_results) {
  ModeloBarras& mo = r.mo;
  Arreglo infe, lon, prom, proe, coor, necu;
  if (!arreglo("INFE", infe) || !arreglo("LONG", lon) || !arreglo("PROM", prom) || !arreglo("PROE", proe) ||
      !arreglo("COOR", coor))
    return false;
  r.ne = std::min(infe.nf, lon.nf);
  mo.NU = coor.nf, mo.NDIM = std::min(3, coor.nc), mo.NGDL = std::max(1, pc("NGDL"));
  mo.NEQ = std::max(0, pc("NEQ ")), mo.NHC = std::max(0, pc("NHC "));
  // Coordinates are stored by column, so the first NDIM columns form one contiguous block even
  // when COOR has more.
  r.coor.assign(core::DA(coor.pos), core::DA(coor.pos) + static_cast<std::ptrdiff_t>(mo.NU) * mo.NDIM);
  mo.COOR = r.coor;
  if (mo.NEQ > 0) {
    if (!arreglo("NECU", necu)) return false;
    // The table is rebuilt as NU x NGDL whatever the size of NECU; nodes or freedoms it does not
    // cover keep 0, which means no equation.
    r.necu.assign(static_cast<std::size_t>(mo.NU) * mo.NGDL, 0);
    for (int d = 1; d <= std::min(mo.NGDL, necu.nc); ++d)
      for (int n = 1; n <= std::min(mo.NU, necu.nf); ++n)
        r.necu[(n - 1) + static_cast<std::size_t>(d - 1) * mo.NU] = core::IA(necu.pos)[(n - 1) + (d - 1) * necu.nf];
  } else {
    r.necu.assign(static_cast<std::size_t>(mo.NU) * mo.NGDL, 0);
  }
  mo.NECU = r.necu;
  int nfv = 0;
  const std::span<const double> vg = dobles("VGRA", nfv);
  r.vgra.assign(static_cast<std::size_t>(mo.NHC) * mo.NDIM, 0.0);
  // Load cases or directions that VGRA lacks keep zero gravity components, and the row stride
  // changes from nfv to NHC in the copy.
  for (int k = 1; k <= std::min(mo.NHC, nfv); ++k)
    for (int d = 1; d <= mo.NDIM && static_cast<std::size_t>((k - 1) + (d - 1) * nfv) < vg.size(); ++d)
      r.vgra[(k - 1) + static_cast<std::size_t>(d - 1) * mo.NHC] = vg[(k - 1) + static_cast<std::size_t>(d - 1) * nfv];
  mo.VGRA = r.vgra;
  // Design properties.
  r.npd = existe("NPD") ? std::max(0, entero("NPD")) : 0;
  std::vector<std::int32_t> inpd;
  if (r.npd > 0) {
    Arreglo a;
    if (!arreglo("INPD", a)) return false;
    inpd.assign(core::IA(a.pos), core::IA(a.pos) + r.npd);
  }
  const auto I = [&](int e, int c) { return core::IA(infe.pos)[(e - 1) + (c - 1) * infe.nf]; };
  for (int e = 1; e <= r.ne; ++e) {
    Barra b;
    b.a = I(e, 1), b.b = I(e, 2), b.m = I(e, 3), b.p = I(e, 4);
    // The material and property numbers index PROM and PROE just below, so an element with a
    // number out of range stops the gathering.
    if (b.m < 1 || b.m > prom.nf || b.p < 1 || b.p > proe.nf) return false;
    b.L = core::DA(lon.pos)[e - 1];
    b.E = core::DA(prom.pos)[b.m - 1];
    b.rho = prom.nc >= 4 ? core::DA(prom.pos)[(b.m - 1) + 3 * prom.nf] : 0.0;
    b.A = core::DA(proe.pos)[b.p - 1];
    // pd is the position of the bar's property set within INPD; pandeo takes 0 as a set that is
    // not designed.
    b.pd = r.npd > 0 ? core::POSENT(r.npd, inpd, b.p) : 0;
    mo.barras.push_back(b);
  }
  // Displacements of every load case by equation.
  r.u.assign(static_cast<std::size_t>(mo.NEQ) * mo.NHC, 0.0);
  // Without results U keeps its zeros, which is how MDERAF gathers the model, since it asks for no
  // displacements.
  if (with_results) {
    std::vector<double> d(6);
    for (int k = 1; k <= mo.NHC; ++k)
      for (int n = 1; n <= mo.NU; ++n) {
        bool some = false;
        for (int c = 1; c <= mo.NGDL; ++c) some = some || mo.ecuacion(n, c) > 0;
        // Nodes without an equation have no place in U, so the displacement service is not asked
        // for them.
        if (!some) continue;
        int flag = 0;
        if (results::inf_desp(n, k, "DESN", flag, d) != 0) return false;
        // d holds six components, hence the limit. Equation q of load case k goes to (q - 1) + (k
        // - 1) NEQ: with NEQ = 10, q = 3 and k = 2 it is element 12.
        for (int c = 1; c <= std::min(mo.NGDL, 6); ++c)
          if (const int q = mo.ecuacion(n, c); q > 0) r.u[(q - 1) + static_cast<std::size_t>(k - 1) * mo.NEQ] = d[c - 1];
      }
  }
  mo.U = r.u;
  // The design variables.
  Arreglo vdis;
  if (!arreglo("VDIS", vdis)) return false;
  r.nvd = std::max(0, entero("ICPD", 3));
  int nfa = 0, nfc = 0;
  const std::span<const double> darea = dobles("D_AREA", nfa), dcoo = dobles("DCOO", nfc);
  r.darea.assign(darea.begin(), darea.end());
  r.dcoo.assign(dcoo.begin(), dcoo.end());
  const std::size_t slab = static_cast<std::size_t>(mo.NU) * mo.NDIM;
  for (int i = 1; i <= r.nvd; ++i) {
    int ires = 0;
    double dres = 0.0;
    std::string kind, c;
    // The second query puts its text in c so that kind keeps the answer of the first, while ires
    // ends up holding the IVL number used as v.v.
    if (design::INF_VARS(i, "TIPV", ires, dres, kind) != 0 || design::INF_VARS(i, "IVL ", ires, dres, c) != 0)
      return false;
    VariableDiseno v;
    v.kind = core::padded(kind, 4), v.v = ires;
    // Column i of D_AREA becomes dA, cut to the npd design properties. When the array is missing
    // nfa is 0 and dA stays empty.
    if (nfa > 0 && static_cast<std::size_t>(i) * nfa <= r.darea.size())
      v.dA = std::span<const double>(r.darea).subspan(static_cast<std::size_t>(i - 1) * nfa, static_cast<std::size_t>(r.npd));
    // v.v chooses the variable's slab of DCOO, counted from 1. With 10 nodes in 3 dimensions a
    // slab has 30 entries and v.v = 2 covers elements 30 to 59. A coordinate variable without its
    // slab fails, so MDCOOR must have run before.
    if (v.kind == "VGEO" && v.v >= 1 && static_cast<std::size_t>(v.v) * slab <= r.dcoo.size())
      v.DC = std::span<const double>(r.dcoo).subspan(static_cast<std::size_t>(v.v - 1) * slab, slab);
    else if (v.kind == "VGEO")
      return false;
    r.vars.push_back(v);
  }
  return true;
}

}  // namespace

// The pool array is created here and filled in place by ED_AREA, with one row per link entry and
// one column per variable. It must run before reune, which reads the array back.
int D_AREA() {
  Arreglo vdis;
  design::Enlaces link;
  if (!arreglo("VDIS", vdis)) return fatal("D_AREA");
  // Having no design property is a success that creates nothing; reune then leaves every dA empty.
  if (!existe("INVP")) return 0;  // no design property
  if (design::busca_enlaces("SUMP", "FACP", "INVP", "EXVP", link) != 0) return fatal("D_AREA");
  int pos = 0;
  // The lower bounds of 1 keep the requested dimensions from being zero when there are no entries
  // or variables.
  if (core::CREA_0("D_AREA", "D", std::max(1, link.entries), std::max(1, vdis.nf), 1, pos) != 0) return fatal("D_AREA");
  ED_AREA({core::DA(vdis.pos), vdis.size()}, vdis.nf, link,
          {core::DA(pos), static_cast<std::size_t>(std::max(1, link.entries)) * std::max(1, vdis.nf)});
  return 0;
}

// The pool arrays are brought to the layout EDCOOR expects and DCOO is created for it to fill.
// EDCOOR reports its own failures, so its result is returned as it comes.
int MDCOOR() {
  Arreglo vdis, ivdis, ivcn, coor;
  design::Enlaces link;
  if (!arreglo("VDIS", vdis) || !arreglo("I_VDIS", ivdis) || !arreglo("IVCN", ivcn) || !arreglo("COOR", coor) ||
      design::busca_enlaces("SUMC", "FACC", "INVC", "EXVC", link) != 0)
    return fatal("MDCOOR");
  const int nvg = std::max(0, entero("NVG")), nu = coor.nf, nd = std::min(3, coor.nc);
  int pos = 0;
  if (core::CREA_0("DCOO", "D", nu, nd, std::max(1, nvg), pos) != 0) return fatal("MDCOOR");
  // EDCOOR looks up link data in the columns after the NDIM codes, so nd + 4 columns are required.
  if (ivcn.nf < nu || ivcn.nc < nd + 4) return fatal("MDCOOR");
  // IVCN rows beyond NU are not read; its columns as the kernel expects them.
  std::vector<std::int32_t> codes(static_cast<std::size_t>(nu) * (nd + 4));
  // The copy closes the gap between the row strides: IVCN steps by ivcn.nf from column to column,
  // while EDCOOR steps by NU.
  for (int c = 1; c <= nd + 4; ++c)
    for (int n = 1; n <= nu; ++n) codes[(n - 1) + static_cast<std::size_t>(c - 1) * nu] = core::IA(ivcn.pos)[(n - 1) + (c - 1) * ivcn.nf];
  std::vector<std::int32_t> kinds(static_cast<std::size_t>(vdis.nf));
  // Only the first column of I_VDIS, the variable kind, is needed, and it is contiguous.
  for (int i = 0; i < vdis.nf; ++i) kinds[i] = core::IA(ivdis.pos)[i];
  return EDCOOR({core::DA(vdis.pos), vdis.size()}, vdis.nf, nu, nd, link, codes,
                {core::DA(pos), static_cast<std::size_t>(nu) * nd * std::max(1, nvg)}, nvg, kinds,
                {core::DA(coor.pos), coor.size()}, core::FICHSES.IFERR);
}

// The model is gathered without displacements and EDERAF writes straight into the pool's DFOB,
// which must already exist with room for nvd values.
int MDERAF() {
  const int err = core::FICHSES.IFERR;
  if (existe("NMD") && entero("NMD") > 0) {
    core::write_list(err, {"** ERROR **"});
    core::write_list(err, {"Derivadas analiticas de Funcion", " Objetivo no implementadas"});
    core::write_list(err, {"con variables de material."});
    return fatal("MDERAF");
  }
  Reunido r;
  Arreglo dfob;
  if (!reune(r, false) || !arreglo("DFOB", dfob) || static_cast<int>(dfob.size()) < r.nvd) return fatal("MDERAF");
  const std::string tfun = palabra("TFUN", 1);
  std::vector<std::string> kinds;
  std::vector<double> costs;
  // Only these two objectives need cost data; for others EDERAF receives empty lists. Element p -
  // 1 of each list belongs to property set p.
  if (tfun == "COST" || tfun == "COSC") {
    Arreglo tc, co;
    if (!arreglo("TCOS", tc) || !arreglo("COST", co)) return fatal("MDERAF");
    for (std::size_t p = 0; p < tc.size(); ++p) kinds.push_back(design::lee_texto(tc.pos, 4, static_cast<int>(p + 1)));
    for (std::size_t p = 0; p < co.size(); ++p) costs.push_back(core::RA(co.pos)[p]);
  }
  return EDERAF(tfun, r.mo, r.vars, kinds, costs, {core::DA(dfob.pos), static_cast<std::size_t>(r.nvd)}, err);
}

namespace {

// How the buckling data of an element came: read, a failed service (the
// caller reports it), or a kind or axis that the radius derivative refuses
// (reported already as "D_RGIRO").
enum class Lectura { Leida, Fallo, Rechazada };

// Buckling data of element e through the buckling service; drg/dA of each
// plane from the profile fit of its design property (pd > 0), which must be
// an area.
Lectura pandeo(int e, const Barra& b, std::span<const std::string> tipp, std::span<const std::string> tipv,
               std::span<const std::int32_t> kmep, Pandeo& p) {
  int ires = 0;
  std::string c;
  const auto d = [&](std::string_view o, double& v) { return checks::Inf_Pandeo(e, o, ires, v, c) == 0; };
  if (!d("LMEP", p.l) || !d("BE1 ", p.beta[0]) || !d("BE2 ", p.beta[1]) || !d("RG1 ", p.rg[0]) ||
      !d("RG2 ", p.rg[1]) || !d("ESB1", p.lambda[0]) || !d("ESB2", p.lambda[1]) || !d("W1  ", p.omega[0]) ||
      !d("W2  ", p.omega[1]) || !d("SCR1", p.scr[0]) || !d("SCR2", p.scr[1]) || !d("ESBT", p.esbt) ||
      !d("ESBC", p.esbc))
    return Lectura::Fallo;
  // A positive KMEP groups elements, and macro collects the zero-based indices of the whole group,
  // this element included. With KMEP = 0, 2, 1, 2 and e = 2 it becomes 1, 3.
  if (!kmep.empty() && kmep[e - 1] > 0)
    for (std::size_t x = 0; x < kmep.size(); ++x)
      if (kmep[x] == kmep[e - 1]) p.macro.push_back(static_cast<int>(x));
  if (b.pd <= 0 || static_cast<std::size_t>(b.pd) > tipp.size()) return Lectura::Leida;
  const int err = core::FICHSES.IFERR;
  const std::string& kind = tipv[b.pd - 1];
  // The derivative is taken with respect to the area, so a property designed through another
  // quantity is refused. It is reported here, and Rechazada tells MDERAR not to report again.
  if (kind != "AREA") {
    core::write_list(err, {" **ERROR**"});
    core::write_list(err, {" Tipo de variable *" + kind + "* no valida"});
    core::ErrorIrrecuperable("D_RGIRO");
    return Lectura::Rechazada;
  }
  for (int s = 0; s < 2; ++s) {
    double dummy = 0.0;
    std::string axis;
    if (checks::Inf_Pandeo(e, s == 0 ? "EPP1" : "EPP2", ires, dummy, axis) != 0) return Lectura::Fallo;
    const char ax = axis.empty() ? ' ' : axis[0];
    // The axis letter picks the inertia whose fit is wanted; a letter outside these four leaves a
    // null pointer and is refused below.
    const char* inertia = ax == 'Y' ? "Iy  " : ax == 'Z' ? "Iz  " : ax == 'M' ? "Im  " : ax == 'N' ? "In  " : nullptr;
    if (inertia == nullptr) {
      core::write_list(err, {" **ERROR**"});
      core::write_list(err, {" Eje perp. plano pand. *" + axis + "* no valido. Elemento " + std::to_string(e)});
      core::ErrorIrrecuperable("D_RGIRO");
      return Lectura::Rechazada;
    }
    // A zero radius would divide by zero in the next formula, so that plane keeps its initial
    // derivative.
    if (p.rg[s] == 0.0) continue;
    double c0 = 0, c1 = 0, c2 = 0;
    design::COEFSA(tipp[b.pd - 1], kind, input::ParamsCP.SISUNI, b.A, inertia, c0, c1, c2);
    // The fit is I = c0 + c1 A^c2, so rg² = c0 / A + c1 A^(c2 - 1). d_rgiro covers the power part
    // and the last term the constant. With c0 = 3, c1 = 1, c2 = 2 and A = 1, rg = 2 and the result
    // is 0.25 - 0.75 = -0.5.
    p.drg_dA[s] = d_rgiro(c1, c2, b.A, p.rg[s], 1.0) - c0 / (2.0 * p.rg[s] * b.A * b.A);
  }
  return Lectura::Leida;
}

}  // namespace

// The work files are opened, the model and the full constraint list are gathered from the
// services, and EDERAR then computes DRES in the pool. Displacements, forces and buckling data are
// read as current results, so the analysis must have been done before.
int MDERAR() {
  const int err = core::FICHSES.IFERR;
  int ires = 0;
  double dres = 0.0;
  std::string tel;
  if (model::inf_pc_a(1, "T_EL", ires, dres, tel) != 0) return fatal("MDERAR");
  if (tel != "BNAE" && tel != "BNAP") {
    core::write_list(err, {"**ERROR**"});
    core::write_list(err, {"  Derivadas analiticas no implementadas"});
    core::write_list(err, {"  para elementos del tipo *" + tel + "*"});
    return fatal("MDERAR");
  }
  UnidadesTrabajo u;
  int there = 0;
  // The presence of DGDU decides for all four files: either all are opened as existing files or
  // all are created.
  if (core::EXISTF("DGDU", there) != 0) return fatal("MDERAR");
  const auto open = [&](std::string_view key, int& unit) {
    return there != 0 ? core::ABRE(key, "U", unit) : core::CREAF(key, "U", unit, 0);
  };
  if (open("DGDU", u.dgdu) != 0 || open("DFDX", u.dfdx) != 0 || open("DUDX", u.dudx) != 0 || open("KIDG", u.kidg) != 0)
    return fatal("MDERAR");
  const auto close = [] {
    for (std::string_view k : {"DGDU", "DFDX", "DUDX", "KIDG"}) core::CIERRA(k);
  };
  // Once the files are open, failures have to close them before the fatal report; later exits use
  // this or call close themselves.
  const auto fails = [&] {
    close();
    return fatal("MDERAR");
  };
  Reunido r;
  Arreglo dres_a, acti_a;
  // ncon counts all constraints and nrc the retained ones, which are the rows of DRES and the
  // length of ACTI. A -1 from entero marks a missing array and is rejected below.
  const int ncon = entero("ICPD", 1), nrc = entero("ICON", 1);
  if (ncon < 0 || nrc < 0 || !reune(r, true) || !arreglo("DRES", dres_a) || !arreglo("ACTI", acti_a) ||
      static_cast<int>(dres_a.size()) < nrc * r.nvd || static_cast<int>(acti_a.size()) < nrc)
    return fails();
  const std::string method = palabra("ODER", 3);
  std::vector<std::string> tipp, tipv;
  for (int q = 1; q <= r.npd; ++q) tipp.push_back(palabra("TIPP", q)), tipv.push_back(palabra("TIPV", q));
  std::vector<std::int32_t> kmep;
  // kmep stays empty when there are no groups, and pandeo then skips the search; otherwise it has
  // one entry per element, in element order.
  if (existe("NMEP") && entero("NMEP") > 0)
    for (int e = 1; e <= r.ne; ++e) {
      int k = 0;
      double d = 0.0;
      std::string c;
      if (checks::Inf_Pandeo(e, "KMEP", k, d, c) != 0) return fails();
      kmep.push_back(k);
    }
  Arreglo sigm, ird, dadm, prom;
  // These arrays are optional at this point. A missing SIGM leaves the stress values at their
  // defaults, while missing I_RD or DADM fails only if a displacement constraint turns up.
  const bool have_sigm = existe("SIGM") && arreglo("SIGM", sigm);
  const bool have_rd = existe("I_RD") && arreglo("I_RD", ird) && arreglo("DADM", dadm);
  if (!arreglo("PROM", prom)) return fails();
  // Every constraint with its element, forces and buckling data.
  std::vector<Restriccion> cs;
  // Constraints that are not retained are listed too, because EDERAR expects every j from 1 to
  // ncon in order.
  for (int j = 1; j <= ncon; ++j) {
    Restriccion c;
    int iv = 0;
    double rv = 0.0;
    std::string w;
    // Most questions concern constraint j; a nonzero index replaces it, as in the element lookup
    // that goes by c.irl. Each call overwrites iv, rv and w, so an answer must be stored before
    // the next question.
    const auto ask = [&](std::string_view o, int index = 0) {
      return results::inf_rests(index == 0 ? j : index, 0, o, iv, rv, w) == 0;
    };
    c.j = j;
    if (!ask("IRA ")) return fails();
    c.r = iv;
    if (!ask("KHC ")) return fails();
    c.k = iv;
    if (!ask("TIPR")) return fails();
    c.kind = core::padded(w, 4);
    if (c.kind == "TENS" || c.kind == "PAND" || c.kind == "ESBE") {
      if (!ask("TIPP")) return fails();
      c.method = core::padded(w, 4);
      // For this kind the TIPE answer replaces the TIPP one just stored in method.
      if (c.kind == "ESBE") {
        if (!ask("TIPE")) return fails();
        c.method = core::padded(w, 4);
      }
      if (!ask("IRL ")) return fails();
      c.irl = iv;
      // irl is a position within the constraint's own kind, and this second query turns it into
      // the element number.
      if (!ask(c.kind == "ESBE" ? "NERE" : "NERT", c.irl)) return fails();
      c.e = iv;
    } else if (c.kind == "DESP") {
      if (!ask("IRL ")) return fails();
      const int t = iv;
      // t is a row of I_RD and DADM counted from 1, so it is checked against the table before the
      // node, freedom and both DADM values are read.
      if (!have_rd || t < 1 || t > ird.nf) return fails();
      c.node = core::IA(ird.pos)[t - 1], c.dof = core::IA(ird.pos)[(t - 1) + ird.nf];
      c.dmas = core::RA(dadm.pos)[t - 1], c.dmenos = core::RA(dadm.pos)[(t - 1) + dadm.nf];
    }
    // Forces and buckling data are fetched only for retained constraints on an element;
    // displacement constraints have no element and pass through.
    if (c.e > 0 && c.r >= 1 && c.e <= r.ne) {
      const Barra& b = r.mo.barras[static_cast<std::size_t>(c.e - 1)];
      int count = 0;
      std::vector<double> fx(1);
      if (results::inf_esfs(c.e, c.k, "FX1 ", count, fx) != 0) return fails();
      // N takes the opposite sign of the FX1 force returned by the service.
      c.N = -fx[0];
      if (have_sigm && b.p <= sigm.nf) {
        c.st = core::RA(sigm.pos)[b.p - 1], c.sc = core::RA(sigm.pos)[(b.p - 1) + sigm.nf];
        if (sigm.nc >= 3) c.sy = core::RA(sigm.pos)[(b.p - 1) + 2 * sigm.nf];
      }
      // When PROM has a sixth column, its value for the material replaces the sy taken from SIGM,
      // so the order of these two steps matters.
      if (prom.nc >= 6) c.sy = core::DA(prom.pos)[(b.m - 1) + 5 * prom.nf];
      if (c.kind == "PAND" || c.kind == "ESBE") {
        const Lectura l = pandeo(c.e, b, tipp, tipv, kmep, c.pandeo);
        if (l == Lectura::Fallo) return fails();
        // pandeo has already made the fatal report, so the files are closed and 1 is returned
        // without a second one.
        if (l == Lectura::Rechazada) {
          close();
          return 1;
        }
      }
    } else if (c.e > r.ne) {
      // The element number lies beyond the bars gathered by reune, so there is no bar to take data
      // from.
      return fails();
    }
    cs.push_back(c);
  }
  // The logical flags are copied as 32-bit integers, the type EDERAR takes.
  std::vector<std::int32_t> acti(core::LA(acti_a.pos), core::LA(acti_a.pos) + nrc);
  if (core::same_text(input::ParamsCP.PAEF, "ULVO") == false) {
    core::write_list(err, {"** ERROR **"});
    core::write_list(err, {"  Programa de analisis *" + input::ParamsCP.PAEF + "* no valido"});
    return fails();
  }
  const int res = EDERAR(method, r.mo, r.vars, cs, acti,
                         {core::DA(dres_a.pos), static_cast<std::size_t>(nrc) * r.nvd}, u,
                         [](int in, int out, int count) { return analysis::MSENSI(in, out, count); });
  // The files are closed whatever the result; a failure inside EDERAR has already been reported
  // there, so res is passed on unchanged.
  close();
  return res;
}

// The coordinate and area derivatives come first because the objective and constraint steps read
// them from the pool through reune. core::STATUS is tested before each later step, so a fatal
// error stops the rest of the chain.
void MDEREF() {
  const auto falla = [] { core::ErrorIrrecuperable("MDEREF"); };
  model::GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.poner(model::ConjuntoVortane) != 0) return falla();
  // The first word of ODER selects how the objective derivatives are obtained and the second does
  // so for the constraints; only "ANA " leads to the analytic routines here.
  const std::string kf = palabra("ODER", 1), kr = palabra("ODER", 2);
  const int nvg = entero("NVG"), nvd = entero("ICPD", 3), nrc = entero("ICON", 1);
  Arreglo idfo, idres;
  if (kf.empty() || kr.empty() || nvg < 0 || nvd < 0 || nrc < 0 || !arreglo("IDFO", idfo) || !arreglo("IDRES", idres))
    return falla();
  int ires = 0;
  double d = 0.0;
  std::string c;
  // The same order goes to the four query services in turn, stopping at the first that fails; it
  // is sent once before the derivatives and once after them.
  const auto memoria = [&](std::string_view order) {
    std::vector<double> none(1);
    int n = 0;
    return checks::Inf_Pandeo(0, order, ires, d, c) == 0 && results::inf_rests(0, 0, order, ires, d, c) == 0 &&
           design::INF_VARS(0, order, ires, d, c) == 0 && results::inf_esfs(0, 0, order, n, none) == 0;
  };
  if (!memoria("A_IM")) return falla();
  const bool fo = kf == "ANA ", fr = kr == "ANA ";
  // Each flag starts from the choice of method and stays true only if its steps succeed, so at the
  // end it says whether that set of derivatives was really computed here.
  bool ok_o = fo, ok_r = fr;
  // MDCOOR is needed only with coordinate variables and at least one analytic set; its failure
  // cancels both sets.
  if (nvg > 0 && (fo || fr) && MDCOOR() != 0) ok_o = ok_r = false;
  if (core::STATUS == 0 && D_AREA() != 0) ok_o = ok_r = false;
  if (ok_o && core::STATUS == 0) ok_o = MDERAF() == 0;
  if (ok_r && core::STATUS == 0) ok_r = MDERAR() == 0;
  // Only what was computed here is flagged for the transformation.
  if (ok_o && core::STATUS == 0)
    for (int i = 0; i < std::min<int>(nvd, static_cast<int>(idfo.size())); ++i) core::IA(idfo.pos)[i] = -1;
  if (ok_r && core::STATUS == 0 && nrc > 0)
    for (std::size_t i = 0; i < std::min<std::size_t>(static_cast<std::size_t>(nrc) * nvd, idres.size()); ++i)
      core::IA(idres.pos)[i] = -1;
  // The hooks are optional and run after the flags are set, since the transformation relies on
  // them.
  if (core::STATUS == 0 && HOOKS_SENS.MTRSDA) HOOKS_SENS.MTRSDA();
  if (core::STATUS == 0 && HOOKS_SENS.MESFDA) HOOKS_SENS.MESFDA(0, 1);
  // The closing order is sent even when a derivative step has failed, because no step after the
  // opening order returns early.
  if (!memoria("C_IM")) return falla();
}

}  // namespace sensitivities
