// The NLPQL iteration (see iteration.hpp): the steps of one call as a small
// state machine, so that a call can resume at the point where the previous
// one handed an evaluation back to its caller.
#include "solvers/nlpql/iteration.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "solvers/dense.hpp"
#include "solvers/nlpql/least_distance.hpp"
#include "solvers/nlpql/listings.hpp"
#include "solvers/nlpql/quasi_newton.hpp"

using namespace core::literals;

namespace solvers::nlpql {

// The first 40 entries of WA are kept for scalars and subpql() hands the solver the rest, hence
// the 40 added here. The sub-problem is sized for N + 1 variables because the relaxed form carries
// δ as an extra one.
int Dimensiones::LWA() const {
  const int clasica = (M - ME + 2 * N + 4) * (N - ME + 2) + (N + 4) * (M - ME + 2 * N + 2) + N + 2 * ME + 806;
  return std::max(clasica, 40 + longitud_trabajo_subpql(M, ME, N + 1));
}

TrabajoNLPQL::TrabajoNLPQL(const Dimensiones& d)
    : X(d.N), G(d.MMAX()), DF(d.N1()), DG(static_cast<std::size_t>(d.MMAX()) * d.N1()), U(d.MNN2()), XL(d.N),
      XU(d.N), DCL(static_cast<std::size_t>(d.N1()) * d.N1()), CD(d.N1()), VMU(d.MNN()), DEL(d.N1()), DLA(d.N),
      CLF(d.N1()), BDEL(d.N), ETA(d.N), XOLD(d.N), DLAO(d.N), V(d.N1()), WOP(d.N1()), VMUO(d.MNN()),
      DPHI(d.M3N()), PEN(d.MNN()), SCG(d.MMAX(), 1.0), WA(d.LWA()), KWA(d.LKWA()), ACTI(d.MMAX() + 5),
      INDE(d.MMAX()) {
  // The position must match the pointer given to SCF in arrays(). A factor of 1 makes the division
  // in f_sin_escala() neutral until scaling sets another.
  escalares[7] = 1.0;  // SCF
}

// The result only points into this object's storage, so the object must outlive it and its vectors
// must not be resized meanwhile. The scalar slots are assigned here alone; a new scalar needs an
// index that no other pointer uses.
ArraysNLPQL TrabajoNLPQL::arrays() {
  ArraysNLPQL a;
  a.X = X, a.G = G, a.DF = DF, a.DG = DG, a.U = U, a.XL = XL, a.XU = XU, a.DCL = DCL, a.CD = CD, a.VMU = VMU;
  a.DEL = DEL, a.DLA = DLA, a.CLF = CLF, a.BDEL = BDEL, a.ETA = ETA, a.XOLD = XOLD, a.DLAO = DLAO, a.V = V;
  a.WOP = WOP, a.VMUO = VMUO, a.DPHI = DPHI, a.PEN = PEN, a.SCG = SCG, a.WA = WA;
  a.KWA = KWA, a.ACTI = ACTI, a.INDE = INDE;
  a.F = &escalares[0], a.PHI = &escalares[1], a.DFDE = &escalares[2], a.DBD = &escalares[3];
  a.ALFM = &escalares[4], a.ALF0 = &escalares[5], a.PROD = &escalares[6], a.SCF = &escalares[7];
  a.ILIN = &enteros[0], a.IFLI = &enteros[1], a.NOPT = &enteros[2];
  return a;
}

namespace {

constexpr double kUnderflow = 1.0e-70;   // d'Bd and the factorisation
constexpr double kPenalInicial = 0.01;
constexpr double kPenalMaxima = 1.0e9;   // descent check and penalty update
constexpr double kPenalLagrangiano = 1000.0;
constexpr double kAmortiguacion = 0.2;   // damped BFGS
constexpr double kArmijo = 1.0e-4;
constexpr double kReduccionMinima = 0.1;
constexpr double kRhoMaximo = 1000.0;
constexpr double kSinCota = 1.0e30;       // a bound at or beyond it is no bound

// Retorno hands an evaluation (or the end of an iteration) back to the
// caller and leaves the run in progress; Fin ends the run.
enum class Paso {
  // A normal iteration goes Iteracion, Lineas, Parada, Penalizacion, Descenso, then Busqueda and
  // Funcion in turn until the step is found, then Activas and Gradiente. Parada and Descenso can
  // go back to Lineas with a replacement direction.
  Inicio, Iteracion, Lineas, Parada, Penalizacion, Descenso, Busqueda, Funcion, Activas, Gradiente, Fin, Retorno
};

// One object serves one call. What must survive until the next call is kept in s_ and in the
// arrays of a_; the members hold only what can be rebuilt. ND, NL, KT, SV, VMAX and GL are set by
// medidas() and read by lineas() and parada(), which follow it within the same call.
class Iteracion {
 public:
  Iteracion(EstadoNLPQL& s, const ArraysNLPQL& a, const EvaluadorNLPQL& ev)
      : s_(s), a_(a), ev_(ev), M(s.dim.M), ME(s.dim.ME), MMAX(s.dim.MMAX()), N(s.dim.N), N1(s.dim.N1()),
        MNN(s.dim.MNN()), X{a.X.data()}, G{a.G.data()}, DF{a.DF.data()}, U{a.U.data()}, XL{a.XL.data()},
        XU{a.XU.data()}, CD{a.CD.data()}, VMU{a.VMU.data()}, DEL{a.DEL.data()}, DLA{a.DLA.data()},
        CLF{a.CLF.data()}, BDEL{a.BDEL.data()}, ETA{a.ETA.data()}, XOLD{a.XOLD.data()}, DLAO{a.DLAO.data()},
        V{a.V.data()}, WOP{a.WOP.data()}, VMUO{a.VMUO.data()}, DPHI{a.DPHI.data()}, PEN{a.PEN.data()},
        SCG{a.SCG.data()}, WA{a.WA.data()}, DG{a.DG.data(), MMAX}, DCL{a.DCL.data(), N1},
        ACTI{a.ACTI.data()} {}

