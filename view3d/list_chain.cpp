/*
 * Keeps, for each share group and list, the drawings that interrupt the list and the extra lists
 * that follow them. EmpiezaCadena resets the chain before compiling, CortaCadena splits the piece
 * being compiled, and LlamaCadena replays the first list, then each drawing and its following
 * piece in order.
 */
#include "view3d/list_chain.hpp"

#include <map>
#include <utility>
#include <vector>

#include "platform/gl_context.hpp"

namespace view3d {

namespace {

struct Tramo {
  std::function<void()> dibujo;
  GLuint sigue = 0;  // the piece that follows the drawing
};
struct Cadena {
  std::vector<Tramo> tramos;
  GLuint ultima() const { return tramos.empty() ? primera : tramos.back().sigue; }
  GLuint primera = 0;
};

// The chains of each group of contexts that share their lists, by list.
std::map<std::pair<int, GLuint>, Cadena>& cadenas() {
  static std::map<std::pair<int, GLuint>, Cadena> c;
  return c;
}

}  // namespace

void EmpiezaCadena(GLuint list) {
  Cadena& c = cadenas()[{platform::gl_share_group(), list}];
  for (const Tramo& t : c.tramos) glDeleteLists(t.sigue, 1);
  c.tramos.clear();
  c.primera = list;
}

bool CortaCadena(std::function<void()> drawing) {
  GLint compiling = 0;
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  if (compiling == 0) return false;
  const int group = platform::gl_share_group();
  for (auto& [key, c] : cadenas()) {
    if (key.first != group || c.ultima() != static_cast<GLuint>(compiling)) continue;
    // The new name is obtained before the open piece is closed, so that on failure the caller is
    // still compiling and can draw at once.
    const GLuint next = glGenLists(1);
    if (next == 0) return false;
    glEndList();
    c.tramos.push_back({std::move(drawing), next});
    glNewList(next, GL_COMPILE);
    return true;
  }
  return false;
}

void LlamaCadena(GLuint list) {
  glCallList(list);
  const auto it = cadenas().find({platform::gl_share_group(), list});
  if (it == cadenas().end()) return;
  for (const Tramo& t : it->second.tramos) {
    t.dibujo();
    glCallList(t.sigue);
  }
}

}  // namespace view3d
