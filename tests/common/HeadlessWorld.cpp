/*
 * Builds a world with one empty scene and steps it by a fixed 1/60 s.
 */
#include "HeadlessWorld.h"

#include "host/files/Files.h"
#include "host/input/InputSystem.h"

namespace testing_support {

// The comma expression sets the data path before the World is constructed.
HeadlessWorld::HeadlessWorld()
    : _world((host::Files::setPersistentDataPath(_dataDir.path()), std::make_unique<host::World>(_context))) {
    _world->setClock(std::make_unique<host::FixedStepClock>(1.0 / 60.0));
    host::InputSystem::install(*_world);
    _scene = &_world->createScene("Test");
}

HeadlessWorld::~HeadlessWorld() { _world.reset(); }

void HeadlessWorld::frames(int n) {
    for (int i = 0; i < n; ++i) _world->step();
}

void HeadlessWorld::runFor(double seconds) {
    // The 1e-9 absorbs rounding in the summed time, so 0.5 s takes 30 steps and not 31.
    double end = _world->time().time + seconds - 1e-9;
    while (_world->time().time < end) _world->step();
}

}  // namespace testing_support
