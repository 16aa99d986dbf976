/*
 * Turns a pair of GLSL sources into one linked program that the object owns. Build compiles the
 * vertex stage, then the fragment stage, links them, and stores the new id only once all three
 * steps have succeeded. A failure at any step fills the caller's error text and frees what that
 * attempt made. Every call here, the destructor's included, needs a current GL context.
 */
#include "engine/backends/sdl_gl/GlProgram.h"

#include <vector>

namespace engine {

namespace {

const char* VersionLine(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                : "#version 330 core\n";
}

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating zero in the length and reports 0 for no log; one zeroed byte then
    // still reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum kind, bool gles, const char* defines, const char* source,
               std::string& error) {
    const GLuint shader = glCreateShader(kind);
    // GLSL wants the version line ahead of everything but blanks and comments, so defines follow
    // it. Without lengths, each part must end in a zero.
    const char* parts[] = {VersionLine(gles), defines, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
                ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id) {
        glDeleteProgram(id);
    }
}

bool GlProgram::Build(bool gles, const char* vertexSource, const char* fragmentSource,
                      std::string& error, const char* defines) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, gles, defines, vertexSource, error);
    if (!vertex) {
        return false;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, gles, defines, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "link: " + ProgramLog(program);
        glDeleteProgram(program);
        return false;
    }
    // Reached only after a good link, so a failed rebuild leaves the earlier program usable.
    if (id) {
        glDeleteProgram(id);
    }
    id = program;
    return true;
}

}  // namespace engine
