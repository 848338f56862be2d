#include "AssetFiles.h"

#include <oru/pcg/SurfaceTextures.h>

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace oru::quor::tests {
namespace {

struct Decoded {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> pixels;

    int At(int x, int y, int c) const { return pixels[(static_cast<std::size_t>(y) * width + x) * channels + c]; }
};

// Decodes the way the game does: the file's own channel count, no flipping.
Decoded Decode(const std::string& path)
{
    Decoded image;
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &image.channels, 0);
    if (data != nullptr) {
        image.pixels.assign(data, data + static_cast<std::size_t>(image.width) * image.height * image.channels);
        stbi_image_free(data);
    }
    return image;
}

std::vector<std::string> AllGeneratedImages()
{
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BuildAssetFolder())) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".png" || extension == ".jpg")) {
            paths.push_back(entry.path().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Images that are repeated across surfaces: the room surfaces and the suit's
// maps, which are wrapped around its parts in world units.
std::vector<std::string> TiledImages()
{
    std::vector<std::string> paths;
    for (const oru::pcg::SurfaceTexture& surface : oru::pcg::surfaceTextures) {
        paths.push_back(BuildAsset(std::string(surface.diffuse)));
        paths.push_back(BuildAsset(std::string(surface.normal)));
    }
    for (const char* material : {"armour", "accent", "undersuit", "visor"}) {
        for (const char* map : {"diffuse", "specular", "normal"}) {
            paths.push_back(BuildAsset(std::string("models/nanosuit/") + material + "_" + map + ".png"));
        }
    }
    return paths;
}

std::vector<std::string> NormalMaps()
{
    std::vector<std::string> paths;
    for (const std::string& path : AllGeneratedImages()) {
        if (path.find("_normal.png") != std::string::npos) {
            paths.push_back(path);
        }
    }
    return paths;
}

TEST(GeneratedImages, EveryImageDecodesWithOneThreeOrFourChannels)
{
    const std::vector<std::string> paths = AllGeneratedImages();
    ASSERT_FALSE(paths.empty()) << "nothing generated under " << BuildAssetFolder();
    for (const std::string& path : paths) {
        const Decoded image = Decode(path);
        ASSERT_FALSE(image.pixels.empty()) << path << ": " << stbi_failure_reason();
        EXPECT_TRUE(image.channels == 1 || image.channels == 3 || image.channels == 4)
            << path << " has " << image.channels;
    }
}

TEST(GeneratedImages, EverySurfaceTextureTheLevelGeneratorNamesExists)
{
    for (const oru::pcg::SurfaceTexture& surface : oru::pcg::surfaceTextures) {
        for (const std::string_view name : {surface.diffuse, surface.normal}) {
            const Decoded image = Decode(BuildAsset(std::string(name)));
            EXPECT_FALSE(image.pixels.empty()) << name;
        }
    }
}

// Averages blocks of `factor` x `factor` texels, which keeps the shapes of a
// pattern but drops texel-sized detail (weave, pits, grain) that would
// otherwise make the one seam column look unlike its neighbours by chance.
Decoded BlockAverage(const Decoded& image, int factor)
{
    Decoded small;
    small.width = image.width / factor;
    small.height = image.height / factor;
    small.channels = image.channels;
    small.pixels.resize(static_cast<std::size_t>(small.width) * small.height * small.channels);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            for (int c = 0; c < image.channels; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx) {
                        sum += image.At(x * factor + dx, y * factor + dy, c);
                    }
                }
                small.pixels[(static_cast<std::size_t>(y) * small.width + x) * small.channels + c] =
                    static_cast<unsigned char>(sum / (factor * factor));
            }
        }
    }
    return small;
}

