// The layer table a PhysicsWorld filters by; the table itself is host/scene/LayerTable.h.
#pragma once

#include "host/scene/LayerTable.h"

namespace host {

using PhysicsLayers = LayerTable;

}  // namespace host
