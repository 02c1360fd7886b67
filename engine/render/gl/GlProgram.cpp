/*
 * Turns a pair of GLSL sources into one linked GL program and owns its id. Build compiles both
 * stages, links them, and reads the logs only when the link fails. The id is kept only on success,
 * so zero means there is no program to use.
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
    // The reported length counts the terminating null, so 1 means an empty log just as 0 does.
    if (length <= 1) return {};
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint Compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

/// Logs what a shader that did not compile says; false for one that did.
bool ReportFailedCompile(const char* name, GLuint shader, const char* stage) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return false;
    Log::Error(std::string("shader '") + name + "' (" + stage +
               ") failed to compile: " + InfoLog(shader, false));
    return true;
}

} // namespace

GlProgram::~GlProgram() {
    Release();
}

void GlProgram::Release() {
    // Zeroing the id lets the destructor run after an explicit Release without calling GL again.
    if (_id) glDeleteProgram(_id);
    _id = 0;
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    // The old program goes first, so a failed rebuild leaves id 0 rather than the previous
    // program.
    Release();
    // Compiled and linked before anything is asked: each question waits for the driver, and a
    // program that links had shaders that compiled.
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // Short-circuiting logs one cause per failure: vertex errors hide fragment ones, and the link
    // log appears only when both stages compiled.
    if (ok != GL_TRUE && !ReportFailedCompile(name, vs, "vertex") &&
        !ReportFailedCompile(name, fs, "fragment"))
        Log::Error(std::string("shader '") + name + "' failed to link: " + InfoLog(program, true));
    // Shaders still attached are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (ok != GL_TRUE) {
        glDeleteProgram(program);
        return false;
    }
    _id = program;
    return true;
}

GLint GlProgram::Uniform(const char* name) const {
    // GL ignores uniform writes to location -1, so callers need not check.
    return _id ? glGetUniformLocation(_id, name) : -1;
}

} // namespace eng
