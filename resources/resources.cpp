/*
 * Finds a compiled-in file by exact name, scanning a table that ends at a null name; an unknown
 * name gives an empty view.
 */
#include "resources/resources.hpp"

#include <cstddef>

namespace resources {

namespace detail {
struct EmbeddedFile {
  const char* name;
  const char* data;
  std::size_t size;
};
extern const EmbeddedFile embedded_files[];
}  // namespace detail

std::string_view file(std::string_view name) {
  for (const detail::EmbeddedFile* f = detail::embedded_files; f->name; ++f)
    if (name == f->name) return {f->data, f->size};
  return {};
}

}  // namespace resources
