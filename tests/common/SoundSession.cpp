/*
 * Runs the start scene against a loopback audio device and keeps one peak per frame. The
 * constructor prepares the process-wide state (data path, launch options, assets), then the world,
 * device, input script and scene, and stops at the first failure with _error set. Callers check
 * ok() before calling frames(), which steps the world and reads the block rendered for that step.
 * The destructor undoes the process-wide settings.
 */
#include "SoundSession.h"

#include <algorithm>
#include <cstdlib>

#include "core/Dispatcher.h"
#include "core/Events.h"
#include "host/app/ProgramOptions.h"
#include "host/audio/AudioSystem.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/files/Files.h"
#include "host/input/InputSystem.h"
#include "host/input/ScriptedInput.h"
#include "persistence/DataSO.h"
#include "persistence/SaveFile.h"

namespace testing_support {

namespace {
constexpr int kRate = 48000;
}

SoundSession::SoundSession(Options options) {
    host::Files::setPersistentDataPath(_dataDir.path());
    host::ProgramOptions launch;
    launch.headless = true;
    launch.autoplay = options.autoplay;
    launch.dataDir = _dataDir.path();
    host::setLaunchOptions(launch);
    host::AssetDatabase::unloadAll();  // assets are shared per process: start from the shipped values
    host::installContentLoader();

    if (!options.soundSaved) {
        // The save a player who switched sound off leaves behind: the shipped data, sound off.
        if (DataSO* data = host::AssetDatabase::load<DataSO>("data/DataSO.json")) {
            data->sound = false;
            host::Files::createDirectories(Vantor::SaveFile::directory());
            Vantor::SaveFile::writeText(Vantor::SaveFile::path(*data, 0), Vantor::SaveFile::textOf(*data));
        }
        // Drops the copy changed in memory, so the run has to learn from the save file that sound
        // is off.
        host::AssetDatabase::unloadAll();
    }

    _world = std::make_unique<host::World>();
    _world->setClock(std::make_unique<host::FixedStepClock>(1.0 / 60.0));
    host::InputSystem& input = host::InputSystem::install(*_world);
    auto device = host::openLoopbackAudioDevice(kRate);
    if (!device) {
        _error = "OpenAL Soft's loopback device is not available";
        return;
    }
    // The device is in place before the scene loads, so sounds started from the first frame on are
    // rendered by it.
    host::AudioSystem::of(*_world).setDevice(std::move(device));
    if (!options.inputScript.empty()) {
        host::ScriptParseResult script = host::ScriptedInput::parse(options.inputScript, "test");
        if (!script.script) {
            _error = script.error;
            return;
        }
        input.setScript(std::move(*script.script));
    }
    if (!_world->loadScene("Main")) {
        _error = "the start scene did not load";
        return;
    }
    // The dispatcher comes with the scene, so listening starts once loadScene() has returned. A
    // LEVEL_LOADED delivered during that call is not recorded.
    Vantor::Dispatcher* d = Vantor::Dispatcher::instance();
    if (!d) {
        _error = "the start scene has no dispatcher";
        return;
    }
    d->add<host::Object*>(Events::LEVEL_LOADED, Vantor::EventHandler<host::Object*>(this, &SoundSession::onLoaded));
    d->add<host::Object*>(Events::LEVEL_COMPLETED,
                          Vantor::EventHandler<host::Object*>(this, &SoundSession::onCompleted));
}

SoundSession::~SoundSession() {
    // The world goes first, while the assets it uses and the vectors its handlers write to still
    // exist.
    _world.reset();
    host::AssetDatabase::unloadAll();
    host::setLaunchOptions(host::ProgramOptions{});
    host::Files::setPersistentDataPath("");
}

void SoundSession::frames(int n) {
    host::AudioDevice& device = host::AudioSystem::of(*_world).device();
    for (int i = 0; i < n; ++i) {
        _world->step();
        std::size_t count = 0;
        // The samples belong to the step just made and are read before the next one. At 48000 Hz,
        // 1/60 s is 800 samples per channel.
        const std::int16_t* samples = device.renderedSamples(count);
        int peak = 0;
        // Widening to int lets the sample -32768 count as 32768, which 16 bits cannot hold.
        for (std::size_t k = 0; k < count; ++k) peak = std::max(peak, std::abs(int(samples[k])));
        _peaks.push_back(peak);
    }
}

int SoundSession::peak(int first, int last) const {
    int p = 0;
    // Frames outside the recorded range are skipped: peak(-5, 3) looks at frames 1 to 3. A range
    // with no recorded frame gives 0, the same as silence, so run enough frames first.
    for (int f = std::max(first, 1); f <= last && f <= int(_peaks.size()); ++f)
        p = std::max(p, _peaks[std::size_t(f - 1)]);
    return p;
}

std::string SoundSession::savedDataText() const {
    // The default-constructed object serves only to form the path of slot 0, the slot the
    // constructor writes to.
    DataSO probe;
    const std::string path = Vantor::SaveFile::path(probe, 0);
    if (!host::Files::exists(path)) return {};
    return Vantor::SaveFile::readText(path);
}

// The frame number is taken during delivery, so it can be passed to peak() as it is, provided that
// frames() makes every step.
void SoundSession::onLoaded(host::Object*, Vantor::Event<host::Object*>&) { _loadedFrames.push_back(frame()); }
void SoundSession::onCompleted(host::Object*, Vantor::Event<host::Object*>&) { _completedFrames.push_back(frame()); }

}  // namespace testing_support
