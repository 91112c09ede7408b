// Image files: PNG through libpng and zlib, JPEG through libjpeg.
//
// Paths here are file-system paths (UTF-8, '/' separators); the toolkit
// converts the program's Latin-1 names before it calls these.
#pragma once

#include <string>

#include "platform/toolkit.hpp"

namespace platform {

// Writes an RGBA raster as an 8-bit RGBA PNG; 0, or 1 on failure.
int write_png(const std::string& path, const Raster& image);
// Writes a raster as a baseline RGB JPEG (alpha dropped); 0, or 1 on failure.
int write_jpeg(const std::string& path, const Raster& image, int quality = 90);
// Reads a PNG or a JPEG (told by its signature) into an RGBA raster; 0, or
// 1 when the file is missing, of another kind or damaged.
int read_image(const std::string& path, Raster& image);

}  // namespace platform
