// The game's event names, in one place, with the payload type every sender and listener uses (the
// dispatcher calls only listeners of exactly the sender's payload type). Values equal the names.
#pragma once

#include <string_view>

struct Events {
    // Collision record; CollisionListener, propagated up from its scene object.
    static constexpr std::string_view ON_COLLISION_ENTER = "ON_COLLISION_ENTER";
    // Collision record; CollisionListener, propagated.
    static constexpr std::string_view ON_COLLISION_EXIT = "ON_COLLISION_EXIT";
    // Collider (the entering one); CollisionListener, propagated.
    static constexpr std::string_view ON_TRIGGER_ENTER = "ON_TRIGGER_ENTER";
    // Collider (the leaving one); CollisionListener, propagated.
    static constexpr std::string_view ON_TRIGGER_EXIT = "ON_TRIGGER_EXIT";
    // host::Object* (the game manager); GameManager after building a level, broadcast.
    static constexpr std::string_view LEVEL_LOADED = "LEVEL_LOADED";
    // host::Object* (the guard or vision cone); broadcast.
    static constexpr std::string_view LEVEL_FAILED = "LEVEL_FAILED";
    // host::Object* (the exit gate); broadcast.
    static constexpr std::string_view LEVEL_COMPLETED = "LEVEL_COMPLETED";
    // int (0, not read); broadcast just before LEVEL_FAILED or LEVEL_COMPLETED.
    static constexpr std::string_view DISABLE_PLAYER_CONTROLLER = "DISABLE_PLAYER_CONTROLLER";
    // bool (the guards' new canMove); broadcast.
    static constexpr std::string_view SET_MOVE_STATE_GUARD = "SET_MOVE_STATE_GUARD";
    // int (the target count, or 0 for one more collected); broadcast.
    static constexpr std::string_view SET_EGG_COUNT_TEXT = "SET_EGG_COUNT_TEXT";
    // int (0, not read); broadcast.
    static constexpr std::string_view FINISH_PARTICLE = "FINISH_PARTICLE";
};
