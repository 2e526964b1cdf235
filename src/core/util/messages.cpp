/*
 * Looks up message texts by id in a table joined from per-module include files and fills in
 * %1..%9. The index is built once on first use; an id listed twice keeps its first entry, since
 * emplace does not replace an existing key.
 */
#include "util/messages.h"

#include <unordered_map>

namespace tf {

// Each module keeps its texts in its own table file; they are joined here.
static const MessageText kTexts[] = {
#include "util/messages_model.inc"
#include "util/messages_files.inc"
#include "util/messages_text.inc"
#include "util/messages_connect.inc"
#include "util/messages_output.inc"
#include "util/messages_output_dialogs.inc"
#include "util/messages_milling.inc"
#include "util/messages_gcode.inc"
#include "util/messages_import.inc"
#include "util/messages_edit.inc"
#include "util/messages_app.inc"
#include "util/messages_engines.inc"
#include "util/messages_options.inc"
#include "util/messages_image.inc"
#include "util/messages_emf.inc"
#include "util/messages_print.inc"
#include "util/messages_photo.inc"
#include "util/messages_design.inc"
    {nullptr, nullptr, nullptr, nullptr}};

static const std::unordered_map<std::string_view, const MessageText*>& Index() {
  // Initialised once on the first call; the map is allocated with new and never deleted.
  static const auto* index = [] {
    auto* m = new std::unordered_map<std::string_view, const MessageText*>();
    // The closing all-null row carries no id and is skipped.
    for (const MessageText& t : kTexts)
      if (t.id) m->emplace(t.id, &t);
    return m;
  }();
  return *index;
}

bool HasText(std::string_view id) { return Index().count(id) != 0; }

std::string Tr(std::string_view id, int lang, const std::vector<std::string>& args) {
  auto it = Index().find(id);
  // The id itself is returned as the text, so a missing entry still shows something.
  if (it == Index().end()) return std::string(id);
  const MessageText& t = *it->second;
  const char* s = lang == kLangZh ? t.zh : lang == kLangFr ? t.fr : t.en;
  // A missing translation falls back to English.
  if (!s) s = t.en;
  std::string out;
  for (const char* p = s; *p; ++p) {
    // Only one digit is read, so "%12" is argument 1 followed by "2"; "%0" is copied as it stands,
    // and a number past the given arguments produces nothing.
    if (*p == '%' && p[1] >= '1' && p[1] <= '9') {
      size_t k = size_t(p[1] - '1');
      if (k < args.size()) out += args[k];
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace tf
