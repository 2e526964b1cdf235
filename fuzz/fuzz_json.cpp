// JSON build: any text gives an error or a project (or macro) whose dump builds again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/json_project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  tf::TProjekt p;
  tf::MacroContent m;
  tf::JsonBuildResult res = tf::BuildFromJson(text, p, m);
  if (!res.ok) return 0;
  std::string dump = res.isMacro ? tf::MacroToJson(m) : tf::ProjectToJson(p, 5);
  tf::TProjekt p2;
  tf::MacroContent m2;
  if (!tf::BuildFromJson(dump, p2, m2).ok) __builtin_trap();
  return 0;
}
