/*
 * Renders a NetlistReport in two forms. The text form lists the translated changes first, then the
 * notes, then an unchanged line when nothing changed, and closes with a summary of the counts. The
 * JSON form is an ordered object with the changed flag, every count and both message lists; each
 * message carries its id, its arguments and its translated text.
 */
#include <nlohmann/json.hpp>

#include "design/netlist_import.h"

namespace tf {

namespace {

// The argument order fixes the NetlistSummary text: added, removed, kept, values, footprints,
// bands, nets. pinNets and shorts appear only in the JSON.
Message Summary(const NetlistReport& r) {
  return {"NetlistSummary",
          {std::to_string(r.added), std::to_string(r.removed), std::to_string(r.kept), std::to_string(r.values),
           std::to_string(r.footprints), std::to_string(r.bands), std::to_string(r.nets)}};
}

}  // namespace

std::string NetlistReportText(const NetlistReport& r, int lang) {
  std::string out;
  for (const Message& m : r.changes) out += Tr(m, lang) + "\n";
  for (const Message& m : r.notes) out += Tr(m, lang) + "\n";
  if (!r.changed) out += Tr(Message{"NetlistUnchanged", {}}, lang) + "\n";
  out += Tr(Summary(r), lang) + "\n";
  return out;
}

std::string NetlistReportJson(const NetlistReport& r, int lang) {
  using Json = nlohmann::ordered_json;
  auto list = [lang](const std::vector<Message>& ms) {
    Json a = Json::array();
    for (const Message& m : ms) a.push_back({{"id", m.id}, {"args", m.args}, {"text", Tr(m, lang)}});
    return a;
  };
  Json j;
  j["changed"] = r.changed;
  j["added"] = r.added;
  j["removed"] = r.removed;
  j["kept"] = r.kept;
  j["values"] = r.values;
  j["footprints"] = r.footprints;
  j["pinNets"] = r.pinNets;
  j["shorts"] = r.shorts;
  j["bands"] = r.bands;
  j["nets"] = r.nets;
  j["changes"] = list(r.changes);
  j["notes"] = list(r.notes);
  // Two-space indent; bytes that are not valid UTF-8 are replaced instead of making dump throw.
  return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace tf
