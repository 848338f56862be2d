/*
 * Keeps loaded models in one map under ascending ids; LoadOrGet searches it by path and builds a
 * Model only on a miss.
 */
#include "resources/ModelRegistry.h"

namespace oru::quor::Resources {

ModelRegistry& ModelRegistry::Instance()
{
    static ModelRegistry instance;
    return instance;
}

std::optional<std::uint32_t> ModelRegistry::FindByPath(const std::string& path) const
{
    for (const auto& [id, model] : models) {
        if (model.path == path) {
            return id;
        }
    }
    return std::nullopt;
}

std::uint32_t ModelRegistry::Add(Model model)
{
    const std::uint32_t id = nextId++;
    models.emplace(id, std::move(model));
    return id;
}

Model& ModelRegistry::Get(std::uint32_t id)
{
    // Throws std::out_of_range for an unknown id.
    return models.at(id);
}

std::uint32_t ModelRegistry::LoadOrGet(glm::vec3 scale, int programKey, float heightOffset, const std::string& path)
{
    // On a hit the scale, programKey and heightOffset passed in are ignored; those of the first
    // load stand.
    if (const auto known = FindByPath(path)) {
        return *known;
    }
    return Add(Model(path, scale, programKey, heightOffset));
}

} // namespace oru::quor::Resources
