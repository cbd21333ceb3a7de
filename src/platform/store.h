#pragma once
// The persistent key-value store.
#include <string>

namespace platform {

class Store {
public:
    explicit Store(std::string path) : m_path(std::move(path)) {}
    void commitIfChanged() {}

private:
    std::string m_path;
};

} // namespace platform
