// The strict reader of the window-state file. It walks the text once with
// the JSON library's event (SAX) interface instead of building a document,
// because a document silently keeps only the last of two equal keys, and a
// key given twice must reject the file.

#include <cstdint>
#include <exception>
#include <limits>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "services/window_state/file/state_file_format.h"

namespace zarn::services {
namespace {

constexpr std::size_t kFieldCount = std::size(kSnapshotFieldNames);
// The index found here selects the case in assign() and the bit in fields_seen_, so reordering
// kSnapshotFieldNames means changing both switch and pointer tables there. An unknown key gives
// -1.
int field_index(std::string_view key) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (kSnapshotFieldNames[i] == key) return static_cast<int>(i);
    }
    return -1;
}

// One JSON scalar as the event interface reports it.
struct Scalar {
    // Other stands for floats and strings, which no field accepts; a width written as 800.0 is
    // therefore refused even though its value is whole.
    enum class Kind { Null, Boolean, Unsigned, Negative, Other } kind = Kind::Null;
    bool boolean = false;
    std::uint64_t unsigned_value = 0;
    std::int64_t signed_value = 0;
};

// A state machine driven by the parser's events. where_ says what may come next, and a callback
// that returns false stops the parse. For {"main": [...]} it goes Start, Labels, Record,
// ArrayValues, back to Labels at the closing bracket, then Done. A record enters records_ only at
// its end, once it is known to be complete.
class RecordsHandler {
public:
    using json = nlohmann::json;

    bool null() { return on_scalar({}); }
    bool boolean(bool value) { return on_scalar({Scalar::Kind::Boolean, value, 0, 0}); }
    bool number_unsigned(json::number_unsigned_t value) { return on_scalar({Scalar::Kind::Unsigned, false, value, 0}); }
    bool number_integer(json::number_integer_t value) {
        // The parser reports non-negative integers as unsigned; keep both
        // kinds apart by sign all the same.
        if (value >= 0) return number_unsigned(static_cast<std::uint64_t>(value));
        return on_scalar({Scalar::Kind::Negative, false, 0, value});
    }
    bool number_float(json::number_float_t /*value*/, const json::string_t& /*text*/) {
        return on_scalar({Scalar::Kind::Other, false, 0, 0});
    }
    bool string(json::string_t& /*value*/) { return on_scalar({Scalar::Kind::Other, false, 0, 0}); }
    bool binary(json::binary_t& /*value*/) { return fail("binary values are not JSON text"); }

    bool start_object(std::size_t /*size*/) { return on_container_start(true); }
    bool start_array(std::size_t /*size*/) { return on_container_start(false); }
    bool end_object() { return on_container_end(true); }
    bool end_array() { return on_container_end(false); }

    bool key(json::string_t& key) {
        // Keys inside an ignored value are not checked for repeats; only labels and a record's own
        // keys are.
        if (skip_depth_ > 0) return true;
        if (where_ == Where::Labels) {
            // records_ is enough for this test, because the previous record has been stored by the
            // time another label can arrive.
            if (records_.contains(key)) return fail("label \"" + key + "\" is given twice");
            label_ = key;
            where_ = Where::Record;
            return true;
        }
        // Where::RecordKeys: the only other place a key can appear.
        if (!record_keys_.insert(key).second) return fail(in_record() + "key \"" + key + "\" is given twice");
        field_ = field_index(key);
        // field_ is -1 at this point, but skip_next_ swallows the coming value before anything
        // uses field_. where_ stays at RecordKeys, ready for the next key.
        if (field_ < 0) skip_next_ = true;  // other keys are read past and ignored
        else where_ = Where::FieldValue;
        return true;
    }

    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const nlohmann::detail::exception& error) {
        return fail(error.what());
    }

    SnapshotRecords take_records() { return std::move(records_); }
    const std::string& error() const { return error_; }

