/*
 * Throws a burst once and then computes each particle from its age, with no stepping from frame to
 * frame. play() draws the random values up front into `_sparks` and notes the start time;
 * isPlaying, particleCount and appendParticles work from now() minus that time. Dead sparks are
 * not removed one by one: they are skipped by age until play() or stop() clears the list.
 */
#include "host/graphics/ParticleSystem.h"

#include <algorithm>

#include "host/core/Registration.h"
#include "host/graphics/RenderSystem.h"
#include "host/scene/World.h"

namespace host {

HOST_REGISTER_COMPONENT(ParticleSystem, "ParticleSystem", "ParticleSystem");

namespace {
// splitmix64: small, fast and the same on every platform (unlike the standard distributions).
class SparkRandom {
public:
    explicit SparkRandom(std::uint64_t seed) : _state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 24 bits, as many as a float's significand holds, so the quotient is exact and
    // cannot round up to 1.
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }  // [0, 1)

private:
    std::uint64_t _state;
};

// A direction within `coneDegrees` of +y, uniform over the spherical cap.
Vec3 coneDirection(SparkRandom& rng, float coneDegrees) {
    float cosMax = std::cos(std::clamp(coneDegrees, 0.0f, 180.0f) * kDeg2Rad);
    // Drawn evenly in height, because equal heights cut equal areas from a sphere; even steps in
    // the angle would crowd directions around the axis. At 180 degrees cosMax is -1, so the height
    // covers the whole sphere.
    float cosTheta = 1.0f - rng.unit() * (1.0f - cosMax);
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = rng.unit() * 2.0f * kPi;
    return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

Vec3 inSphere(SparkRandom& rng, float radius) {
    if (radius <= 0) return {};
    Vec3 d = coneDirection(rng, 180.0f);
    // Volume grows with the cube of the distance, so the cube root spreads points evenly: a unit()
    // of 0.125 lands at half the radius.
    return d * (radius * std::cbrt(rng.unit()));
}

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

ParticleSystem::ParticleSystem() {
    // Pastel confetti.
    _startColors = {{1.00f, 0.55f, 0.60f},
                    {1.00f, 0.85f, 0.40f},
                    {0.55f, 0.85f, 1.00f},
                    {0.65f, 0.95f, 0.60f},
                    {0.80f, 0.65f, 1.00f}};
}

double ParticleSystem::now() const { return world().time().time; }

void ParticleSystem::awake() {
    if (_playOnAwake) play();
}

void ParticleSystem::play() {
    // `_bursts` makes successive bursts of one component differ, while the whole sequence repeats
    // for the same `_seed`. The cast through uint32 keeps a negative seed from being
    // sign-extended.
    SparkRandom rng(static_cast<std::uint64_t>(static_cast<std::uint32_t>(_seed)) * 0x100000001B3ull + _bursts++);
    _sparks.clear();
    int count = std::clamp(_burstCount, 0, 100000);
    _sparks.reserve(static_cast<std::size_t>(count));
    Transform& t = transform();
    for (int i = 0; i < count; ++i) {
        Spark s;
        Vec3 offset = inSphere(rng, _radius);
        // A speed of 5 with variation 0.4 gives values between 3 and 5.
        float speed = _startSpeed * (1.0f - clamp01(_speedVariation) * rng.unit());
        Vec3 velocity = coneDirection(rng, _coneAngle) * speed;
        if (_localSpace) {
            s.start = offset;
            s.velocity = velocity;
        } else {
            // The object's position and rotation are baked in here, so these sparks stay behind
            // when it moves later.
            s.start = t.position() + offset;
            s.velocity = t.rotation() * velocity;
        }
        s.lifetime = _lifetime * (1.0f - clamp01(_lifetimeVariation) * rng.unit());
        s.color = _startColors.empty() ? Color::white()
                                       : _startColors[static_cast<std::size_t>(rng.next() % _startColors.size())];
        _sparks.push_back(s);
    }
    _startTime = now();
    _playing = count > 0;
}

void ParticleSystem::stop() {
    _sparks.clear();
    _playing = false;
}

float ParticleSystem::longestLifetime() const {
    float longest = 0;
    for (const Spark& s : _sparks) longest = std::max(longest, s.lifetime);
    return longest;
}

bool ParticleSystem::isPlaying() const { return _playing && now() - _startTime < longestLifetime(); }

int ParticleSystem::particleCount() const {
    if (!_playing) return 0;
    float age = static_cast<float>(now() - _startTime);
    return static_cast<int>(
        std::count_if(_sparks.begin(), _sparks.end(), [&](const Spark& s) { return age < s.lifetime; }));
}

void ParticleSystem::appendParticles(std::vector<Particle>& out) const {
    if (!_playing) return;
    float age = static_cast<float>(now() - _startTime);
    const Transform& t = transform();
    // Added after transformPoint below, so gravity pulls along world down even for local sparks of
    // a turned object. With gravity 6, one second of age gives a drop of 3 units.
    Vec3 fall = Vec3::down() * (0.5f * _gravity * age * age);
    for (const Spark& s : _sparks) {
        if (age >= s.lifetime) continue;
        float life = age / s.lifetime;
        Vec3 p = s.start + s.velocity * age;
        Particle out1;
        out1.position = (_localSpace ? t.transformPoint(p) : p) + fall;
        out1.size = _size * lerpUnclamped(1.0f, _endSizeScale, life);
        out1.color = multiply(s.color, Color::lerp(Color::white(), _endTint, life));
        out.push_back(out1);
    }
}

void ParticleSystem::onEnable() { RenderSystem::of(world()).enlist(*this); }
void ParticleSystem::onDisable() {
    // A hidden effect does not resume half-way when shown again.
    stop();
    RenderSystem::of(world()).delist(*this);
}

}  // namespace host
