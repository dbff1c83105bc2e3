#pragma once
#ifdef __cplusplus
extern "C" {
#endif

// The version the build was configured with, as a malloc'ed NUL-terminated UTF-8 copy the caller frees.
char* GetBundleVersionString(void);

#ifdef __cplusplus
}
#endif
