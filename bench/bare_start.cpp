// The yardstick of the program's cold start: the least a program must do before its first frame
// is on screen, an SDL window with an OpenGL 3.3 core context on the offscreen driver, one clear
// and the pixels read back and written as a PNG, like `hatchway --headless --frames 1 --screenshot`.
// scripts/bench.sh times it as a whole process beside the game. `--describe` prints the driver.
// `--draw` also compiles one flat-colour program and draws one triangle before the read: the least
// any frame with geometry costs, since the driver's shader compiler and code generator come in
// with the first draw (on llvmpipe about 20 MB of resident memory). `--frame` does what the driver
// is asked for by the game's first frame at the low tier, with none of the game's data: six small
// programs, a 405 x 720 colour and depth target scaled up into a 540 x 960 one, and one draw in
// each of the nine pipeline states that frame uses (the driver builds a shader variant for each),
// the frame then read back: the floor of the game's start on this driver.
#include <SDL.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
GLuint compile(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint link(const char* vertex, const char* fragment) {
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment));
    glLinkProgram(program);
    return program;
}

// A vertex array with one triangle's corners (two floats each) at attribute 0, left bound.
GLuint bindTriangle() {
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    return vao;
}

void drawTriangle() {
    GLuint program = link(
        "#version 330 core\nlayout(location = 0) in vec2 p;\n"
        "void main() { gl_Position = vec4(p, 0.0, 1.0); }\n",
        "#version 330 core\nuniform vec4 colour;\nout vec4 c;\n"
        "void main() { c = colour; }\n");
    glUseProgram(program);
    glUniform4f(glGetUniformLocation(program, "colour"), 1.0f, 0.5f, 0.2f, 1.0f);
    bindTriangle();
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

GLuint texture(GLenum internalFormat, GLenum format, int w, int h, bool mipmaps) {
    std::vector<unsigned char> texels(std::size_t(w) * h * 4, 200);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), w, h, 0, format, GL_UNSIGNED_BYTE, texels.data());
    if (mipmaps) {
        for (int level = 1; w > 1 || h > 1; ++level) {
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
            glTexImage2D(GL_TEXTURE_2D, level, GLint(internalFormat), w, h, 0, format, GL_UNSIGNED_BYTE, texels.data());
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mipmaps ? GL_LINEAR : GL_NEAREST);
    return id;
}

