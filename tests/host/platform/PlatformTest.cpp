// Choosing the platform from --platform, reading locales, and the desktop's locale precedence.
#include <gtest/gtest.h>

#include <map>

#include "host/context/EngineContext.h"
#include "host/platform/DesktopPlatform.h"
#include "host/platform/JavaBridge.h"
#include "host/platform/Platform.h"

namespace {

using host::LocaleCode;

struct SpecCase {
    const char* choice;
    const char* description;  // nullptr: refused
};

// The API level must be a whole number from 1 to 99 with nothing after it, and a missing locale
// becomes en-US. A locale that is given is normalised (pt_br gives pt-BR), but an empty one or one
// with an encoding suffix is refused, although parseLocale itself accepts fr_FR.UTF-8.
TEST(Platform, CreateAcceptsDesktopAndAndroidSpecsAndRefusesTheRest) {
    const SpecCase cases[] = {
        {"desktop", "desktop"},
        {"android:26", "android:26:en-US"},
        {"android:26:fr-FR", "android:26:fr-FR"},
        {"android:29:pt_br", "android:29:pt-BR"},
        {"android:19:ja", "android:19:ja"},
        {"android:1", "android:1:en-US"},
        {"android:99", "android:99:en-US"},
        {"android", nullptr},
        {"android:", nullptr},
        {"android:0", nullptr},
        {"android:100", nullptr},
        {"android:26x", nullptr},
        {"android:-3", nullptr},
        {"android:26:", nullptr},
        {"android:26:french", nullptr},
        {"android:26:fr_FR.UTF-8", nullptr},
        {"ios", nullptr},
        {"", nullptr},
    };
    for (const SpecCase& c : cases) {
        // Declared inside the loop so that a message left by one case cannot satisfy the non-empty
        // check of the next.
        std::string error;
        std::unique_ptr<host::Platform> p = host::Platform::create(c.choice, error);
        if (c.description) {
            // Must be an ASSERT, because the next line dereferences the platform.
            ASSERT_TRUE(p) << c.choice << ": " << error;
            EXPECT_EQ(p->description(), c.description) << c.choice;
        } else {
            EXPECT_FALSE(p) << c.choice << " was accepted";
            EXPECT_FALSE(error.empty()) << c.choice;
        }
    }
}

TEST(Platform, OnlyTheAndroidPlatformHasAJavaBridge) {
    std::string error;
    EXPECT_EQ(host::Platform::create("desktop", error)->javaBridge(), nullptr);
    auto android = host::Platform::create("android:26:es-ES", error);
    EXPECT_NE(android->javaBridge(), nullptr);
    EXPECT_EQ(android->locale(), (LocaleCode{"es", "ES"}));
    EXPECT_FALSE(android->rumble(1, 1, 100)) << "a phone has no gamepad";
}

// install acts on the context whose Scope is active. The inner block ends a's scope before b's
// begins, so the last check shows that the Android platform installed in a did not reach b.
TEST(Platform, EachEngineContextHasItsOwnPlatformDesktopByDefault) {
    host::EngineContext a, b;
    std::string error;
    {
        host::EngineContext::Scope scope(a);
        EXPECT_EQ(host::Platform::current().description(), "desktop");
        host::Platform::install(host::Platform::create("android:30", error));
        EXPECT_EQ(host::Platform::current().description(), "android:30:en-US");
    }
    host::EngineContext::Scope scope(b);
    EXPECT_EQ(host::Platform::current().description(), "desktop");
}

// A language has two or three letters (fr, fil) and a region two letters or three digits (BR,
// 419), so "english" and "fr_FRA" fail. Case is normalised, and anything from '.' or '@' on is
// dropped. A separator with no region after it refuses the whole text instead of yielding the bare
// language.
TEST(Locale, ParseReadsPosixAndBcp47FormsAndRefusesNonLanguages) {
    const std::pair<const char*, std::optional<LocaleCode>> cases[] = {
        {"fr_FR.UTF-8", LocaleCode{"fr", "FR"}},
        {"de_DE@euro", LocaleCode{"de", "DE"}},
        {"es-ES", LocaleCode{"es", "ES"}},
        {"pt_br", LocaleCode{"pt", "BR"}},
        {"JA", LocaleCode{"ja", ""}},
        {"es_419", LocaleCode{"es", "419"}},
        {"fil_PH", LocaleCode{"fil", "PH"}},
        {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {"english", std::nullopt},
        {"fr_", std::nullopt},
        {"fr_FRA", std::nullopt},
        {"f1_FR", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(host::parseLocale(text), expected) << text;
    // code() joins with a hyphen whichever separator was parsed, and leaves the hyphen out when
    // there is no region.
    EXPECT_EQ((LocaleCode{"fr", "FR"}).code(), "fr-FR");
    EXPECT_EQ((LocaleCode{"ja", ""}).code(), "ja");
}

struct DesktopLocaleCase {
    const char* name;
    std::map<std::string, std::string> env;
    std::vector<LocaleCode> sdl;
    LocaleCode expected;
};

// A source that is empty or names no language is passed over, not treated as an answer: with
// LC_ALL=C.UTF-8 and no SDL locales the choice falls through to LANG and gives es-ES. When every
// source is exhausted the result is en-US.
TEST(DesktopPlatform, LocaleTakesLcAllThenLcMessagesThenSdlThenLang) {
    const DesktopLocaleCase cases[] = {
        {"nothing set", {}, {}, {"en", "US"}},
        {"LANG only", {{"LANG", "fr_FR.UTF-8"}}, {}, {"fr", "FR"}},
        {"SDL before LANG", {{"LANG", "fr_FR.UTF-8"}}, {{"de", "DE"}}, {"de", "DE"}},
        {"LC_MESSAGES over SDL", {{"LC_MESSAGES", "it_IT"}, {"LANG", "fr_FR"}}, {{"fr", "FR"}}, {"it", "IT"}},
        {"LC_ALL over all", {{"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "it_IT"}}, {{"fr", "FR"}}, {"ru", "RU"}},
        {"C is no language", {{"LC_ALL", "C.UTF-8"}, {"LANG", "es_ES.UTF-8"}}, {}, {"es", "ES"}},
        {"empty is unset", {{"LC_ALL", ""}, {"LANG", "pt_BR"}}, {}, {"pt", "BR"}},
    };
    for (const DesktopLocaleCase& c : cases) {
        // Stands in for getenv, with nullptr for an unset variable, so the test neither reads nor
        // changes the real environment. The returned pointer belongs to the string in the case's
        // map and stays valid while cases lives.
        auto env = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(host::DesktopPlatform::pickLocale(env, c.sdl), c.expected) << c.name;
    }
}

TEST(DesktopPlatform, RumbleWithoutAnOpenControllerDoesNothing) {
    host::DesktopPlatform desktop;
    EXPECT_FALSE(desktop.rumble(0.5f, 0.5f, 60));
}

// Readers go by the stored type, not by the value: 26 held as 64 bits is refused by javaInt even
// though it would fit in 32. A default-constructed value holds no reference, so javaRef throws
// too.
TEST(JavaValue, ReadersRefuseAResultOfAnotherKind) {
    EXPECT_EQ(host::javaInt(host::JavaValue(std::int32_t(26))), 26);
    EXPECT_THROW(host::javaInt(host::JavaValue(std::int64_t(26))), host::JavaError);
    EXPECT_THROW(host::javaRef(host::JavaValue()), host::JavaError);
    EXPECT_EQ(host::javaValueText(host::JavaValue(std::vector<std::int64_t>{25, 125})), "[25, 125]");
}

}  // namespace
