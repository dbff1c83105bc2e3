/*
 * Carries an achievement report from a C call to the social service, provided the player is signed
 * in, and logs the outcome when the service answers.
 */
#include "plugins/native/gc_native.h"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/kits/social.hpp"

namespace {

// One report; no state is kept between calls.
struct GCNative {
    void ReportAchievement(const std::string& identifier, float percent) {
        if (!engine::Social::localUser().authenticated) {
            engine::Debug::Log("Please Authenticate before Reporting Achievement");
            return;
        }
        engine::Debug::Log("Creating Achievement: " + identifier);
        // A null identifier arrives here as an empty one, so both end after the log line without
        // reaching the service.
        if (identifier.empty()) return;
        // The callback captures nothing, because the temporary GCNative may be gone before it
        // runs.
        engine::Social::ReportProgressWithError(identifier, double(percent), [](const std::string& error) {
            if (error.empty())
                engine::Debug::Log("Achievement Succesfully Reported.");
            else
                engine::Debug::Log("Achievement Submission Failed with Error:" + error);
        });
    }
};

}  // namespace

extern "C" void GCNativeReportAchievement(const char* identifier, float percent) {
    GCNative().ReportAchievement(identifier ? identifier : "", percent);
}
