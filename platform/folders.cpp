// Folders: whether one exists, making one, and removing one with its
// contents inside a folder the caller names.
#include <filesystem>
#include <string>

#include "platform/encoding.hpp"
#include "platform/toolkit.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The path without trailing blanks and separators, as the file system sees it.
fs::path host(std::string_view path) {
  std::string p = system_path(path);
  while (!p.empty() && (p.back() == ' ' || p.back() == '\0')) p.pop_back();
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return fs::path(p);
}

}  // namespace

bool folder_exists(std::string_view path) {
  std::error_code ec;
  const fs::path p = host(path);
  return !p.empty() && fs::is_directory(p, ec);
}

int make_folder(std::string_view path) {
  std::error_code ec;
  const fs::path p = host(path);
  if (p.empty()) return 1;
  fs::create_directories(p, ec);
  return fs::is_directory(p, ec) ? 0 : 1;
}

int remove_folder(std::string_view path, std::string_view within) {
  std::error_code ec;
  const fs::path p = host(path), root = host(within);
  if (p.empty() || root.empty()) return 1;
  if (!fs::exists(fs::symlink_status(p, ec))) return 0;
  // Inside means: the folder's real path, links resolved, lies below the
  // real path of `within`, and the folder itself is no link.
  if (fs::is_symlink(fs::symlink_status(p, ec)) || !fs::is_directory(p, ec)) return 1;
  const fs::path real = fs::weakly_canonical(p, ec);
  if (ec) return 1;
  const fs::path base = fs::weakly_canonical(root, ec);
  if (ec) return 1;
  const fs::path rel = real.lexically_relative(base);
  if (rel.empty() || rel == "." || *rel.begin() == "..") return 1;
  fs::remove_all(real, ec);
  return ec ? 1 : 0;
}

}  // namespace platform
