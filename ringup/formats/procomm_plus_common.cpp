/*
 * Fills the 250 header bytes with zero, whatever the settings hold.
 */
#include "formats/procomm_plus_common.hpp"

#include "engine/run.hpp"

namespace ringup::formats::procomm_plus {

void prep_header(Run& run) { fill(run.header(), Slot{0, header_size}, 0); }

}  // namespace ringup::formats::procomm_plus
