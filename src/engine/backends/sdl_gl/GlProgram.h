#pragma once
// A linked GLSL program. Shader sources are written once, without a version line, in the
// common part of GLSL 3.30 and GLSL ES 3.00; Build puts the line the context needs in front
// ("#version 330 core", or "#version 300 es" with default precisions).
#include <epoxy/gl.h>

#include <string>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False, with the compiler's or linker's log in `error`, when the sources do not build.
    // `defines` ("#define NAME\n" lines) goes in front of both sources.
    bool Build(bool gles, const char* vertexSource, const char* fragmentSource, std::string& error,
               const char* defines = "");
    void Use() const { glUseProgram(id); }
    [[nodiscard]] bool Built() const { return id != 0; }
    [[nodiscard]] GLuint Id() const { return id; }
    [[nodiscard]] GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }

private:
    GLuint id = 0;
};

}  // namespace engine
