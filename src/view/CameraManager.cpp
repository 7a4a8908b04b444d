#include "view/CameraManager.h"

#include "host/core/Registration.h"

// After the follow cameras (order 0) in every phase, so that a blend reads where a camera that
// follows its target after all updates has moved in the same frame.
HOST_REGISTER_COMPONENT_ORDER(CameraManager, "CameraManager", "CameraManager", 50);
