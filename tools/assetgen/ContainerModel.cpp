/*
 * Draws the crate face once at 512 texels, writes its colour, normal and specular maps, and then
 * writes a one-unit cube whose single material points at them.
 */
#include "Generators.h"
#include "ModelMaterials.h"
#include "Shapes.h"

namespace oru::quor::AssetGen {

void GenerateContainer(AssetWriter& writer)
{
    const std::string folder = "models/container";
    WriteMaterialMaps(writer, "Container", MakeCrateFace(512), folder + "/container_diffuse.png",
                      folder + "/container_normal.png", folder + "/container_specular.png");

    ModelData model;
    ModelMaterial crate;
    crate.name = "Crate";
    crate.specular = glm::vec3(1.0f);
    crate.shininess = 48.0f;
    // Bare file names without the folder, because WriteModel puts the .mtl in the same folder as
    // the maps.
    crate.diffuseMap = "container_diffuse.png";
    crate.specularMap = "container_specular.png";
    crate.normalMap = "container_normal.png";
    model.materials.push_back(crate);

    ModelObject box{"Crate", {}};
    AddBox(box.Part(crate.name), glm::vec3(0.0f), glm::vec3(1.0f));
    model.objects.push_back(std::move(box));
    WriteModel(writer, folder, "container", std::move(model));
}

} // namespace oru::quor::AssetGen
