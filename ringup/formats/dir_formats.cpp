// The type table: every type's row, defined in the type's own source, in the order --help lists them.
// A new row goes last, as the saved fuzz inputs pick their rows by place.
#include "formats/dir_formats.hpp"

namespace ringup::formats {

namespace boyan { extern const DirFormat row; }
namespace procomm { extern const DirFormat row; }
namespace procomm_plus1 { extern const DirFormat row; }
namespace procomm_plus2 { extern const DirFormat row; }
namespace qmodem5 { extern const DirFormat row; }
namespace qmodem45 { extern const DirFormat row; }
namespace gt_power { extern const DirFormat row; }
namespace telix { extern const DirFormat row; }
namespace pibterm { extern const DirFormat row; }
namespace telemate { extern const DirFormat row; }
namespace pc_talk { extern const DirFormat pc_talk_row, rcomm_row; }
namespace k9_express { extern const DirFormat row; }
namespace mirror { extern const DirFormat row; }
namespace pc_anywhere { extern const DirFormat row; }
namespace carbon_copy { extern const DirFormat row; }
namespace adial { extern const DirFormat row; }
namespace commo { extern const DirFormat row; }
namespace unicom { extern const DirFormat row; }
namespace ultiterm { extern const DirFormat row; }
namespace pilot { extern const DirFormat row; }
namespace syncterm { extern const DirFormat row; }
namespace etherterm { extern const DirFormat row; }
namespace telnet_bbs_guide { extern const DirFormat row; }

namespace {

// An entry's place, counted from 0, is the row number that row_for_type_code returns: boyan::row
// is 0 and commo::row is 17. The search there stops at the first match, so a type code used twice
// would only ever select the earlier row. The wrappers refer to the rows without copying them, and
// since the address of a static object is a constant, the table needs no initialisation at run
// time.
constexpr std::reference_wrapper<const DirFormat> table[]{
    boyan::row,
    procomm::row,
    procomm_plus1::row,
    procomm_plus2::row,
    qmodem5::row,
    qmodem45::row,
    gt_power::row,
    telix::row,
    pibterm::row,
    telemate::row,
    pc_talk::pc_talk_row,
    pc_talk::rcomm_row,
    k9_express::row,
    mirror::row,
    pc_anywhere::row,
    carbon_copy::row,
    adial::row,
    commo::row,
    unicom::row,
    ultiterm::row,
    pilot::row,
    syncterm::row,
    etherterm::row,
    telnet_bbs_guide::row,
};

}  // namespace

}  // namespace ringup::formats

namespace ringup {

// The one way to reach the table from other sources, as its unnamed namespace hides the array
// itself. The span points at static storage, so callers may keep it, and the references taken from
// it, for the whole run.
std::span<const std::reference_wrapper<const DirFormat>> dir_formats() { return formats::table; }

}  // namespace ringup
