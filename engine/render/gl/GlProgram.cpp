/*
 * Turns a vertex and a fragment source into one linked GL program held by id. Build compiles each
 * stage, links them and stores the id only on success, so a nonzero `_id` means a linked program.
 * Failures are logged with the driver's text and leave no GL objects behind.
 */
#include "engine/render/gl/GlProgram.h"

#include "engine/core/Log.h"

#include <vector>

namespace eng {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the terminating null, so 1 means an empty log just as 0 does.
    if (length <= 1) return {};
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint Compile(const char* name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error(std::string("shader '") + name + "' (" +
                   (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") failed to compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    Release();
}

void GlProgram::Release() {
    if (_id) glDeleteProgram(_id);
    _id = 0;
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    // The old program goes first, so a failed rebuild leaves `_id` at 0 rather than the previous
    // program.
    Release();
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // A failed vertex stage skips the fragment stage, so only the first failure is logged.
    const GLuint fs = vs ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them along with the program, whether or not
    // linking succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error(std::string("shader '") + name + "' failed to link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    _id = program;
    return true;
}

GLint GlProgram::Uniform(const char* name) const {
    return _id ? glGetUniformLocation(_id, name) : -1;
}

} // namespace eng
