// The data file of a space truss of n x n x n bays, for the tests and the
// benchmarks that need a model of a given size: the bars along the three
// axes, one diagonal across every face and one through every cell, all
// towards growing i, j and k (nodes i + (n+1)j + (n+1)²k, 2 m apart), pinned
// bars on the nodes of the base; two load states, the self weight and a
// horizontal load on the nodes of the top.  At 20 bays it has 9261 nodes,
// 59,660 bars and 26,460 equations of band 1392.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

struct CelosiaEspacial {
  std::string text;
  int nodes = 0, bars = 0;
};

inline CelosiaEspacial celosia_espacial(int n, std::string_view idpr) {
  CelosiaEspacial c;
  const int s = n + 1;
  auto node = [s](int i, int j, int k) { return 1 + i + s * j + s * s * k; };
  std::string& d = c.text;
  d = "*CONTROL DEL PROBLEMA\nIDPR = " + std::string(idpr) +
      "\nTITU = \"Celosia espacial\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = EE_NA\nPAEF = ULVO\nSISUNI = SI\n"
      "*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n";
  for (int k = 0; k < s; ++k)
    for (int j = 0; j < s; ++j)
      for (int i = 0; i < s; ++i)
        d += std::to_string(node(i, j, k)) + " " + std::to_string(2 * i) + " " + std::to_string(2 * j) + " " +
             std::to_string(2 * k) + "\n";
  c.nodes = s * s * s;
  d += ">RESTRICCIONES\nTODO GX GY GZ\n{1 A " + std::to_string(s * s) + "} DX DY DZ\n" +
       ">MATERIALES\n1 2.1E11 0 0.3 78500\n>PROPIEDADES\n1 0.002 0 0 0 8.0E-7 8.0E-7\n>ELEMENTOS\nGRUP BNA\n";
  auto bar = [&](int a, int b) {
    d += std::to_string(++c.bars) + " " + std::to_string(a) + " " + std::to_string(b) + " 1 1\n";
  };
  for (int k = 0; k < s; ++k)
    for (int j = 0; j < s; ++j)
      for (int i = 0; i < s; ++i) {
        const bool di = i < n, dj = j < n, dk = k < n;
        const int a = node(i, j, k);
        if (di) bar(a, node(i + 1, j, k));
        if (dj) bar(a, node(i, j + 1, k));
        if (dk) bar(a, node(i, j, k + 1));
        if (di && dj) bar(a, node(i + 1, j + 1, k));
        if (di && dk) bar(a, node(i + 1, j, k + 1));
        if (dj && dk) bar(a, node(i, j + 1, k + 1));
        if (di && dj && dk) bar(a, node(i + 1, j + 1, k + 1));
      }
  d += ">CARGAS\nESTADO \"Peso propio\"\nPESO PROPIO\n0 0 -1\nESTADO \"Viento\"\nCARGAS EN NUDOS\n{" +
       std::to_string(node(0, 0, n)) + " A " + std::to_string(node(n, n, n)) + "} 1000 500 0\n*FIN\n";
  return c;
}

}  // namespace testsupport
