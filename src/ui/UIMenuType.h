// The game's menu keys: every menu canvas registers with the menu manager under one of these.
// The game menu (the HUD) is the only canvas the game ships; the other keys are reserved.
#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

enum class UIMenuType : std::int32_t {
    None = 0,
    Game = 1,
    Shop = 2,
    Tutorial = 3,
};
BOOST_DESCRIBE_ENUM(UIMenuType, None, Game, Shop, Tutorial)
