/*
 * Turns a record's declared fields into JSON by calling DumpRecord.
 */
#include "engine/assets/RecordValues.h"

#include "engine/assets/FieldDump.h"

namespace eng {

nlohmann::json RecordValues(const std::function<void(FieldVisitor&)>& fields) {
    return DumpRecord(fields);
}

} // namespace eng
