// The PADS-PCB ASCII netlist: *PADS-PCB*, then *PART* lines "REF PARTTYPE[@DECAL]", then *NET*
// with "*SIGNAL* NAME" lines each followed by "REF.PIN" nodes, to *END*. Keywords ignore case and
// may lack their closing asterisk; any other keyword line ends the netlist.
#include <cctype>
#include <sstream>

#include "design/netlist.h"

namespace tf {

namespace {

// Strips every asterisk and upper-cases the rest, so *part*, *PART and PART* all give PART.
std::string Keyword(const std::string& word) {
  std::string k;
  for (char c : word)
    if (c != '*') k += char(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

}  // namespace

NetlistResult ParsePadsNetlist(const std::string& text, const std::string& path) {
  NetlistResult res;
  Netlist& n = res.netlist;
  // kStart holds until a *PART* or *NET* keyword; kEnd, set by any unknown keyword such as *END*,
  // stops the loop.
  enum { kStart, kParts, kNets, kEnd } section = kStart;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool header = false;
  auto bad = [&](const std::string& what) {
    res.error = {"NetlistBadEntry", {path, std::to_string(lineNo), what}};
    return res;
  };
  while (section != kEnd && std::getline(in, line)) {
    ++lineNo;
    // Drops a trailing carriage return, so files with CRLF line ends parse the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string first;
    // Blank lines and lines of only whitespace are skipped.
    if (!(words >> first)) continue;
    // A leading asterisk makes the line a keyword. The header is accepted wherever it comes before
    // the first data line, and *SIGNAL* is valid only inside *NET*, where its next word is the net
    // name.
    if (first[0] == '*') {
      std::string k = Keyword(first);
      if (k == "PADS-PCB" || k == "PADS-PCB-NETLIST") {
        header = true;
      } else if (k == "PART") {
        section = kParts;
      } else if (k == "NET") {
        section = kNets;
      } else if (k == "SIGNAL") {
        if (section != kNets) return bad(line);
        NetlistNet net;
        if (!(words >> net.name)) return bad(line);
        net.line = lineNo;
        n.nets.push_back(std::move(net));
      } else if (k == "REMARK") {
        continue;
      } else {
        section = kEnd;
      }
      continue;
    }
    // A data line before any header means the text is not a PADS netlist.
    if (!header) {
      res.error = {"NetlistUnknownFormat", {path, std::to_string(lineNo)}};
      return res;
    }
    if (section == kParts) {
      NetlistPart p;
      p.reference = first;
      p.line = lineNo;
      std::string type, extra;
      // A part line needs exactly two words, the reference and the type.
      if (!(words >> type) || (words >> extra)) return bad(line);
      // Example: R1 10K@R0805 gives value 10K and footprint R0805. Without an @, the whole type
      // serves as both value and footprint. A trailing @ leaves the footprint empty and is
      // rejected.
      size_t at = type.find('@');
      p.value = type.substr(0, at);
      p.footprint = at == std::string::npos ? type : type.substr(at + 1);
      if (p.footprint.empty()) return bad(line);
      n.parts.push_back(std::move(p));
    } else if (section == kNets) {
      // A node line before any *SIGNAL* has no net to join.
      if (n.nets.empty()) return bad(line);
      std::string node = first;
      do {
        // Nodes split at the last dot, so U1.A.3 gives reference U1.A and pin 3. A missing,
        // leading or trailing dot is an error naming that node.
        size_t dot = node.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == node.size()) return bad(node);
        n.nets.back().nodes.push_back({node.substr(0, dot), node.substr(dot + 1), lineNo});
      } while (words >> node);
    } else {
      // A data line after the header but before *PART* or *NET* belongs to no section.
      return bad(line);
    }
  }
  if (!header) {
    res.error = {"NetlistUnknownFormat", {path, "1"}};
    return res;
  }
  res.ok = true;
  return res;
}

}  // namespace tf
