// The objective and constraint definitions of a general design problem:
// MDIAO creates their arrays at their largest size, under the prefix of the
// program's model, reads the objective (objective.hpp) and the constraint
// and method blocks (constraints.hpp), shrinks or deletes what the data
// did not fill, totals the constraints and writes their summary.
//
//   TFUN A the objective kind; TCOS A, COST R (NPG) for "COST" and "COSC"
//   only; COSH R (NPG x 5)
//   stress        NRT, I_RT (3 NE NHC x 6), LRED, IRED (NPG x NHC, only
//                 when LRED), ESTC_RTP (NHC), NORMA A8, LASCE, LTOR, LPAND
//   element buckling  NRPG, I_RPG (NE NHC x 4), LREDPG, IREDPG, ESTC_RPG,
//                 LPAND_G, PANG A
//   local buckling    NRPL, I_RPL (NE NHC x 4), LREDPL, IREDPL, ESTC_RPL
//   slenderness   NRE, I_RE (NE x 3), LREDE, IREDE (only when LREDE), ESTC_RE
//   displacement  NRD, I_RD (MRD x 3), DADM R (MRD x 2), ESTC_RD;
//                 MRD = min(200, NU NGDL NHC - NR)
//   stability     NREG, ESTC_REG
//   erector load  LPESOM, PESOM D, DIRPM D 3, ESTC_PM (the state numbers)
//   methods       NITSR0, NITSR1, MAXVSR, EXPRT, EXPRE, EXPRD, EXPR_EG,
//                 SRDISC, ESTC_SR; REDIM, ESCAL; ESTC_RED (resizing states)
//   NREST E       the total; ICPD(1) = ICON(1) = NREST, ICPD(2) = ICON(2) = 0
// The stress-ratio options are the option set-up's arrays of the same
// names: a general problem takes the values of its own block (MAXVSR -2.0
// when the block lacks it).  Tables are shrunk to their counts; empty ones
// are deleted.  A problem of more than 5000 constraints is refused.
#pragma once

namespace design {

// STATUS 1 after a reader's data error or a refused total (the tables are
// then left as read); the fatal-error report "MDIAO" after a failure of the
// pool or of the model services.
void MDIAO();

}  // namespace design