// Mean absolute difference across the wrap-around edge, compared with the
// mean difference between neighbouring columns (rows) inside the image: a
// texture that tiles has no seam worse than its ordinary detail. A copy cut
// short by a few percent, so that its pattern or noise breaks at the edge,
// already fails this.
TEST(GeneratedImages, TiledTexturesContinueAcrossOppositeEdges)
{
    for (const std::string& path : TiledImages()) {
        const Decoded full = Decode(path);
        ASSERT_FALSE(full.pixels.empty()) << path;
        const Decoded image = BlockAverage(full, 4);
        double seamAcross = 0.0;
        double seamDown = 0.0;
        double innerAcross = 0.0;
        double innerDown = 0.0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                for (int c = 0; c < image.channels; ++c) {
                    const int right = x + 1 < image.width ? x + 1 : 0;
                    const int below = y + 1 < image.height ? y + 1 : 0;
                    const double across = std::abs(image.At(x, y, c) - image.At(right, y, c));
                    const double down = std::abs(image.At(x, y, c) - image.At(x, below, c));
                    (right == 0 ? seamAcross : innerAcross) += across;
                    (below == 0 ? seamDown : innerDown) += down;
                }
            }
        }
        const double perColumn = static_cast<double>(image.height) * image.channels;
        const double perRow = static_cast<double>(image.width) * image.channels;
        seamAcross /= perColumn;
        innerAcross /= perColumn * (image.width - 1);
        seamDown /= perRow;
        innerDown /= perRow * (image.height - 1);
        EXPECT_LE(seamAcross, 1.3 * innerAcross + 0.1) << path << ": left and right edges do not meet";
        EXPECT_LE(seamDown, 1.3 * innerDown + 0.1) << path << ": top and bottom edges do not meet";
    }
}

// Tangent-space maps: unit vectors pointing out of the surface, and enough
// relief that switching normal mapping on visibly changes the shading.
TEST(GeneratedImages, NormalMapsHoldOutwardUnitNormalsWithRelief)
{
    const std::vector<std::string> paths = NormalMaps();
    ASSERT_GE(paths.size(), oru::pcg::surfaceTextures.size());
    for (const std::string& path : paths) {
        const Decoded image = Decode(path);
        ASSERT_GE(image.channels, 3) << path;
        int tilted = 0;
        int badLength = 0;
        int inward = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const double nx = image.At(x, y, 0) / 255.0 * 2.0 - 1.0;
                const double ny = image.At(x, y, 1) / 255.0 * 2.0 - 1.0;
                const double nz = image.At(x, y, 2) / 255.0 * 2.0 - 1.0;
                const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
                badLength += std::abs(length - 1.0) > 0.03 ? 1 : 0;
                inward += nz <= 0.0 ? 1 : 0;
                // More than about 10 degrees off the face normal.
                tilted += nz / length < 0.985 ? 1 : 0;
            }
        }
        const int texels = image.width * image.height;
        EXPECT_EQ(badLength, 0) << path;
        EXPECT_EQ(inward, 0) << path;
        EXPECT_GT(tilted, texels / 50) << path << ": almost flat";
    }
}

// Skybox: six three-channel squares of one size.
constexpr std::array<const char*, 6> skyboxFaces{"right", "left", "top", "bottom", "front", "back"};

std::array<Decoded, 6> LoadSkybox()
{
    std::array<Decoded, 6> faces;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        faces[i] = Decode(BuildAsset(std::string("textures/skybox/") + skyboxFaces[i] + ".jpg"));
    }
    return faces;
}

TEST(GeneratedSkybox, FacesAreThreeChannelSquaresOfOneSize)
{
    const std::array<Decoded, 6> faces = LoadSkybox();
    for (std::size_t i = 0; i < faces.size(); ++i) {
        ASSERT_FALSE(faces[i].pixels.empty()) << skyboxFaces[i];
        EXPECT_EQ(faces[i].channels, 3) << skyboxFaces[i];
        EXPECT_EQ(faces[i].width, faces[i].height) << skyboxFaces[i];
        EXPECT_EQ(faces[i].width, faces[0].width) << skyboxFaces[i];
    }
}

struct CubeTexel {
    int face;
    double s;
    double t;
};

