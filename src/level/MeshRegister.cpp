/*
 * Keeps one pool of lattice cells alive between scenes, so that a new board reuses them. The
 * initializer creates the pool if there is none, then resets it whenever it wakes; after that
 * GetMesh hands out cells in order, with countMesh as the index of the next one. Cells are not
 * returned singly: Reset takes them all back at once.
 */
#include "level/MeshRegister.h"

#include "platform/runValue.h"
#include "level/Grid.h"
#include "platform/engine.h"

// The first pool to wake stays the shared one.
void MeshRegister::awake() {
    if (!instance) instance = this;
}

// A pool that is not the shared one must not clear the pointer.
void MeshRegister::onDestroy() {
    if (instance == this) instance = nullptr;
}

void MeshRegister::Initialize(platform::Object& root) {
    squares.clear();
    for (int i = 0; i < kCells; ++i) {
        platform::Object* cell = engine().instantiate(thePrefab, {-999, -999, 0}, &root);
        if (!cell) return;
        cell->setActive(false);
        squares.push_back(platform::ref(cell));
    }
    countMesh = 0;
}

platform::Object* MeshRegister::GetMesh() {
    if (countMesh >= static_cast<int>(squares.size())) {
        engine().log("the cell pool is used up: " + std::to_string(squares.size()) + " cells handed out");
        return nullptr;
    }
    platform::Object* cell = squares[countMesh].get();
    // Advanced before GetName is asked for the cell's name, so the first cell handed out is Box_1.
    ++countMesh;
    if (cell) cell->setActive(true);
    return cell;
}

void MeshRegister::Reset() {
    // Cells left under a scene that was unloaded without a reset went with it: make new ones.
    std::erase_if(squares, [](const platform::Ref<platform::Object>& c) { return !c; });
    while (static_cast<int>(squares.size()) < kCells) {
        platform::Object* cell = engine().instantiate(thePrefab, {-999, -999, 0}, &object());
        if (!cell) break;
        squares.push_back(platform::ref(cell));
    }
    // The parent changes before the position is set, because moving a cell under another parent
    // afterwards could shift it.
    for (platform::Object* cell : platform::live(squares)) {
        cell->setParent(&object(), false);
        cell->setActive(false);
        cell->setLocalRotation(0);
        cell->setPosition(platform::Vec3{-999, -999, 0});
        if (Grid* g = cell->get<Grid>()) g->busy.reset();
    }
    // Rewinds the hand-out to squares[0]; without it the next board would find the pool used up.
    countMesh = 0;
}

void MeshRegisterInitializer::awake() {
    if (!MeshRegister::instance) {
        platform::Object& root = engine().create("------Mesh------");
        engine().keepAcrossScenes(root);
        MeshRegister& pool = root.add<MeshRegister>();
        // The template must be set first, since Initialize instantiates from it.
        pool.SetPrefab(box);
        pool.Initialize(root);
    }
    // A pool kept from an earlier scene gets this scene's template before Reset, which may have to
    // build replacement cells from it.
    MeshRegister::instance->SetPrefab(box);
    MeshRegister::instance->Reset();
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local MeshRegister* MeshRegister::instance =
    platform::runValue<MeshRegister*>(nullptr, []() -> auto& { return instance; });
