// The steel member checks that the constraint evaluation calls: the
// buckling information of a member, the member checks by the NBE-MV and
// ASCE rules, the erector-load stress, the von Mises check of plane
// elements, the element- and local-buckling constraint families and the
// bolt data of the members.  They belong to the member checks (checks/,
// namespace checks, with these names and arguments); until those are part
// of the program each data call says "<routine>: no disponible en esta
// versión" and leaves STATUS 1, so that the evaluation that needs it stops
// instead of going on with a value made up.  Once they are, each body here
// calls its check and gives 1 when the check left STATUS other than 0.  The memory orders of
// Inf_Pandeo ("A_IM", "C_IM") succeed: every constraint evaluation opens
// and closes the buckling service, whether or not it asks it anything.
// Every routine returns 0 on success and 1 on failure.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace optimisation {

// The buckling information of a member: "SCR1" "SCR2" critical stresses,
// "W1  " "W2  " buckling coefficients, "ESB1" "ESB2" slenderness in the two
// planes, "ESBT" "ESBC" the slenderness limits in tension and compression.
int Inf_Pandeo(int element, std::string_view order, int& ivalue, double& value, std::string& text);

// The NBE-MV member check of kind "TENS", "PAND" or "PANO".
int REST_PM_TP(int element, int state, std::string_view kind, double& value);
// The ASCE stress and slenderness checks.
int RESTT_ASCE(int element, int state, double& value);
int RESTE_ASCE(int element, int state, float tension_limit, float compression_limit, double& value);
// The stress the erector load causes in the member.
int REST_PM(int element, double& stress);
// 1 - the largest von Mises stress of a plane element / its allowable stress.
int dten_eb(int element, int state, double& value);

// The element- and local-buckling families: their values into REST from
// place k + 1 on, k advanced (the constraint vector of REST, I_REST with
// nrest rows).
int MRESTPG_V(std::span<double> REST, std::span<std::int32_t> I_REST, int nrest, int count, int& k);
int mrestpl_v(std::span<double> REST, std::span<std::int32_t> I_REST, int nrest, int count, int& k);

// The bolt data of the members.
int MTORNIL();

}  // namespace optimisation
