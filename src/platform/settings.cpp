// SPDX-License-Identifier: MIT
#include "platform/settings.h"

#include <strings.h>

#include <cstdlib>
#include <initializer_list>

namespace settings {

bool SaysOff(const char* value) {
  // Only the whole word counts: "No" matches, "none" does not.
  for (const char* word : {"off", "0", "no", "false"})
    if (strcasecmp(value, word) == 0) return true;
  return false;
}

bool On(const char* variable) {
  const char* value = std::getenv(variable);
  // The null test must come first, as strcasecmp needs a real string; an empty value leaves the
  // setting on.
  return value == nullptr || !SaysOff(value);
}

}  // namespace settings
