#pragma once
// The JSON form of projects and macros (dump and build). Keys are the field names of the object
// and board records; the schema is stable because scripts and tests rely on it.
#include <string>

#include "files/macro_file.h"
#include "model/projekt.h"
#include "util/messages.h"

namespace tf {

// `format` is the version of the file the project was read from.
std::string ProjectToJson(const TProjekt& p, int format);
std::string MacroToJson(const MacroContent& m);

struct JsonBuildResult {
  bool ok = false;
  bool isMacro = false;  // the document has "objects" at the top instead of "boards"
  Message error;
};

// Builds a project or a macro from JSON. Missing fields take the defaults of a new object or
// board; a wrong type, a position outside the list or a character outside Windows-1252 is an
// error. `project` is replaced (and shows its "shown" board) only for a project document,
// `macro` only for a macro document.
JsonBuildResult BuildFromJson(const std::string& text, TProjekt& project, MacroContent& macro);

}  // namespace tf
