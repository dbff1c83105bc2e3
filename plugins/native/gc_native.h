#pragma once
#ifdef __cplusplus
extern "C" {
#endif

// Reports one achievement to the social service; logs what happens, returns nothing.
void GCNativeReportAchievement(const char* identifier, float percent);

#ifdef __cplusplus
}
#endif