  void ejecuta();

 private:
  // Steps of the run; each gives the next one.
  Paso inicio();
  Paso iteracion();
  Paso lineas();
  Paso parada();
  Paso penalizacion();
  Paso descenso();
  Paso busqueda();
  Paso funcion();
  Paso activas();
  Paso gradiente();
  void fin();

  // Directions: false when the sub-problem failed (IFAIL set, the run ends).
  bool direccion();
  bool bucle_delta();
  bool direccion_delta_mayor();
  bool direccion_lagrangiano();
  void medidas();
  void gradiente_lagrangiano();

  // Here ind 7 takes the scaling off values and gradients and ind 4 puts it back, so the two are
  // used as a pair: around the listing in iteracion(), and from activas() to gradiente() across
  // the evaluation of the gradients.
  void optim3(int ind) {
    OPTIM3(ind, N, M, MMAX, *a_.F, a_.G, a_.DF, a_.DG, a_.U, s_.SCBO, *a_.SCF, a_.SCG, s_.VLOG[kISCF],
           s_.VLOG[kISCG], inf_.INFA, s_.unit_resultados, s_.unit_errores);
  }
  // The modes share one argument list: 1 comes before the gradients are requested, 2 updates the
  // penalties, 3 gives the merit value PHI and 4 its gradient DPHI. PHI and DPHI go stale as soon
  // as PEN, the multipliers or the point change.
  void meriql(int mode) {
    MERIQL(mode, M, ME, MMAX, N, MNN, s_.ACC, a_.PEN, *a_.F, a_.DF, a_.G, a_.DG, a_.VMU, a_.U, a_.X, a_.XL, a_.XU,
           *a_.PHI, a_.DPHI, a_.ACTI, a_.WA, a_.INDE);
  }
  // Solves for the step DEL between V and WOP, with the multipliers in U; 0 means success. The
  // leading dimensions stay MMAX and N1 whatever n is, so the plain and the relaxed problem share
  // the same matrices. The offsets 40 and 10 protect the scalars at the front of WA and KWA.
  int subpql(int m, int me, int n) {
    int code = 0;
    SUBPQL(m, me, MMAX, n, N1, a_.DCL, a_.CLF, a_.DG, a_.G, a_.V, a_.WOP, a_.DEL, a_.U, code, a_.WA.subspan(40),
           a_.KWA.subspan(10), s_.unit_evolucion);
    return code;
  }
  // A line to the results file and then to the evolution file.
  void a_ambos(std::string_view formato, std::initializer_list<core::FmtArg> items) {
    core::write_fmt(s_.unit_resultados, formato, items);
    core::write_fmt(s_.unit_evolucion, formato, items);
  }
  double f_sin_escala(double v) const { return s_.VLOG[kISCF] ? v / *a_.SCF : v; }
  bool al() const { return s_.VLOG[kAL] != 0; }
  int& iteropt() { return core::ESTADO_OPTIM.Iteracion; }

