#pragma once
// The one catalogue of the program's texts, three languages side by side, keyed by id.
// The core hands ids and arguments to its callers; the GUI and the command-line tool render them.
#include <string>
#include <string_view>
#include <vector>

namespace tf {

enum Language { kLangZh = 0, kLangEn = 1, kLangFr = 2 };

struct MessageText {
  const char* id;
  const char* zh;
  const char* en;
  const char* fr;
};

// A message to show: its id and the arguments that replace %1, %2, ... in the text.
struct Message {
  std::string id;
  std::vector<std::string> args;
  bool empty() const { return id.empty(); }
};

// The text of `id` in `lang` with %1..%9 replaced; an unknown id gives the id itself.
std::string Tr(std::string_view id, int lang, const std::vector<std::string>& args = {});
inline std::string Tr(const Message& m, int lang) { return Tr(m.id, lang, m.args); }
bool HasText(std::string_view id);

}  // namespace tf
