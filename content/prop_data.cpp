/*
 * Turns a level's props array into PropData entries, checking each number against its limits and
 * appending the results to the caller's list.
 */
#include "content/prop_data.h"

#include "content/json_reader.h"

namespace game {

// ReadProps casts an index in this list to PropData::Kind, so the order must match the
// enumerators.
const std::vector<std::string>& PropKindNames() {
    static const std::vector<std::string> names{"crates", "barrels", "hay", "fence"};
    return names;
}

void ReadProps(const JsonReader& level, std::vector<PropData>& out) {
    for (const JsonReader& r : level.Objects("props")) {
        PropData p;
        // Checked separately because the Choice below has a fallback, which would turn a missing
        // kind into crates.
        if (!r.Has("kind")) r.Fail("kind", "one of \"crates\", \"barrels\", \"hay\", \"fence\"");
        p.kind = static_cast<PropData::Kind>(r.Choice("kind", PropKindNames(), 0));
        p.position = r.Vector("position");
        p.yaw = r.Number("yaw", 0);
        if (p.kind == PropData::Kind::Fence) {
            p.length = r.Number("length", 8);
            if (p.length < 2 || p.length > 30) r.Fail("length", "metres from 2 to 30");
        } else {
            p.rows = r.Integer("rows", 2);
            if (p.rows < 1 || p.rows > 4) r.Fail("rows", "a whole number from 1 to 4");
        }
        p.force = r.Number("force", 0);
        if (p.force < 0 || p.force > 5) r.Fail("force", "a strength from 0 to 5");
        out.push_back(p);
    }
}

}  // namespace game
