// Any bytes as a play script: the parser must refuse what a player could not do, and what it
// accepts must be playable (finite numbers within their ranges), with messages safe to print.
#include "level/creatorBall.h"
#include "tools/PlayDriver.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

double number(const std::string& s) {
    std::string_view v = s;
    if (v.starts_with('+')) v.remove_prefix(1);
    double d = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), d);
    require(error == std::errc{} && end == v.data() + v.size());
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tools::ScriptParse parse = tools::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!parse.error.empty()) {
        require(parse.commands.empty());
        require(parse.error.size() < 400);
        for (const char c : parse.error) require(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f);
        return 0;
    }
    for (const tools::ScriptCommand& c : parse.commands) {
        if (c.name == "wait") require(std::isfinite(number(c.args.at(0))) && number(c.args[0]) >= 0 && number(c.args[0]) <= 600);
        if (c.name == "aim" || c.name == "shoot") require(std::isfinite(number(c.args.at(0))) && std::fabs(number(c.args[0])) <= 180);
        if (c.name == "shoot-at") {
            // A lattice cell: whole numbers, the row from 0 to the lattice's last, the column on the board.
            const double row = number(c.args.at(0)), col = number(c.args.at(1));
            require(row == std::floor(row) && row >= 0 && row <= creatorBall::rows);
            require(col == std::floor(col) && col >= 0 && col <= creatorBall::columns - 1);
        }
        if (c.name == "color") require(number(c.args.at(0)) >= 1 && number(c.args[0]) <= 35);
    }
    return 0;
}
