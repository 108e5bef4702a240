// The type table: one row per directory type, in the order the type codes select them.
#include "formats/dir_formats.hpp"

#include <array>

#include "formats/adial.hpp"
#include "formats/boyan.hpp"
#include "formats/carbon_copy.hpp"
#include "formats/commo.hpp"
#include "formats/etherterm.hpp"
#include "formats/gt_power.hpp"
#include "formats/k9_express.hpp"
#include "formats/mirror.hpp"
#include "formats/pc_anywhere.hpp"
#include "formats/pc_talk.hpp"
#include "formats/pibterm.hpp"
#include "formats/pilot.hpp"
#include "formats/procomm.hpp"
#include "formats/procomm_plus1.hpp"
#include "formats/procomm_plus2.hpp"
#include "formats/qmodem45.hpp"
#include "formats/qmodem5.hpp"
#include "formats/syncterm.hpp"
#include "formats/telemate.hpp"
#include "formats/telix.hpp"
#include "formats/telnet_bbs_guide.hpp"
#include "formats/ultiterm.hpp"
#include "formats/unicom.hpp"

namespace ringup {

namespace f = formats;

// Rows 10 and 11 share one layout and all their hooks; only the names differ.
constexpr std::array<DirFormat, 24> table{{
    {.type_code = 'B',
     .product_name = "Boyan 5.0",
     .file_name = "BOYAN.FON",
     .secondary_name = "",
     .record_size = f::boyan::record_size,
     .header_size = f::boyan::header_size,
     .entry_limit = f::boyan::entry_limit,
     .number_width = f::boyan::number_width,
     .after_header = f::boyan::after_header,
     .prep_record = f::boyan::prep_record,
     .pad_record = f::boyan::pad_record,
     .import_record = f::boyan::import_record,
     .export_record = f::boyan::export_record},
    {.type_code = 'P',
     .product_name = "Procomm 2.4.3",
     .file_name = "PROCOMM.DIR",
     .secondary_name = "",
     .record_size = f::procomm::record_size,
     .header_size = f::procomm::header_size,
     .entry_limit = f::procomm::entry_limit,
     .number_width = f::procomm::number_width,
     .prep_header = f::procomm::prep_header,
     .prep_record = f::procomm::prep_record,
     .import_record = f::procomm::import_record,
     .export_record = f::procomm::export_record},
    {.type_code = '+',
     .product_name = "Procomm + 1.1",
     .file_name = "PCPLUS.DIR",
     .secondary_name = "",
     .record_size = f::procomm_plus1::record_size,
     .header_size = f::procomm_plus1::header_size,
     .entry_limit = f::procomm_plus1::entry_limit,
     .number_width = f::procomm_plus1::number_width,
     .prep_header = f::procomm_plus1::prep_header,
     .prep_record = f::procomm_plus1::prep_record,
     .import_record = f::procomm_plus1::import_record,
     .export_record = f::procomm_plus1::export_record},
    {.type_code = '2',
     .product_name = "Procomm + 2.0",
     .file_name = "PCPLUS.DIR",
     .secondary_name = "",
     .record_size = f::procomm_plus2::record_size,
     .header_size = f::procomm_plus2::header_size,
     .entry_limit = f::procomm_plus2::entry_limit,
     .number_width = f::procomm_plus2::number_width,
     .prep_header = f::procomm_plus2::prep_header,
     .prep_record = f::procomm_plus2::prep_record,
     .import_record = f::procomm_plus2::import_record,
     .export_record = f::procomm_plus2::export_record},
    {.type_code = 'Q',
     .product_name = "Qmodem 5.0",
     .file_name = "QMODEM.FON",
     .secondary_name = "",
     .record_size = f::qmodem5::record_size,
     .header_size = f::qmodem5::header_size,
     .entry_limit = f::qmodem5::entry_limit,
     .number_width = f::qmodem5::number_width,
     .after_header = f::qmodem5::after_header,
     .prep_record = f::qmodem5::prep_record,
     .import_record = f::qmodem5::import_record,
     .export_record = f::qmodem5::export_record},
    {.type_code = '4',
     .product_name = "Qmodem 4.5",
     .file_name = "QMODEM.FON",
     .secondary_name = "",
     .record_size = f::qmodem45::record_size,
     .header_size = f::qmodem45::header_size,
     .entry_limit = f::qmodem45::entry_limit,
     .number_width = f::qmodem45::number_width,
     .after_header = f::qmodem45::after_header,
     .prep_record = f::qmodem45::prep_record,
     .import_record = f::qmodem45::import_record,
     .export_record = f::qmodem45::export_record},
    {.type_code = 'G',
     .product_name = "GT-Power 17.00",
     .file_name = "GT.DIR",
     .secondary_name = "",
     .record_size = f::gt_power::record_size,
     .header_size = f::gt_power::header_size,
     .entry_limit = f::gt_power::entry_limit,
     .number_width = f::gt_power::number_width,
     .prep_sets_every_byte = true,
     .prep_header = f::gt_power::prep_header,
     .prep_record = f::gt_power::prep_record,
     .pad_record = f::gt_power::pad_record,
     .import_record = f::gt_power::import_record,
     .export_record = f::gt_power::export_record},
    {.type_code = 'T',
     .product_name = "Telix 3.15",
     .file_name = "TELIX.FON",
     .secondary_name = "",
     .record_size = f::telix::record_size,
     .header_size = f::telix::header_size,
     .entry_limit = f::telix::entry_limit,
     .number_width = f::telix::number_width,
     .prep_header = f::telix::prep_header,
     .after_header = f::telix::after_header,
     .prep_record = f::telix::prep_record,
     .pad_record = stop_filling,
     .finish_file = f::telix::finish_file,
     .import_record = f::telix::import_record,
     .export_record = f::telix::export_record},
    {.type_code = 'I',
     .product_name = "Pibterm 4.1",
     .file_name = "PIBTERM.FON",
     .secondary_name = "",
     .record_size = f::pibterm::record_size,
     .header_size = f::pibterm::header_size,
     .entry_limit = f::pibterm::entry_limit,
     .number_width = f::pibterm::number_width,
     .prep_record = f::pibterm::prep_record,
     .pad_record = f::pibterm::pad_record,
     .import_record = f::pibterm::import_record,
     .export_record = f::pibterm::export_record},
    {.type_code = 'M',
     .product_name = "Telemate 3.01",
     .file_name = "TM.FON",
     .secondary_name = "TM.MEM",
     .record_size = f::telemate::record_size,
     .header_size = f::telemate::header_size,
     .entry_limit = f::telemate::entry_limit,
     .number_width = f::telemate::number_width,
     .after_header = f::telemate::after_header,
     .prep_record = f::telemate::prep_record,
     .pad_record = f::telemate::pad_record,
     .import_record = f::telemate::import_record,
     .export_record = f::telemate::export_record},
    {.type_code = 'C',
     .product_name = "PC-Talk4 1.39",
     .file_name = "PC-TALK4.DIR",
     .secondary_name = "",
     .record_size = f::pc_talk::record_size,
     .header_size = f::pc_talk::header_size,
     .entry_limit = f::pc_talk::entry_limit,
     .number_width = f::pc_talk::number_width,
     .prep_header = f::pc_talk::prep_header,
     .after_header = f::pc_talk::after_header,
     .prep_record = f::pc_talk::prep_record,
     .pad_record = f::pc_talk::pad_record,
     .finish_file = f::pc_talk::finish_file,
     .import_record = f::pc_talk::import_record,
     .export_record = f::pc_talk::export_record},
    {.type_code = 'R',
     .product_name = "Rcomm 2.1",
     .file_name = "PC-TALK.DIR",
     .secondary_name = "",
     .record_size = f::pc_talk::record_size,
     .header_size = f::pc_talk::header_size,
     .entry_limit = f::pc_talk::entry_limit,
     .number_width = f::pc_talk::number_width,
     .prep_header = f::pc_talk::prep_header,
     .after_header = f::pc_talk::after_header,
     .prep_record = f::pc_talk::prep_record,
     .pad_record = f::pc_talk::pad_record,
     .finish_file = f::pc_talk::finish_file,
     .import_record = f::pc_talk::import_record,
     .export_record = f::pc_talk::export_record},
    {.type_code = 'K',
     .product_name = "K9 Express 8.8",
     .file_name = "K9X.P",
     .secondary_name = "",
     .record_size = f::k9_express::record_size,
     .header_size = f::k9_express::header_size,
     .entry_limit = f::k9_express::entry_limit,
     .number_width = f::k9_express::number_width,
     .prep_record = f::k9_express::prep_record,
     .pad_record = f::k9_express::pad_record,
     .import_record = f::k9_express::import_record,
     .export_record = f::k9_express::export_record},
    {.type_code = 'O',
     .product_name = "Mirror III 1.01",
     .file_name = "DIALDIR.DAT",
     .secondary_name = "",
     .record_size = f::mirror::record_size,
     .header_size = f::mirror::header_size,
     .entry_limit = f::mirror::entry_limit,
     .number_width = f::mirror::number_width,
     .prep_record = f::mirror::prep_record,
     .pad_record = stop_filling,
     .import_record = f::mirror::import_record,
     .export_record = f::mirror::export_record},
    {.type_code = 'A',
     .product_name = "PC Anywhere III 3.11",
     .file_name = "DIALDIR.PRM",
     .secondary_name = "",
     .record_size = f::pc_anywhere::record_size,
     .header_size = f::pc_anywhere::header_size,
     .entry_limit = f::pc_anywhere::entry_limit,
     .number_width = f::pc_anywhere::number_width,
     .prep_header = f::pc_anywhere::prep_header,
     .prep_record = f::pc_anywhere::prep_record,
     .pad_record = stop_filling,
     .finish_file = f::pc_anywhere::finish_file,
     .import_record = f::pc_anywhere::import_record,
     .export_record = f::pc_anywhere::export_record},
    {.type_code = 'Y',
     .product_name = "Carbon Copy Plus 4.01",
     .file_name = "CC30.CFG",
     .secondary_name = "",
     .record_size = f::carbon_copy::record_size,
     .header_size = f::carbon_copy::header_size,
     .entry_limit = f::carbon_copy::entry_limit,
     .number_width = f::carbon_copy::number_width,
     .prep_header = f::carbon_copy::prep_header,
     .prep_record = f::carbon_copy::prep_record,
     .pad_record = stop_filling,
     .import_record = f::carbon_copy::import_record,
     .export_record = f::carbon_copy::export_record},
    {.type_code = 'D',
     .product_name = "Adial 2.0",
     .file_name = "BBS.DAT",
     .secondary_name = "",
     .record_size = f::adial::record_size,
     .header_size = f::adial::header_size,
     .entry_limit = f::adial::entry_limit,
     .number_width = f::adial::number_width,
     .prep_header = f::adial::prep_header,
     .prep_record = f::adial::prep_record,
     .pad_record = stop_filling,
     .finish_file = f::adial::finish_file,
     .import_record = f::adial::import_record,
     .export_record = f::adial::export_record},
    {.type_code = 'F',
     .product_name = "Commo 5.0",
     .file_name = "COMMO.FON",
     .secondary_name = "",
     .record_size = f::commo::record_size,
     .header_size = f::commo::header_size,
     .entry_limit = f::commo::entry_limit,
     .number_width = f::commo::number_width,
     .prep_record = f::commo::prep_record,
     .pad_record = stop_filling,
     .import_record = f::commo::import_record,
     .export_record = f::commo::export_record},
    {.type_code = 'U',
     .product_name = "Unicom 3.0",
     .file_name = "UNICOM.DIR",
     .secondary_name = "",
     .record_size = f::unicom::record_size,
     .header_size = f::unicom::header_size,
     .entry_limit = f::unicom::entry_limit,
     .number_width = f::unicom::number_width,
     .after_header = f::unicom::after_header,
     .prep_record = f::unicom::prep_record,
     .pad_record = stop_filling,
     .import_record = f::unicom::import_record,
     .export_record = f::unicom::export_record},
    {.type_code = 'L',
     .product_name = "Ultiterm 2.0",
     .file_name = "ULTITERM.NUM",
     .secondary_name = "",
     .record_size = f::ultiterm::record_size,
     .header_size = f::ultiterm::header_size,
     .entry_limit = f::ultiterm::entry_limit,
     .number_width = f::ultiterm::number_width,
     .after_header = f::ultiterm::after_header,
     .prep_record = f::ultiterm::prep_record,
     .import_record = f::ultiterm::import_record,
     .export_record = f::ultiterm::export_record},
    {.type_code = 'E',
     .product_name = "Pilot 2.0",
     .file_name = "PILOT.DAT",
     .secondary_name = "",
     .record_size = f::pilot::record_size,
     .header_size = f::pilot::header_size,
     .entry_limit = f::pilot::entry_limit,
     .number_width = f::pilot::number_width,
     .prep_header = f::pilot::prep_header,
     .after_header = f::pilot::after_header,
     .prep_record = f::pilot::prep_record,
     .pad_record = stop_filling,
     .finish_file = f::pilot::finish_file,
     .import_record = f::pilot::import_record,
     .export_record = f::pilot::export_record},
    // Today's list of telnet, RLogin and SSH boards: not one of the DOS program's types.
    {.type_code = 'S',
     .product_name = "SyncTERM list",
     .file_name = "SYNCTERM.LST",
     .secondary_name = "",
     .record_size = f::syncterm::record_size,
     .header_size = f::syncterm::header_size,
     .entry_limit = f::syncterm::entry_limit,
     .number_width = f::syncterm::number_width,
     .dos_type = false,
     .prep_header = f::syncterm::prep_header,
     .import_record = f::syncterm::import_record,
     .export_text = f::syncterm::export_text},
    f::etherterm::row,
    f::telnet_bbs_guide::row,
}};

constexpr bool every_row_converts() {
    for (const DirFormat& row : table)
        if (row.import_record == nullptr || (row.export_record == nullptr) == (row.export_text == nullptr)) return false;
    return true;
}
static_assert(every_row_converts());

// A record keeps its number in a field of its own width: an address must never be cut to it.
constexpr bool every_record_names_its_number_width() {
    for (const DirFormat& row : table)
        if (row.record_size > 0 && row.number_width == 0) return false;
    return true;
}
static_assert(every_record_names_its_number_width());

// Run keeps one header and one record buffer for every type: no row may need more.
constexpr bool every_row_fits() {
    for (const DirFormat& row : table)
        if (row.record_size > max_record_size || row.header_size > max_header_size) return false;
    return true;
}
static_assert(every_row_fits());

std::span<const DirFormat> dir_formats() { return table; }

int row_for_type_code(char code) {
    const char upper = code >= 'a' && code <= 'z' ? char(code - 'a' + 'A') : code;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].type_code == upper) return int(i);
    return -1;
}

}  // namespace ringup
