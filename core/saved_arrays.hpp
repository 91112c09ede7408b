// Saved arrays: named arrays of the pool written to files of their own in
// the work folder and read back later, so that large result arrays need
// not stay in memory.
//
// The file of an array is named like every work file (work_files.hpp) after
// the array's name, and registered in the work-file table as an entry of
// kind M with the array's dimensions, type word and form.  Files are opened
// on the fixed unit 1 and closed again before each operation returns.
//
// Form "U": one unformatted record: the name (4 characters), D1, D2, D3 and
// the length S in words (4-byte integers), the type word (4 characters),
// then the S words of the array as the pool stores them.
// Form "F": line 1 (1X,A4,4I11,1X,A4) with the name, D1, D2, D3, S and the
// type word, then the elements, first index fastest:
//   "E", "E2": (5I12)   "R": (5E15.8)   "D": (3D25.18)   "L": (20L4)
//   "A": (1X,A4)   "A8": (2X,A8)   "A12": (3X,A12)   "A40": (A40)   "A80": (A80)
// Other type words ("E4", "A4" ...) can be saved in form "U" only.
//
// Names are compared on their first min(name.size(), 4) characters in the
// table; callers use names of 4 characters.  Every operation returns 0 on
// success and 1 on failure, with its error line on the work-file table's
// error unit.
#pragma once

#include <string_view>

namespace core {

// Saves the array in form "F" or "U" and deletes it from the pool.
int GUARDA(std::string_view name, std::string_view form);
// Saves the array in form "F" or "U"; the array stays.
int COPIAF(std::string_view name, std::string_view form);
// Restores the array (pos = its position in the pool), then deletes the
// file and its entry.
int REPONE(std::string_view name, int& pos);
// Restores the array (pos = its position); the file and its entry stay.  A
// file that is not registered is recognised by its form and registered.
int COPIAM(std::string_view name, int& pos);

// The common writer: operation is "GUARDA" or "COPIAF" (for the reports).
int ESCMATF(std::string_view name, std::string_view form, bool delete_array,
            std::string_view operation);
// The common reader: operation is "REPONE" or "COPIAM".
int LEEMATF(std::string_view name, int& pos, bool remove_file, std::string_view operation);

}  // namespace core
