#pragma once
// A netlist as schematic programs write it: parts (reference, value, footprint, fields) and nets
// (name, pins), each with the line it came from. Read from KiCad's .net files (s-expressions,
// KiCad 5 to 8) and from PADS-PCB ASCII netlists.
#include <string>
#include <utility>
#include <vector>

#include "util/messages.h"

namespace tf {

struct NetlistPart {
  std::string reference, value, footprint;
  std::vector<std::pair<std::string, std::string>> fields;
  int line = 0;
};

struct NetlistNode {
  std::string reference, pin;
  int line = 0;
};

struct NetlistNet {
  std::string name;
  std::vector<NetlistNode> nodes;
  int line = 0;
};

struct Netlist {
  std::string file;
  std::vector<NetlistPart> parts;
  std::vector<NetlistNet> nets;
  std::vector<Message> notes;  // single-pin nets and the like; the import goes on
};

struct NetlistResult {
  bool ok = false;
  Netlist netlist;
  Message error;
};

// Reads either format, told apart by the first text in the file; checks the result (below).
NetlistResult ReadNetlist(const std::string& path);
NetlistResult ParseNetlist(const std::string& text, const std::string& path);
NetlistResult ParseKicadNetlist(const std::string& text, const std::string& path);
NetlistResult ParsePadsNetlist(const std::string& text, const std::string& path);

// Duplicate references, nets naming parts the netlist lacks and pins on two nets are errors;
// nets with a single pin are noted. Empty message when the netlist is sound.
Message CheckNetlist(Netlist& netlist);

}  // namespace tf
