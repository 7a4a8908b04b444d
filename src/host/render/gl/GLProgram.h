// A linked GLSL program with cached uniform locations. Internal to the GL backend.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/math/Math.h"
#include "host/render/gl/GL.h"

namespace host::gl {

class GLProgram {
public:
    GLProgram() = default;
    ~GLProgram();
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    // Compiles both stages with the shared version header; logs the driver's message on failure.
    bool build(const char* name, const char* vertexBody, const char* fragmentBody);
    void use() const { glUseProgram(_program); }
    bool built() const { return _program != 0; }

    GLint uniform(const char* name);
    void set(const char* name, int v) { glUniform1i(uniform(name), v); }
    void set(const char* name, float v) { glUniform1f(uniform(name), v); }
    void set(const char* name, Vec2 v) { glUniform2f(uniform(name), v.x, v.y); }
    void set(const char* name, Vec3 v) { glUniform3f(uniform(name), v.x, v.y, v.z); }
    void set(const char* name, float x, float y, float z, float w) { glUniform4f(uniform(name), x, y, z, w); }
    void set(const char* name, Color c) { glUniform4f(uniform(name), c.r, c.g, c.b, c.a); }
    void set(const char* name, const Mat4& m) { glUniformMatrix4fv(uniform(name), 1, GL_FALSE, &m.m[0][0]); }

private:
    GLuint _program = 0;
    std::unordered_map<std::string, GLint> _uniforms;
    static constexpr std::size_t kAddressSlots = 32;
    std::vector<std::pair<const char*, GLint>> _byAddress;  // name pointers already looked up
};

}  // namespace host::gl
