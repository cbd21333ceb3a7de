#pragma once
// The level map on the headless engine with a clock the test moves: the lives countdown and the
// daily reward read only that clock.
#include "support/headless.h"

#include "content/content.h"
#include "platform/clock.h"
#include "platform/store.h"
#include "platform/widget.h"

#include <memory>
#include <string>

struct EconomyMap : testsupport::HeadlessEngine {
    static constexpr platform::DateTime kStart{2026, 12, 24, 20, 15, 30};
    platform::ManualClock* clock = nullptr;

    void SetUp() override {
        engine.setLogQuiet(true);
        content::registerAll(engine, false);
        auto owned = std::make_unique<platform::ManualClock>(kStart);
        clock = owned.get();
        engine.setClock(std::move(owned));
        // A player past the first launch.
        store().setInt("Lauched", 1);
        store().setInt("Lifes", 5);
    }
    platform::Store& store() { return engine.store(); }
    void open() {
        engine.openScene("map");
        frames(3);
    }
    platform::Object* find(const std::string& path) { return engine.findPath("Canvas/" + path); }
    std::string text(const std::string& path) {
        platform::Object* o = find(path);
        auto* t = o ? o->get<platform::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    bool shown(const std::string& path) {
        platform::Object* o = find(path);
        return o && o->activeInHierarchy();
    }
};
