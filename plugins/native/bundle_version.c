/*
 * Returns the configured version as a new heap copy on each call.
 */
#include "plugins/native/bundle_version.h"

#include <string.h>

char* GetBundleVersionString(void) { return strdup(AMBRIX_VERSION); }
