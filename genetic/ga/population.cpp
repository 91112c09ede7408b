// The filter, the initial population, the evaluation of a generation and
// the population fitness adjustment.
#include "genetic/ga/population.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "genetic/ga/coding.hpp"
#include "genetic/ga/evaluator.hpp"
#include "graphs/ga_history.hpp"
#include "input/configuration.hpp"

namespace genetic {

using namespace core::literals;

namespace {

constexpr double kPisoFp = 1.0e-12;              // the smallest Fp that fitness divides by
constexpr double kRaizMedio = 0.7071067811865476; // 1 / sqrt(2), the scale of CAJUSTE
constexpr double kFallo = -1.0;                   // Fp of a failed evaluation


constexpr std::string_view kCampos = "(7(1PE20.9E3))";        // 10 significant digits
constexpr std::string_view kCamposMedia = "(7(1PE24.14E3))";  // 15 significant digits

// Values seven to a line in the fields of `campos`, the first line after
// `inicio`, the others after four blanks; nothing for no values.
void lineas(std::string inicio, std::span<const double> valores, std::string_view campos) {
  std::vector<core::FmtArg> items;
  for (std::size_t k = 0; k < valores.size(); k += 7) {
    items.assign(valores.begin() + static_cast<std::ptrdiff_t>(k),
                 valores.begin() + static_cast<std::ptrdiff_t>(std::min(k + 7, valores.size())));
    EscEvolucionAG(inicio + core::fmt_records(campos, items).front());
    inicio = "    ";
  }
}

// The block of an individual in the evolution file: j, then its bits when
// given, the values after j or, with the bits, on the lines below them.
void bloque(int j, std::span<const BitAG> bits, std::span<const double> valores) {
  std::string line = core::fmt("(I4)", {j});
  if (!bits.empty()) {
    line += ' ';
    for (BitAG b : bits) line += static_cast<char>('0' + b);
    EscEvolucionAG(line);
    line = "    ";
  } else if (valores.empty()) {
    EscEvolucionAG(line);
  }
  lineas(line, valores, kCampos);
}

std::vector<double> valores_de(int j, std::initializer_list<double> extra) {
  ParamAG& p = PARAM_AG;
  std::vector<double> v;
  for (int i = 1; i <= p.NPARAM; ++i) v.push_back(p.valpad(i, j));
  v.insert(v.end(), extra.begin(), extra.end());
  return v;
}

}  // namespace

int FilterAG(std::string_view caller, std::string_view tipo, int p, std::span<const BitAG> cromosoma, double& ref,
             double& ref2) {
  ParamAG& a = PARAM_AG;
  // 1. Origins that are not filtered.
  if ((caller == "iniciaAG" && !a.FILTERI) || (caller == "crosovr" && !a.FILTERC) ||
      (caller == "mutate" && !a.FILTERM))
    return kFiltroAceptado;
  // 2, 3.
  ++a.NFILTAG;
  std::array<double, kMaxParam> y{};
  DecodificaAG(cromosoma, y);
  // 4.
  int nvp = 0;
  if (core::LECMDE_1("NVP", nvp) != 0) {
    core::STATUS = 1;
    core::AVISOS_T("ATENCION", "En FilterAG");
    return kFiltroSinNVP;
  }
  // 5. Present bars: property values at MINVDP or above; the others are removed.
  const int np = std::min(nvp, a.NPARAM);
  int n = 0;
  for (int i = 1; i <= np; ++i) {
    double& v = y[static_cast<std::size_t>(i - 1)];
    if (v >= a.MINVDP) {
      ++n;
      a.topoag(p, i) = 1;
    } else {
      v = 0.0;
      a.topoag(p, i) = 0;
    }
  }
  // 6. A topology equal to that of any earlier position is a repeat.
  if (tipo.starts_with("Top") && tipo.size() >= 9 && tipo.substr(6, 3) == "Rep" && p != 1 && np > 0) {
    for (int q = 1; q < p; ++q) {
      bool igual = true;
      for (int i = 1; i <= np && igual; ++i) igual = a.topoag(q, i) == a.topoag(p, i);
      if (igual) return kFiltroRepetido;
    }
  }
  // 7.
  if (n < a.MINBARS) return kFiltroPocasBarras;
  // 8, 9.
  const EvaluacionAG r = ag_EvalIndiv(2, std::span<double>(y.data(), static_cast<std::size_t>(a.NPARAM)));
  if ((tipo.starts_with("TopVal") && core::STATUS == 1) || (tipo.starts_with("DisVal") && r.valido == 0)) {
    core::STATUS = 0;
    return kFiltroRechazado;
  }
  // 10. Like with like: the child's Fp against the reference Fp.
  if (caller == "mutate" && a.FILTERMS) {
    ref2 = r.Fp;
    return r.Fp > ref ? kFiltroRechazado : kFiltroAceptado;
  }
  if (caller == "crosovr" && a.FILTERCS) return r.Fp > 0.5 * ref + 0.5 * ref2 ? kFiltroRechazado : kFiltroAceptado;
  return kFiltroAceptado;
}

void iniciaAG(double& NPOSTOT, double& NCOMBTOT) {
  ParamAG& p = PARAM_AG;
  // 1-3. The coding.
  p.NCROM = 0;
  NPOSTOT = NCOMBTOT = 0.0;
  for (int i = 1; i <= p.NPARAM; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    p.VALMIN[k] = p.PARMIN[k];
    p.RANGOVAL[k] = p.PARMAX[k] - p.PARMIN[k];
    p.PASOVAL[k] = p.RANGOVAL[k] / (p.NPOSIBL[k] - 1);
    for (int n = 1; n <= 30; ++n)
      if ((1LL << n) >= p.NPOSIBL[k]) {
        p.NBITS[k] = n;
        break;
      }
    p.NCROM += p.NBITS[k];
    NPOSTOT += p.NPOSIBL[k];
    NCOMBTOT += static_cast<double>(1LL << p.NBITS[k]);
  }
  // 4.
  if (p.NCROM > kMaxCrom) {
    core::AVISOS_T("ATENCION", core::fmt("(' ERROR: nchrome > nchrmax.  Set nchrmax >= ',I6)", {p.NCROM}));
    core::STATUS = 1;
    return;
  }
  // 5.
  if (NPOSTOT < NCOMBTOT && p.MICROGA == 1)
    for (std::string_view l : {" WARNING: for some cases, a considerable performance",
                               "    reduction has been observed when running a non-",
                               "    optimal number of bits with the micro-GA.",
                               "    if possible, use values for nposibl of 2**n,",
                               "    e.g. 2, 4, 8, 16, 32, 64, etc.  See readMe file."})
      EscEvolucionAG(l);
  // 6, 7.
  aleatAG(p.IDUM);
  std::array<BitAG, kMaxCrom> ultimo{};
  // 8. Each individual, through the filter.
  const int intentos = p.MITERFILTERI >= 2 ? p.MITERFILTERI : 1;
  int llamadas = 0;
  for (int j = 1; j <= p.NPOPSIZ; ++j) {
    std::span<BitAG> c = ColumnaBits(p.CROMPAD, j);
    for (int a = 1; a <= intentos; ++a) {
      BitsAleatoriosAG(c.first(static_cast<std::size_t>(p.NCROM)));
      ++llamadas;
      double ref = 0.0, ref2 = 0.0;
      if (FilterAG("iniciaAG", p.TIPOFILTERI, j, c, ref, ref2) == kFiltroAceptado) {
        std::copy(c.begin(), c.end(), ultimo.begin());
        break;
      }
      if (a == p.MITERFILTERI) {
        core::AVISOS_T("SEGUIR_NoA", core::fmt("('*** Max. iters. (',I4,', ',A8,') individuo:',I4,', se adopta uno anterior')",
                                               {a, core::padded(p.TIPOFILTERI, 8), j}));
        if (std::find(ultimo.begin(), ultimo.end(), BitAG{1}) != ultimo.end()) std::copy(ultimo.begin(), ultimo.end(), c.begin());
      }
      BarraEstadoAG(4, core::fmt("('FilterI: iPop = ',I4,', nIter = ',I4,'/',I4,', nEvalF = ',I6)",
                         {j, a, p.MITERFILTERI, llamadas}));
    }
  }
  // 9.
  if (NPOSTOT < NCOMBTOT) posibAG(p.VALPAD, p.CROMPAD);
}

void AjustePoblacionAG() {
  ParamAG& a = PARAM_AG;
  const int N = a.NPOPSIZ;
  const auto at = [](ListaPob& v, int j) -> double& { return v[static_cast<std::size_t>(j - 1)]; };
  const auto invalido = [&](int j) { return a.VALIDOPOB[static_cast<std::size_t>(j - 1)] == 0; };

  // 1. Statistics of the valid designs, before any scaling.
  double FMin = 1.0e32, LiMi = 0.0, LiMa = 0.0, suma = 0.0;
  int nv = 0;
  for (int j = 1; j <= N; ++j) {
    const double fp = at(a.AJUSTE, j);
    if (fp < 0.0) continue;
    FMin = std::min(FMin, fp);
    if (invalido(j)) continue;
    LiMi = nv == 0 ? fp : std::min(LiMi, fp);
    LiMa = nv == 0 ? fp : std::max(LiMa, fp);
    suma += fp;
    ++nv;
  }
  double LiMe = nv > 0 ? suma / nv : 0.0;
  if (nv == 0) {
    LiMi = a.FVOPT;
    LiMa = 1.2 * a.FVOPT;
    LiMe = (LiMa + LiMi) * 0.5;
  }
  // Scales the penalty of every invalid individual with Fp >= 0.
  const auto escala = [&](double factor) {
    for (int j = 1; j <= N; ++j)
      if (invalido(j) && at(a.AJUSTE, j) >= 0.0) {
        at(a.PENPOB, j) *= factor;
        at(a.AJUSTE, j) = at(a.PENPOB, j) + at(a.FOBJPOB, j);
      }
  };
  // 2. The factor of the previous generation on the fresh penalties.
  if (a.PENRP) escala(a.FACRP);
  // 3. The reference group.
  int nref = 0;
  double sref = 0.0, sporc = 0.0;
  for (int j = 1; j <= N; ++j) {
    const double fp = at(a.AJUSTE, j);
    if (fp < 0.0 || fp > LiMe) continue;
    ++nref;
    sref += fp;
    if (fp != 0.0) sporc += (fp - at(a.FOBJPOB, j)) / fp;
  }
  if (nref == 0) {
    a.FPMEDREF = LiMe;
    a.PORPENREF = 0.0;
  } else {
    a.FPMEDREF = sref / nref;
    a.PORPENREF = 100.0 * sporc / nref;
  }
  // 4. The adaptive factors.
  if (a.PENRP) {
    if (a.ALPHARP0 > 0.0) {
      const float r = a.MAXGEN > 0 ? static_cast<float>(a.IGEN) / static_cast<float>(a.MAXGEN) : 0.0f;
      const double t = a.ALPHARP0 / (1.0 + a.LANDARP * r * r);
      const double s = a.PORPENREF / 100.0;
      if (s + t != 0.0) a.LAMBDARP *= 1.0 + a.WRP * (s - t) / (s + t);
    }
    if (a.PORDVALRP > 0.0) {
      const float pv = N > 0 ? 100.0f * static_cast<float>(nv) / static_cast<float>(N) : 0.0f;
      double e = a.ERP * (1.0 - a.WRP * (pv - a.PORDVALRP) / (pv + a.PORDVALRP));
      if (pv >= a.PORDVALRP && e <= 1.0) e = 1.0;
      a.ERP = e;
    } else {
      a.ERP = 1.0;
    }
    escala(a.LAMBDARP * a.ERP);
    a.FACRP = a.ERP * a.LAMBDARP;
  }
  // 5. The shift of the invalid individuals.
  if (a.PENDNV) {
    const std::string ref = core::padded(a.TIPOFUNREF, 12);
    double h = 0.0;
    bool valida = true;
    if (ref.compare(0, 8, "LiMiMaFV") == 0) {
      h = a.ALPHADNV * LiMa + (1.0 - a.ALPHADNV) * LiMi;
    } else if (ref.compare(0, 8, "LiMiMeFV") == 0) {
      h = a.ALPHADNV * LiMe + (1.0 - a.ALPHADNV) * LiMi;
    } else {
      std::vector<std::string> lines{
          core::fmt("('Tipo de función de referencia: ',A12,', no válida')"_l1,
                    {std::string(12 - core::trimmed(ref).size(), ' ') + std::string(core::trimmed(ref))}),
          std::string("Típos válidos: (1:8) LiMiMa LiMiMe, (9:12) FObj y FMin"_l1)};
      for (std::string& l : lines) l = core::padded(l, 60);
      core::AVISOS("ATENCION", lines, 60, 2);
      core::STATUS = 1;
      valida = false;  // the failed evaluations below are still set apart
    }
    if (valida) {
      // "FObj": the lowest objective among the individuals shifted, so that
      // each of them lands at or above the reference level h.
      double g = FMin;
      if (ref.compare(8, 4, "FObj") == 0) {
        bool hay = false;
        for (int j = 1; j <= N; ++j)
          if (invalido(j) && at(a.AJUSTE, j) >= 0.0) {
            g = hay ? std::min(g, at(a.FOBJPOB, j)) : at(a.FOBJPOB, j);
            hay = true;
          }
      }
      double u = h - g >= 0.0 ? a.COEFDNV * (h - g) : 0.0;
      if (a.PENDDNV && a.MAXGEN > 0) u *= static_cast<float>(a.IGEN) / static_cast<float>(a.MAXGEN);
      for (int j = 1; j <= N; ++j)
        if (invalido(j) && at(a.AJUSTE, j) >= 0.0) {
          at(a.AJUSTE, j) += u;
          at(a.PENPOB, j) = at(a.AJUSTE, j) - at(a.FOBJPOB, j);
        }
      a.DESPDNV1 = a.DESPDNV2 = FMin != 0.0 ? 100.0 * u / FMin : 0.0;
    }
  }
  // 6. Failed evaluations go above every other Fp: the lowest fitness,
  // whatever the others hold (all failed, or only negative values).
  double Fmax = -std::numeric_limits<double>::infinity();
  for (int j = 1; j <= N; ++j)
    if (at(a.AJUSTE, j) != kFallo) Fmax = std::max(Fmax, at(a.AJUSTE, j));
  const double fallo = Fmax > kPisoFp ? 1.01 * Fmax : 1.0;
  for (int j = 1; j <= N; ++j)
    if (at(a.AJUSTE, j) == kFallo) {
      at(a.AJUSTE, j) = fallo;
      at(a.FOBJPOB, j) = 0.0;
      at(a.PENPOB, j) = fallo;
    }
}

void EvalOut(int iskip, int iend, SalidaEvalOut& out, const std::function<void()>& refresca) {
  ParamAG& p = PARAM_AG;
  const int N = p.NPOPSIZ;
  const int j0 = iskip != 0 ? iskip : 1;
  const int j1 = iend != 0 ? iend : N;
  const bool salida = SalidaAG();
  const auto at = [](ListaPob& v, int j) -> double& { return v[static_cast<std::size_t>(j - 1)]; };

  // 1.
  p.MEJORAJ = p.MEJORAJV = -1.0e30;
  std::array<double, kMaxParam> sumas{};
  double suma_fobj = 0.0, suma_fp = 0.0, suma_ajuste = 0.0;
  p.HAYVALIDO = 0;
  p.VALIDOPOB.fill(0);

  if (j1 < j0) {
    // 2. Nothing to evaluate.
    AjustePoblacionAG();
  } else {
    // 3.
    if (core::STATUS != 0) return;
    // 4. Each individual.
    for (int j = j0; j <= j1; ++j) {
      p.IPOBACT = j;
      decodAG(j, p.VALPAD, p.CROMPAD);
      if (salida && iskip == iend && iskip != 0)
        bloque(j, ColumnaBits(p.CROMPAD, j).first(static_cast<std::size_t>(p.NCROM)), valores_de(j, {}));
      for (int i = 1; i <= p.NPARAM; ++i) p.XAG[static_cast<std::size_t>(i - 1)] = p.valpad(i, j);
      const EvaluacionAG r = ag_EvalIndiv(j, std::span<double>(p.XAG.data(), static_cast<std::size_t>(p.NPARAM)));
      // One failed individual does not end the run; a stop request does.
      if (core::STATUS == 10) return;
      core::STATUS = 0;
      if (r.valido != 0) {
        p.HAYVALIDO = 1;
        p.VALIDOPOB[static_cast<std::size_t>(j - 1)] = 1;
      }
      if (p.REPALLMODEL && refresca) refresca();
      at(p.AJUSTE, j) = r.Fp;
      at(p.FOBJPOB, j) = r.fobj;
      at(p.PENPOB, j) = r.Fp - r.fobj;
      at(p.PENTPOB, j) = r.PT;
      at(p.PENEPOB, j) = r.PE;
      at(p.PENDPOB, j) = r.PD;
      double C = 0.0;
      ValorCompliance(C);  // a failure has given its notice; the design keeps what was summed
      at(p.COMPLPOB, j) = static_cast<float>(C);
    }
    AjustePoblacionAG();
    for (int j = j0; j <= j1; ++j) {
      suma_fobj += at(p.FOBJPOB, j);
      suma_fp += at(p.AJUSTE, j);
    }
  }
  // 5. The fitness scale of the run.
  if (p.IGEN == 1) {
    p.FPMIN1 = DBL_MAX;
    for (int j = j0; j <= j1; ++j) p.FPMIN1 = std::min(p.FPMIN1, at(p.AJUSTE, j));
    p.CAJUSTE = p.FPMIN1 * p.FPMIN1 * kRaizMedio;
  }
  // 6. Fitness, best and best valid.
  for (int j = j0; j <= j1; ++j) {
    const double fp = at(p.AJUSTE, j);
    at(p.FPPOB, j) = fp;
    const double aj = p.CAJUSTE / std::max(fp, kPisoFp);
    at(p.AJUSTE, j) = aj;
    if (salida) bloque(j, {}, valores_de(j, {aj, at(p.FOBJPOB, j)}));
    for (int i = 1; i <= p.NPARAM; ++i) sumas[static_cast<std::size_t>(i - 1)] += p.valpad(i, j);
    if (aj > p.MEJORAJ) {
      p.MEJORAJ = aj;
      p.FPMEJOR = p.CAJUSTE / aj;
      out.fobj_mejor = at(p.FOBJPOB, j);
      p.IMEJOR = j;
      const std::span<BitAG> c = ColumnaBits(p.CROMPAD, j);
      std::copy(c.begin(), c.end(), out.mejor.begin());
    }
    if (p.VALIDOPOB[static_cast<std::size_t>(j - 1)] == 1 && aj > p.MEJORAJV) {
      p.MEJORAJV = aj;
      p.FOBJMEJORV = at(p.FOBJPOB, j);
      p.IMEJORV = j;
      const std::span<BitAG> c = ColumnaBits(p.CROMPAD, j);
      std::copy(c.begin(), c.end(), out.mejor_valido.begin());
    }
    suma_ajuste += aj;
  }
  // 7. Ranking on single-precision copies; an equal value keeps the lower index.
  std::array<float, kMaxPob> copia{};
  for (int j = 1; j <= N; ++j) copia[static_cast<std::size_t>(j - 1)] = static_cast<float>(at(p.AJUSTE, j));
  graphs::HistorialAG& store = graphs::HISTORIAL_AG;
  for (int r = j0; r <= j1; ++r) {
    int m = 1;
    float mayor = -std::numeric_limits<float>::infinity();
    for (int j = 1; j <= N; ++j)
      if (copia[static_cast<std::size_t>(j - 1)] > mayor) {
        mayor = copia[static_cast<std::size_t>(j - 1)];
        m = j;
      }
    copia[static_cast<std::size_t>(m - 1)] = -1.0f;
    const auto ri = static_cast<std::size_t>(r - 1);
    p.FOBJORD[ri] = at(p.FOBJPOB, m);
    p.PENORD[ri] = at(p.PENPOB, m);
    p.FPORD[ri] = at(p.FOBJPOB, m) + at(p.PENPOB, m);
    p.VALIDOORD[ri] = p.VALIDOPOB[static_cast<std::size_t>(m - 1)];
    for (int k = 1; k <= p.NPARAM; ++k) {
      p.XAG[static_cast<std::size_t>(k - 1)] = p.valpad(k, m);
      if (float* cell = store.PoblacionAG(p.IGEN, r, k)) *cell = static_cast<float>(p.valpad(k, m));
    }
    p.COMPLORD[ri] = at(p.COMPLPOB, m);
  }
  // 8. The best valid design of the run.
  for (int r = j0; r <= j1; ++r) {
    const auto ri = static_cast<std::size_t>(r - 1);
    if (p.VALIDOORD[ri] == 1 && p.FOBJORD[ri] < p.FVOPT) {
      p.GENFVOPT = p.IGEN;
      p.POSFVOPT = r;
      p.FVOPT = p.FOBJORD[ri];
    }
  }
  // 9. Averages over the population size.
  // The means of the parameters, then the mean fitness and objective.
  std::array<double, kMaxParam + 2> medias{};
  const auto np = static_cast<std::size_t>(p.NPARAM);
  for (std::size_t i = 0; i < np; ++i) medias[i] = sumas[i] / N;
  out.ajuste_medio = suma_ajuste / N;
  p.FOBJMEDIA = suma_fobj / N;
  p.FPMEDIA = suma_fp / N;
  if (p.IGEN >= 1) p.FVMEDIAGEN = ((p.IGEN - 1) * p.FVMEDIAGEN + p.FVOPT) / p.IGEN;
  // 10. The generation's lines.
  if (salida) {
    // A population of one shows its individual; the means are its values.
    if (N == 1)
      bloque(1, ColumnaBits(p.CROMPAD, 1).first(static_cast<std::size_t>(p.NCROM)), valores_de(1, {at(p.AJUSTE, 1)}));
    EscEvolucionAG("");
    EscEvolucionAG(" Valores medios:");
    if (N == 1)
      for (std::size_t i = 0; i < np; ++i) medias[i] = p.valpad(static_cast<int>(i) + 1, 1);
    medias[np] = out.ajuste_medio;
    medias[np + 1] = p.FOBJMEDIA;
    lineas("    ", std::span(medias).first(np + 2), kCamposMedia);
    EscEvolucionAG("");
    EscEvolucionAG(core::fmt("(' Valor medio Ajuste en la generación   ',1PE20.9E3)"_l1, {out.ajuste_medio}));
    EscEvolucionAG(core::fmt("(' Valor máximo Ajuste                   ',1PE20.9E3)"_l1, {p.MEJORAJ}));
    EscEvolucionAG(core::fmt("(' Valor mínimo Función objetivo         ',1PE20.9E3)"_l1, {out.fobj_mejor}));
  }
  // 11.
  input::PasaPor("EvalOut", 2);
}

}  // namespace genetic