// Cube-map face selection as OpenGL samples it: the major axis picks the
// face (order +X, -X, +Y, -Y, +Z, -Z), then s and t from the other two.
CubeTexel SelectFace(double x, double y, double z)
{
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const double az = std::fabs(z);
    int face = 0;
    double sc = 0.0;
    double tc = 0.0;
    double ma = 0.0;
    if (ax >= ay && ax >= az) {
        face = x > 0 ? 0 : 1;
        sc = x > 0 ? -z : z;
        tc = -y;
        ma = ax;
    } else if (ay >= az) {
        face = y > 0 ? 2 : 3;
        sc = x;
        tc = y > 0 ? z : -z;
        ma = ay;
    } else {
        face = z > 0 ? 4 : 5;
        sc = z > 0 ? x : -x;
        tc = -y;
        ma = az;
    }
    return {face, (sc / ma + 1.0) * 0.5, (tc / ma + 1.0) * 0.5};
}

// A direction that SelectFace maps to (face, s, t); s and t may lie a little
// outside [0, 1] to reach across an edge.
std::array<double, 3> FaceDirection(int face, double s, double t)
{
    const double sc = 2.0 * s - 1.0;
    const double tc = 2.0 * t - 1.0;
    switch (face) {
    case 0:
        return {1.0, -tc, -sc};
    case 1:
        return {-1.0, -tc, sc};
    case 2:
        return {sc, 1.0, tc};
    case 3:
        return {sc, -1.0, -tc};
    case 4:
        return {sc, -tc, 1.0};
    default:
        return {-sc, -tc, -1.0};
    }
}

TEST(GeneratedSkybox, FaceLookUpOfTheTestIsConsistent)
{
    for (int face = 0; face < 6; ++face) {
        const auto d = FaceDirection(face, 0.3, 0.8);
        const CubeTexel back = SelectFace(d[0], d[1], d[2]);
        EXPECT_EQ(back.face, face);
        EXPECT_NEAR(back.s, 0.3, 1e-9);
        EXPECT_NEAR(back.t, 0.8, 1e-9);
    }
}

// Every edge texel of every face is compared with the texel one step across
// the edge on the neighbouring face, found through the cube-map rule; the
// first image row is t = 0. Swapped or mis-turned faces break this at once.
TEST(GeneratedSkybox, AdjacentFacesAgreeAlongSharedEdges)
{
    const std::array<Decoded, 6> faces = LoadSkybox();
    const int size = faces[0].width;
    ASSERT_GT(size, 0);
    for (int face = 0; face < 6; ++face) {
        for (int edge = 0; edge < 4; ++edge) {
            double total = 0.0;
            int worst = 0;
            for (int i = 0; i < size; ++i) {
                int x = 0;
                int y = 0;
                double s = 0.0;
                double t = 0.0;
                const double step = 1.0 / size;
                const double along = (i + 0.5) * step;
                switch (edge) {
                case 0:
                    x = 0, y = i, s = -0.5 * step, t = along;
                    break;
                case 1:
                    x = size - 1, y = i, s = 1.0 + 0.5 * step, t = along;
                    break;
                case 2:
                    x = i, y = 0, s = along, t = -0.5 * step;
                    break;
                default:
                    x = i, y = size - 1, s = along, t = 1.0 + 0.5 * step;
                    break;
                }
                const auto d = FaceDirection(face, s, t);
                const CubeTexel other = SelectFace(d[0], d[1], d[2]);
                ASSERT_NE(other.face, face);
                const int ox = std::clamp(static_cast<int>(other.s * size), 0, size - 1);
                const int oy = std::clamp(static_cast<int>(other.t * size), 0, size - 1);
                for (int c = 0; c < 3; ++c) {
                    const int difference = std::abs(faces[face].At(x, y, c) - faces[other.face].At(ox, oy, c));
                    total += difference;
                    worst = std::max(worst, difference);
                }
            }
            const double mean = total / (3.0 * size);
            EXPECT_LT(mean, 4.0) << skyboxFaces[face] << " edge " << edge;
            EXPECT_LT(worst, 48) << skyboxFaces[face] << " edge " << edge;
        }
    }
}

} // namespace
} // namespace oru::quor::tests