private:
    enum class Where { Start, Labels, Record, RecordKeys, FieldValue, ArrayValues, Done };

    // The first message is kept, and the returned false is what every caller passes on to stop the
    // parser.
    bool fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    std::string in_record() const { return "record \"" + label_ + "\": "; }

    bool on_container_start(bool is_object) {
        // Once the ignored value turns out to be a container, the depth takes over from the flag.
        // For an ignored "extra": {"a": [1]} the depth goes 1, 2, 1, 0, and normal reading resumes
        // after the outer brace.
        if (skip_depth_ > 0 || skip_next_) {
            skip_next_ = false;
            ++skip_depth_;
            return true;
        }
        if (where_ == Where::Start && is_object) {
            where_ = Where::Labels;
            return true;
        }
        if (where_ == Where::Record) {
            // Start from a fresh snapshot so that nothing carries over from the record before.
            snapshot_ = {};
            if (is_object) {
                where_ = Where::RecordKeys;
                fields_seen_ = 0;
                record_keys_.clear();
            } else {
                where_ = Where::ArrayValues;
                field_ = 0;
            }
            return true;
        }
        if (where_ == Where::Start) return fail("the file is not a JSON object");
        // What remains is a container where a field's plain value belongs, either after a known
        // key or inside an array record.
        return fail(in_record() + value_place() + " is " + (is_object ? "an object" : "an array"));
    }

    bool on_container_end(bool is_object) {
        if (skip_depth_ > 0) {
            --skip_depth_;
            return true;
        }
        // Between records the only container still open is the outer object, so this end closes
        // the file's object.
        if (where_ == Where::Labels) {
            where_ = Where::Done;
            return true;
        }
        // An object may give its fields in any order, so each one's bit is checked; an array is
        // positional, so the number of values read is enough.
        if (is_object) {
            for (std::size_t i = 0; i < kFieldCount; ++i) {
                if ((fields_seen_ & (1U << i)) == 0)
                    return fail(in_record() + "missing field \"" + std::string(kSnapshotFieldNames[i]) + "\"");
            }
        } else if (static_cast<std::size_t>(field_) != kFieldCount) {
            return fail(in_record() + std::to_string(field_) + " values where " + std::to_string(kFieldCount) +
                        " are needed");
        }
        // The insertion cannot meet an existing label, as key() has already refused repeats.
        // label_ is left moved-from, and the next key assigns it anew before it is read.
        records_.emplace(std::move(label_), snapshot_);
        where_ = Where::Labels;
        return true;
    }

    bool on_scalar(const Scalar& value) {
        if (skip_depth_ > 0) return true;
        if (skip_next_) {
            skip_next_ = false;
            return true;
        }
        switch (where_) {
            case Where::FieldValue:
                // The state goes back to expecting a key whatever the value is; the field's bit is
                // set only after assign() has accepted it.
                where_ = Where::RecordKeys;
                if (!assign(value)) return false;
                fields_seen_ |= 1U << field_;
                return true;
            case Where::ArrayValues:
                // field_ counts the values stored so far, so an eleventh value arrives with field_
                // at 10 and is refused here.
                if (static_cast<std::size_t>(field_) >= kFieldCount)
                    return fail(in_record() + "more than " + std::to_string(kFieldCount) + " values");
                if (!assign(value)) return false;
                ++field_;
                return true;
            case Where::Record: return fail(in_record() + "not an object or an array");
            // Reached when the whole text is a single scalar, such as 5.
            default: return fail("the file is not a JSON object");
        }
    }

    std::string value_place() const {
        const auto index = static_cast<std::size_t>(field_);
        // An array can run past the last field name; with field_ at 10 the message says "value
        // 11".
        if (index >= kFieldCount) return "value " + std::to_string(index + 1);
        return "field \"" + std::string(kSnapshotFieldNames[index]) + "\"";
    }

    bool assign(const Scalar& value) {
        using Kind = Scalar::Kind;
        constexpr auto kInt32Max = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
        constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
        // The cast turns a negative field_ into a huge number, so this one test keeps the pointer
        // tables below within bounds at both ends.
        if (static_cast<std::size_t>(field_) >= kFieldCount) return fail(in_record() + "too many values");
        WindowSnapshot& s = snapshot_;
        switch (field_) {
            case 0:
            case 1: {
                // A negative number has its own kind and fails the first test; 4294967295 passes
                // and 4294967296 fails the second.
                if (value.kind != Kind::Unsigned || value.unsigned_value > std::numeric_limits<std::uint32_t>::max())
                    return fail(in_record() + value_place() + " is not an integer from 0 to 4294967295");
                (field_ == 0 ? s.width : s.height) = static_cast<std::uint32_t>(value.unsigned_value);
                return true;
            }
            case 2:
            case 3:
            case 4:
            case 5: {
                std::int32_t position = 0;
                // The two signs are stored in different members, so each is compared with its own
                // limit: 2147483647 and -2147483648 are accepted, 2147483648 and -2147483649 are
                // not.
                if (value.kind == Kind::Unsigned && value.unsigned_value <= kInt32Max)
                    position = static_cast<std::int32_t>(value.unsigned_value);
                else if (value.kind == Kind::Negative && value.signed_value >= kInt32Min)
                    position = static_cast<std::int32_t>(value.signed_value);
                else return fail(in_record() + value_place() + " is not a signed 32-bit integer");
                // Fields 2 to 5 map to entries 0 to 3, so field 4 writes prev_x. The flags below
                // do the same from field 6.
                std::int32_t* positions[] = {&s.x, &s.y, &s.prev_x, &s.prev_y};
                *positions[field_ - 2] = position;
                return true;
            }
            default: {
                if (value.kind != Kind::Boolean) return fail(in_record() + value_place() + " is not true or false");
                bool* flags[] = {&s.maximized, &s.visible, &s.decorated, &s.fullscreen};
                *flags[field_ - 6] = value.boolean;
                return true;
            }
        }
    }

    Where where_ = Where::Start;
    bool skip_next_ = false;  // the next value belongs to an ignored key
    int skip_depth_ = 0;      // open containers inside an ignored value
    SnapshotRecords records_;
    std::string label_;
    WindowSnapshot snapshot_;
    // Holds ignored keys as well, so an unknown key given twice also rejects the file.
    std::set<std::string, std::less<>> record_keys_;
    // Bit i is set once field i is stored; used for object records only.
    unsigned fields_seen_ = 0;
    int field_ = 0;  // the field the next value fills
    std::string error_;
};

}  // namespace

Result<SnapshotRecords> parse_state_file(std::string_view text) {
    // The JSON library takes a NUL byte for the end of the input, which
    // would let anything after one pass. NUL is never valid in JSON text.
    if (text.find('\0') != std::string_view::npos) return make_error("the file contains a NUL byte");
    RecordsHandler handler;
    bool parsed = false;
    // Syntax errors come back through parse_error(); the catch turns anything thrown during the
    // parse, such as a failed allocation, into an ordinary error result.
    try {
        // Strict: only whitespace may follow the object.
        parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &handler, nlohmann::json::input_format_t::json,
                                           /*strict=*/true);
    } catch (const std::exception& error) {
        return make_error(error.what());
    }
    // Records read before the failure are dropped with the handler, so a caller gets the whole
    // file or none of it.
    if (!parsed) return make_error(handler.error().empty() ? "the file is not a JSON object" : handler.error());
    return handler.take_records();
}

}  // namespace zarn::services
