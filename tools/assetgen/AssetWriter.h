#pragma once

#include "Image.h"
#include "ModelData.h"

#include <filesystem>
#include <string>
#include <vector>

namespace oru::quor::AssetGen {

// One written image as the contact sheet shows it: a small copy, its asset
// name and the group it belongs to.
struct WrittenImage {
    std::string relativeName;
    std::string group;
    Image thumbnail;
};

struct WrittenModel {
    std::string relativeName;
    ModelData model;
};

// Writes files under the asset folder, creating folders as needed, and keeps
// what the contact sheet needs. Throws std::runtime_error on a write failure.
class AssetWriter {
  public:
    explicit AssetWriter(std::filesystem::path assetFolder);

    void WritePngImage(const std::string& relativeName, const std::string& group, const Image& image);
    // Four channels, alpha from the red of `alpha`; the contact sheet shows the
    // colour and, beside it as "<name>_alpha", the alpha.
    void WritePngImage(const std::string& relativeName, const std::string& group, const Image& image,
                       const Image& alpha);
    void WriteJpgImage(const std::string& relativeName, const std::string& group, const Image& image, int quality);
    void WriteText(const std::string& relativeName, const std::string& text);
    // A mono 16-bit PCM WAV file of samples in [-1, 1].
    void WriteSound(const std::string& relativeName, const std::vector<float>& samples, int sampleRate);
    void RememberModel(const std::string& relativeName, ModelData model);
    // Takes over what another writer remembered, after its own entries.
    void Append(AssetWriter&& other);

    const std::vector<WrittenImage>& Images() const { return images; }
    const std::vector<WrittenModel>& Models() const { return models; }
    // The thumbnail written under that name, or nullptr.
    const Image* FindThumbnail(const std::string& relativeName) const;

  private:
    std::string PrepareFile(const std::string& relativeName) const;
    void Remember(const std::string& relativeName, const std::string& group, const Image& image);

    std::filesystem::path root;
    std::vector<WrittenImage> images;
    std::vector<WrittenModel> models;
};

// Box-filtered copy no larger than `maxSize` on either side.
Image Shrink(const Image& image, int maxSize);

} // namespace oru::quor::AssetGen
