/*
 * Deletes a model, first taking it off its manager's list when a manager is set; Delete also
 * empties the caller's view.
 */
#include "engine/render/ModelDeleter.h"

#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"

#include <utility>

namespace VantoranEngine {

void ModelDeleter::operator()(Model* model) const
{
    if (model == nullptr)
        return;
    // Removal comes before delete so the list never holds a freed pointer.
    if (manager != nullptr)
        manager->models.Remove(model);
    delete model;
}

void ModelDeleter::Delete(Model*& view) const
{
    (*this)(std::exchange(view, nullptr));
}

} // namespace VantoranEngine
