/*
 * Draws a written model into a small picture with a plain software rasteriser. The camera is
 * placed from the model's bounding box, so large and small models fill a similar share of the
 * frame. Each part's vertices are projected once, then its triangles are filled pixel by pixel
 * against one depth buffer shared by the whole model. Drawing happens at twice the requested size
 * and is shrunk at the end.
 */
#include "ModelPreview.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oru::quor::AssetGen {

namespace {

// What one part is shaded with. A null map falls back to the plain colour, or to a shine of 0.3.
struct ShadedMaterial {
    glm::vec3 colour;
    const Image* diffuse = nullptr;
    const Image* specular = nullptr;
    float shininess = 32.0f;
};

glm::vec3 SampleRepeat(const Image& image, glm::vec2 uv)
{
    // OBJ texture coordinates count v upwards from the bottom row.
    return image.Sample(uv.x * image.width, (1.0f - uv.y) * image.height, true);
}

// Entries keep the order of the part's vertices, so the part's indices address them directly. The
// normal stays in model space, where the lights and the eye are given too.
struct ProjectedVertex {
    glm::vec3 screen; // pixels, depth in z
    glm::vec3 normal;
    glm::vec2 uv;
};

} // namespace

Image RenderModelPreview(const AssetWriter& writer, const WrittenModel& written, int size)
{
    const int superSize = size * 2;
    // Map names are relative to this folder, so the slash is kept: "a/b.obj" gives "a/". Without a
    // slash, npos plus 1 wraps to 0 and the folder is empty.
    const std::string folder = written.relativeName.substr(0, written.relativeName.rfind('/') + 1);
    const ModelData& model = written.model;

    const Bounds bounds = ComputeBounds(model);
    const glm::vec3 centre = (bounds.min + bounds.max) * 0.5f;
    const float radius = glm::length(bounds.max - bounds.min) * 0.5f;
    // The bounding box lies within a sphere of this radius. At 3.6 radii and half of 33 degrees
    // the view reaches 3.6 * sin(16.5) = 1.02 radii from the centre, so the sphere just fits.
    const glm::vec3 eye = centre + glm::normalize(glm::vec3(0.55f, 0.3f, 1.0f)) * radius * 3.6f;
    const glm::mat4 view = glm::lookAt(eye, centre, glm::vec3(0.0f, 1.0f, 0.0f));
    // The model lies between 2.6 and 4.6 radii from the eye, inside these planes, so the loop
    // below can divide by w without clipping triangles.
    const glm::mat4 projection = glm::perspective(glm::radians(33.0f), 1.0f, radius * 0.5f, radius * 8.0f);
    const glm::mat4 clip = projection * view;

    Image target(superSize, superSize);
    for (int y = 0; y < superSize; ++y) {
        const float t = static_cast<float>(y) / superSize;
        for (int x = 0; x < superSize; ++x) {
            target.At(x, y) = glm::mix(glm::vec3(0.20f, 0.22f, 0.25f), glm::vec3(0.08f, 0.09f, 0.10f), t);
        }
    }
    std::vector<float> depth(static_cast<std::size_t>(superSize) * superSize, std::numeric_limits<float>::max());

    const glm::vec3 key = glm::normalize(glm::vec3(-0.4f, 0.8f, 0.6f));
    const glm::vec3 fill = glm::normalize(glm::vec3(0.7f, 0.2f, 0.3f));

    for (const ModelObject& object : model.objects) {
        for (const MeshPart& part : object.parts) {
            ShadedMaterial material{glm::vec3(0.8f)};
            for (const ModelMaterial& m : model.materials) {
                if (m.name == part.material) {
                    material.colour = m.diffuse;
                    material.shininess = m.shininess;
                    material.diffuse = m.diffuseMap.empty() ? nullptr : writer.FindThumbnail(folder + m.diffuseMap);
                    material.specular = m.specularMap.empty() ? nullptr : writer.FindThumbnail(folder + m.specularMap);
                }
            }
            std::vector<ProjectedVertex> projected;
            projected.reserve(part.vertices.size());
            for (const MeshVertex& v : part.vertices) {
                const glm::vec4 c = clip * glm::vec4(v.position, 1.0f);
                const glm::vec3 ndc = glm::vec3(c) / c.w;
                // Clip space y points up while rows count down, hence the flip: with 512 rows, y =
                // 1 lands on 0 and y = -1 on 512.
                projected.push_back(
                    {glm::vec3((ndc.x * 0.5f + 0.5f) * superSize, (0.5f - ndc.y * 0.5f) * superSize, ndc.z), v.normal,
                     v.uv});
            }
            for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
                const ProjectedVertex& a = projected[part.indices[i]];
                const ProjectedVertex& b = projected[part.indices[i + 1]];
                const ProjectedVertex& c = projected[part.indices[i + 2]];
                // Twice the signed area. Its sign follows the winding, and dividing by it below
                // makes the weights positive inside either way, so both sides of a triangle are
                // drawn.
                const float area = (b.screen.x - a.screen.x) * (c.screen.y - a.screen.y) -
                                   (c.screen.x - a.screen.x) * (b.screen.y - a.screen.y);
                if (std::fabs(area) < 1e-8f) {
                    continue;
                }
                const int minX =
                    std::max(0, static_cast<int>(std::floor(std::min({a.screen.x, b.screen.x, c.screen.x}))));
                const int maxX = std::min(superSize - 1,
                                          static_cast<int>(std::ceil(std::max({a.screen.x, b.screen.x, c.screen.x}))));
                const int minY =
                    std::max(0, static_cast<int>(std::floor(std::min({a.screen.y, b.screen.y, c.screen.y}))));
                const int maxY = std::min(superSize - 1,
                                          static_cast<int>(std::ceil(std::max({a.screen.y, b.screen.y, c.screen.y}))));
                for (int y = minY; y <= maxY; ++y) {
                    for (int x = minX; x <= maxX; ++x) {
                        const glm::vec2 p(x + 0.5f, y + 0.5f);
                        // Each weight is the area opposite its corner over the whole. With a =
                        // (0,0), b = (4,0), c = (0,4) the area is 16, and the pixel centre
                        // (0.5,0.5) gets 0.75, 0.125 and 0.125.
                        const float wa =
                            ((b.screen.x - p.x) * (c.screen.y - p.y) - (c.screen.x - p.x) * (b.screen.y - p.y)) / area;
                        const float wb =
                            ((c.screen.x - p.x) * (a.screen.y - p.y) - (a.screen.x - p.x) * (c.screen.y - p.y)) / area;
                        const float wc = 1.0f - wa - wb;
                        if (wa < 0.0f || wb < 0.0f || wc < 0.0f) {
                            continue;
                        }
                        // Depth after the divide by w is linear across the screen, so the plain
                        // weights fit it.
                        const float z = wa * a.screen.z + wb * b.screen.z + wc * c.screen.z;
                        float& stored = depth[static_cast<std::size_t>(y) * superSize + x];
                        if (z >= stored) {
                            continue;
                        }
                        stored = z;
                        const glm::vec3 n = glm::normalize(wa * a.normal + wb * b.normal + wc * c.normal);
                        const glm::vec2 uv = wa * a.uv + wb * b.uv + wc * c.uv;
                        const glm::vec3 albedo =
                            material.diffuse ? SampleRepeat(*material.diffuse, uv) : material.colour;
                        const float shine = material.specular ? SampleRepeat(*material.specular, uv).r : 0.3f;
                        const glm::vec3 toEye = glm::normalize(eye - centre);
                        const glm::vec3 halfway = glm::normalize(key + toEye);
                        const float diffuse =
                            glm::max(glm::dot(n, key), 0.0f) + 0.35f * glm::max(glm::dot(n, fill), 0.0f);
                        const float specular =
                            shine * std::pow(glm::max(glm::dot(n, halfway), 0.0f), material.shininess);
                        // Facing away from both lights leaves 0.22 of the albedo; facing the key
                        // light gives about 1.09. The highlight is added on top, untinted.
                        target.At(x, y) = albedo * (0.22f + 0.85f * diffuse) + glm::vec3(specular);
                    }
                }
            }
        }
    }
    return Shrink(target, size);
}

} // namespace oru::quor::AssetGen
