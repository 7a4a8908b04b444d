// The game's start scene in-process, as `hatchway --headless --audio-out` runs it: a fixed 1/60 s
// clock, saves in a fresh temporary data directory, the mix rendered by OpenAL Soft's loopback
// device, and the peak of every frame's block kept (frame n's block is peaks()[n - 1]). Records
// the frames of "LEVEL_LOADED" and "LEVEL_COMPLETED".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "core/Event.h"
#include "host/scene/World.h"

namespace testing_support {

class SoundSession {
public:
    struct Options {
        bool autoplay = false;
        bool soundSaved = true;   // the `sound` switch of the saved player data
        std::string inputScript;  // scripted input text, empty for none

        static Options autoplaying(bool soundSaved = true) {
            Options o;
            o.autoplay = true;
            o.soundSaved = soundSaved;
            return o;
        }
        static Options scripted(std::string script, bool soundSaved = true) {
            Options o;
            o.inputScript = std::move(script);
            o.soundSaved = soundSaved;
            return o;
        }
    };
    explicit SoundSession(Options options);
    ~SoundSession();
    SoundSession(const SoundSession&) = delete;
    SoundSession& operator=(const SoundSession&) = delete;

    // False (with the reason in error()) when the loopback device or the start scene is missing.
    bool ok() const { return _error.empty(); }
    const std::string& error() const { return _error; }

    host::World& world() { return *_world; }
    const LogCapture& log() const { return _log; }
    int frame() const { return _world->time().frameCount; }
    void frames(int n);
    // The loudest sample (of both channels) of frames [first, last], 1-based, both included.
    int peak(int first, int last) const;
    const std::vector<int>& peaks() const { return _peaks; }
    const std::vector<int>& loadedFrames() const { return _loadedFrames; }
    const std::vector<int>& completedFrames() const { return _completedFrames; }
    // The text of the player data's save file ("" when not written).
    std::string savedDataText() const;
    const std::string& dataDir() const { return _dataDir.path(); }

private:
    void onLoaded(host::Object* sender, Vantor::Event<host::Object*>& e);
    void onCompleted(host::Object* sender, Vantor::Event<host::Object*>& e);

    TempDir _dataDir;
    LogCapture _log;
    std::unique_ptr<host::World> _world;
    std::string _error;
    std::vector<int> _peaks;
    std::vector<int> _loadedFrames;
    std::vector<int> _completedFrames;
};

}  // namespace testing_support
