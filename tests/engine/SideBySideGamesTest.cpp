// Two complete games in one process, each an Engine with its own context (data directory, assets,
// log, seed), playing two different levels' shipped solutions: stepped alone, interleaved frame by
// frame on one thread, and on two threads, each ends exactly as it does alone (the same log lines,
// the same save files).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "LogCapture.h"
#include "TempDir.h"
#include "host/app/Engine.h"
#include "host/content/AssetDatabase.h"
#include "persistence/DataSO.h"

namespace {

// What a run leaves behind: its log and every file of its data directory (path -> bytes).
struct Outcome {
    std::vector<std::string> log;
    std::map<std::string, std::string> files;
    int frames = 0;
};

// One game: `hatchway --headless --autoplay --seed S --data-dir D`, started at `level`, run until
// two seconds after the level's result (the next level has loaded and saved by then).
class Game {
public:
    Game(int level, std::uint64_t seed) : _level(level) {
        host::ProgramOptions o;
        o.headless = true;
        o.autoplay = true;
        o.dataDir = _dir.path();
        o.seed = seed;
        o.seedSet = true;
        _engine = std::make_unique<host::Engine>(o);
        host::EngineContext::Scope scope(_engine->context());
        _log = std::make_unique<testing_support::LogCapture>();
        _started = _engine->start();
        // The database has read the (absent) saves; the game manager reads the number in its first frame.
        if (auto* data = host::AssetDatabase::load<DataSO>("data/DataSO.json")) data->level = level;
    }
    ~Game() {
        _log.reset();  // its sink lives in the engine's context
        _engine.reset();
    }

    bool started() const { return _started; }
    // One frame; false once the run is over.
    bool step() {
        if (done()) return false;
        if (!_engine->step()) _over = true;
        if (_afterResult < 0 && (hasResult("completed") || hasResult("failed"))) _afterResult = 0;
        if (_afterResult >= 0) ++_afterResult;
        if (++_frames > kMaxFrames) _over = true;
        return !done();
    }
    bool done() const { return _over || _afterResult >= kFramesAfterResult; }
    void runToEnd() {
        while (step()) {
        }
    }

    Outcome finish() {
        Outcome out;
        out.frames = _frames;
        _engine->finish();
        for (const host::LogLine& l : _log->lines())
            out.log.push_back(fmt::format("[{}] {}", host::logLevelName(l.level), l.text));
        for (const auto& e : std::filesystem::recursive_directory_iterator(_dir.path())) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            out.files[std::filesystem::relative(e.path(), _dir.path()).string()] = bytes.str();
        }
        return out;
    }

private:
    static constexpr int kMaxFrames = 60 * 40;
    static constexpr int kFramesAfterResult = 120;

    bool hasResult(const char* result) const { return _log->has(fmt::format("Level {}: {}", _level, result)); }

    int _level;
    TempDir _dir;
    std::unique_ptr<host::Engine> _engine;
    std::unique_ptr<testing_support::LogCapture> _log;
    bool _started = false;
    bool _over = false;
    int _frames = 0;
    int _afterResult = -1;
};

struct Player {
    int level;
    std::uint64_t seed;
};
constexpr Player kFirst{1, 11};
constexpr Player kSecond{2, 22};

Outcome playAlone(Player p) {
    Game game(p.level, p.seed);
    EXPECT_TRUE(game.started());
    game.runToEnd();
    return game.finish();
}

void expectSame(const Outcome& alone, const Outcome& together, const char* which) {
    EXPECT_EQ(together.frames, alone.frames) << which;
    EXPECT_EQ(together.log, alone.log) << which;
    EXPECT_EQ(together.files, alone.files) << which;
}

class SideBySideGames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        first = new Outcome(playAlone(kFirst));
        second = new Outcome(playAlone(kSecond));
    }
    static void TearDownTestSuite() {
        delete first;
        delete second;
        first = second = nullptr;
    }
    static inline Outcome* first = nullptr;
    static inline Outcome* second = nullptr;
};

TEST_F(SideBySideGames, EachGameAloneCompletesItsLevelAndSavesTheNext) {
    for (auto [outcome, player] : {std::pair{first, kFirst}, std::pair{second, kSecond}}) {
        auto count = [&](const std::string& line) {
            return std::count(outcome->log.begin(), outcome->log.end(), line);
        };
        EXPECT_EQ(count(fmt::format("[info] Level {}: completed", player.level)), 1);
        // Each context's log holds its own game only.
        const int other = player.level == kFirst.level ? kSecond.level : kFirst.level;
        EXPECT_EQ(count(fmt::format("[info] Level {}: completed", other)), 0);
        EXPECT_FALSE(outcome->files.empty()) << "nothing saved";
        bool savedNext = false;
        for (const auto& [path, bytes] : outcome->files)
            savedNext |= bytes.find(fmt::format("\"level\":{}", player.level + 1)) != std::string::npos ||
                         bytes.find(fmt::format("\"level\": {}", player.level + 1)) != std::string::npos;
        EXPECT_TRUE(savedNext) << "no save holds level " << player.level + 1;
    }
}

TEST_F(SideBySideGames, InterleavedFrameByFrameOnOneThreadEachEndsAsAlone) {
    Game a(kFirst.level, kFirst.seed);
    Game b(kSecond.level, kSecond.seed);
    ASSERT_TRUE(a.started() && b.started());
    while (!a.done() || !b.done()) {
        a.step();
        b.step();
    }
    const Outcome outB = b.finish();
    const Outcome outA = a.finish();
    expectSame(*first, outA, "first game");
    expectSame(*second, outB, "second game");
}

TEST_F(SideBySideGames, OnTwoThreadsEachEndsAsAlone) {
    Game a(kFirst.level, kFirst.seed);
    Game b(kSecond.level, kSecond.seed);
    ASSERT_TRUE(a.started() && b.started());
    std::thread ta([&] { a.runToEnd(); });
    std::thread tb([&] { b.runToEnd(); });
    ta.join();
    tb.join();
    const Outcome outA = a.finish();
    const Outcome outB = b.finish();
    expectSame(*first, outA, "first game");
    expectSame(*second, outB, "second game");
}

}  // namespace
