// The program end to end on the simulated phone and the desktop: the locale picks the language
// and a caught player's heavy feedback reaches the vibrator as the API level allows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"

namespace {

// Runs the program quietly; returns its exit status.
int run(const std::string& arguments, const std::string& environment = {}) {
    std::string command = "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE " + environment + " \"" + HATCHWAY_BINARY +
                          "\" --headless " + arguments + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgramRun : public ::testing::Test {
protected:
    // Save data at level 3, the first level with a guard: the autoplayer plays levels 1 and 2.
    void reachLevel3() { ASSERT_EQ(run("--autoplay --frames 900 --data-dir " + dir.file("data")), 0); }
    std::string caughtRun(const std::string& platform) {
        std::string log = dir.file("caught.log");
        EXPECT_EQ(run("--frames 500 --input " + std::string(HATCHWAY_ASSET_DIR) + "/input/caught.txt --data-dir " +
                      dir.file("data") + " --platform " + platform + " --log-file " + log),
                  0);
        return readAll(log);
    }
    TempDir dir;
};

TEST_F(ProgramRun, ACaughtPlayerAtApi26FeelsAHeavyOneShotInSpanish) {
    reachLevel3();
    std::string log = caughtRun("android:26:es-ES");
    EXPECT_NE(log.find("[Localization::languageCountryCode] Code: es-ES"), std::string::npos);
    EXPECT_NE(log.find("[AndroidVibrationEngine::createPredefined] API 29 Not Supported! Current API Level: 26"),
              std::string::npos);
    EXPECT_NE(log.find(".vibrate(VibrationEffect.createOneShot(20, 250))"), std::string::npos) << log;
}

TEST_F(ProgramRun, ACaughtPlayerAtApi30FeelsThePredefinedHeavyClick) {
    reachLevel3();
    std::string log = caughtRun("android:30:ja-JP");
    EXPECT_NE(log.find("Code: ja-JP"), std::string::npos);
    EXPECT_NE(log.find(".vibrate(VibrationEffect.createPredefined(5))"), std::string::npos) << log;
    EXPECT_EQ(log.find("Not Supported!"), std::string::npos);
}

TEST_F(ProgramRun, TheDesktopFollowsLang) {
    for (const char* lang : {"fr_FR.UTF-8", "es_ES.UTF-8"}) {
        std::string log = dir.file("desktop.log");
        ASSERT_EQ(run("--frames 5 --data-dir " + dir.file("d") + " --log-file " + log, std::string("LANG=") + lang), 0);
        std::string expected =
            std::string("Code: ") + std::string(lang).substr(0, 2) + "-" + std::string(lang).substr(3, 2);
        EXPECT_NE(readAll(log).find(expected), std::string::npos) << lang;
        EXPECT_EQ(readAll(log).find("[JavaBridge]"), std::string::npos);
    }
}

}  // namespace
