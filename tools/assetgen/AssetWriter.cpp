/*
 * Puts generated images, text and sounds on disk below one root folder, and keeps in memory what a
 * contact sheet later reads: a shrunk copy of each image with its group, and whole models. Every
 * write takes its path from PrepareFile; the image writers then call Remember, while text and
 * sounds leave no entry. Writers can work apart and be joined with Append, which decides the order
 * of the entries.
 */
#include "AssetWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace oru::quor::AssetGen {

namespace {

// Equals the contact sheet's cell size, so a thumbnail fits its cell there without running into
// the next.
constexpr int thumbnailSize = 256;

} // namespace

AssetWriter::AssetWriter(std::filesystem::path assetFolder) : root(std::move(assetFolder)) {}

std::string AssetWriter::PrepareFile(const std::string& relativeName) const
{
    // The name has to be relative: joining an absolute path would drop the root.
    const std::filesystem::path path = root / relativeName;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}

void AssetWriter::Remember(const std::string& relativeName, const std::string& group, const Image& image)
{
    images.push_back({relativeName, group, Shrink(image, thumbnailSize)});
}

void AssetWriter::WritePngImage(const std::string& relativeName, const std::string& group, const Image& image)
{
    // Written first, so a throw here leaves no thumbnail of a file that failed.
    WritePng(image, PrepareFile(relativeName));
    Remember(relativeName, group, image);
}

void AssetWriter::WritePngImage(const std::string& relativeName, const std::string& group, const Image& image,
                                const Image& alpha)
{
    WritePng(image, alpha, PrepareFile(relativeName));
    Remember(relativeName, group, image);
    // The alpha shown beside it, under a name no file has.
    Remember(relativeName.substr(0, relativeName.rfind('.')) + "_alpha", group, alpha);
}

void AssetWriter::WriteJpgImage(const std::string& relativeName, const std::string& group, const Image& image,
                                int quality)
{
    WriteJpg(image, PrepareFile(relativeName), quality);
    Remember(relativeName, group, image);
}

void AssetWriter::WriteText(const std::string& relativeName, const std::string& text)
{
    const std::string path = PrepareFile(relativeName);
    // Binary mode keeps line ends as given, so the bytes do not depend on the platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

void AssetWriter::WriteSound(const std::string& relativeName, const std::vector<float>& samples, int sampleRate)
{
    const std::string path = PrepareFile(relativeName);
    // Rounded here rather than by the library, so the bytes are ours to fix.
    std::vector<short> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float sample) {
        // Clamping first keeps the product within a short: 1.5 becomes 32767, -1 becomes -32767,
        // and 0.5 gives 16383.5, rounded away from zero to 16384.
        return static_cast<short>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    });
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        // With no handle to ask, a null argument fetches the error of the failed open.
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    }
    const auto frames = static_cast<sf_count_t>(pcm.size());
    const bool complete = sf_writef_short(file, pcm.data(), frames) == frames;
    // The close stands first in the condition so that it also runs after a short write.
    if (sf_close(file) != 0 || !complete) {
        throw std::runtime_error("cannot write " + path);
    }
}

void AssetWriter::RememberModel(const std::string& relativeName, ModelData model)
{
    models.push_back({relativeName, std::move(model)});
}

void AssetWriter::Append(AssetWriter&& other)
{
    for (WrittenImage& image : other.images) {
        images.push_back(std::move(image));
    }
    for (WrittenModel& model : other.models) {
        models.push_back(std::move(model));
    }
    // Moved-from entries are still in the vectors; clearing leaves the other writer empty.
    other.images.clear();
    other.models.clear();
}

const Image* AssetWriter::FindThumbnail(const std::string& relativeName) const
{
    // The first entry of that name wins. The pointer holds only until images next grows.
    for (const WrittenImage& written : images) {
        if (written.relativeName == relativeName) {
            return &written.thumbnail;
        }
    }
    return nullptr;
}

Image Shrink(const Image& image, int maxSize)
{
    int factor = 1;
    // Finds the smallest whole factor that fits both sides: 1024 x 512 with a limit of 256 gives
    // 4, so 256 x 128. Division rounds down, so 513 takes factor 2 and its last column is left
    // out.
    while (image.width / factor > maxSize || image.height / factor > maxSize) {
        ++factor;
    }
    if (factor == 1) {
        return image;
    }
    Image small(image.width / factor, image.height / factor);
    const float weight = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            glm::vec3 sum(0.0f);
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    sum += image.At(x * factor + dx, y * factor + dy);
                }
            }
            small.At(x, y) = sum * weight;
        }
    }
    return small;
}

} // namespace oru::quor::AssetGen
