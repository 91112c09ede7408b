// A display list in pieces, with drawings from client arrays between them:
// big arrays of vertices (the supports' copies, the batched segments of the
// members and the maps) are drawn from the arrays the view keeps instead of
// being compiled into the list, in the place they take in it.
#pragma once

#include <GL/gl.h>

#include <functional>

namespace view3d {

// Forgets the pieces of a list, before the list is compiled again.
void EmpiezaCadena(GLuint list);
// While the last piece of a chain started by EmpiezaCadena is compiled:
// ends that piece, keeps the drawing to run after it and starts the next
// piece.  False (nothing done) when no such piece is being compiled; the
// caller then draws at once.
bool CortaCadena(std::function<void()> drawing);
// Calls a list with the drawings between its pieces.
void LlamaCadena(GLuint list);

}  // namespace view3d
