// Folders and the problem's standard files.
//
// The working folder is found from the executable's own path; the data,
// parameters, profiles, materials, results, images, temporary and help
// folders lie below it.  The five standard files (FICHSES, core/state.hpp)
// are the data file and the results, evolution, errors and warnings files,
// named after the problem identifier NOMPROG and kept here open, re-pointed
// and renamed.
//
// Folders are program paths: Latin-1 texts with '/' separators and a final
// '/' (core::host_path turns them into file-system paths).
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace input {

// The folder table, with the start-file buffer and the recent data files.
struct Carpetas {
  std::string DirEjecutable;     // the program's own path
  std::string DirTrabajo;        // working folder, base of all the others
  std::string DirDatos;          // data folder: DirTrabajo + "Datos/", or the user's choice
  std::string DirParametros;     // "Parámetros/": parameter and configuration files
  std::string DirPerfiles;       // "Perfiles/": profile-series databases
  std::string DirMateriales;     // "Materiales/": material databases
  std::string DirDatosDiseno;    // design-data folder: the data folder
  std::string DirDatosAnalisis;  // "Datos/Ulvo/": analysis data
  std::string DirResultados;     // "Resultados/": output files
  std::string DirImagenes;       // "Imágenes/": saved images
  std::string DirTemporales;     // "Temporales/": work files and editor copies
  std::string DirAyuda;          // "Ayuda/": help documents
  bool DatosPorDefecto = true;   // the data folder is DirTrabajo + "Datos/"
  std::string ArchivoInicio;     // data file named on the command line
  std::array<std::string, 4> Recientes;  // recent data files, newest first
  int NRecientes = 0;                    // valid entries of Recientes, 0..4
};
inline Carpetas CARPETAS;

// Base name of the output files: "VORTANE " at start and with the option
// defaults, the problem identifier IDPR once a control block is read
// (8 characters).
inline std::string NOMPROG = "VORTANE ";

// Message language: 1 Spanish, 2 English.  Chooses the console data-file name.
inline int IDIOMA = 1;

// Names the folders and opens the standard files.  "FEnt": start-up (the
// data file is the console and the output files are created anew);
// "DirT": the user picks the data folder (nothing changes unless a folder
// is chosen); any other word ("FSal"): after a load, the output files are
// reopened under NOMPROG.  Failures end in the fatal-error report.
void iniFichsES(std::string_view mode);

// Points a standard file ("NFENT", "NFSAL", "NFEVD", "NFERR", "NFAVS") at a
// new name; status = 1 on failure, untouched on success.
void ASIGES(std::string_view key, std::string_view name, int& status);

// Locks the problem NOMPROG for this process: a lock file "<NOMPROG>.bloqueo"
// in the temporary folder holding the process id, given back when another
// problem is locked and at the program's end, and taken over when the
// process it names is gone.  1, with a notice and STATUS 1, when another
// running program holds it: its output and work files are that program's.
int BloqueaProblema();

// 0 when the file name is acceptable (its first "." at position 2..96),
// else 1 with code 2 (too long) or 3 (too short) and, when answer is "SI",
// a notice.  position = first "." (or first blank, or n + 1), length = n,
// the declared length of name.
int CompruebaNombreArchivo(std::string_view name, int& position, int& length,
                           std::string_view answer, int& code);

// 0 when the identifier (IDPR, IDPU) is safe as part of a file name: not
// blank, only letters, digits, "_" and "-", and (longest above 0) no longer
// than its field.  Otherwise a notice naming label, STATUS 1 and result 1.
int CompruebaIdentificador(std::string_view label, std::string_view identifier, std::size_t longest = 0);

// The console data-file name of the message language ("teclado", "keyboard").
std::string_view console_data_name();

// The working folder of an executable (file-system path, UTF-8), as a
// program path with a final '/': the parent of the CMake build folder when
// the executable lies inside one (an ancestor folder holds CMakeCache.txt),
// else the executable's own folder.
std::string working_folder_for(std::string_view executable);

// The working folder of an installed program: an executable in <prefix>/bin
// beside <prefix>/share/vortane/ (which holds Parámetros/Vortane.par), out
// of any build folder, works in the folder that VORTANE_CARPETA names, else
// in ~/Vortane.  At every start the folder gets a copy of each file of the
// installation's parameter file and databases that it lacks (or holds cut
// short), which the user may then edit; the installation stays read-only.
// nullopt for a program that is not installed, or with no home to work in.
struct UserHome {
  std::string chosen;  // VORTANE_CARPETA
  std::string home;    // HOME
};
UserHome installation_home();
std::optional<std::string> user_working_folder(std::string_view executable, const UserHome& home);

// Why an installed program has no working folder (none is named, or it
// cannot be made; the folder is made here), Latin-1; empty when it has one
// or the program is not installed.  The installation is never the working
// folder.
std::string working_folder_problem(std::string_view executable, const UserHome& home);

// Copies into a user's working folder each file of the installation's
// Parámetros/, Perfiles/ and Materiales/ that it is missing, or that holds
// only the start of the installation's file (empty included); a copy goes
// through a temporary file, so that a failed one leaves nothing under the
// file's name.  The copies that failed, with the error of each.
struct FailedCopy {
  std::filesystem::path file;
  int error = 0;
};
std::vector<FailedCopy> complete_user_folder(const std::filesystem::path& folder,
                                             const std::filesystem::path& share);

// Makes iniFichsES use this working folder (a program path; a final '/' is
// added) instead of the one found from the executable; "" goes back.
void set_working_folder(std::string_view folder);

// A program path blank-padded to the 256-character name field (never cut).
std::string name_field(std::string_view name);

}  // namespace input
