/*
 * Reads a netlist file, picks the KiCad or PADS parser from the first non-blank character, and
 * then checks the result. The checks reject duplicate references, nodes naming parts the netlist
 * lacks and pins placed on two nets, and record single-pin nets as notes; the first error found
 * stops the check.
 */
#include "design/netlist.h"

#include <unordered_map>

#include "design/design_file.h"

namespace tf {

Message CheckNetlist(Netlist& n) {
  const std::string& f = n.file;
  std::unordered_map<std::string, const NetlistPart*> parts;
  for (const NetlistPart& p : n.parts) {
    // The first duplicate reference stops the check with that part's line.
    if (!parts.emplace(p.reference, &p).second)
      return {"NetlistDuplicateReference", {f, std::to_string(p.line), p.reference}};
  }
  // The 0x1f separator keeps "R1" pin "12" apart from "R11" pin "2".
  std::unordered_map<std::string, const NetlistNet*> pinNet;  // "R1\x1f" "2" -> net
  for (const NetlistNet& net : n.nets) {
    for (const NetlistNode& node : net.nodes) {
      if (!parts.count(node.reference))
        return {"NetlistUnknownPart", {f, std::to_string(node.line), net.name, node.reference}};
      auto [it, added] = pinNet.emplace(node.reference + '\x1f' + node.pin, &net);
      // A pin repeated within one net passes; the same pin in a second net is an error naming both
      // nets.
      if (!added && it->second != &net)
        return {"NetlistPinTwice",
                {f, std::to_string(node.line), node.reference + "." + node.pin, it->second->name, net.name}};
    }
    if (net.nodes.size() == 1) n.notes.push_back({"NetlistSinglePin", {f, std::to_string(net.line), net.name}});
  }
  return {};
}

NetlistResult ParseNetlist(const std::string& text, const std::string& path) {
  // Whitespace and the bytes of a UTF-8 byte order mark are skipped before the format character is
  // read.
  size_t i = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  NetlistResult res;
  if (i != std::string::npos && text[i] == '(') res = ParseKicadNetlist(text, path);
  else if (i != std::string::npos && text[i] == '*') res = ParsePadsNetlist(text, path);
  else {
    int line = 1;
    for (size_t k = 0; i != std::string::npos && k < i; ++k) line += text[k] == '\n';
    res.error = {"NetlistUnknownFormat", {path, std::to_string(line)}};
    return res;
  }
  if (!res.ok) return res;
  res.netlist.file = path;
  if (Message m = CheckNetlist(res.netlist); !m.empty()) {
    res.ok = false;
    res.error = m;
  }
  return res;
}

NetlistResult ReadNetlist(const std::string& path) {
  std::string text;
  if (Message m = ReadDesignFile(path, text); !m.empty()) {
    NetlistResult res;
    res.error = m;
    return res;
  }
  return ParseNetlist(text, path);
}

}  // namespace tf
