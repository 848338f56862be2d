#include "render/AssetPreload.h"

#include "resources/FilePreload.h"
#include "tools/AssetPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace oru::quor::Renderer::OpenGL {

namespace {

// The regular files below folder whose names end in one of endings, sorted, so
// every start reads them in the same order.
std::vector<std::string> FilesBelow(const std::string& folder, std::initializer_list<std::string_view> endings)
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().string();
        const bool wanted = std::any_of(endings.begin(), endings.end(),
                                        [&name](std::string_view ending) { return name.ends_with(ending); });
        std::error_code kind;
        if (wanted && it->is_regular_file(kind)) {
            files.push_back(name);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

void PreloadAssetFiles()
{
    using File = Resources::FilePreload::File;
    // In the order the level asks for them: the rooms' surfaces, the models
    // with their textures, then the sky. The paths are spelled as the loaders
    // spell them, so each request finds its file.
    std::vector<File> files;
    const auto add = [&files](File::Kind kind, const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            files.push_back({kind, path});
        }
    };
    add(File::Kind::Image, FilesBelow(GetAssetPath("textures/surfaces"), {".png", ".jpg"}));
    add(File::Kind::Model, FilesBelow(GetAssetPath("models"), {".obj"}));
    add(File::Kind::Image, FilesBelow(GetAssetPath("textures"), {".png", ".jpg"}));
    Resources::FilePreload::Instance().Start(std::move(files));
}

std::string FinishAssetPreload()
{
    Resources::FilePreload& preload = Resources::FilePreload::Instance();
    const Resources::FilePreload::Counts counts = preload.CountsSoFar();
    preload.Finish();
    return "Start-up files read ahead: " + std::to_string(counts.preloaded) + ", used " + std::to_string(counts.taken);
}

} // namespace oru::quor::Renderer::OpenGL
