// Placeholder until the SQLite store lands: values in memory only.
#include "platform/store.h"

#include <map>
#include <variant>

namespace platform {

struct Store::Impl {
    std::map<std::string, std::variant<int, float, std::string>> values;
};

Store::Store(std::string path) : m_impl(std::make_unique<Impl>()), m_path(std::move(path)) {}
Store::~Store() = default;
int Store::getInt(const std::string& key, int fallback) const {
    auto it = m_impl->values.find(key);
    return it != m_impl->values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : fallback;
}
float Store::getFloat(const std::string& key, float fallback) const {
    auto it = m_impl->values.find(key);
    return it != m_impl->values.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second)
                                                                                 : fallback;
}
std::string Store::getString(const std::string& key, const std::string& fallback) const {
    auto it = m_impl->values.find(key);
    return it != m_impl->values.end() && std::holds_alternative<std::string>(it->second)
               ? std::get<std::string>(it->second)
               : fallback;
}
void Store::setInt(const std::string& key, int value) { m_impl->values[key] = value; }
void Store::setFloat(const std::string& key, float value) { m_impl->values[key] = value; }
void Store::setString(const std::string& key, const std::string& value) { m_impl->values[key] = value; }
bool Store::has(const std::string& key) const { return m_impl->values.count(key) > 0; }
void Store::remove(const std::string& key) { m_impl->values.erase(key); }
void Store::removeAll() { m_impl->values.clear(); }
void Store::flush() {}
void Store::commitIfChanged() {}
bool Store::dirty() const { return false; }
std::string Store::defaultPath() { return ":memory:"; }

} // namespace platform
