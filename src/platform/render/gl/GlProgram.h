#pragma once
// Internal to the renderer (includes GL): a program linked from `<name>.vert` and
// `<name>.frag` in the shader folder.

#include <GLES3/gl3.h>

#include <string>

namespace Engine::Gl {

class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    Program(Program&& o) noexcept : _id(o._id) { o._id = 0; }
    Program& operator=(Program&& o) noexcept;
    ~Program();

    // Throws AssetError naming the file that is missing or does not compile.
    static Program Load(const std::string& folder, const std::string& name);

    [[nodiscard]] GLuint Id() const { return _id; }
    [[nodiscard]] GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }
    void Use() const { glUseProgram(_id); }

private:
    GLuint _id = 0;
};

}  // namespace Engine::Gl
