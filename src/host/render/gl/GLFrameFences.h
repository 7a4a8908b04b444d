// Fences after the last presented frames, so a loop that is not held back by the swap (a browser
// hands out animation frames whether or not the GPU has drawn the previous ones) can tell how many
// frames the GPU still owes. Internal to the GL backend; needs the context current.
#pragma once

#include "host/render/gl/GL.h"

namespace host::gl {

class GLFrameFences {
public:
    // The most frames tracked; older ones count as drawn.
    static constexpr int kTracked = 2;

    GLFrameFences() = default;
    GLFrameFences(const GLFrameFences&) = delete;
    GLFrameFences& operator=(const GLFrameFences&) = delete;
    ~GLFrameFences();

    // After a frame's last command: fences it and sends the commands on their way.
    void place();
    // Frames fenced that the GPU has not finished yet (0..kTracked). Never waits; a signalled
    // fence is released.
    int pending();
    void release();

private:
    GLsync _fences[kTracked] = {};  // oldest first
};

}  // namespace host::gl
