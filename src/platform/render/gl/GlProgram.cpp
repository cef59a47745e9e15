#include "platform/render/gl/GlProgram.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/base/Errors.h"

namespace Engine::Gl {
namespace {

std::string ReadSource(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw AssetError("shader file not found: " + file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string FirstLine(std::string log) {
    const auto end = log.find('\n');
    if (end != std::string::npos) log.resize(end);
    return log;
}

GLuint Compile(GLenum kind, const std::string& file) {
    const std::string source = ReadSource(file);
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw AssetError("shader file does not compile: " + file + ": " + FirstLine(log.data()));
    }
    return shader;
}

}  // namespace

Program& Program::operator=(Program&& o) noexcept {
    if (this != &o) {
        if (_id != 0) glDeleteProgram(_id);
        _id = o._id;
        o._id = 0;
    }
    return *this;
}

Program::~Program() {
    if (_id != 0) glDeleteProgram(_id);
}

Program Program::Load(const std::string& folder, const std::string& name) {
    const std::string base = folder + "/" + name;
    const GLuint vs = Compile(GL_VERTEX_SHADER, base + ".vert");
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, base + ".frag");
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    Program p;
    p._id = glCreateProgram();
    glAttachShader(p._id, vs);
    glAttachShader(p._id, fs);
    glLinkProgram(p._id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p._id, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[512] = {};
        glGetProgramInfoLog(p._id, sizeof log, nullptr, log);
        throw AssetError("shader program does not link: " + base + ": " + FirstLine(log));
    }
    return p;
}

}  // namespace Engine::Gl