  EstadoNLPQL& s_;
  const ArraysNLPQL& a_;
  const EvaluadorNLPQL& ev_;
  const int M, ME, MMAX, N, N1, MNN;
  const Vec X, G, DF, U, XL, XU, CD, VMU, DEL, DLA, CLF, BDEL, ETA, XOLD, DLAO, V, WOP, VMUO, DPHI, PEN, SCG, WA;
  const Mat DG, DCL;
  const IVec ACTI;
  InformeNLPQL inf_;
  // Measures of the current direction.
  double ND = 0, NL = 0, KT = 0, SV = 0, VMAX = 0, GL = 0;
  int JMAX = 0, NV = 0;
};

void Iteracion::ejecuta() {
  core::TIEMPOS("NLPQL2");
  // Cleared at every call and set only by busqueda() when it hands back a trial point after the
  // first, so the flag describes just the evaluation now being requested.
  core::ESTADO_OPTIM.EVPRUEBA = 0;
  inf_ = PARINL(s_.palabras, iteropt());
  // kHecho is deliberately not among the flags cleared: funcion() reads it on a resumed call to
  // choose between finishing the step and searching further.
  s_.VLOG[kInverso] = s_.VLOG[kDelta] = s_.VLOG[kAL] = 0;
  if (s_.MODE == 2 || s_.MODE == 7) s_.VLOG[kInverso] = 1;
  const bool inverso = s_.VLOG[kInverso] != 0;

  // IFAIL selects the step at which the run resumes. The values −1 and −2 count only in reverse
  // communication; in mode 1, for example, IFAIL = −1 starts a new run. The value 9 resumes in any
  // mode, and whatever is left starts afresh.
  Paso paso = Paso::Inicio;
  if (inverso && s_.IFAIL == -2)
    paso = Paso::Gradiente;
  else if (inverso && s_.IFAIL == -1)
    paso = Paso::Funcion;
  else if (s_.IFAIL == 9)
    paso = Paso::Iteracion;
  if (paso != Paso::Inicio && !s_.en_curso) {
    // The arrays hold what an earlier run left, or nothing: nothing to resume.
    std::string texto(std::string_view("NLPQL: continuación pedida (IFAIL = "_l1));
    texto += std::to_string(s_.IFAIL);
    texto += std::string_view(") sin una optimización en curso"_l1);
    core::AVISOS_T("ERROR_NoA", texto);
    s_.IFAIL = kSinEjecucion;
    core::TIEMPOS("NLPQL2");
    return;
  }

  // Only Fin and Retorno leave the loop. Fin passes through fin(), which closes the run; Retorno
  // keeps en_curso set, so the next call may continue.
  for (;;) {
    switch (paso) {
      case Paso::Inicio: paso = inicio(); break;
      case Paso::Iteracion: paso = iteracion(); break;
      case Paso::Lineas: paso = lineas(); break;
      case Paso::Parada: paso = parada(); break;
      case Paso::Penalizacion: paso = penalizacion(); break;
      case Paso::Descenso: paso = descenso(); break;
      case Paso::Busqueda: paso = busqueda(); break;
      case Paso::Funcion: paso = funcion(); break;
      case Paso::Activas: paso = activas(); break;
      case Paso::Gradiente: paso = gradiente(); break;
      case Paso::Fin:
        fin();
        core::TIEMPOS("NLPQL2");
        return;
      case Paso::Retorno: core::TIEMPOS("NLPQL2"); return;
    }
  }
}

// ---- the steps of a run ---------------------------------------------------------

Paso Iteracion::inicio() {
  s_.NFUN = 0;
  s_.NGRA = 0;
  iteropt() = 0;
  s_.NQL = 0;
  *a_.NOPT = 0;
  *a_.ILIN = 0;
  *a_.ALF0 = 0.0;
  s_.en_curso = true;
  // In reverse communication the caller must have F, G, DF and DG ready when it starts the run,
  // since nothing is evaluated here. Otherwise every ACTI flag is set first, so that GRAD fills
  // the rows of all constraints. Both ways count as one evaluation of each kind.
  if (!s_.VLOG[kInverso]) {
    for (int j = 1; j <= M; ++j) ACTI(j) = 1;
    ev_.FUNC(*a_.F, a_.G);
    ev_.GRAD(a_.DF, a_.DG, a_.ACTI);
  }
  s_.NFUN = 1;
  s_.NGRA = 1;

  optim3(1);
  // Position N1 belongs to δ: no linear term, no coupling with the variables and a unit diagonal.
  // That 1 is also δ's penalty in the first iteration, where direccion() does not yet compute one.
  CLF(N1) = 0.0;
  DF(N1) = 0.0;
  for (int i = 1; i <= N1; ++i) DCL(N1, i) = DCL(i, N1) = 0.0;
  DCL(N1, N1) = 1.0;
  // Modes 1 and 6 start from a matrix already in DCL and CD and from multipliers already in U, so
  // the matrix has to be factorised first. The other modes start from the unit matrix, whose
  // factor is itself, and from zero multipliers.
  const bool con_matriz = s_.MODE == 1 || s_.MODE == 6;
  if (con_matriz) {
    int fallo = 0;
    FACTQL(N, N1, a_.CD, kUnderflow, fallo, inf_.INFA, a_.DCL, a_.CLF, a_.DF, s_.unit_resultados);
    if (fallo == 3) {
      s_.IFAIL = 3;
      return Paso::Fin;
    }
  } else {
    for (int i = 1; i <= N; ++i) {
      CLF(i) = DF(i);
      CD(i) = 1.0;
      for (int k = 1; k <= N; ++k) DCL(i, k) = i == k ? 1.0 : 0.0;
    }
  }
  for (int j = 1; j <= MNN; ++j) {
    PEN(j) = kPenalInicial;
    VMU(j) = con_matriz ? U(j) : 0.0;
  }
  // PEN and VMU must be set before this call, because the merit function depends on both.
  meriql(3);
  return Paso::Iteracion;
}

Paso Iteracion::iteracion() {
  core::TIEMPOS("ITER-RQP");
  s_.VLOG[kHecho] = 0;
  if (inf_.ANY) {
    optim3(7);
    ITERQL(iteropt(), N, M, MMAX, MNN, a_.X, *a_.F, a_.G, a_.DF, a_.DG, a_.U, inf_.INFA, s_.unit_resultados,
           s_.palabras);
    optim3(4);
  }
  // The counter advances before the test, so MAXIT = 5 allows four directions and the fifth entry
  // ends the run with IFAIL 1.
  ++iteropt();
  if (iteropt() >= s_.MAXIT) {
    s_.IFAIL = 1;
    constexpr std::string_view kFormato = "(/,1X,'Numero maximo de iteraciones',/)";
    core::write_fmt(s_.unit_resultados, kFormato, {});
    if (inf_.INFA) core::write_fmt(s_.unit_evolucion, kFormato, {});
    return Paso::Fin;
  }
  return direccion() ? Paso::Lineas : Paso::Fin;
}

Paso Iteracion::lineas() {
  if (inf_.INFA)
    core::write_fmt(s_.unit_resultados,
                    "(/,1X,'Norma E. dirección de búsqueda       ',D12.5,/,"
                    "1X,'Norma E. Gradiente de Lagrangiano    ',D12.5,/,"
                    "1X,'Suma de violación de restricciones   ',D12.5,/,"
                    "1X,'Maxima violación de restricciones    ',D12.5,/,"
                    "1X,'Maxima violación en la restricción   ',I15,/)"_l1,
                    {ND, NL, SV, VMAX, JMAX});
  // The counter has already advanced, so the first direction is listed as iteration 0. The
  // violations are printed with a minus sign, and JMAX is 0 when no constraint is violated.
  if (inf_.IEVO) {
    if (al()) a_ambos("(/,1X,' ** AVISO **',/,1X,' Direccion de busqueda tipo Lagrangiano Aumentado')", {});
    // 0xE4 is a summation sign in code page 437.
    a_ambos("(1X,I4,'  F = ',D12.5,'  R(',I5,') = ',D12.5,'  ',A,'(',I3,') Rv = ',D12.5)",
            {iteropt() - 1, f_sin_escala(*a_.F), JMAX, -VMAX, "\xE4", NV, -SV});
  }
  // 0xED is a small phi in code page 437.
  if (inf_.INFA)
    a_ambos("(1X,4X,'  ',A,' = ',D12.5,'  |d| =',D12.5,'  |L| =',D12.5,'  alfa0(',I3,') = ',F8.5)",
            {"\xED", f_sin_escala(*a_.PHI), ND, NL, *a_.ILIN, *a_.ALF0});
  return Paso::Parada;
}

Paso Iteracion::parada() {
  const double DBD = *a_.DBD;
  // With ACC = 1e-8 the violation sum is compared with 1e-4 and the gradient of the Lagrangian
  // with 1e-2.
  const double raiz = std::sqrt(s_.ACC), cuarta = std::sqrt(std::sqrt(s_.ACC));
  // The step has practically vanished. At a feasible point this is convergence. If d'Bd is exactly
  // zero at an infeasible point, an augmented-Lagrangian direction is tried once; when the current
  // one is already of that type the run ends with IFAIL 7, which prevents an endless exchange with
  // lineas().
  if (DBD < kUnderflow) {
    if (SV < raiz) {
      s_.IFAIL = 0;
      return Paso::Fin;
    }
    if (DBD > 0.0) return Paso::Penalizacion;
    if (al()) {
      s_.IFAIL = 7;
      if (inf_.IEVO) a_ambos("(/,1X,A)", {"*\"Underflow\" en D(T)*B*D e iteracion imposible X"});
      return Paso::Fin;
    }
    return direccion_lagrangiano() ? Paso::Lineas : Paso::Fin;
  }
  if (KT >= s_.ACC || SV > raiz) return Paso::Penalizacion;
  if (!(GL > cuarta && DBD > s_.ACC)) {
    s_.IFAIL = 0;
    return Paso::Fin;
  }
  // Small multiplier residual but a large gradient: the third such
  // iteration of the run ends it.
  const int antes = (*a_.NOPT)++;
  if (antes >= 2) {
    s_.IFAIL = 0;
    return Paso::Fin;
  }
  return Paso::Penalizacion;
}

Paso Iteracion::penalizacion() {
  if (!al()) {
    // These four slots carry the extra arguments of the penalty update: d'Bd, δ, the largest
    // penalty allowed and the iteration number.
    WA(1) = *a_.DBD;
    WA(2) = DEL(N1);
    WA(3) = kPenalMaxima;
    WA(4) = static_cast<double>(iteropt());
    meriql(2);
  } else {
    double kt2 = 0.0;
    for (int i = 1; i <= N; ++i)
      kt2 += DPHI(i) * DEL(i) + std::abs(U(M + i) * V(i)) + std::abs(U(M + N + i) * WOP(i));
    if (kt2 <= std::sqrt(std::sqrt(s_.ACC))) {
      // The penalties grow tenfold up to the cap, so 5 becomes 50 and 500 becomes 1000. DPHI
      // depends on them and is recomputed at once, because descenso() does not do it for this type
      // of direction.
      for (int j = 1; j <= MNN; ++j) PEN(j) = std::min(10.0 * PEN(j), kPenalLagrangiano);
      meriql(4);
    }
  }
  if (inf_.INFA) core::write_fmt(s_.unit_resultados, "(/,1X,'Producto D(T)*B*D   ',D16.8)", {*a_.DBD});
  if (inf_.PARP) {
    core::write_fmt(s_.unit_resultados, "(/,1X,'Parámetros de penalización',/,/)"_l1, {});
    std::vector<core::FmtArg> items(a_.PEN.begin(), a_.PEN.begin() + MNN);
    core::write_fmt(s_.unit_resultados, "(1X,4D16.8)", items);
  }
  return Paso::Descenso;
}

// Raises the penalties until the merit function decreases along the direction in both variables
// and multipliers. The slope uses the first N entries of DPHI with DEL and the following MNN with
// U − VMU.
Paso Iteracion::descenso() {
  for (;;) {
    meriql(3);
    if (!al()) meriql(4);
    double prod = 0.0;
    for (int i = 1; i <= N; ++i) prod += DPHI(i) * DEL(i);
    for (int j = 1; j <= MNN; ++j) prod += (U(j) - VMU(j)) * DPHI(N + j);
    *a_.PROD = prod;
    if (prod < 0.0) break;
    double p = 0.0;
    for (int j = 1; j <= MNN; ++j) {
      PEN(j) *= 10.0;
      p = std::max(p, PEN(j));
    }
    // If the largest penalty goes from 5e7 to 5e8 the test is repeated; at 5e9 the direction is
    // given up. Its replacement is a δ direction with a higher ρ or an augmented-Lagrangian one,
    // and if the latter has failed too the run ends with IFAIL 2.
    if (p < kPenalMaxima) {
      if (al()) meriql(4);
      continue;
    }
    if (al()) {
      s_.IFAIL = 2;
      if (inf_.IEVO) a_ambos("(/,1X,'Dirección de búsqueda no util: DFI*P',D13.4)"_l1, {prod});
      return Paso::Fin;
    }
    const bool ok = (s_.VLOG[kDelta] && *a_.DBD >= s_.ACC) ? direccion_delta_mayor() : direccion_lagrangiano();
    return ok ? Paso::Lineas : Paso::Fin;
  }
  if (inf_.INFA) core::write_fmt(s_.unit_resultados, "(/,1X,'Producto DFI*P   ',D13.4)", {*a_.PROD});
  double xmax = 0.0, dmax = 0.0;
  for (int i = 1; i <= N; ++i) {
    xmax = std::max(xmax, std::abs(X(i)));
    dmax = std::max(dmax, std::abs(DEL(i)));
  }
  // Stored in WA, which the line search receives, rather than in members: the search may span
  // several calls, and WA outlives them.
  WA(6) = xmax;
  WA(7) = dmax;
  *a_.IFLI = 0;
  return Paso::Busqueda;
}

Paso Iteracion::busqueda() {
  BULIQL(N, M, ME, MMAX, MNN, *a_.F, *a_.ALF0, *a_.ALFM, *a_.PHI, *a_.PROD, kArmijo, s_.ACC, s_.SCBO, *a_.SCF,
         a_.SCG, a_.DPHI, kReduccionMinima, *a_.ILIN, s_.NFUN, s_.MAXF, s_.IFAIL, inf_.INFA, *a_.IFLI,
         s_.VLOG[kHecho], s_.VLOG[kInverso], s_.VLOG[kISCF], s_.VLOG[kISCG], a_.X, a_.XL, a_.XU, a_.XOLD, a_.DEL,
         a_.VMU, a_.VMUO, a_.U, a_.G, a_.DF, a_.DG, a_.PEN, a_.ACTI, a_.WA, a_.INDE, s_.unit_resultados,
         s_.unit_evolucion, s_.unit_errores, ev_.FUNC);
  // IFLI 0 means the step is accepted and 1 that the run ends. Otherwise a value is needed at the
  // trial point: reverse communication returns for it, the other modes evaluate it here and go on
  // to funcion().
  const int ifli = *a_.IFLI;
  if (ifli == 0) return Paso::Activas;
  if (ifli == 1) return Paso::Fin;
  if (ifli == -1 && s_.VLOG[kInverso]) {
    if (*a_.ILIN > 1) core::ESTADO_OPTIM.EVPRUEBA = 1;
    return Paso::Retorno;
  }
  ev_.FUNC(*a_.F, a_.G);
  return Paso::Funcion;
}

Paso Iteracion::funcion() {
  ++s_.NFUN;
  // The new values arrive unscaled, so they are scaled before the merit function is formed from
  // them.
  optim3(5);
  meriql(3);
  return s_.VLOG[kHecho] ? Paso::Activas : Paso::Busqueda;
}

Paso Iteracion::activas() {
  // The active set is chosen while the values are still scaled, and before the gradients are
  // requested, since ACTI tells the evaluation which rows to fill.
  meriql(1);
  // The gradients are unscaled with the values: the evaluation overwrites
  // only the rows of the active constraints, and a kept row must come out of
  // the scaling below as it went in, not scaled once more at every iteration.
  optim3(7);
  if (s_.VLOG[kInverso]) {
    s_.IFAIL = -2;
    return Paso::Retorno;
  }
  ev_.GRAD(a_.DF, a_.DG, a_.ACTI);
  return Paso::Gradiente;
}

Paso Iteracion::gradiente() {
  ++s_.NGRA;
  optim3(4);
  gradiente_lagrangiano();
  // Needs the gradient of the Lagrangian at both ends of the step: DLAO was saved by medidas() at
  // the old point and DLA has just been computed at the new one. The update changes the matrix, so
  // it must be factorised again before the next sub-problem.
  BFGSQL(N, N1, *a_.ALF0, *a_.DBD, kAmortiguacion, a_.BDEL, a_.ETA, a_.DLA, a_.DLAO, a_.DEL, a_.CD, a_.DCL);
  int fallo = 0;
  FACTQL(N, N1, a_.CD, kUnderflow, fallo, inf_.INFA, a_.DCL, a_.CLF, a_.DF, s_.unit_resultados);
  if (fallo == 3) {
    s_.IFAIL = 3;
    return Paso::Fin;
  }
  core::TIEMPOS("ITER-RQP");
  if (s_.VLOG[kInverso]) {
    s_.IFAIL = 9;
    return Paso::Retorno;
  }
  return Paso::Iteracion;
}

void Iteracion::fin() {
  optim3(3);
  if (inf_.RESF) {
    std::vector<double> dxl(N), dxu(N);
    for (int i = 1; i <= N; ++i) {
      dxl[i - 1] = X(i) - XL(i);
      dxu[i - 1] = XU(i) - X(i);
    }
    CONVQL(N, M, MNN, *a_.F, a_.X, a_.U, a_.G, dxl, dxu, s_.NFUN, s_.NGRA, s_.NQL, s_.unit_resultados);
  }
  // From here a call with IFAIL −1, −2 or 9 in reverse communication is refused until a new run
  // starts.
  s_.en_curso = false;
}

// ---- directions -------------------------------------------------------------------

bool Iteracion::direccion() {
  // An infinite bound is no bound: its step bound is one that no step
  // reaches (an infinite one would make the sub-problem's rows and the
  // multiplier residual NaN, and NaN passes every stopping test).
  const auto paso_hasta = [](double cota, double x) {
    return std::clamp(cota, -kSinCota, kSinCota) - x;
  };
  // V and WOP bound the step, not the variable: x = 3 between 1 and 4 gives −2 and 1.
  for (int i = 1; i <= N; ++i) {
    V(i) = paso_hasta(XL(i), X(i));
    WOP(i) = paso_hasta(XU(i), X(i));
  }
  if (s_.MODE < 5) {
    const int code = subpql(M, ME, N);
    ++s_.NQL;
    DEL(N1) = 0.0;
    s_.VLOG[kDelta] = 0;
    if (code == 0) {
      s_.VLOG[kAL] = 0;
      medidas();
      return true;
    }
  }
  // The plain sub-problem is inconsistent (or skipped): relax it with δ, its
  // penalty ρ set from the previous iteration's step.
  if (iteropt() > 1) DCL(N1, N1) = rho_delta(*a_.DFDE, *a_.DBD, DEL(N1));
  return bucle_delta();
}

bool Iteracion::bucle_delta() {
  for (;;) {
    // The column of δ holds −g, so δ = 1 with a zero step satisfies each active row: for g = −3
    // the row gives −3 + 3 = 0. This makes the linearised constraints consistent, at the price of
    // the penalty on δ.
    for (int j = 1; j <= M; ++j) DG(j, N1) = ACTI(j) ? -G(j) : 0.0;
    V(N1) = 0.0;
    WOP(N1) = 1.0;
    const int k = subpql(M, ME, N1);
    ++s_.NQL;
    s_.VLOG[kDelta] = 1;
    if (k != 0) {
      s_.IFAIL = 10 + k;
      if (inf_.IEVO) {
        a_ambos("(/,1X,' **AVISO** ',/,1X,' Error (',I4,') en resolucion subproblema cuadrático')"_l1, {k});
        if (k == 2) {
          core::write_list(s_.unit_resultados, {"Numero máximo de iteraciones en NNLS"_l1});
          core::write_list(s_.unit_evolucion, {"Numero máximo de iteraciones en NNLS"_l1});
        }
      }
      return false;
    }
    // The upper-bound multipliers of N + 1 variables move down over δ's.
    for (int i = 1; i <= N; ++i) U(M + N + i) = U(M + N + 1 + i);
    if (inf_.INFA) a_ambos("(/,1X,'Prevencion de inconsistencia: DELTA   ',D13.4)", {DEL(N1)});
    if (inf_.IEVO) a_ambos("(/,1X,'Parametro de penalizacion DELTA: RHO   ',D13.4)", {std::sqrt(DCL(N1, N1))});
    if (DEL(N1) < 0.9) {
      s_.VLOG[kAL] = 0;
      medidas();
      return true;
    }
    // A δ of 0.9 or more means the constraints are almost wholly relaxed, so the penalty is raised
    // and the problem solved again. Starting from 1 it is tried with 1, 10, 100 and 1000 before
    // falling back on the augmented Lagrangian.
    const double rho0 = DCL(N1, N1);
    DCL(N1, N1) = 10.0 * rho0;
    if (rho0 >= kRhoMaximo) return direccion_lagrangiano();
  }
}

bool Iteracion::direccion_delta_mayor() {
  const double rho0 = DCL(N1, N1);
  if (rho0 >= kRhoMaximo) return direccion_lagrangiano();
  DCL(N1, N1) = 10.0 * rho0;
  return bucle_delta();
}

bool Iteracion::direccion_lagrangiano() {
  s_.VLOG[kAL] = 1;
  if (inf_.IEVO) a_ambos("(/,1X,' **AVISO**',/,1X,' Direccion de busqueda tipo Lagrangiano Aumentado')", {});
  meriql(4);
  // The linear term becomes the gradient of the merit function and the constraints are dropped (m
  // = 0), leaving only the step bounds. CLF is rebuilt by the factorisation in gradiente().
  for (int i = 1; i <= N; ++i) CLF(i) = DPHI(i);
  const int k = subpql(0, 0, N);
  if (k > 0) {
    s_.IFAIL = 10 + k;
    if (inf_.IEVO)
      a_ambos("(/,1X,' **AVISO** ',/,1X,' Error (',I4,') en resolucion subproblema cuadrático')"_l1, {k});
    return false;
  }
  if (M > 0) {
    // Without constraints the 2N bound multipliers come back at the front of U and move up by M.
    // The loop runs downwards because the ranges can overlap: with M = 2 and N = 2, going upwards
    // would write U(1) over U(3) before U(3) had been moved.
    for (int k2 = 2 * N; k2 >= 1; --k2) U(M + k2) = U(k2);
    // With this choice U − VMU = −DPHI(N + j), so each constraint contributes −DPHI(N + j)², never
    // a positive amount, to the slope in descenso().
    for (int j = 1; j <= M; ++j) U(j) = VMU(j) - DPHI(N + j);
  }
  medidas();
  return true;
}

// Gradient of the Lagrangian, DF − Σ u_j ∇g_j − u_l + u_u (of the merit
// function in place of DF and the constraints for an augmented-Lagrangian
// direction).  An upper bound xu − x ≥ 0 has the gradient −e_i, so its
// multiplier enters with a plus sign.
void Iteracion::gradiente_lagrangiano() {
  for (int i = 1; i <= N; ++i) {
    if (al()) {
      DLA(i) = DPHI(i) - U(M + i) + U(M + N + i);
      continue;
    }
    double s = DF(i) - U(M + i) + U(M + N + i);
    for (int j = 1; j <= M; ++j)
      if (U(j) != 0.0) s -= U(j) * DG(j, i);
    DLA(i) = s;
  }
}

void Iteracion::medidas() {
  for (int i = 1; i <= N; ++i) {
    // Keeps the step within its bounds even if the solver returns it slightly outside. The full
    // step of length 1 then respects the variables' bounds, which is why ALFM can be 1.
    if (WOP(i) < DEL(i)) DEL(i) = WOP(i);
    if (V(i) > DEL(i)) DEL(i) = V(i);
  }
  *a_.ALFM = 1.0;
  gradiente_lagrangiano();
  double dfde = 0.0;
  GL = 0.0;
  for (int i = 1; i <= N; ++i) {
    dfde += DF(i) * DEL(i);
    DLAO(i) = DLA(i);
    XOLD(i) = X(i);
    GL = std::max(GL, std::abs(DLA(i)));
  }
  *a_.DFDE = dfde;
  for (int j = 1; j <= MNN; ++j) VMUO(j) = VMU(j);
  double dbd = 0.0;
  // The upper triangle of DCL is a factor R with B = RᵀR. ETA = R·d, d'Bd is its squared length,
  // hence never negative, and BDEL = Rᵀ·ETA is B·d. For R with rows (2, 1) and (0, 3) and d = (1,
  // 1): ETA = (3, 3), d'Bd = 18, BDEL = (6, 12).
  for (int k = 1; k <= N; ++k) {
    double e = 0.0;
    for (int i = k; i <= N; ++i) e += DCL(k, i) * DEL(i);
    ETA(k) = e;
    dbd += e * e;
  }
  for (int k = 1; k <= N; ++k) {
    double b = 0.0;
    for (int i = 1; i <= k; ++i) b += DCL(i, k) * ETA(i);
    BDEL(k) = b;
  }
  *a_.DBD = dbd;
  ND = norma2(DEL, N);
  NL = norma2(DLA, N);
  KT = std::abs(dfde);
  if (s_.VLOG[kISCF]) {
    NL /= *a_.SCF;
    KT /= *a_.SCF;
  }
  SV = VMAX = 0.0;
  NV = JMAX = 0;
  for (int j = 1; j <= M; ++j) {
    double v = std::abs(G(j));
    if (s_.VLOG[kISCG]) v /= SCG(j);
    // Equalities always count; an inequality counts only when its value is below ACC. With ACC =
    // 1e-6, an inequality at −0.2 adds 0.2 to SV and one at 0.5 adds nothing. In a tie JMAX keeps
    // the first constraint.
    const bool cuenta = j <= ME || G(j) < s_.ACC;
    if (cuenta && VMAX < v) {
      VMAX = v;
      JMAX = j;
    }
    if (cuenta) {
      SV += v;
      ++NV;
    }
    KT += std::abs(U(j) * G(j));
  }
  for (int i = 1; i <= N; ++i) KT += std::abs(U(M + i) * V(i)) + std::abs(U(M + N + i) * WOP(i));
}

}  // namespace

double rho_delta(double DFDE, double DBD, double delta) {
  double rho = 0.0;
  if (DBD > 0.0 && delta != 1.0)
    rho = 2.0 * std::abs(DFDE * DBD) / ((1.0 - delta) * std::sqrt(DBD));
  else
    rho = (DBD > 0.0 && DFDE != 0.0) ? kRhoMaximo : 1.0;
  if (1.0 >= rho) rho = 1.0;
  if (kRhoMaximo <= rho) rho = kRhoMaximo;
  return rho;
}

void NLPQL2(EstadoNLPQL& s, const ArraysNLPQL& a, const EvaluadorNLPQL& ev) { Iteracion(s, a, ev).ejecuta(); }

}  // namespace solvers::nlpql
