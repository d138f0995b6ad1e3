#pragma once
// ModelDeleter: the deleter of an owning model handle. A model a ModelManager made leaves the manager's
// list when it is listed and is deleted either way, so a detached model is neither leaked nor left for a
// second owner. A null model is ignored. Main thread only, like every removal from the list.

#include <memory>

namespace VantoranEngine {

class Model;
class ModelManager;

class ModelDeleter {
public:
    ModelDeleter() = default;
    explicit ModelDeleter(ModelManager* manager) : manager(manager) {}

    void operator()(Model* model) const;
    // Deletes the model a raw view holds and empties the view.
    void Delete(Model*& view) const;

private:
    ModelManager* manager = nullptr; // null: the model is deleted without a list to leave
};

// An owning handle of one model; a raw Model* is a view.
using OwnedModel = std::unique_ptr<Model, ModelDeleter>;

} // namespace VantoranEngine
