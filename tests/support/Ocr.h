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

// Whether text holds item with at most one letter read wrong: tesseract now and
// then takes a letter for its neighbour ("seer" for "seed") when the scene
// behind a translucent panel changes, which says nothing about the menu.
inline bool ReadsNearly(const std::string& text, const std::string& item)
{
    if (item.size() > text.size()) {
        return false;
    }
    for (std::size_t at = 0; at + item.size() <= text.size(); ++at) {
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < item.size() && wrong <= 1; ++i) {
            wrong += text[at + i] != item[i] ? 1 : 0;
        }
        if (wrong <= 1) {
            return true;
        }
    }
    return false;
}

} // namespace oru::quor::Testing
