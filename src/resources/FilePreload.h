#pragma once

#include "resources/ImageFile.h"
#include "resources/ModelFile.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace oru::quor::Resources {

// Model and image files read and decoded on a thread of their own while the
// window and its GL context open: that takes the first quarter second of the
// start-up on one core and leaves the other idle. What the game then loads it
// takes from here, waiting for a file still being decoded; a file that was not
// preloaded is decoded where it is asked for, as before. Nothing here touches
// GL, and nothing is logged from the thread: a file that fails is reported by
// the code that asks for it, in the log's usual order.
//
// One per process (Instance), since models and textures are loaded deep inside
// the level's construction.
class FilePreload {
  public:
    static FilePreload& Instance();

    FilePreload() = default;
    ~FilePreload();
    FilePreload(const FilePreload&) = delete;
    FilePreload& operator=(const FilePreload&) = delete;

    struct File {
        enum class Kind { Model, Image };
        Kind kind;
        std::string path;
    };
    // Starts reading the files in their order, best the order they will be
    // asked for (a file named again later is read once, where first named); a
    // model file is followed by the textures its materials name. Images are
    // decoded with as many channels as the file has. A preload still running
    // is finished first.
    void Start(std::vector<File> files);
    // Stops the thread after the file it is reading, waits for it and drops
    // whatever was not taken (a start-up that ends early does not wait for
    // every file).
    void Finish();

    // The preloaded model file at path, waiting for it if need be; nothing when
    // path was not preloaded (or was taken already).
    std::optional<ModelFile> TakeModel(const std::string& path);
    // The preloaded image at path if it has wantedComponents channels (0: any),
    // waiting for it if need be; nothing otherwise. error says why an image
    // that was preloaded could not be decoded (the result is then false, with
    // a value).
    std::optional<bool> TakeImage(const std::string& path, int wantedComponents, ImagePixels& image,
                                  std::string& error);

    // How many files were preloaded and taken since the last Start.
    struct Counts {
        std::size_t preloaded = 0;
        std::size_t taken = 0;
    };
    Counts CountsSoFar() const;

  private:
    struct Image {
        bool decoded = false;
        ImagePixels pixels;
        std::string error;
    };
    template <typename Value> struct Slot {
        bool ready = false;
        Value value;
    };

    void Run(std::vector<File> files);
    // Decodes the image and hands it to the slot made for it.
    void DecodeImage(const std::string& path);

    std::atomic<bool> stopping = false;
    mutable std::mutex mutex;
    std::condition_variable ready;
    std::map<std::string, Slot<ModelFile>> models;
    std::map<std::string, Slot<Image>> images;
    Counts counts;
    std::thread worker;
};

// The model file at path: preloaded, or read now.
ModelFile LoadModelFile(const std::string& path);
// The image at path with wantedComponents channels (0: as the file has):
// preloaded, or decoded now. False, with why in error, when there is no image.
bool LoadImageFile(const std::string& path, int wantedComponents, ImagePixels& image, std::string& error);

} // namespace oru::quor::Resources
