#include "util/job_limit.h"

#include <new>
#include <stdexcept>

namespace tf {

Message CurrentJobFailure() {
  try {
    throw;
  } catch (const JobLimitExceeded& e) {
    return e.message;
  } catch (const std::bad_alloc&) {
    return {"Job.OutOfMemory", {}};
  } catch (const std::length_error&) {  // a container asked for more than it can ever hold
    return {"Job.OutOfMemory", {}};
  } catch (const std::exception& e) {
    return {"Job.Failed", {e.what()}};
  } catch (...) {
    return {"Job.Failed", {"?"}};
  }
}

}  // namespace tf
