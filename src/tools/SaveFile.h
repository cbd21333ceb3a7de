#pragma once
// The player's save as a plain text file, to move progress to another machine or keep a copy.
//
//   # bubbles save 1
//   int "Gems" 50
//   float "Music" 1
//   text "DateOfExit" "2026-12-23 07:59:00"
//
// One stored value a line: its type, its key and its value; keys and texts in double quotes with
// \" \\ \n \t \r and \xHH for every other byte outside printable ASCII. Lines starting with "#"
// after the first are comments. Every key must be one the game stores, with its type and a value
// the game can hold (stars 0 to 3, volumes 0 to 1, ...), each key once.
#include <string>
#include <vector>

namespace platform {
class Store;
}

namespace tools {

// Every value of the store, in key order.
std::string exportSave(const platform::Store& store);

struct SaveCheck {
    bool ok = true;
    std::string error;  // "N: reason" (N the line), to follow "FILE:"
    int values = 0;
};

// Checks the whole text first; only a text without a single fault replaces the store's values
// (and is flushed). A bad text leaves the store exactly as it was.
SaveCheck importSave(const std::string& text, platform::Store& store);

} // namespace tools
