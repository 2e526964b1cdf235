#pragma once
// Outcome of writing an output file: success, or the message to show (id + arguments).
#include "util/messages.h"

namespace tf {

struct ExportResult {
  bool ok = true;
  Message message;  // on failure: what went wrong; on success: what to tell the user, if anything
  static ExportResult Failure(std::string id, std::vector<std::string> args = {}) {
    return {false, Message{std::move(id), std::move(args)}};
  }
};

}  // namespace tf
