// The design-characteristics block (header ">CARACTERISTICAS DE DISEÑO"):
// what the member design checks need beyond the analysis model.
//
// Read after the analysis data (the load runs it once the equations are
// numbered; a design run's loader calls it too).  The block is optional and
// holds sub-blocks in any order, each a title line and its data lines:
//
//     TIPOS ESTRUCTURALES                  t code               (LTipoEstructural)
//     TENSIONES MAXIMAS                    p [A q] st sc se     (LTensionesMaximas)
//     MACROELEMENTOS DE PANDEO             m n e1 .. en         (macro_elements.hpp)
//     PLANOS Y COEFICIENTES DE PANDEO      e [A f] pl1 b1 pl2 b2 (LPlanosCoefsPandeo)
//     ESBELTECES MAXIMAS                   e [A f] st sc        (LEsbeltecesMaximas)
//
// Title words are compared as written (upper case), on their first four
// characters ("DE" on two, "Y" on one).  A data line "first A last ..."
// covers first..last; the values follow the number or the range.  A
// sub-block ends at the first line whose item 1 is a word, which is then
// examined as the next title; a line that is no title ends the block.
// Every sub-block read ends with its table in the results file.
//
// The arrays, all under "####" (NE elements, NPROP property sets):
//   PLANOSP ("E", NE x 2): codes of the two buckling planes of each element,
//        1 "PPXY", 2 "PPXZ", 3 "PPXM", 4 "PPXN"; (1, 2) at first;
//   BETA ("R", NE x 2): the buckling coefficient in each plane; 1.0 at first;
//   ESBM ("R", NE x 2): the largest slenderness in tension and compression;
//        300.0 and 200.0 at first;
//   IMEP, NMEP (macro_elements.hpp): every element its own macro-element,
//        NMEP 0 until the block has been read to its end (then the number of
//        buckling members: the macro-elements its lines define, else NE);
//   SIGM ("R", NPROP x 3): largest tension, compression and buckling
//        stresses of each property set, only once its sub-block is read;
//   I_CARD ("E", NT): the code of each structural type, only when that
//        sub-block gave lines; TIPTOR ("A8", 1) made beside it, empty.
// PLANOSP, BETA, ESBM, IMEP and NMEP exist only in models with bars.
//
// Numbers outside their arrays (elements outside 1..NE, property sets
// outside 1..NPROP, structural types outside 1..100) are refused with an
// error before anything is written.
#pragma once

#include <cstdint>
#include <span>

namespace model_input {

inline constexpr int kCapacidadTipos = 100;  // structural types (entries of I_CARD while read)

// Reads the block.  Failures set STATUS to 1 after the reader's own notice
// ("En ECARDI" when the block cannot be located or the prefix set) and end
// the reading; the macro-element lengths are then not computed.  The
// caller's owner prefix is in force again on every way out.
void ECARDI();

// Creates IMEP, NMEP, BETA, PLANOSP and ESBM (CREA_C, under the prefix in
// force) with their initial contents.  0; or 1 with STATUS = 1 after "En
// mIniDatosEcardi".
int mIniDatosEcardi();

// Creates I_CARD (100) and TIPTOR, reads the structural types and cuts
// I_CARD to the lines read (deleted when none).  0; or 1 with STATUS = 1.
int mLTipoEstructural();

// The structural-type lines "t code" into I_CARD; lines = the lines read.
// 0; or 1 with STATUS = 1 after "** ERROR ** En LTipoEstructural".
int LTipoEstructural(std::span<std::int32_t> I_CARD, int& lines);

// The maximum-stress lines into SIGM (NPROP x 3).  0; or 1 with STATUS = 1
// after "**ERROR** en lectura de Tensiones Máximas".
int LTensionesMaximas(std::span<float> SIGM, int NPROP);

// The buckling-plane lines into PLANOSP and BETA (NE x 2 each).  0; or 1
// with STATUS = 1 after "En lectura de Planos y Coeficientes de Pandeo".
int LPlanosCoefsPandeo(std::span<std::int32_t> PLANOSP, std::span<float> BETA, int NE);

// The slenderness lines into ESBM (NE x 2).  0; or 1 with STATUS = 1 after
// "** ERROR ** En LEsbeltecesMaximas".
int LEsbeltecesMaximas(std::span<float> ESBM, int NE);

}  // namespace model_input
