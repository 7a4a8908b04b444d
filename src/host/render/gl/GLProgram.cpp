#include "host/render/gl/GLProgram.h"

#include <cstring>
#include <string>

#include "host/core/Log.h"

namespace host::gl {

namespace {
// Bodies are written in the common subset of GLSL 3.30 core and GLSL ES 3.00 (explicit float
// literals, explicit precision, in/out, layout locations), so a GLES port swaps only the header.
GLuint compile(GLenum stage, const char* name, const char* body) {
    GLuint shader = glCreateShader(stage);
    const char* parts[] = {shaderHeader(), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[2048] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        Log::error(std::string("[GLProgram::build] ") + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader: " + message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GLProgram::~GLProgram() {
    if (_program) glDeleteProgram(_program);
}

bool GLProgram::build(const char* name, const char* vertexBody, const char* fragmentBody) {
    GLuint vs = compile(GL_VERTEX_SHADER, name, vertexBody);
    GLuint fs = compile(GL_FRAGMENT_SHADER, name, fragmentBody);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[2048] = {};
        glGetProgramInfoLog(_program, sizeof message, nullptr, message);
        Log::error(std::string("[GLProgram::build] ") + name + " link: " + message);
        glDeleteProgram(_program);
        _program = 0;
        return false;
    }
    return true;
}

GLint GLProgram::uniform(const char* name) {
    // Names are nearly always the same literals, so their addresses find them without building a
    // string; the comparison guards against a different name at a reused address.
    for (const auto& [seen, location] : _byAddress)
        if (seen == name && std::strcmp(seen, name) == 0) return location;
    GLint location;
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) {
        location = it->second;
    } else {
        location = glGetUniformLocation(_program, name);
        _uniforms.emplace(name, location);
    }
    if (_byAddress.size() < kAddressSlots) _byAddress.emplace_back(name, location);
    return location;
}

}  // namespace host::gl
