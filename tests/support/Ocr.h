#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace oru::quor::Testing {

// The text tesseract reads in an image, as sparse text (lines in any order).
// Empty when tesseract is missing or reads nothing.
inline std::string Ocr(const std::filesystem::path& image)
{
    const std::string command = "tesseract '" + image.string() + "' stdout --psm 11 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        text += buffer;
    }
    if (pipe != nullptr) {
        pclose(pipe);
    }
    return text;
}

} // namespace oru::quor::Testing
