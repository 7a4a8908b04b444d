/*
 * Builds the camera's projection matrix and empties a frame's draw lists.
 */
#include "host/render/RenderFrame.h"

namespace host {

Mat4 CameraData::projection(float aspect) const {
    if (orthographicSize > 0) {
        // Half extents: size 5 at aspect 2 spans x -10..10, y -5..5.
        float h = orthographicSize, w = orthographicSize * aspect;
        return Mat4::orthographic(-w, w, -h, h, nearClip, farClip);
    }
    return Mat4::perspective(fovDegrees, aspect, nearClip, farClip);
}

void RenderFrame::clearLists() {
    meshes.clear();
    shadows.clear();
    particles.clear();
    texts.clear();
    overlay.clear();
}

}  // namespace host
