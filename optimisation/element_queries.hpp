// The questions the objective and the constraints ask of the model, one
// value at a time, through the information services: a number or a word of
// an element (Inf_elems), an end force of an element in a load state
// (inf_esfs), a buckling value of a member (Inf_Pandeo), a size of the
// model (inf_pc_a).  Each is true when the service answered; a service that
// fails has given its own notices.
#pragma once

#include <string>
#include <string_view>

namespace optimisation {

bool dato_elemento(int element, std::string_view order, double& value);
bool entero_elemento(int element, std::string_view order, int& value);
bool texto_elemento(int element, std::string_view order, std::string& word);
bool esfuerzo_elemento(int element, int state, std::string_view order, double& value);
bool dato_pandeo(int element, std::string_view order, double& value);
bool tamano_modelo(std::string_view order, int& value);

}  // namespace optimisation
