// BasicAudioSO ("BasicAudioSO" data assets): a sound effect of clip variants and "batch" variants,
// with volume and pitch ranges. Each play picks the next clip (in order, or at random), sets pitch,
// loop and volume on the source it is given and starts it. Regular and batch plays share the
// pitch step. The sequence indexes and the bound source are run-time state, never saved.
#pragma once

#include <boost/describe.hpp>

#include <vector>

#include "audio/AudioSO.h"
#include "audio/IAudioInternal.h"
#include "host/audio/AudioClip.h"
#include "util/RangedFloat.h"

namespace Vantor {

class BasicAudioSO : public AudioSO, public IAudioInternal {
public:
    BasicAudioSO() = default;

    // Binds `source` and plays through the audio manager (only while sound is on). A null source
    // is refused with an error line.
    void play(host::AudioSource* source) override;
    // Through the audio manager: the bound source's play, or the asset wherever it is bound.
    void stop() override;
    void resetIndexes() override;
    // Puts the bound source at the lower pitch bound and returns its pitch (the lower bound when
    // no source is bound).
    float pitch() override;
    // Both pitch bounds become `value`; the bound source, if any, takes it at once.
    void setPitch(float value) override;
    int requiredCountForBatch() const override { return _requiredCountForBatch; }
    bool isLooped() const override { return _loop; }
    host::AudioSource* source() const override { return _source.get(); }
    void setSource(host::AudioSource* source) override { _source = source; }

    void playInternal(host::AudioSource* source) override;
    void stopInternal() override;
    void playBatchInternal(host::AudioSource* source) override;

    // Test entry points: past the audio manager and the sound switch.
    void testPlay(host::AudioSource* source);
    void testStop();
    void testBatch(host::AudioSource* source);

    std::vector<host::Ref<host::AudioClip>> _clips;
    std::vector<host::Ref<host::AudioClip>> _batch;
    int _requiredCountForBatch = 3;  // editor range 2..10
    RangedFloat _volume{1.0f, 1.0f};
    RangedFloat _batchVolume{1.0f, 1.0f};
    RangedFloat _pitch{1.0f, 1.0f};  // editor slider 0..4
    int _pitchStepCount = 10;        // at least 1; smaller counts step as 1
    bool _randomClipPlay = false;
    bool _randomPitch = false;
    bool _usePitch = false;
    bool _loop = false;

    // Run-time state (read by tests).
    int clipPlayIndex() const { return _clipPlayIndex; }
    int batchPlayIndex() const { return _batchPlayIndex; }
    int pitchStep() const { return _pitchStep; }

private:
    // Picks the next clip of `clips` (random, or cyclic with `index`); null for an empty slot.
    host::AudioClip* nextClip(const std::vector<host::Ref<host::AudioClip>>& clips, int& index) const;
    // The pitch of the next step (random or stepped), advancing the shared step.
    float nextPitch();

    int _clipPlayIndex = 0;
    int _batchPlayIndex = 0;
    int _pitchStep = 0;
    host::Ref<host::AudioSource> _source;

    BOOST_DESCRIBE_CLASS(BasicAudioSO, (),
                         (_clips, _batch, _requiredCountForBatch, _volume, _batchVolume, _pitch, _pitchStepCount,
                          _randomClipPlay, _randomPitch, _usePitch, _loop),
                         (), ())
};

}  // namespace Vantor
