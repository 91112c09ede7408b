// Text helpers shared by the information services' notices (nodes,
// elements, loads).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/text.hpp"

namespace model::info_notices {

// The integer right-justified in w columns (edit descriptor Iw).
inline std::string num(std::int64_t n, int w) { return core::fmt("(I" + std::to_string(w) + ")", {n}); }

// One notice of the given mode, each line blank-padded to 80 columns.
inline void notice(std::string_view mode, std::initializer_list<std::string> lines) {
  std::vector<std::string> buffer;
  for (const std::string& l : lines) buffer.push_back(core::padded(l, 80));
  core::AVISOS(mode, buffer, 80, static_cast<int>(buffer.size()));
}

}  // namespace model::info_notices
