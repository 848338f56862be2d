/*
 * Reads and decodes files on a worker thread and hands each one over once. Start makes a slot per
 * file, Run fills the slots and adds more for the textures a model names, and the Take methods
 * wait for a slot, move its value out and erase it. One mutex guards the slots and counts, and one
 * condition variable announces every filled slot. The Load functions at the end fall back to
 * reading the file themselves.
 */
#include "resources/FilePreload.h"

#include <utility>

namespace oru::quor::Resources {

FilePreload& FilePreload::Instance()
{
    static FilePreload preload;
    return preload;
}

FilePreload::~FilePreload()
{
    // Destroying a thread that is still joinable would end the program.
    Finish();
}

void FilePreload::Start(std::vector<File> files)
{
    // Before the lock, since Finish takes the same mutex; it also leaves worker joined, so a new
    // thread can be assigned to it.
    Finish();
    std::lock_guard lock(mutex);
    counts = {};
    // Every file is known before the thread starts, so a request for one still
    // to come waits for it rather than decoding it a second time. A file named
    // twice is read where it is first named.
    std::vector<File> once;
    for (File& file : files) {
        const bool added = file.kind == File::Kind::Model ? models.try_emplace(file.path).second
                                                          : images.try_emplace(file.path).second;
        if (added) {
            once.push_back(std::move(file));
        }
    }
    counts.preloaded = models.size() + images.size();
    worker = std::thread(&FilePreload::Run, this, std::move(once));
}

void FilePreload::Finish()
{
    // Run looks at this between files. It is cleared again after the join, or the next Start's
    // thread would return at once.
    stopping = true;
    if (worker.joinable()) {
        // Joined without the mutex, which the worker may need to hand over its last file.
        worker.join();
    }
    stopping = false;
    std::lock_guard lock(mutex);
    models.clear();
    images.clear();
}

void FilePreload::DecodeImage(const std::string& path)
{
    Image image;
    // Decoded outside the lock, so that others can take finished files meanwhile. A failure fills
    // the slot too, or whoever waits for it would never wake.
    image.decoded = DecodeImageFile(path, 0, image.pixels, image.error);
    std::lock_guard lock(mutex);
    if (auto slot = images.find(path); slot != images.end() && !slot->second.ready) {
        slot->second.value = std::move(image);
        slot->second.ready = true;
    }
    ready.notify_all();
}

void FilePreload::Run(std::vector<File> files)
{
    for (const File& file : files) {
        if (stopping) {
            return;
        }
        if (file.kind == File::Kind::Image) {
            DecodeImage(file.path);
            continue;
        }
        ModelFile model = ReadModelFile(file.path);
        const std::vector<std::string> textures = model.scene != nullptr
                                                      ? MaterialTexturePaths(*model.scene, ModelFolder(file.path))
                                                      : std::vector<std::string>();
        // Its textures come next; one that two models share, or that the
        // list names too, is decoded once.
        std::vector<std::string> newTextures;
        {
            std::lock_guard lock(mutex);
            Slot<ModelFile>& slot = models[file.path];
            slot.value = std::move(model);
            slot.ready = true;
            // The texture slots are made under the same lock that marks the model ready: whoever
            // takes the model finds them there and waits, instead of decoding the textures again.
            for (const std::string& texture : textures) {
                if (images.try_emplace(texture).second) {
                    newTextures.push_back(texture);
                }
            }
            counts.preloaded += newTextures.size();
        }
        ready.notify_all();
        for (const std::string& texture : newTextures) {
            if (stopping) {
                return;
            }
            DecodeImage(texture);
        }
    }
}

std::optional<ModelFile> FilePreload::TakeModel(const std::string& path)
{
    std::unique_lock lock(mutex);
    auto slot = models.find(path);
    if (slot == models.end()) {
        return std::nullopt;
    }
    // The wait releases the mutex, so the worker may add slots meanwhile; inserting into a map
    // leaves this iterator valid.
    ready.wait(lock, [&] { return slot->second.ready; });
    std::optional<ModelFile> model(std::move(slot->second.value));
    models.erase(slot);
    ++counts.taken;
    return model;
}

std::optional<bool> FilePreload::TakeImage(const std::string& path, int wantedComponents, ImagePixels& image,
                                           std::string& error)
{
    std::unique_lock lock(mutex);
    auto slot = images.find(path);
    if (slot == images.end()) {
        return std::nullopt;
    }
    ready.wait(lock, [&] { return slot->second.ready; });
    Image& decoded = slot->second.value;
    // Decoded with the file's own channels: of no use when others are wanted.
    if (wantedComponents != 0 && decoded.decoded && decoded.pixels.components != wantedComponents) {
        // The slot stays for a request that fits. An image that failed to decode passes this test
        // and reports its error below.
        return std::nullopt;
    }
    const bool result = decoded.decoded;
    image = std::move(decoded.pixels);
    error = std::move(decoded.error);
    images.erase(slot);
    ++counts.taken;
    return result;
}

FilePreload::Counts FilePreload::CountsSoFar() const
{
    std::lock_guard lock(mutex);
    return counts;
}

ModelFile LoadModelFile(const std::string& path)
{
    if (std::optional<ModelFile> preloaded = FilePreload::Instance().TakeModel(path)) {
        return std::move(*preloaded);
    }
    return ReadModelFile(path);
}

bool LoadImageFile(const std::string& path, int wantedComponents, ImagePixels& image, std::string& error)
{
    // A value of false is a preloaded image that failed, and is returned without a second try;
    // only an empty optional leads to decoding here.
    if (const std::optional<bool> preloaded = FilePreload::Instance().TakeImage(path, wantedComponents, image, error)) {
        return *preloaded;
    }
    return DecodeImageFile(path, wantedComponents, image, error);
}

} // namespace oru::quor::Resources
