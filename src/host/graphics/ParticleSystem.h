// A burst of soft round particles (the finish confetti): play() throws `_burstCount` particles out
// of the object's position, within a cone around its up axis; they fall with gravity, tint towards
// `_endTint` and die after their lifetime. Simulated in game time, in closed form from the moment
// of the burst, so a paused game freezes them and the same seed gives the same burst.
#pragma once

#include <boost/describe.hpp>

#include <cstdint>
#include <vector>

#include "host/math/Math.h"
#include "host/render/RenderFrame.h"
#include "host/scene/Behaviour.h"

namespace host {

class ParticleSystem final : public Behaviour {
public:
    // Starts a new burst (the particles of a running one are replaced).
    void play();
    // Removes every particle at once; disabling the component or its object does too.
    void stop();
    // A burst is running and one of its particles is still alive.
    bool isPlaying() const;
    // Particles alive now.
    int particleCount() const;
    // Appends the live particles as the renderer draws them (world space).
    void appendParticles(std::vector<Particle>& out) const;

    int _burstCount = 40;
    float _lifetime = 1.6f;           // seconds
    float _lifetimeVariation = 0.3f;  // 0..1: a particle lives between (1 - v) and 1 times `_lifetime`
    float _startSpeed = 5.0f;         // world units per second
    float _speedVariation = 0.4f;     // 0..1, like `_lifetimeVariation`
    float _gravity = 6.0f;            // world units per second squared, pulling along world -y
    float _coneAngle = 35.0f;         // degrees from the up axis; 180 throws in every direction
    float _radius = 0.0f;             // particles start within this distance of the object
    float _size = 0.22f;              // diameter, world units
    float _endSizeScale = 0.6f;       // size at the end of life relative to `_size`
    std::vector<Color> _startColors;  // each particle takes one at random; empty: white
    Color _endTint{1, 1, 1, 0};       // colours are multiplied by white fading to this over the lifetime
    bool _localSpace = false;         // particles move with the object (a camera's effect)
    bool _playOnAwake = false;
    int _seed = 0;

    ParticleSystem();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    struct Spark {
        Vec3 start;     // world, or local when `_localSpace`
        Vec3 velocity;  // likewise
        float lifetime;
        Color color;
    };
    double now() const;
    float longestLifetime() const;

    std::vector<Spark> _sparks;
    double _startTime = 0;
    bool _playing = false;
    std::uint64_t _bursts = 0;
    BOOST_DESCRIBE_CLASS(ParticleSystem, (),
                         (_burstCount, _lifetime, _lifetimeVariation, _startSpeed, _speedVariation, _gravity,
                          _coneAngle, _radius, _size, _endSizeScale, _startColors, _endTint, _localSpace, _playOnAwake,
                          _seed),
                         (), ())
};

}  // namespace host
