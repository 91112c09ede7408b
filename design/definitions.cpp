// The objective and constraint definitions: MDIAO.
#include "design/definitions.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/constraints.hpp"
#include "design/objective.hpp"
#include "design/reader_support.hpp"
#include "design/variables.hpp"
#include "model/info_services.hpp"

namespace design {

using namespace core::literals;

namespace {

// One row of the creation table: the pool name, the type code handed to crea, and the extents nf x
// nc. A row is tied to its pool index by its position in kArrays.
struct Creacion {
  std::string_view name, type;
  int nf, nc;
};

// Shrinks a table to count rows, or deletes it (with its companions) when
// count is 0.  0 or 1.
int cierra_tabla(int count, std::initializer_list<std::string_view> tables) {
  // The first table that fails ends the loop, so the ones after it in the list keep their old
  // size.
  for (std::string_view name : tables)
    if (count == 0 ? borra(name) != 0 : ajusta(name, count) != 0) return 1;
  return 0;
}

}  // namespace

// Works in three stages: create every array at its largest size, let efuno and erestric fill them
// through pointers and the record d, then write the counts and cut the tables. The counts reach
// the pool only after both readers have succeeded.
void MDIAO() {
  auto fallo = [] { core::ErrorIrrecuperable("MDIAO"); };

  int ne = 0, nu = 0, ngdl = 0, nr = 0, npg = 0, nhc = 0;
  {
    // The six queries answer in the integer argument; dres and cres are there because the call
    // needs them.
    double dres = 0.0;
    std::string cres;
    for (auto [order, value] : {std::pair<std::string_view, int*>{"NE  ", &ne}, {"NU  ", &nu}, {"NGDL", &ngdl},
                                {"NR  ", &nr}, {"NPG ", &npg}, {"NHC ", &nhc}})
      if (model::inf_pc_a(0, order, *value, dres, cres) != 0) return fallo();
  }
  // With NU = 100, NGDL = 3, NHC = 2 and NR = 50 the difference is 550 and the cap gives 200. A
  // small, heavily restrained model can bring it to 0 or below, which is why it is floored
  // separately wherever it is used.
  const int mrd = std::min(200, nu * ngdl * nhc - nr);
  // Extents are at least 1 because the pool keeps no empty array. The products with NHC are formed
  // in 64 bits and narrowed afterwards.
  const auto room = [](long long n) { return static_cast<int>(std::max<long long>(1, n)); };
  const int rt = room(3LL * ne * nhc), rp = room(static_cast<long long>(ne) * nhc), re = room(ne), rd = room(mrd),
            g = room(npg), h = room(nhc), e = room(ne);

  // The declared size must equal the number of rows: one row too many does not compile, and one
  // too few leaves a blank row that the creation loop would still pass to crea. The order of the
  // rows is free, since later code finds them by name.
  const std::array<Creacion, 54> kArrays{{
      {"TFUN", "A", 1, 1},     {"TCOS", "A", g, 1},      {"COST", "R", g, 1},     {"COSH", "R", g, 5},
      {"NRT", "E", 1, 1},      {"I_RT", "E", rt, 6},     {"LRED", "L", 1, 1},     {"IRED", "E", g, h},
      {"ESTC_RTP", "E", h, 1}, {"NORMA", "A8", 1, 1},    {"LPAND", "L", 1, 1},    {"LASCE", "L", 1, 1},
      {"LTOR", "L", 1, 1},     {"NRPG", "E", 1, 1},      {"I_RPG", "E", rp, 4},   {"LREDPG", "L", 1, 1},
      {"IREDPG", "E", g, h},   {"PANG", "A", 1, 1},      {"ESTC_RPG", "E", h, 1}, {"LPAND_G", "L", 1, 1},
      {"NRE", "E", 1, 1},      {"I_RE", "E", re, 3},     {"LREDE", "L", 1, 1},    {"IREDE", "E", g, h},
      {"ESTC_RE", "E", h, 1},  {"NRD", "E", 1, 1},       {"I_RD", "E", rd, 3},    {"DADM", "R", rd, 2},
      {"ESTC_RD", "E", h, 1},  {"NRPL", "E", 1, 1},      {"I_RPL", "E", rp, 4},   {"LREDPL", "L", 1, 1},
      {"IREDPL", "E", g, h},   {"ESTC_RPL", "E", h, 1},  {"NREG", "E", 1, 1},     {"ESTC_REG", "E", h, 1},
      {"LPESOM", "L", 1, 1},   {"PESOM", "D", 1, 1},     {"DIRPM", "D", 3, 1},    {"ESTC_PM", "E", h, 1},
      {"NITSR0", "E", 1, 1},   {"MAXVSR", "D", 1, 1},    {"NITSR1", "E", 1, 1},   {"EXPRT", "D", 1, 1},
      {"EXPRE", "D", 1, 1},    {"EXPRD", "D", 1, 1},     {"EXPR_EG", "D", 1, 1},  {"ESTC_SR", "E", h, 1},
      {"SRDISC", "L", 1, 1},   {"ESTC_RED", "E", h, 1},  {"REDIM", "L", 1, 1},    {"ESCAL", "L", 1, 1},
      {"INDL", "E", e, 1},     {"INDL2", "E", e, 1},
  }};
  // Pool index of the array in the same row of kArrays; 0 means not created.
  std::array<int, kArrays.size()> pos{};
  // A name that is not in the table gives 0 and no error, so the names used below must match the
  // table letter for letter.
  auto at = [&](std::string_view name) {
    for (std::size_t i = 0; i < kArrays.size(); ++i)
      if (kArrays[i].name == name) return pos[i];
    return 0;
  };
  // A failure here leaves the arrays already created in the pool.
  for (std::size_t i = 0; i < kArrays.size(); ++i)
    if ((pos[i] = crea(kArrays[i].name, kArrays[i].type, kArrays[i].nf, kArrays[i].nc)) == 0) return fallo();
  // Blank texts: the norm "NO" until the stress block says otherwise.
  for (std::string_view name : {"TFUN", "PANG"}) core::put_field(core::CHA(at(name)), 4, "");
  // Runs to g and not to npg, so that the single row of a model without properties is blanked too.
  for (int p = 0; p < g; ++p) core::put_field(core::CHA(at("TCOS") + p), 4, "");

  // The kind is held here and reaches TFUN only after the constraint blocks are read without
  // fault; until then TFUN stays blank.
  std::string kind;
  efuno(kind, core::CHA(at("TCOS")), core::RA(at("COST")), core::RA(at("COSH")), npg);
  // A faulty objective still lets the constraint blocks be read, checked
  // and listed, so that the user sees every fault of the file at once; the
  // load fails afterwards.
  const int objective_status = core::STATUS;
  // Cleared so that the value found after erestric is that reader's own.
  core::STATUS = 0;

  // Carries the dimensions and array pointers to erestric and brings the counts, flags and options
  // back.
  DefRestricciones d;
  d.ne = ne, d.nu = nu, d.ngdl = ngdl, d.nr = nr, d.npg = npg, d.nhc = nhc, d.mrd = mrd;
  // The second number is the extent created, the third the rows the model allows. They differ when
  // the model allows none: the array has 1 row and the limit is 0.
  d.I_RT = {core::IA(at("I_RT")), rt, 3 * ne * nhc};
  d.I_RPG = {core::IA(at("I_RPG")), rp, ne * nhc};
  d.I_RPL = {core::IA(at("I_RPL")), rp, ne * nhc};
  d.I_RE = {core::IA(at("I_RE")), re, ne};
  // With mrd = -4 the array has 1 row and the limit passed is 0.
  d.I_RD = {core::IA(at("I_RD")), rd, std::max(0, mrd)};
  d.DADM = core::RA(at("DADM"));
  d.ESTC_RTP = core::IA(at("ESTC_RTP"));
  d.ESTC_RPG = core::IA(at("ESTC_RPG"));
  d.ESTC_RPL = core::IA(at("ESTC_RPL"));
  d.ESTC_RE = core::IA(at("ESTC_RE"));
  d.ESTC_RD = core::IA(at("ESTC_RD"));
  d.ESTC_REG = core::IA(at("ESTC_REG"));
  d.ESTC_PM = core::IA(at("ESTC_PM"));
  d.ESTC_SR = core::IA(at("ESTC_SR"));
  d.ESTC_RED = core::IA(at("ESTC_RED"));
  d.INDL = {core::IA(at("INDL")), static_cast<std::size_t>(e)};
  d.INDL2 = {core::IA(at("INDL2")), static_cast<std::size_t>(e)};
  erestric(d);
  // A constraint fault keeps its own STATUS; the objective's returns when the constraints were
  // read well.
  if (objective_status != 0 && core::STATUS == 0) core::STATUS = objective_status;
  // Leaves the tables at full size and their counts unwritten.
  if (core::STATUS != 0) return;

  // 5. The objective.
  if (core::BORRA("INDL") != 0 || core::BORRA("INDL2") != 0) return fallo();
  core::put_field(core::CHA(at("TFUN")), 4, kind);
  // COSH stays for all kinds; COST and TCOS go unless the kind is one of these two.
  if (kind != "COST" && kind != "COSC" && (core::BORRA("COST") != 0 || core::BORRA("TCOS") != 0)) return fallo();

  // 6 to 11. Counts, flags, and the tables cut to what was read.
  const auto flag = [](std::string_view name, bool v) { return core::ESCMDL_1(name, v) == 0; };
  // Both helpers give true on success, the reverse of the pool's 0, and each chain below stops at
  // its first failure.
  const auto count = [](std::string_view name, int v) { return core::ESCMDE_1(name, v) == 0; };
  // IRED survives only with both constraints and the reduced form: NRT = 12 with LRED set cuts
  // I_RT to 12 rows and keeps IRED whole.
  if (!count("NRT", d.NRT) || !flag("LRED", d.LRED) || cierra_tabla(d.NRT, {"I_RT"}) != 0 ||
      ((d.NRT == 0 || !d.LRED) && borra("IRED") != 0))
    return fallo();
  if (!count("NRE", d.NRE) || !flag("LREDE", d.LREDE) || cierra_tabla(d.NRE, {"I_RE"}) != 0 ||
      ((d.NRE == 0 || !d.LREDE) && borra("IREDE") != 0))
    return fallo();
  // I_RD and DADM describe the same constraints row by row, so one count cuts both.
  if (!count("NRD", d.NRD) || cierra_tabla(d.NRD, {"I_RD", "DADM"}) != 0) return fallo();
  if (!flag("LASCE", d.LASCE) || !flag("LPAND_G", d.LPAND_G) || !count("NRPG", d.NRPG) ||
      !flag("LREDPG", d.LREDPG) || cierra_tabla(d.NRPG, {"I_RPG"}) != 0)
    return fallo();
  if (!count("NRPL", d.NRPL) || !flag("LREDPL", d.LREDPL) || cierra_tabla(d.NRPL, {"I_RPL"}) != 0) return fallo();
  if (!count("NREG", d.NREG)) return fallo();
  if (core::ESCMDA("NORMA", core::padded(d.NORMA, 8), 8) != 0 || !flag("LPESOM", d.LPESOM) ||
      core::ESCMDD_1("PESOM", d.PESOM) != 0 || core::ESCMDD("DIRPM", std::span<const double>(d.DIRPM, 3)) != 0 ||
      !flag("SRDISC", d.SRDISC) || !flag("REDIM", d.REDIM) || !flag("ESCAL", d.ESCAL))
    return fallo();

  // 12. The total and its summary.  A stress family reduced to one
  // constraint per property takes the NPG slots of every state it is
  // evaluated in; a reduced slenderness family the NPG slots its states
  // share.  Those are the slots the evaluation fills and counts.
  int stress_states = 0;
  // Counts the states marked exactly 1: marks 1, 0, 1 give 2.
  for (int s = 0; s < nhc; ++s) stress_states += d.ESTC_RTP[s] == 1 ? 1 : 0;
  // With NPG = 10 and two such states a reduced family counts 20, whatever NRT was read.
  const int nrt = d.NRT > 0 && d.LRED ? npg * stress_states : d.NRT;
  const int nre = d.NRE > 0 && d.LREDE ? npg : d.NRE;
  const int nrest = d.NRPG + nrt + d.NRPL + nre + d.NRD + d.NREG;
  for (std::string_view l : {std::string_view(""), std::string_view(""), std::string_view(""),
                            " Resumen de Restricciones de diseño"_l1, std::string_view(" ==================================")})
    resultado(l);
  resultado("(A,I5)", {" Numero total de restricciones      ", nrest});
  resultado("(A,A8)", {"    Norma:                          ", core::padded(d.NORMA, 8)});
  resultado("(A,I5)", {"    de tension                      ", nrt});
  resultado("(A,I5)", {"    de pandeo global de elementos   ", d.NRPG});
  resultado("(A,I5)", {"    de pandeo local de elementos    ", d.NRPL});
  resultado("(A,I5)", {"    de esbeltez de elementos        ", nre});
  resultado("(A,I5)", {"    de desplazamiento               ", d.NRD});
  resultado("(A,I5)", {"    de estabilidad global           ", d.NREG});

  // The methods size their arrays for at most 5000 constraints.
  if (nrest > kMaxRestricciones) {
    // Exactly the maximum is still accepted; one more comes here.
    const std::array<std::string, 2> lines{
        core::padded("Número de restricciones de diseño superior al máximo"_l1, 80),
        core::padded("   NREST = " + std::to_string(nrest) + std::string(" (máx. = "_l1) +
                         std::to_string(kMaxRestricciones) + ")",
                     80)};
    core::AVISOS("ATENCION_NoA", lines, 60, 2);
    // NREST does not exist yet and ICPD and ICON are untouched, though the counts are written and
    // the tables cut.
    core::STATUS = 1;
    return;
  }

  // 13. NREST, and the problem's dimensions.
  const int picpd = busca("ICPD"), picon = busca("ICON");
  if (crea("NREST", "E", 1) == 0 || !count("NREST", nrest) || picpd == 0 || picon == 0) return fallo();
  core::IA(picpd)[0] = nrest;
  core::IA(picpd)[1] = 0;
  core::IA(picon)[0] = nrest;
  core::IA(picon)[1] = 0;

  // 14. The stress-ratio data, in the option set-up's arrays.
  if (!count("NITSR0", d.NITSR0) || !count("NITSR1", d.NITSR1) || core::ESCMDD_1("MAXVSR", d.MAXVSR) != 0 ||
      core::ESCMDD_1("EXPRT", d.EXPRT) != 0 || core::ESCMDD_1("EXPRE", d.EXPRE) != 0 ||
      core::ESCMDD_1("EXPRD", d.EXPRD) != 0 || core::ESCMDD_1("EXPR_EG", d.EXPR_EG) != 0)
    return fallo();
}

}  // namespace design
