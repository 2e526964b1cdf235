#pragma once
// Every file the program writes (layouts, Gerber, drill and plot files, job files, settings) goes
// through here: the bytes go to a temporary file in the target's folder, are flushed to disk, and
// only then replace the target. A kill, a full disk or any write error leaves the previous file as
// it was; the temporaries of earlier, killed saves of the same target are removed.
#include <string>
#include <string_view>

#include "util/messages.h"

namespace tf {

struct FileWriteResult {
  bool ok = true;
  Message error;  // "FileNotWritable" with the path the user named
};

// A target that is read-only (or a folder) is refused. A symbolic link is followed: the file it
// points to is replaced and the link stays.
FileWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);

// Whether `name` (without folder) is a temporary file of a save to the target named `target`.
bool IsTemporaryOf(std::string_view name, std::string_view target);

}  // namespace tf
