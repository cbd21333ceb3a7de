#pragma once
// The pool of 781 lattice cells, made once per process and kept across scenes. One lattice takes
// them all; Reset gives them back.
#include "platform/behaviour.h"
#include "platform/resources.h"

#include <string>
#include <vector>

class Grid;

class MeshRegister final : public platform::Behaviour {
public:
    static constexpr int kCells = 781;
    static thread_local MeshRegister* instance;

    std::vector<platform::Ref<platform::Object>> squares;
    platform::Template thePrefab;
    int countMesh = 0;

    // Creates the pooled cells under root (inactive, far off screen).
    void Initialize(platform::Object& root);
    // The next cell of the pool, active; nullptr (and a log line) when the pool is used up.
    platform::Object* GetMesh();
    std::string GetName() const { return "Box_" + std::to_string(countMesh); }
    // Every cell back to the pool: under the pool root, inactive, at (-999, -999), free.
    void Reset();
    void SetPrefab(platform::Template prefab) { thePrefab = std::move(prefab); }

private:
    void awake() override;
    void onDestroy() override;
};

// Placed in the play scene: makes the pool on its first start and hands it the cell template.
class MeshRegisterInitializer final : public platform::Behaviour {
public:
    platform::Template box;

private:
    void awake() override;
};
