/*
 * Fetches one locale code, named after a java.util.Locale getter: through the Java bridge where
 * the platform has one, else from the platform's own locale. The same name serves as the Java
 * method to call and as the selector in the other branch.
 */
#include "localization/LocalizationInterface.h"

#include "host/core/Log.h"
#include "host/platform/JavaBridge.h"
#include "host/platform/Platform.h"

namespace Vantor {

namespace {
// Releases a Java reference when the scope ends, also when a call throws.
struct Released {
    host::JavaBridge& java;
    host::JavaRef ref;
    ~Released() { java.release(ref); }
};
}  // namespace

std::string LocalizationInterface::_getCode(std::string_view codeName) {
    host::Log::info("Getting Language code: " + std::string(codeName));
    std::string value;
    host::Platform& platform = host::Platform::current();
    if (host::JavaBridge* java = platform.javaBridge()) {
        Released cls{*java, java->findClass("java.util.Locale")};
        // Declared after cls, so it is released before it; if getDefault throws, cls is still
        // released.
        Released locale{*java, host::javaRef(java->callStatic(cls.ref, "getDefault", "()Ljava/util/Locale;", {}))};
        value = host::javaString(java->call(locale.ref, codeName, "()Ljava/lang/String;", {}));
    } else {
        host::LocaleCode code = platform.locale();
        value = codeName == "getLanguage" ? code.language : codeName == "getCountry" ? code.country : std::string();
    }
    host::Log::info("Language code " + std::string(codeName) + ": " + value);
    return value;
}

}  // namespace Vantor
