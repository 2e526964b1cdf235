// libFuzzer target for the settings (profile) parser and the readers built on it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/settings_ini.h"
#include "files/settings_lists.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tf;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  IniDocument doc = IniDocument::Parse(text);

  // Parsing what we write gives the same text again.
  const std::string once = doc.Serialize();
  Check(IniDocument::Parse(once).Serialize() == once);

  for (const char* section : {"Optionen", "Window", "L_POPUP", "LA_POPUP", "R_POPUP", "SMD_POPUP", "Sprache"}) {
    for (const auto& [key, value] : doc.SectionValues(section)) {
      (void)ParseIniInteger(value);
      (void)doc.ReadString(section, key, "");
      // The first occurrence of a key is the one every read sees.
      Check(doc.Value(section, key).has_value());
    }
  }
  for (const ValueListFormat* f : {&kTrackWidthList, &kPadSizeList, &kSmdSizeList, &kGridList}) {
    for (int32_t v : ReadValueList(doc, *f)) {
      Check(f->end == ListEnd::MissingKey ? v >= 0 : v > 0);
      (void)DecodeSizePair(v);
    }
  }

  // A write is read back exactly, whatever the text around it and whatever the value (taken from
  // the input itself), line breaks aside.
  std::string value(text.substr(0, std::min<size_t>(size, 64)));
  for (char& c : value)
    if (c == '\r' || c == '\n') c = ' ';
  doc.Set("Optionen", "Hotkeys", value);
  Check(doc.Value("optionen", "HOTKEYS") == value);
  IniDocument reparsed = IniDocument::Parse(doc.Serialize());
  Check(reparsed.Value("Optionen", "Hotkeys") == value);
  reparsed.EraseSection("optionen");
  Check(!reparsed.HasSection("Optionen"));
  return 0;
}
