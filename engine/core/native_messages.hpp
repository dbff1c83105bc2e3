#pragma once
// Native code reaches scripts through this queue: (object name, method name, one text argument). It may be
// filled from any thread; the player loop delivers it on the main thread during its next iteration.
#include <string>

namespace engine {

struct NativeMessages {
    static void Post(std::string objectName, std::string methodName, std::string argument);
    // Main thread only. Logs "SendMessage: object %s not found!\n" or
    // "SendMessage: object %s does not have receiver for function %s!\n" when it cannot deliver.
    static void Deliver();
};

}  // namespace engine

extern "C" void AmbrixSendMessage(const char* objectName, const char* methodName, const char* message);
