#pragma once
// The window-state file: one JSON object from label to record, each record
// holding the ten snapshot fields. Reading is strict and all-or-nothing;
// writing produces one exact layout. Pure functions, any thread.
//
// Written form, for one window (no newline after the last brace):
//
//   {
//     "main": {
//       "width": 2560,
//       ...
//       "fullscreen": false
//     }
//   }
//
// and "{}" when there are no records. Records appear in label order.

#include <string>
#include <string_view>

#include "services/window_state/window_snapshot.h"
#include "shell/core/result.h"

namespace zarn::services {

// The field names in file order, which is also WindowSnapshot's order.
inline constexpr std::string_view kSnapshotFieldNames[] = {
    "width", "height", "x", "y", "prev_x", "prev_y", "maximized", "visible", "decorated", "fullscreen",
};

// Accepts exactly: one object (whitespace around it allowed) whose members
// are records, each either an object with all ten fields (other keys are
// ignored) or an array of the ten values in field order. Widths and heights
// must fit 32 unsigned bits, positions 32 signed bits, flags be booleans.
// A label or a record key given twice, a missing field, a value that does
// not fit, or anything after the object rejects the whole text.
Result<SnapshotRecords> parse_state_file(std::string_view text);

// The exact bytes of the file for `records`.
std::string write_state_file(const SnapshotRecords& records);

}  // namespace zarn::services
