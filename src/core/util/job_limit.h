#pragma once
// Jobs that run out of memory or outgrow one of their limits stop with a message instead of
// aborting the program. Deep inside a job a limit throws JobLimitExceeded; the command that started
// the job catches it (and std::bad_alloc) and shows CurrentJobFailure() instead.
#include <exception>
#include <utility>

#include "util/messages.h"

namespace tf {

struct JobLimitExceeded : std::exception {
  explicit JobLimitExceeded(Message m) : message(std::move(m)) {}
  const char* what() const noexcept override { return "job limit exceeded"; }
  Message message;
};

// The message for the exception being handled; call it only inside a catch block.
Message CurrentJobFailure();

}  // namespace tf
