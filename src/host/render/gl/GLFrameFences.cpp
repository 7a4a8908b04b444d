#include "host/render/gl/GLFrameFences.h"

namespace host::gl {

GLFrameFences::~GLFrameFences() { release(); }

void GLFrameFences::place() {
    if (_fences[0]) glDeleteSync(_fences[0]);
    for (int i = 1; i < kTracked; ++i) _fences[i - 1] = _fences[i];
    _fences[kTracked - 1] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // A fence that is never flushed might never signal.
    glFlush();
}

int GLFrameFences::pending() {
    int count = 0;
    for (GLsync& fence : _fences) {
        if (!fence) continue;
        // A timeout of 0 only asks (WebGL allows no other). A failed wait counts as finished, so
        // a lost context never holds the loop.
        if (glClientWaitSync(fence, 0, 0) == GL_TIMEOUT_EXPIRED) {
            ++count;
        } else {
            glDeleteSync(fence);
            fence = nullptr;
        }
    }
    return count;
}

void GLFrameFences::release() {
    for (GLsync& fence : _fences) {
        if (fence) glDeleteSync(fence);
        fence = nullptr;
    }
}

}  // namespace host::gl
