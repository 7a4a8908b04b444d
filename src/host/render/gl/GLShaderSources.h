// GLSL bodies of the GL backend's programs (the version line is added by GLProgram).
#pragma once

namespace host::gl::shaders {

extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSkyLowFragment;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kMeshLowVertex;
extern const char* const kMeshLowFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kShadowLowFragment;
extern const char* const kTextVertex;
extern const char* const kTextFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;

}  // namespace host::gl::shaders
