/*
 * Keeps one sampler object and binds it beside a depth cube map on a fixed unit. A bound sampler
 * overrides the texture's own filter and compare state on that unit, so the same map can still be
 * read as plain depths elsewhere.
 */
#include "render/DepthCompareSampler.h"

#include <GL/glew.h>

#include <utility>

namespace oru::quor::Renderer::OpenGL {

DepthCompareSampler::~DepthCompareSampler()
{
    Release();
}

DepthCompareSampler::DepthCompareSampler(DepthCompareSampler&& other) noexcept : id(std::exchange(other.id, 0)) {}

DepthCompareSampler& DepthCompareSampler::operator=(DepthCompareSampler&& other) noexcept
{
    if (this != &other) {
        Release();
        id = std::exchange(other.id, 0);
    }
    return *this;
}

void DepthCompareSampler::Release() noexcept
{
    if (id != 0) {
        glDeleteSamplers(1, &id);
    }
    id = 0;
}

void DepthCompareSampler::Bind(std::uint32_t cubeMap)
{
    // The sampler's state is set once, at creation; later calls just bind.
    if (id == 0) {
        glGenSamplers(1, &id);
        glSamplerParameteri(id, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        // Lit where the receiver is no farther than what the map holds.
        glSamplerParameteri(id, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        // Linear filtering in compare mode blends comparison results, not depths.
        glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(id, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(id, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(id, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    }
    glActiveTexture(GL_TEXTURE0 + depthCompareUnit);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap);
    // glBindSampler takes the plain unit index, unlike glActiveTexture, which needs the
    // GL_TEXTURE0 offset.
    glBindSampler(depthCompareUnit, id);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace oru::quor::Renderer::OpenGL
