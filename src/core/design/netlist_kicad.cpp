// KiCad's netlist: (export (components (comp (ref ..) (value ..) (footprint ..) (fields ..)
// (property ..))) (nets (net (code ..) (name ..) (node (ref ..) (pin ..)))))
#include "design/netlist.h"
#include "design/sexpr.h"

namespace tf {

namespace {

// Fields of KiCad 5/6 (fields (field (name "MPN") "x")) and 7/8 (property (name "MPN") (value "x")).
void Fields(const SNode& comp, NetlistPart& part) {
  // The standard fields repeat what the component itself holds.
  auto add = [&](const std::string& name, const std::string& value) {
    // Empty names, the standard fields and names already taken are skipped, so the first
    // occurrence of a name wins: a field from the fields list beats a property of the same name,
    // since properties are read afterwards.
    if (name.empty() || name == "Reference" || name == "Value" || name == "Footprint" || name == "Datasheet") return;
    for (const auto& [k, v] : part.fields)
      if (k == name) return;
    part.fields.emplace_back(name, value);
  };
  if (const SNode* fields = comp.Find("fields"))
    for (const SNode* f : fields->FindAll("field")) {
      std::string value;
      // The value is the last bare atom after the head, so the (name ..) sublist is passed over;
      // with no such atom the field gets an empty value.
      for (size_t i = 1; i < f->items.size(); ++i)
        if (!f->items[i].list) value = f->items[i].atom;
      add(f->Value("name"), value);
    }
  for (const SNode* p : comp.FindAll("property")) add(p->Value("name"), p->Value("value"));
}

}  // namespace

NetlistResult ParseKicadNetlist(const std::string& text, const std::string& path) {
  NetlistResult res;
  SexprResult s = ParseSexpr(text, path);
  if (!s.ok) {
    res.error = s.error;
    return res;
  }
  const SNode* root = s.root.items.empty() ? nullptr : &s.root.items[0];
  if (!root || root->Head() != "export") {
    res.error = {"NetlistUnknownFormat", {path, std::to_string(root ? root->line : 1)}};
    return res;
  }
  Netlist& n = res.netlist;
  // A missing components or nets section gives an empty list, not an error.
  if (const SNode* comps = root->Find("components"))
    for (const SNode* c : comps->FindAll("comp")) {
      NetlistPart p;
      p.reference = c->Value("ref");
      p.value = c->Value("value");
      p.footprint = c->Value("footprint");
      p.line = c->line;
      // A comp without a ref aborts the whole parse, naming the comp's line; nothing parsed so far
      // is kept as a result.
      if (p.reference.empty()) {
        res.error = {"NetlistBadEntry", {path, std::to_string(c->line), "comp"}};
        return res;
      }
      Fields(*c, p);
      n.parts.push_back(std::move(p));
    }
  if (const SNode* nets = root->Find("nets"))
    for (const SNode* e : nets->FindAll("net")) {
      NetlistNet net;
      net.name = e->Value("name");
      net.line = e->line;
      for (const SNode* node : e->FindAll("node")) {
        NetlistNode k{node->Value("ref"), node->Value("pin"), node->line};
        // A node needs both ref and pin; either one missing aborts the parse, naming the node's
        // line.
        if (k.reference.empty() || k.pin.empty()) {
          res.error = {"NetlistBadEntry", {path, std::to_string(node->line), "node"}};
          return res;
        }
        net.nodes.push_back(std::move(k));
      }
      // An unnamed net takes its name from its code, e.g. code 7 gives Net-7.
      if (net.name.empty()) net.name = "Net-" + e->Value("code");
      n.nets.push_back(std::move(net));
    }
  res.ok = true;
  return res;
}

}  // namespace tf
