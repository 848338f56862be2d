#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace oru::quor::Resources {

// A linked GL program. Move-only: the program is deleted with its owner. A
// default-constructed shader owns nothing and needs no context.
//
// Construction never fails: a missing file, a stage that does not compile or a
// program that does not link is reported on the console and in the log, and the
// (useless) program name is kept, so start-up goes on.
class Shader {
  public:
    Shader() = default;
    // Full paths. An empty geometry path builds a two-stage program. defines
    // (lines such as "#define NAME 1\n") go into every stage right after its
    // first line, the #version line. A line #include "name" in a source is
    // replaced by the file of that name in the source's folder, so programs share
    // code such as their lighting; the compiler's messages count an included
    // file's lines as source string 1, 2, ... and the including file's as before.
    Shader(std::string vertexPath, std::string fragmentPath, std::string geometryPath, std::string defines = {});
    ~Shader();

    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&& other) noexcept;

    void Use() const;
    // Whether the program linked, so it can draw.
    bool Linked() const;

    // Each setter looks the location up by name at every call and writes to the
    // program that is current, so call Use first.
    void SetInt(const std::string& name, int value) const;
    void SetFloat(const std::string& name, float value) const;
    void SetVec3(std::string name, glm::vec3 value) const;
    void SetMat4(std::string name, glm::mat4 value) const;

    // The program's name, for the calls that take one; 0 when it owns none.
    std::uint32_t Id() const { return id; }

    // The file's source as the driver gets it, its #include lines replaced;
    // empty when it or a file it includes cannot be read, which is reported.
    static std::string ReadSourceFile(const std::string& path);

  private:
    void Release() noexcept;

    std::uint32_t id = 0;

    // The same into source; false when a file cannot be read. depth counts the
    // files that include this one.
    static bool ReadExpandedSource(const std::string& path, int depth, std::string& source);
    static std::string WithDefines(std::string source, const std::string& defines);
    static std::uint32_t CompileStage(const std::string& source, std::uint32_t stageType);
    static void CheckCompileErrors(std::uint32_t stage);
    static void CheckLinkErrors(std::uint32_t program);
};

} // namespace oru::quor::Resources
