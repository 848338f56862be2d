/*
 * Keeps a depth cube map for one light and renders again only the faces, or parts of faces, that
 * an update names. Two framebuffers share the texture: one has the whole cube attached as layers,
 * the other takes a single face at a time. BeginPass comes first, setting the viewport and
 * uniforms and storing the matrices, light position and far plane that later steps read.
 * BeginWholeFaces relies on the program BeginPass made current, so it runs before the regions,
 * which may switch to another. EndPass then lifts the scissor that the regions set.
 */
#include "render/ShadowMap.h"

#include "render/ShadowTransforms.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include <utility>

namespace oru::quor::Renderer::OpenGL {

ShadowMap ShadowMap::CreateShadowMap()
{
    ShadowMap map;
    glGenFramebuffers(1, &map.shadowFramebuffer);
    glGenFramebuffers(1, &map.faceFramebuffer);
    glGenTextures(1, &map.shadowDepthMap);
    glBindTexture(GL_TEXTURE_CUBE_MAP, map.shadowDepthMap);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // There is a single mip level, and the default minifying filter would need more for the
    // texture to be complete.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    map.AllocateStorage();
    return map;
}

void ShadowMap::AllocateStorage()
{
    glBindTexture(GL_TEXTURE_CUBE_MAP, shadowDepthMap);
    // Sixteen bits hold distance / far plane to under 5 mm at a far plane of
    // 300, well inside the lookups' bias; half the bytes of the driver's own
    // choice halve the pool's allocation at start-up and its memory.
    for (GLenum face = 0; face < 6; ++face) {
        // The six face targets are consecutive values, so adding the index to +X reaches each one.
        // All six need the same size and format for a complete cube map.
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_DEPTH_COMPONENT16, shadowMapSize, shadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    // Attaches the cube as a whole, which lets a geometry stage pick the face through its layer
    // output.
    glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, shadowDepthMap, 0);
    // There is no colour attachment, so drawing and reading colour are both turned off. The
    // setting belongs to each framebuffer and is therefore repeated for the second.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // Gets no attachment yet; a face is attached when a pass needs it alone.
    glBindFramebuffer(GL_FRAMEBUFFER, faceFramebuffer);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap()
{
    Release();
}

ShadowMap::ShadowMap(ShadowMap&& other) noexcept
    : content(std::move(other.content)), shadowFramebuffer(std::exchange(other.shadowFramebuffer, 0)),
      shadowDepthMap(std::exchange(other.shadowDepthMap, 0)), faceFramebuffer(std::exchange(other.faceFramebuffer, 0))
{
    // The source no longer has a texture, so its record of what the map holds must not survive the
    // move.
    other.content.Forget();
}

ShadowMap& ShadowMap::operator=(ShadowMap&& other) noexcept
{
    if (this != &other) {
        // Deletes this map's own names before they are overwritten; the check above keeps a
        // self-move from losing them.
        Release();
        shadowFramebuffer = std::exchange(other.shadowFramebuffer, 0);
        shadowDepthMap = std::exchange(other.shadowDepthMap, 0);
        faceFramebuffer = std::exchange(other.faceFramebuffer, 0);
        content = std::move(other.content);
        other.content.Forget();
    }
    return *this;
}

void ShadowMap::Release() noexcept
{
    if (shadowFramebuffer != 0) {
        glDeleteFramebuffers(1, &shadowFramebuffer);
    }
    if (faceFramebuffer != 0) {
        glDeleteFramebuffers(1, &faceFramebuffer);
    }
    if (shadowDepthMap != 0) {
        glDeleteTextures(1, &shadowDepthMap);
    }
    // With the names at zero, a repeated Release deletes nothing.
    shadowFramebuffer = shadowDepthMap = faceFramebuffer = 0;
}

std::uint32_t ShadowMap::BeginPass(std::uint32_t program, const glm::vec3& lightPos, float nearPlane, float farPlane,
                                   const ShadowMapUpdate& update)
{
    // Kept in the member because Render builds each region's area from it and BeginFaceRegion
    // uploads single matrices.
    faceMatrices = ShadowFaceMatrices(ShadowProjection(nearPlane, farPlane), lightPos);
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    // Uniform calls write to the current program, so this must come before them.
    glUseProgram(program);
    for (std::int32_t i = 0; i < 6; ++i) {
        glUniformMatrix4fv(glGetUniformLocation(program, ShadowMatrixUniformName(i).c_str()), 1, GL_FALSE,
                           glm::value_ptr(faceMatrices[static_cast<std::size_t>(i)]));
    }
    glUniform1f(glGetUniformLocation(program, "far_plane"), farPlane);
    glUniform3fv(glGetUniformLocation(program, "lightPos"), 1, glm::value_ptr(lightPos));
    // Remembered for BeginFaceRegion, which has to give the same values to a separate face
    // program.
    passLightPos = lightPos;
    passFarPlane = farPlane;

    std::uint32_t wholeFaces = 0;
    for (std::uint32_t face = 0; face < 6; ++face) {
        // With faces 0 and 2 in the update, face 0 whole and face 2 only in part, the result is
        // binary 000001 and Render sends face 2 through BeginFaceRegion.
        if ((update.faces & (1u << face)) != 0 && update.regions[face].WholeFace()) {
            wholeFaces |= 1u << face;
        }
    }
    return wholeFaces;
}

void ShadowMap::BeginWholeFaces(std::uint32_t program, std::uint32_t faces)
{
    // Clearing the layered framebuffer clears all six faces, which would wipe those the update
    // keeps. For fewer than six, each named face is attached and cleared alone.
    if (faces != allShadowFaces) {
        glBindFramebuffer(GL_FRAMEBUFFER, faceFramebuffer);
        for (GLenum face = 0; face < 6; ++face) {
            if ((faces & (1u << face)) != 0) {
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                                       shadowDepthMap, 0);
                glClear(GL_DEPTH_BUFFER_BIT);
            }
        }
    }
    // Drawing is layered in either case, so this binding follows the single-face clears.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    if (faces == allShadowFaces) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // The faces to leave out, as the complement within six bits: drawing faces 0 and 1 (binary
    // 000011) skips 111100.
    glUniform1i(glGetUniformLocation(program, "skipFaces"), static_cast<GLint>(~faces & allShadowFaces));
    // Meshes drawn in an earlier pass may have left their own matrix in the program.
    SetShadowModelMatrix(program, glm::mat4(1.0f));
}

std::uint32_t ShadowMap::BeginFaceRegion(std::uint32_t program, std::uint32_t faceProgram, std::uint32_t face,
                                         const FaceRegion& region)
{
    // The face alone is attached, not layered: a geometry stage's layer is
    // ignored, and "skipFaces" keeps the other faces' triangles out.
    glBindFramebuffer(GL_FRAMEBUFFER, faceFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, shadowDepthMap,
                           0);
    // Clears obey the scissor but not the viewport. The viewport stays at the full face, so the
    // projection is unchanged and the rest of the face keeps its depths.
    glEnable(GL_SCISSOR_TEST);
    // The end pixels are exclusive, so the difference is the size: 100 to 300 gives a width of
    // 200.
    glScissor(region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (faceProgram == 0) {
        glUseProgram(program);
        // For face 2 this is every bit but the third, binary 111011.
        glUniform1i(glGetUniformLocation(program, "skipFaces"), static_cast<GLint>(~(1u << face) & allShadowFaces));
        SetShadowModelMatrix(program, glm::mat4(1.0f));
        return program;
    }
    // BeginPass set its uniforms on the other program only, so this one gets the face's matrix,
    // the far plane and the light position here.
    glUseProgram(faceProgram);
    glUniformMatrix4fv(glGetUniformLocation(faceProgram, "shadowMatrix"), 1, GL_FALSE,
                       glm::value_ptr(faceMatrices.at(face)));
    glUniform1f(glGetUniformLocation(faceProgram, "far_plane"), passFarPlane);
    glUniform3fv(glGetUniformLocation(faceProgram, "lightPos"), 1, glm::value_ptr(passLightPos));
    SetShadowModelMatrix(faceProgram, glm::mat4(1.0f));
    return faceProgram;
}

void ShadowMap::EndPass()
{
    // Left on, the last region's rectangle would cut later draws and clears in other framebuffers
    // too. Without a region pass this changes nothing the pass set.
    glDisable(GL_SCISSOR_TEST);
}

void SetShadowModelMatrix(std::uint32_t program, const glm::mat4& model)
{
    // Writes to whichever program is current, while the location is looked up in the one passed
    // in; the two must be the same.
    glUniformMatrix4fv(glGetUniformLocation(program, "model"), 1, GL_FALSE, glm::value_ptr(model));
}

} // namespace oru::quor::Renderer::OpenGL
