// The nodes of the analysis data set as the readers and services see them.
//
// A node is known to the user by its number and to the program by its
// internal index: NUDI(n) is the index of the node numbered n (0 when no
// node has that number) and row j of COOR holds the coordinates of the node
// of index j.  Numbers may have gaps (nodes 10, 3, 7 give indices 3, 1, 2),
// so a user number is never a row of COOR: it always goes through NUDI, and
// a number outside 1..MaxNumNudo or with NUDI 0 names no node.
//
// NodeTable finds NUDI and COOR once under the current owner prefix and
// then answers without further look-ups.  Its views stay valid while the
// pool moves no array (AMPLIA, COMPAD, a REDUCE of NUDI or COOR themselves):
// after that, load() again.  The model services and the data readers share it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/pool.hpp"

namespace model {

class NodeTable {
 public:
  // Finds NUDI and COOR under the current prefix.  0 when both are there or
  // NUDI is absent (no node was read: exists() is false); 1 when the pool
  // fails, or NUDI exists without COOR.
  int load() {
    nudi_ = {};
    coor_ = {};
    rows_ = 0;
    int flag = 0;
    if (core::EXISTE("NUDI", flag) != 0) return 1;
    if (flag == 0) return 0;
    int nf = 0, nc = 0, np = 0, words = 0, pos = 0;
    std::string type;
    if (core::TAMANO("NUDI", nf, nc, np, type, words) != 0 || core::BUSCA("NUDI", pos) != 0) return 1;
    const std::span<std::int32_t> nudi(core::IA(pos), static_cast<std::size_t>(nf) * nc * np);
    if (core::EXISTE("COOR", flag) != 0 || flag == 0) return 1;
    if (core::TAMANO("COOR", nf, nc, np, type, words) != 0 || core::BUSCA("COOR", pos) != 0) return 1;
    nudi_ = nudi;
    rows_ = nf;
    coor_ = std::span<const double>(core::DA(pos), static_cast<std::size_t>(nf) * nc * np);
    return 0;
  }

  // NUDI exists: some node was read.
  bool exists() const { return !nudi_.empty(); }
  // The largest node number (entries of NUDI); 0 without nodes.
  int max_number() const { return static_cast<int>(nudi_.size()); }
  // The number of nodes (rows of COOR).
  int count() const { return rows_; }
  // Internal index (from 1) of the node numbered n; 0 when no node has it.
  int index(std::int64_t n) const {
    if (n < 1 || n > static_cast<std::int64_t>(nudi_.size())) return 0;
    const int j = nudi_[static_cast<std::size_t>(n - 1)];
    return j >= 1 && j <= rows_ ? j : 0;
  }
  // A node has the number n.
  bool defined(std::int64_t n) const { return index(n) > 0; }
  // Coordinate k (1 = X, 2 = Y, 3 = Z) of the node of index j (1..count()).
  double coord_of_index(int j, int k) const {
    return coor_[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(j - 1)];
  }
  // Coordinate k of the node numbered n, which must be defined().
  double coord(std::int64_t n, int k) const { return coord_of_index(index(n), k); }

 private:
  std::span<const std::int32_t> nudi_;
  std::span<const double> coor_;
  int rows_ = 0;
};

}  // namespace model
