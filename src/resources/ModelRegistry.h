#pragma once

#include "resources/Model.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace oru::quor::Resources {

// Every model file is loaded once per run and reached by a small id from then on.
// Ids count up from 0 in registration order and are never reused; entries are
// never removed, so references from Get stay valid for the whole run.
class ModelRegistry {
  public:
    static ModelRegistry& Instance();

    // The id of the model loaded from exactly this path (case-sensitive, byte for byte).
    std::optional<std::uint32_t> FindByPath(const std::string& path) const;
    // Takes the model over and gives it the next id.
    std::uint32_t Add(Model model);
    // id must be one this registry issued.
    Model& Get(std::uint32_t id);
    // The id of path, loading and registering it first if needed. A file that fails
    // to load still gets an id, and is not tried again.
    std::uint32_t LoadOrGet(glm::vec3 scale, int programKey, float heightOffset, const std::string& path);

    std::uint32_t NextId() const { return nextId; }

  private:
    ModelRegistry() = default;

    // Ordered by id, which is registration order.
    std::map<std::uint32_t, Model> models;
    std::uint32_t nextId = 0;
};

} // namespace oru::quor::Resources
