// The replay of the individuals of a genetic-algorithm run on the model
// (dialog 113): generations and individuals from and to, a pause between
// individuals, "Representar", "Parar", "Continuar" and "Salir".
#pragma once

#include <functional>

namespace dialogs {

inline constexpr int kDialogoModelosAG = 113;
inline constexpr int kCampoGenDesde = 1332, kCampoGenHasta = 1333, kCampoIndDesde = 1334, kCampoIndHasta = 1335,
                     kCampoPausaAG = 1338, kBotonRepresentar = 1337, kBotonParar = 1339, kBotonContinuar = 1340,
                     kBotonSalirAG = 1336;

// Shows stored individuals on the model: generations from, to, individuals
// from, to, and the pause after each in seconds.  The genetic algorithm's
// graphs install it; while none is installed the replay shows nothing.
inline std::function<void(int gen_from, int gen_to, int ind_from, int ind_to, double pause)> MostrarIndividuosAG;

void dia_ModelosAG();

}  // namespace dialogs
