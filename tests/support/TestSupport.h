#pragma once

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace oru::quor::Testing {

// Every test process works in a folder of its own: the log is written to the
// working directory, and test processes run side by side.
inline const std::filesystem::path processFolder = [] {
    const auto folder = std::filesystem::temp_directory_path() / ("quorax-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    // Registered before the logger exists, so it runs after the log is closed.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(
            std::filesystem::temp_directory_path() / ("quorax-test-" + std::to_string(getpid())), ignored);
    });
    return folder;
}();

// A hidden window with a current 3.3 core context, made once per test process and
// kept to the end, so objects released at exit still find their context.
inline GLFWwindow* UseHiddenGlContext()
{
    static GLFWwindow* window = [] {
        if (glfwInit() != GLFW_TRUE) {
            return static_cast<GLFWwindow*>(nullptr);
        }
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        // Its GL errors fail the running test (FailOnGlErrors.cpp).
        glfwWindowHint(GLFW_OPENGL_DEBUG_CONTEXT, GLFW_TRUE);
        GLFWwindow* created = glfwCreateWindow(64, 64, "quorax test", nullptr, nullptr);
        if (created != nullptr) {
            glfwMakeContextCurrent(created);
            glewInit();
        }
        return created;
    }();
    return window;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// The log of this test process (the logger writes to its working directory).
inline std::string ReadLog()
{
    return ReadFile("quorax.log");
}

// A fresh folder for one test, unique per process and test name.
inline std::filesystem::path MakeTestFolder(const std::filesystem::path& parent, const std::string& name)
{
    const auto folder = parent / ("quorax-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Writes an 8-bit image; pixels are rows from the top, tightly packed.
inline void WritePng(const std::filesystem::path& path, int width, int height, int components,
                     const std::vector<std::uint8_t>& pixels)
{
    std::filesystem::create_directories(path.parent_path());
    stbi_write_png(path.c_str(), width, height, components, pixels.data(), width * components);
}

inline void WriteJpg(const std::filesystem::path& path, int width, int height, int components,
                     const std::vector<std::uint8_t>& pixels)
{
    std::filesystem::create_directories(path.parent_path());
    stbi_write_jpg(path.c_str(), width, height, components, pixels.data(), 95);
}

// An image of one colour.
inline std::vector<std::uint8_t> Solid(int width, int height, const std::vector<std::uint8_t>& pixel)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    }
    return pixels;
}

} // namespace oru::quor::Testing
