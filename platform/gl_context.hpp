// OpenGL targets of the windows: the drawing surfaces of the model windows
// and of the function windows (which draw in 2-D, view3d/function_primitives.hpp).
//
// Every window that draws with OpenGL gets its own context and a surface of
// its client size (RGBA, 8 bits a component, a 24-bit depth buffer).  All the
// contexts share one group of display lists, so that lists compiled in one
// window (the glyph lists of the fonts, the model's fixed lists) can be
// called in every other.  The lists 2302 to 2312 are reserved in the group
// when it is made, so that glGenLists never hands them out.
//
// Headless backend: an EGL display of Mesa's surfaceless platform (software
// rendering, no GPU and no display needed) and one pbuffer per window.  A
// pbuffer has a single colour buffer: GL_FRONT and GL_BACK both name it, so a
// frame drawn "into the front buffer" and one drawn into the back buffer land
// in the same pixels, and nothing clears it between frames.  The end of a
// frame (gl_swap_buffers, gl_flush) copies the surface into the window's
// raster, from which window images are saved.
//
// A context is made with one matrix pushed on its model-view stack, so that
// a frame that pops and pushes the stack (the view transform) starts from the
// identity below it rather than underflowing.
#pragma once

namespace platform {

// Makes window win the current OpenGL target, first making its context and
// surface (or making the surface again when the window's client size
// changed); a surface just made starts from the window's raster, so that
// drawing goes over what the window shows (a function window keeps its
// picture between frames: its retained image).  0, or 1 when the window does not exist, has no area, or OpenGL
// cannot be had on this machine (then no context is current).
int gl_select_window(int win);
// The window whose context is current; -1 for none.
int gl_current_window();
// Makes the surface of window win again at its client size (after a resize);
// the window stays or becomes current.  0 or 1 as gl_select_window.
int gl_resize_window(int win);
// Clears the surface of window win, when it has one, to a colour (0..1
// components), leaving the current target as it was: the toolkit's clear of
// a window goes to its picture and to its drawing target alike.
void gl_clear_window(int win, float red, float green, float blue, float alpha);
// Ends a frame of window win: waits for its drawing to finish and copies its
// surface into the window's raster.  Both name the same act on a pbuffer
// (swap of a double-buffered window, flush of a single-buffered one).
void gl_swap_buffers(int win);
void gl_flush(int win);
// Frees the context and surface of window win (the window closes).
void gl_release_window(int win);
// Frees the contexts and surfaces of every window; the display and its
// share group of lists stay (the toolkit is reset).
void gl_release_windows();
// Frees every context and surface and the display (end of the toolkit).
void gl_release_all();
// The number of the share group of lists the windows draw with: it changes
// when gl_release_all lets the group go, and with it every list made in it.
int gl_share_group();
// Whether OpenGL can be had: the display opens and offers a suitable
// configuration (tried once).
bool gl_available();
// Begins to open OpenGL (the driver loaded, the share group made) on a
// thread, while the caller goes on with other work: a model read while the
// view's first drawing is made ready.  The first use of a target waits for
// it; where the backend cannot start early, nothing happens.
void gl_prepare();

}  // namespace platform