// The game's first frame as the driver sees it: its programs, targets and pipeline states.
void drawFrame(int w, int h) {
    const char* meshVertex =
        "#version 330 core\nlayout(location = 0) in vec2 p;\nout vec2 uv;\n"
        "void main() { uv = p + 0.5; gl_Position = vec4(p, 0.5, 1.0); }\n";
    const char* screenVertex =
        "#version 330 core\nout vec2 uv;\nvoid main() {\n"
        "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
        "  uv = p; gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0); }\n";
    const char* textured =
        "#version 330 core\nin vec2 uv;\nuniform sampler2D t;\nuniform vec4 tint;\n"
        "out vec4 c;\nvoid main() { c = texture(t, uv) * tint; }\n";
    const char* coverage =
        "#version 330 core\nin vec2 uv;\nuniform sampler2D t;\nuniform vec4 tint;\n"
        "out vec4 c;\nvoid main() { c = vec4(tint.rgb, tint.a * smoothstep(0.4, 0.6, "
        "texture(t, uv).r)); }\n";
    const char* gradient =
        "#version 330 core\nin vec2 uv;\nuniform vec4 tint;\nout vec4 c;\n"
        "void main() { c = vec4(mix(tint.rgb, vec3(1.0), sqrt(uv.y)), 1.0); }\n";
    const char* image =
        "#version 330 core\nin vec2 uv;\nuniform sampler2D t;\nuniform vec4 tint;\nout vec4 c;\n"
        "void main() { vec4 p = texture(t, uv); c = vec4(p.rgb * tint.rgb, p.a); }\n";
    const char* disc =
        "#version 330 core\nin vec2 uv;\nuniform sampler2D t;\nuniform vec4 tint;\nout vec4 c;\n"
        "void main() { c = vec4(0.0, 0.0, 0.0, tint.a * texture(t, uv).a); }\n";
    const GLuint mesh = link(meshVertex, textured), sky = link(screenVertex, gradient), shadow = link(meshVertex, disc),
                 upscale = link(screenVertex, textured), overlay = link(meshVertex, image),
                 text = link(meshVertex, coverage);

    auto target = [](int tw, int th, bool depth, GLuint& colour) {
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        if (depth) {
            GLuint rb = 0;
            glGenRenderbuffers(1, &rb);
            glBindRenderbuffer(GL_RENDERBUFFER, rb);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, tw, th);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
        }
        return fbo;
    };
    const int sw = w * 3 / 4, sh = h * 3 / 4;
    GLuint sceneColour = 0, frameColour = 0;
    const GLuint scene = target(sw, sh, true, sceneColour), frame = target(w, h, false, frameColour);
    const GLuint white = texture(GL_RGBA8, GL_RGBA, 1, 1, false), stripes = texture(GL_RGBA8, GL_RGBA, 8, 32, true),
                 softDisc = texture(GL_RGBA8, GL_RGBA, 64, 64, true),
                 sprite = texture(GL_RGBA8, GL_RGBA, 200, 116, true), atlas = texture(GL_R8, GL_RED, 512, 512, true);

    GLuint empty = 0;
    glGenVertexArrays(1, &empty);
    const GLuint vao = bindTriangle();

    // One draw: program, texture, blending, depth test and write, culling.
    auto draw = [&](GLuint program, GLuint tex, bool blend, bool depthTest, bool depthWrite, bool cull, bool screen) {
        glUseProgram(program);
        glUniform4f(glGetUniformLocation(program, "tint"), 0.8f, 0.6f, 0.4f, 0.9f);
        glBindTexture(GL_TEXTURE_2D, tex);
        if (blend) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        if (depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
        if (cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        glBindVertexArray(screen ? empty : vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    glBindFramebuffer(GL_FRAMEBUFFER, scene);
    glViewport(0, 0, sw, sh);
    glClear(GL_DEPTH_BUFFER_BIT);
    draw(mesh, white, false, true, true, true, false);        // opaque meshes
    draw(sky, white, false, true, false, false, true);        // the sky where they left the far plane
    draw(shadow, softDisc, true, true, false, false, false);  // blob shadows
    draw(mesh, stripes, true, true, false, false, false);     // transparent meshes
    draw(text, atlas, true, true, false, false, false);       // world texts
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    glViewport(0, 0, w, h);
    draw(upscale, sceneColour, false, false, false, false, true);  // the 3-D passes scaled up
    draw(overlay, sprite, true, false, false, false, false);       // the overlay's images
    draw(text, atlas, true, false, false, false, false);           // and texts
    glBindVertexArray(0);
}
}  // namespace

int main(int argc, char** argv) {
    const bool describe = argc > 1 && std::strcmp(argv[1], "--describe") == 0;
    const bool draw = argc > 1 && std::strcmp(argv[1], "--draw") == 0;
    const bool frame = argc > 1 && std::strcmp(argv[1], "--frame") == 0;
    const int pngArg = draw || frame ? 2 : 1;
    const char* png = argc > pngArg && !describe ? argv[pngArg] : nullptr;
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const int w = 540, h = 960;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "GL: %s\n", SDL_GetError());
        return 1;
    }
    if (describe) {
        std::printf("%s|%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    } else {
        glViewport(0, 0, w, h);
        glClearColor(0.55f, 0.75f, 1.0f, 1.0f);
        // The frame is composed off screen, as the game's is: the window's surface is never drawn.
        if (frame)
            drawFrame(w, h);
        else
            glClear(GL_COLOR_BUFFER_BIT);
        if (draw) drawTriangle();
        std::vector<unsigned char> pixels(std::size_t(w) * h * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        SDL_GL_SwapWindow(window);
        if (png) stbi_write_png(png, w, h, 4, pixels.data(), w * 4);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
