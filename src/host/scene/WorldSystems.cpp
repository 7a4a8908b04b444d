// The phase table: every host system a World runs, installed when the World is built, in the order
// the systems run within each phase (World.h lists the phases of a frame).
//
//   system            frame begin          fixed step        after update     render     end of frame
//   RoutineScheduler  next-frame routines  -                 frame routines   -          end-of-frame routines
//   TweenRunner       -                    -                 tweens           -          -
//   InputSystem       events, script       -                 -                -          input deferred again
//   UISystem          layout, pointer      -                 -                (overlay, a render frame hook)
//   PhysicsSystem     -                    step, contacts    -                -          -
//   RenderSystem      -                    -                 -                draw       -
//   AudioSystem       -                    -                 -                -          mix (the frame's sounds)
//
// Routines come first and the UI after the input, so a frame's routines and pointer events see
// the frame's input; the UI's overlay is a frame hook of the render system. Shutdown runs in the
// same order; destroyed objects are reported to every system. The audio comes last, so the block it
// mixes at the end of a frame holds every sound started in that frame.
#include "host/audio/AudioSystem.h"
#include "host/graphics/RenderSystem.h"
#include "host/input/InputSystem.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/routines/RoutineScheduler.h"
#include "host/scene/World.h"
#include "host/tween/TweenRunner.h"
#include "host/ui/UISystem.h"

namespace host {

void World::installSystems() {
    auto render = std::make_unique<RenderSystem>();
    auto ui = std::make_unique<UISystem>(*render);
    _routines = addSystem(std::make_unique<RoutineScheduler>());
    _tweens = addSystem(std::make_unique<TweenRunner>());
    _input = addSystem(std::make_unique<InputSystem>());
    _ui = addSystem(std::move(ui));
    _physics = addSystem(std::make_unique<PhysicsSystem>());
    _render = addSystem(std::move(render));
    _audio = addSystem(std::make_unique<AudioSystem>());
}

}  // namespace host
