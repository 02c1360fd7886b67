// Compiling and linking GLSL ES 3.00 programs, with the compiler's log sent to the engine log.
// Internal to the GL backend.
#pragma once

#include <GLES3/gl3.h>
#include <string>

namespace eng {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Builds the program from vertex and fragment sources; false (and a log line naming `name`)
    /// when either stage fails to compile or the program fails to link.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    void Release();

    GLuint id() const { return _id; }
    /// Location of uniform `name`, -1 when the program has none (or it was optimised away).
    GLint Uniform(const char* name) const;

private:
    GLuint _id = 0;
};

} // namespace eng
